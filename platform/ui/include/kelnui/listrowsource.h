#pragma once
// ListRowSource: where an owner-data list control (LVS_OWNERDATA) takes its
// rows from. The control copies no cells: it asks the source for the rows it
// paints and for what the program reads through the control (GetItemText,
// GetItemImage, GetItemData, FindItem, the item data of notifications), and
// keeps only each row's states (selection, focus, cut, drop highlight, state
// image) by row.
//
// Every call comes on the GUI thread. The source answers for rows 0 to
// RowCount() - 1 at any time, the same way, until its owner tells the
// control that rows changed (ListCtrl::RowsReset, RedrawItems,
// RowsInserted, RowsRemoved, RowsMoved); a source over a snapshot swaps
// its snapshot and tells the control in one step.
#include <kelnui/wintypes.h>

#include <string>
#include <vector>

namespace ui {

class ListRowSource {
 public:
  virtual ~ListRowSource() = default;

  virtual int RowCount() const = 0;
  // A cell's text (UTF-8); column 0 is the item's label.
  virtual std::string Text(int row, int column) const = 0;
  // A cell's image in the list's image list of the view; -1 none.
  virtual int Image(int row, int column) const {
    (void)row;
    (void)column;
    return -1;
  }
  // The row's item data: what sorts compare and notifications carry.
  virtual LPARAM Data(int row) const {
    (void)row;
    return 0;
  }
  // Sorting (ListCtrl::SortItems): reorders the rows so that row i shows
  // what row order[i] showed; the control has decided the order from the
  // rows' item data. False (the default) refuses the sort, nothing moved.
  [[nodiscard]] virtual bool Reorder(const std::vector<int>& order) {
    (void)order;
    return false;
  }
  // The rows about to be painted, first to last: a source that fetches
  // lazily fetches these now.
  virtual void CacheHint(int first, int last) {
    (void)first;
    (void)last;
  }
};

}  // namespace ui

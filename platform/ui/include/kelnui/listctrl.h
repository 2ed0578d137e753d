#pragma once
// ListCtrl: the list control of dialogs, views and bars, as the resource
// tables and message maps know it. Rows are items addressed by index, with
// a text per column, item data, an image per cell from the list's image
// lists and item states. The control shows one of four views of the same
// items (icon, small icon, list, report) and keeps items and selection when
// the view changes. Row r stays row r until the program moves rows itself
// (insert, delete, sort).
//
// Notifications to the owner's message map (notify.h): LVN_ITEMCHANGED for
// every change of an item's selected, focused or state-image state (the
// program's changes too; the rows losing a state before the rows gaining
// it), LVN_COLUMNCLICK, LVN_BEGINDRAG, LVN_BEGINLABELEDIT and
// LVN_ENDLABELEDIT, LVN_ITEMACTIVATE, LVN_KEYDOWN, LVN_GETINFOTIP, NM_CLICK,
// NM_DBLCLK, NM_RCLICK, NM_RDBLCLK, NM_RETURN; WM_CONTEXTMENU by the right
// mouse button (after NM_RCLICK answered 0) and by the keyboard (Shift+F10,
// the menu key) at (-1, -1).
//
// Points and rectangles are in the control's client coordinates: the area
// below the column headers where the items are.
//
// A list made with LVS_OWNERDATA keeps no cells: it shows the rows of a row
// source (listrowsource.h, SetRowSource) or, without one, asks its owner for
// each cell it shows with LVN_GETDISPINFO, for as many rows as SetItemCount
// said. Before it paints it tells the source (CacheHint) or the owner
// (LVN_ODCACHEHINT) which rows it is about to ask for. It keeps the rows'
// states (selection, focus, cut, drop highlight, state images) as any list
// does and tells their changes the same way; the owner tells it when rows
// change (RowsReset or SetItemCount, RedrawItems, RowsInserted,
// RowsRemoved, RowsMoved), and the states move with their rows. The calls
// that would store cells (InsertItem, DeleteItem, SetItemText,
// SetItemImage, SetItemData) are refused there; DeleteAllItems leaves the
// list empty until the next RowsReset or SetItemCount. The owner's
// LVN_GETDISPINFO and LVN_ODCACHEHINT handlers, like a source, only
// answer: they come while the list paints, and change nothing in it.
#include <kelnui/ctrlhandle.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/editctrl.h>
#include <kelnui/imagelist.h>
#include <kelnui/listrowsource.h>

#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

namespace ui {

// Views of the items (GetView, SetView); the two low bits of a list's style.
constexpr int LV_VIEW_ICON = 0;
constexpr int LV_VIEW_DETAILS = 1;  // report: one column each
constexpr int LV_VIEW_SMALLICON = 2;
constexpr int LV_VIEW_LIST = 3;

// Extended styles.
constexpr UINT LVS_EX_GRIDLINES = 0x1;
constexpr UINT LVS_EX_CHECKBOXES = 0x4;
constexpr UINT LVS_EX_FULLROWSELECT = 0x20;
constexpr UINT LVS_EX_INFOTIP = 0x400;    // LVN_GETINFOTIP asks the owner for an item's tip
constexpr UINT LVS_EX_LABELTIP = 0x4000;  // a cut-off text shows whole as a tip

// Item states (LVIS_FOCUSED and LVIS_SELECTED are in wintypes.h).
constexpr UINT LVIS_CUT = 0x4;
constexpr UINT LVIS_DROPHILITED = 0x8;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(int i) {
  return static_cast<UINT>(i) << 12;
}

// Which image list.
constexpr int LVSIL_NORMAL = 0;  // the icon view's
constexpr int LVSIL_SMALL = 1;   // the other views'
constexpr int LVSIL_STATE = 2;

// GetNextItem.
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;

// Rectangles of an item.
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;

// Hit tests.
constexpr UINT LVHT_NOWHERE = 0x1;
constexpr UINT LVHT_ONITEMICON = 0x2;
constexpr UINT LVHT_ONITEMLABEL = 0x4;
constexpr UINT LVHT_ONITEMSTATEICON = 0x8;
constexpr UINT LVHT_ONITEM = 0xE;
constexpr UINT LVHT_BELOW = 0x10;
constexpr UINT LVHT_TORIGHT = 0x20;

// What LVN_GETDISPINFO asks (NotifyInfo::mask).
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;

// SetItemCountEx.
constexpr UINT LVSICF_NOINVALIDATEALL = 0x1;  // the rows kept are unchanged: no repaint
constexpr UINT LVSICF_NOSCROLL = 0x2;         // (the list never scrolls on a new count)

// Column alignment.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

// SetColumnWidth's widths that are not pixels.
constexpr int LVSCW_AUTOSIZE = -1;  // as wide as the column's widest cell
// As wide as its widest cell or its heading; the last column also fills
// what the list's width leaves beside the others.
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// A sort's comparison of two items' data and the caller's parameter:
// negative, 0 or positive.
using PFNLVCOMPARE = int (*)(LPARAM data1, LPARAM data2, LPARAM param);

class ListCtrl : public CtrlHandle {
 public:
  using CtrlHandle::CtrlHandle;

  // A new list control inside `parent`, its notifications going to `owner`:
  // for a list of the program's own making (a bar's, a view's part).
  static ListCtrl Create(QWidget* parent, const Wnd& owner, int id, Style style = 0);

  // ---- Styles
  int GetView() const;  // LV_VIEW_*
  // Switches the view; items, their states and the selection stay.
  [[nodiscard]] bool SetView(int view);
  // The cell each item takes in the icon view, in pixels (LVM_SETICONSPACING):
  // a label wraps at the cell's width instead of at about ten characters,
  // so a long label shows whole on its lines. 0 and 0 go back to the default.
  void SetIconSpacing(int cx, int cy);
  // Style bits of the template (LVS_SINGLESEL, LVS_EDITLABELS, LVS_SHOWSELALWAYS,
  // LVS_NOSORTHEADER, LVS_NOCOLUMNHEADER, and the view bits LVS_ICON, LVS_SMALLICON,
  // LVS_LIST within LVS_TYPEMASK).
  Style GetStyle() const;
  void ModifyStyle(Style remove, Style add);
  UINT GetExtendedStyle() const;
  void SetExtendedStyle(UINT styles);

  // ---- Image lists: LVSIL_NORMAL for the icon view, LVSIL_SMALL for the
  // others, LVSIL_STATE for state images. Answers the list replaced.
  ImageList SetImageList(const ImageList& list, int which);
  ImageList GetImageList(int which) const;

  // ---- Columns
  int InsertColumn(int col, const std::string& heading, int format = LVCFMT_LEFT, int width = -1);
  [[nodiscard]] bool DeleteColumn(int col);
  int GetColumnCount() const;
  int GetColumnWidth(int col) const;
  [[nodiscard]] bool SetColumnWidth(int col, int width);
  std::string GetColumnText(int col) const;
  [[nodiscard]] bool SetColumnText(int col, const std::string& heading);

  // ---- Items
  // Answers the new row; a row past the end appends.
  int InsertItem(int row, const std::string& text, int image = -1);
  [[nodiscard]] bool DeleteItem(int row);
  [[nodiscard]] bool DeleteAllItems();
  int GetItemCount() const;
  [[nodiscard]] bool SetItemText(int row, int subItem, const std::string& text);
  std::string GetItemText(int row, int subItem) const;
  // Pointer-sized item data, 64 bits here.
  [[nodiscard]] bool SetItemData(int row, LPARAM data);
  LPARAM GetItemData(int row) const;  // 0 for a row that does not exist
  // The image of a cell from the image list of the view; -1 none.
  [[nodiscard]] bool SetItemImage(int row, int subItem, int image);
  int GetItemImage(int row, int subItem) const;
  // LVIS_* states under the mask. In a single-selection list, selecting an
  // item replaces the selection.
  [[nodiscard]] bool SetItemState(int row, UINT state, UINT mask);
  UINT GetItemState(int row, UINT mask) const;
  // Check boxes (LVS_EX_CHECKBOXES): state images 1 unchecked, 2 checked.
  [[nodiscard]] bool SetCheck(int row, bool checked = true);
  bool GetCheck(int row) const;

  // ---- Finding items
  // The next row after `start` (-1: from the top) with the LVNI_ flags; -1 none.
  int GetNextItem(int start, UINT flags) const;
  int GetNextSelected(int after = -1) const { return GetNextItem(after, LVNI_SELECTED); }
  int GetSelectedCount() const;
  // The row a keyboard context menu and shift-selection start from.
  int GetSelectionMark() const;
  int SetSelectionMark(int row);
  // The first row after `start` whose column-0 text equals `text` without
  // regard to case; -1 none.
  int FindItem(const std::string& text, int start = -1) const;
  int FindItemData(LPARAM data, int start = -1) const;

  // ---- Sorting: rows reorder by the comparison of their item data; items
  // keep their texts, data and states; rows that compare equal keep their
  // order. A comparison that contradicts itself gives some order, never a
  // fault. An owner-data list's source reorders its rows (Reorder); false
  // when it does not.
  [[nodiscard]] bool SortItems(PFNLVCOMPARE compare, LPARAM param);
  [[nodiscard]] bool SortItems(const std::function<int(LPARAM, LPARAM)>& compare);

  // ---- Owner data (LVS_OWNERDATA lists; false elsewhere)
  // Shows the rows of `source` (not owned; it must outlive the list or be
  // replaced first), as many as its RowCount(), none with a state. Null
  // goes back to asking the owner, with no rows.
  [[nodiscard]] bool SetRowSource(ListRowSource* source);
  ListRowSource* GetRowSource() const;
  // The rows are `count` now, every one of them may show something else
  // (with LVSICF_NOINVALIDATEALL only the count changed). Rows that remain
  // keep their states; rows past the new end go without a notification.
  // With a row source the count is the source's RowCount() and `count` is
  // not used. A plain list answers true and changes nothing.
  [[nodiscard]] bool SetItemCount(int count);
  [[nodiscard]] bool SetItemCountEx(int count, UINT flags = LVSICF_NOINVALIDATEALL);
  // The source has new rows, as many as its RowCount() says: every row may
  // show something else; rows that remain keep their states (a snapshot
  // refresh). The same as SetItemCount for a list with a row source.
  [[nodiscard]] bool RowsReset();
  // Rows first to last show something else now.
  [[nodiscard]] bool RedrawItems(int first, int last);
  // `count` rows were inserted at `first`, or removed from `first` on; the
  // other rows' states move with them. A row source already has the change;
  // without one the count grows or shrinks by `count`.
  [[nodiscard]] bool RowsInserted(int first, int count);
  [[nodiscard]] bool RowsRemoved(int first, int count);
  // The source reordered its rows: row i shows what row order[i] showed
  // (`order` a permutation of every row); states follow their rows.
  [[nodiscard]] bool RowsMoved(const std::vector<int>& order);

  // ---- Places
  [[nodiscard]] bool EnsureVisible(int row, bool partialOK = false);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  // LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL of an item (column 0 in the report
  // view: the whole row for LVIR_BOUNDS); an empty rectangle for no row.
  QRect GetItemRect(int row, int code = LVIR_BOUNDS) const;
  // The cell's rectangle in the report view.
  QRect GetSubItemRect(int row, int subItem, int code = LVIR_BOUNDS) const;
  // The row under a point, -1 none; flags tell where the point is.
  int HitTest(QPoint point, UINT* flags = nullptr) const;
  // The row and column under a point in the report view (-1 each for none;
  // a point right of the last column has no column).
  int SubItemHitTest(QPoint point, int* subItem, UINT* flags = nullptr) const;
  // The row shown as under the mouse; -1 none.
  int GetHotItem() const;
  int SetHotItem(int row);
  // A picture of the item (icon and label) for a drag.
  QPixmap CreateDragImage(int row) const;

  // ---- Label editing (LVS_EDITLABELS): begins the edit of a row's label
  // as the user would; the editor while an edit runs.
  [[nodiscard]] bool EditLabel(int row);
  EditCtrl GetEditControl() const;
  [[nodiscard]] bool CancelEditLabel();
};

}  // namespace ui

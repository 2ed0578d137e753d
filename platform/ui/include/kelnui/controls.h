#pragma once
// Thin handles on a dialog's controls by id, with the operations dialog code
// calls on them. Changes made through these handles are the program's, so
// they raise only the notifications the program's own changes raise (see
// dialog.h). A handle on a missing control does nothing and answers -1 or an
// empty value.
#include <cstdint>
#include <string>

class QTreeWidgetItem;
class QWidget;

namespace ui {

class Dialog;

class ControlHandle {
 public:
  ControlHandle(Dialog& d, int id) : dlg_(d), id_(id) {}
  QWidget* widget() const;
  bool exists() const { return widget() != nullptr; }

 protected:
  Dialog& dlg_;
  int id_;
};

class ComboBox : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  int AddString(const std::string& text);  // index; sorted when CBS_SORT
  int InsertString(int index, const std::string& text);
  void DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;      // -1 none
  void SetCurSel(int index);  // -1 clears
  std::string GetLBText(int index) const;
  void SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;  // -1 for a bad index
  int FindItemData(std::intptr_t data) const;  // first row with this data, -1
  int FindStringExact(const std::string& text) const;
};

class ListBox : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  void DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  void SetCurSel(int index);
  std::string GetText(int index) const;
  void SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;
  void SetTopIndex(int index);
};

enum class Align { Left, Right, Center };

// A report list: rows of columns.
class ListCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  int InsertColumn(int col, const std::string& heading, int width, Align align = Align::Left);
  int InsertItem(int row, const std::string& text);  // answers the new row
  bool SetItemText(int row, int col, const std::string& text);
  std::string GetItemText(int row, int col) const;
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const;
  // The first selected row after `after` (-1 starts at the top), or -1.
  int GetNextSelected(int after = -1) const;
  void SetItemState(int row, unsigned state, unsigned mask);
  unsigned GetItemState(int row, unsigned mask) const;
  void SetItemData(int row, std::intptr_t data);
  std::intptr_t GetItemData(int row) const;
  void EnsureVisible(int row);
};

// Tree items are addressed by their Qt item.
using HTREEITEM = QTreeWidgetItem*;

class TreeCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = nullptr);
  void DeleteItem(HTREEITEM item);
  void DeleteAllItems();
  HTREEITEM GetSelectedItem() const;
  void SelectItem(HTREEITEM item);
  std::string GetItemText(HTREEITEM item) const;
  void SetItemText(HTREEITEM item, const std::string& text);
  void SetItemData(HTREEITEM item, std::intptr_t data);
  std::intptr_t GetItemData(HTREEITEM item) const;
  void Expand(HTREEITEM item, bool expand = true);
  int GetCount() const;
};

// Arrows that step a position within a range; with a buddy edit
// (UDS_SETBUDDYINT) the position is shown in the buddy. A step by the user
// reaches the dialog as UDN_DELTAPOS and then OnVScroll(id, position).
class UpDownCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  void SetRange(int lower, int upper);
  void GetRange(int* lower, int* upper) const;
  void SetPos(int pos);
  int GetPos() const;
  void SetBase(int base);
  void SetBuddy(int buddyId);
  // As the user pressing the up (+1) or down (-1) arrow.
  void Step(int delta);
};

class ProgressCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  int GetPos() const;
};

class SliderCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  int GetPos() const;
};

class TabCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  int InsertItem(int index, const std::string& text);
  void DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  void SetCurSel(int index);
};

// An animation control: opens a clip file (see avireader.h) and plays it. A
// clip that is missing or cannot be read leaves the control empty; the
// window it is in works on without it.
class AnimateCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  bool Open(const std::string& path);
  // Frames from..to (-1: the last), repeated `repeat` times (-1: for ever).
  bool Play(int from = 0, int to = -1, int repeat = -1);
  bool Stop();
  void Close();
  bool IsPlaying() const;
  std::string Clip() const;  // empty when none is open
  int FrameCount() const;    // 0 when none is open
  int CurrentFrame() const;  // the frame shown, -1 when none is open
};

}  // namespace ui

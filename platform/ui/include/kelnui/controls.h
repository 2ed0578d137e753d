#pragma once
// Thin handles on a dialog's controls by id, with the operations dialog code
// calls on them. Changes made through these handles are the program's, so
// they raise only the notifications the program's own changes raise (see
// dialog.h). A handle on a missing control does nothing and answers -1 or an
// empty value.
#include <kelnui/buttonctrl.h>
#include <kelnui/listctrl.h>
#include <kelnui/tabctrl.h>
#include <kelnui/tooltipctrl.h>
#include <kelnui/treectrl.h>

#include <cstdint>
#include <string>
#include <vector>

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

// An acceleration step of an up-down control: after nSec more seconds of
// holding an arrow, each step moves by nInc. The first entry's nInc is the
// step from the start.
struct UDACCEL {
  UINT nSec;
  UINT nInc;
};

// The step of an arrow held for `heldMs` milliseconds: entry k applies once
// the delays of entries 1..k have passed together; 1 without entries.
int AccelerationStep(const std::vector<UDACCEL>& accel, int heldMs);

// Arrows that step a position within a range; with a buddy edit
// (UDS_SETBUDDYINT) the position is shown in the buddy. A step by the user
// reaches the dialog as UDN_DELTAPOS and then OnVScroll(id, position).
class UpDownCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  // Held arrows step faster by this table.
  [[nodiscard]] bool SetAccel(const std::vector<UDACCEL>& accel);
  std::vector<UDACCEL> GetAccel() const;
  void SetRange(int lower, int upper);
  void GetRange(int* lower, int* upper) const;
  void SetPos(int pos);
  int GetPos() const;
  void SetBase(int base);
  void SetBuddy(int buddyId);
  // As the user pressing the up (+1) or down (-1) arrow, held for `heldMs`.
  void Step(int delta, int heldMs = 0);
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

// An animation control: opens a clip file (see avireader.h) and plays it. A
// clip that is missing or cannot be read leaves the control empty; the
// window it is in works on without it.
class AnimateCtrl : public ControlHandle {
 public:
  using ControlHandle::ControlHandle;
  [[nodiscard]] bool Open(const std::string& path);
  // Frames from..to (-1: the last), repeated `repeat` times (-1: for ever).
  [[nodiscard]] bool Play(int from = 0, int to = -1, int repeat = -1);
  [[nodiscard]] bool Stop();
  void Close();
  bool IsPlaying() const;
  std::string Clip() const;  // empty when none is open
  int FrameCount() const;    // 0 when none is open
  int CurrentFrame() const;  // the frame shown, -1 when none is open
};

}  // namespace ui

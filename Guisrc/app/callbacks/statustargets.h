#pragma once
// The status-target registry: windows register under a target number to
// show what the engine reports (texts, progress, log lines, animation
// messages); the engine callbacks look the window up. Written and read on
// the GUI thread only: callbacks from other threads are handed over first.
#include <kelnui/wnd.h>

#include <QPointer>
#include <QWidget>

#include <map>

namespace app {

class CKELNStatusBar;

enum StatusTarget : int {
  TGT_ACTION = 10,
  TGT_DEVICE = 11,
  TGT_DIR = 12,
  TGT_DIR2 = 13,
  TGT_TRACK = 14,
  TGT_FREE_SECTORS = 15,
  TGT_SUBACTION = 16,
  TGT_TRACKS = 17,
  TGT_VOLUME = 18,
  TGT_PROGRESS_TOTAL = 30,
  TGT_PROGRESS_TRACK = 31,
  TGT_PROGRESS_BUFFER = 32,
  TGT_TEMPLINE = 50,
  TGT_LOGLINE = 51,
  TGT_BUSYWND = 80,
};

// What one target number holds.
struct TargetSlot {
  QPointer<QWidget> window;  // null: none (or gone)
  ui::HWND wnd;              // the window's messages (a registered Wnd)
  bool pane = false;         // 10, 15, 16: window is the status bar, pane the index
  int paneIndex = 0;
};

// One row of a registration table; a row of 0 and null ends the table.
struct StatusTargetRow {
  int id;
  QWidget* window;
};

class StatusTargets {
 public:
  static bool IsTarget(int id);
  static bool IsPaneTarget(int id);  // 10, 15 and 16

  // Sets the slot (null empties it; the pane flag is cleared) and answers the
  // window registered before; an id outside the table changes nothing and
  // answers null.
  QWidget* RegisterStatusTarget(int id, QWidget* window);
  // A window that takes messages (the progress window as TGT_BUSYWND).
  QWidget* RegisterStatusTarget(int id, ui::Wnd* window);
  // Only for 10, 15 and 16; other ids answer null.
  QWidget* RegisterStatusPane(int id, CKELNStatusBar* bar, int pane);
  void RegisterStatusTargets(const StatusTargetRow* table);

  // The live window of a target, or null.
  QWidget* GetStatusTarget(int id) const;
  TargetSlot Slot(int id) const;
  // Puts a slot back as it was (see Slot).
  void SetSlot(int id, const TargetSlot& slot);
  // After an operation: panes 0, 1 and 2 of the main status bar become the
  // targets 10, 16 and 15 again; 11, 12, 14, 30, 31 and 32 are emptied.
  void ResetStatusTargets(CKELNStatusBar* bar);
  // Empties every slot that holds this window or one of its controls.
  void ClearTargetsOf(const QWidget* window);

 private:
  std::map<int, TargetSlot> slots_;
};

}  // namespace app

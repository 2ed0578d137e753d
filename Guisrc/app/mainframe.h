#pragma once
// CMainFrame: the program's main window, as far as start-up needs it: the
// caption, the MDI area for the project's child frame, the three docking
// bars (Jukebox, Device, Log) with their saved layout, the first
// activation, closing (the layout is saved) and the engine shut-down in
// the destructor.
//
// SEAM: the toolbar, status bar, project bar, menus and command map, the
// device table and its 300 ms refresh, the log window, the busy window of
// the device initialisation and the command-line actions belong to the
// main frame's own build-out; ActivateFrame marks where they go.
#include <kelnui/controlbar.h>
#include <kelnui/mdiframewnd.h>

namespace app {

inline constexpr int IDR_MAINFRAME = 1356;
inline constexpr int ID_JUKEBOX_BAR = 59424;
inline constexpr int ID_DEVICE_BAR = 59425;
inline constexpr int ID_LOG_BAR = 59426;

class CMainFrame : public ui::MDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  void ActivateFrame(int nCmdShow = -1) override;
  void OnClose() override;

  ui::SizingControlBar& JukeboxBar() { return jukeboxBar_; }
  ui::SizingControlBar& DeviceBar() { return deviceBar_; }
  ui::SizingControlBar& LogBar() { return logBar_; }
  // True when OnCreate restored a saved layout.
  bool RestoredBarState() const { return restoredBarState_; }

 protected:
  int OnCreate() override;

 private:
  bool CreateBar(ui::SizingControlBar& bar, const char* name, int id, unsigned sides,
                 int dockBarId);

  ui::SizingControlBar jukeboxBar_;
  ui::SizingControlBar deviceBar_;
  ui::SizingControlBar logBar_;
  bool restoredBarState_ = false;
  bool activated_ = false;
};

}  // namespace app

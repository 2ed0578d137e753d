#pragma once
// MDIFrameWnd: the main window of a multi-document program: an MDI area
// for the child frames, docking bars, the command router, and the frame's
// own closing and activation hooks.
//
// The command chain runs from the active child frame's view to its
// document, the child frame, this frame and the application object.
#include <kelnui/cmdrouter.h>
#include <kelnui/cmdtarget.h>
#include <kelnui/controlbar.h>
#include <kelnui/wnd.h>

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

class QMainWindow;
class QMdiArea;

namespace ui {

class Document;
class MDIChildWnd;
class View;

class MDIFrameWnd : public Wnd, public CmdTarget {
 public:
  MDIFrameWnd();
  ~MDIFrameWnd() override;

  // Makes the window with its title and runs OnCreate; false (no window)
  // when OnCreate answers -1.
  [[nodiscard]] bool LoadFrame(const std::string& title);
  // Shows the frame: -1 as it is, 1 normal, 3 maximised.
  virtual void ActivateFrame(int nCmdShow = -1);
  // The user (or the system) asks to close the frame. The default destroys it.
  virtual void OnClose();
  // Destroys the window; the application's loop ends with its main window.
  virtual void DestroyWindow();

  QMainWindow* MainWindow() const;
  QMdiArea* MdiArea() const { return mdiArea_; }
  MDIChildWnd* MDIGetActive() const;
  View* GetActiveView() const;
  Document* GetActiveDocument() const;
  std::vector<MDIChildWnd*> ChildFrames() const;

  // The title shown in the caption; with an active document its title is added.
  void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return title_; }
  void OnUpdateFrameTitle();
  std::string GetWindowText() const;

  CommandRouter& Router() { return router_; }
  // Popups tracked with the main frame as owner route through its chain.
  std::vector<CmdTarget*> CommandRoute() override { return CommandChain(); }
  // The last target of the chain (the application object).
  void SetAppTarget(CmdTarget* app) { appTarget_ = app; }

  // Docking: sides the frame accepts, docking a bar on a side, showing it.
  void EnableDocking(unsigned sides) { dockSides_ = sides; }
  void DockControlBar(SizingControlBar* bar, int dockBarId);
  void ShowControlBar(SizingControlBar* bar, bool show);
  SizingControlBar* GetControlBar(int id) const;
  std::vector<SizingControlBar*> ControlBars() const;
  // The dock-area id a docked bar is on, AFX_IDW_DOCKBAR_FLOAT when it floats.
  int DockBarOf(const SizingControlBar* bar) const;

 protected:
  // Bars and panes: -1 fails the frame's creation.
  virtual int OnCreate() { return 0; }

 private:
  friend class SizingControlBar;
  friend class MDIChildWnd;
  void AddControlBar(SizingControlBar* bar);
  void RemoveControlBar(SizingControlBar* bar);
  std::vector<CmdTarget*> CommandChain() const;

  QMdiArea* mdiArea_ = nullptr;
  CommandRouter router_;
  CmdTarget* appTarget_ = nullptr;
  std::string title_;
  unsigned dockSides_ = 0;
  // A bar is listed while its docking window lives: a bar object that is
  // destroyed takes its window with it, and is no longer one of the frame's.
  struct BarEntry {
    SizingControlBar* bar;
    QPointer<QWidget> dock;
  };
  std::map<int, BarEntry> bars_;
};

}  // namespace ui

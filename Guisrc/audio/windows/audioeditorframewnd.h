#pragma once
// CAudioEditorFrameWnd: the audio editor's window, a top-level window owned
// by the main window: menus (stand-alone, or editing a project's track),
// the shared toolbar, status panes and level meters (AudioEditorFrameBase)
// and one CViewAudioEditor that does the editing.
//
// The window belongs to its Qt window: closing it, or the main window
// going, deletes both. A caller that opened it for a track is told exactly
// once when it goes, on every way out.
#include <audio/windows/audioeditorframebase.h>
#include <kelnui/cmdrouter.h>

#include <controls/audio/wavedevice.h>

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

namespace audio {

class CAudioEditorFrameWnd : public AudioEditorFrameBase {
 public:
  // Makes and shows the window, 800 by 350 pixels, centred over `owner`,
  // its view made and brought up. It plays on `device` (the sound
  // system's own when none is given).
  static CAudioEditorFrameWnd* Create(bool standAlone, QWidget* owner,
                                      std::unique_ptr<keln::controls::WaveDevice> device = nullptr);
  ~CAudioEditorFrameWnd() override;

  CViewAudioEditor* GetView() const override { return view_.get(); }
  CViewAudioEditor& View() const { return *view_; }
  bool IsStandAlone() const override { return standAlone_; }
  void SetTitle(const std::string& title) override;
  std::string Title() const override;
  void CloseFrame() override;
  QWidget* FrameWidget() const override { return window_; }
  QWidget* Owner() const override;
  ui::CommandRouter& Router() override { return router_; }

  // The frame's tool tip of a command: the toolbar's commands have one,
  // every other id an empty text.
  std::string GetToolTipText(int id) const;
  QMainWindow* Window() const { return window_; }

  // Called by the window when the user closes it: the main window gets
  // the focus back, play, a recording and a running operation stop, and
  // the caller is told.
  void OnClose();

 private:
  CAudioEditorFrameWnd(bool standAlone, std::unique_ptr<keln::controls::WaveDevice> device);
  void Build(QWidget* owner);
  void BuildMenus();

  bool standAlone_;
  ui::CommandRouter router_;
  QPointer<QMainWindow> window_;
  std::unique_ptr<CViewAudioEditor> view_;
};

// Closes every editor window of `owner`, each asking about changes not
// saved as its own Close does; false when one stays open (kept by the user,
// or closing once its save is done).
[[nodiscard]] bool CloseAudioEditors(QWidget* owner);

// Opens an editor window. Without a path the user picks a file first (and
// cancelling opens nothing: null); a path means editing a project's track,
// whose caller gets `notify` with `callerValue` when the window goes. Undo
// data of long audio is kept in `workingFolder` (the engine's working
// folder) when one is given. The file chooser starts in `startFolder`, or
// without one in the working folder.
CAudioEditorFrameWnd* OpenAudioEditor(const std::string& path,
                                      AudioEditorFrameBase::CloseNotification notify,
                                      int32_t callerValue, QWidget* owner,
                                      const std::string& workingFolder = {},
                                      const std::string& startFolder = {});

}  // namespace audio

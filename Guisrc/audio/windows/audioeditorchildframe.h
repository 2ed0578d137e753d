#pragma once
// CAudioEditorChildFrame: the audio editor as a child frame inside the main
// window, for a document template that pairs it with CAudioEditorDoc and a
// CViewAudioEditor. It carries the same toolbar, status panes and level
// meters as the top-level CAudioEditorFrameWnd (AudioEditorFrameBase), and
// no menu of its own. No template of the program names it; the editor
// opens as the top-level window.
//
// Closing it sets the closing flag; when it is destroyed its view stops
// and the caller set by OpenFile is told, once.
#include <audio/windows/audioeditorframebase.h>
#include <kelnui/cmdrouter.h>
#include <kelnui/mdichildwnd.h>

#include <QPointer>

#include <memory>
#include <string>

class QMainWindow;

namespace audio {

class CAudioEditorChildFrame : public ui::MDIChildWnd, public AudioEditorFrameBase {
 public:
  CAudioEditorChildFrame();
  ~CAudioEditorChildFrame() override;

  void OnClose() override;

  CViewAudioEditor* GetView() const override { return view_.get(); }
  // A frame opened without a caller edits no project's track.
  bool IsStandAlone() const override;
  void SetTitle(const std::string& title) override { SetWindowText(title); }
  std::string Title() const override { return GetWindowText(); }
  void CloseFrame() override;
  QWidget* FrameWidget() const override { return GetSafeHwnd(); }
  QWidget* Owner() const override;
  ui::CommandRouter& Router() override { return router_; }

 protected:
  // The bars and the template's view (a CViewAudioEditor, else the frame
  // fails) fill the frame.
  bool OnCreateClient(const ui::CreateContext& context) override;

 private:
  ui::CommandRouter router_;
  std::unique_ptr<CViewAudioEditor> view_;
  QPointer<QMainWindow> bars_;
};

}  // namespace audio

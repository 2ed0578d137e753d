#pragma once
// What both frames of the audio editor share (the top-level window and the
// child frame inside the main window): the toolbar, the three status panes
// and the level-meter bar, built once here on the frame's main window; the
// caller that is told when the editor goes; and the closing flag, after
// which status texts and levels are no longer shown. The editor's view
// (CViewAudioEditor) reaches its frame through this class only.
#include <kelnui/cmdrouter.h>
#include <kelnui/wnd.h>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QMainWindow;
class QWidget;

namespace audio {

class CViewAudioEditor;
class LevelMeter;

class AudioEditorFrameBase {
 public:
  // Told with the caller's value when the frame goes; may come while the
  // main window's children are being destroyed, so a caller guards what
  // it touches.
  using CloseNotification = std::function<void(int32_t callerValue)>;

  virtual ~AudioEditorFrameBase();

  // Keeps the caller and makes the view load `path`: 0 when the frame has
  // no view, else 1. `notify` is told exactly once, on every way out.
  int OpenFile(const std::string& path, CloseNotification notify, int32_t callerValue);
  // The same for a caller window: when the frame goes, the caller is sent
  // WM_AUDIOEDITOR_CLOSED with the caller value as wParam and 0 as lParam
  // (nothing when it has gone first).
  int OpenFile(const std::string& path, const ui::HWND& caller, int32_t callerValue);

  // Status pane 0, 1 or 2; ignored once the frame closes.
  void SetStatusText(int pane, const std::string& text);
  std::string StatusText(int pane) const;
  // The meters, levels 0..92 from the audio shown as level - 92 dB;
  // ignored once the frame closes.
  void SetLevels(int32_t left, int32_t right);
  int32_t MeterLevel(int side) const;
  bool IsClosing() const { return closing_; }

  // ---- what the view asks of its frame
  virtual CViewAudioEditor* GetView() const = 0;
  // A frame without a project's track to edit: Open may load another file.
  virtual bool IsStandAlone() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() const = 0;
  // Closes the frame as the user's Close does.
  virtual void CloseFrame() = 0;
  // The frame's own window (the parent of its file dialogs) and the main
  // window that owns it (the owner of the windows New opens).
  virtual QWidget* FrameWidget() const = 0;
  virtual QWidget* Owner() const = 0;
  // Routes the frame's toolbar, menus and keys to the view.
  virtual ui::CommandRouter& Router() = 0;

 protected:
  // The toolbar (its buttons the router's actions, with their tips), the
  // status panes and the meter bar docked on the right of `window`.
  void BuildBars(QMainWindow* window, ui::CommandRouter& router);
  void SetClosing() { closing_ = true; }
  // Tells the caller, once.
  void NotifyClose();
  bool HasCaller() const { return static_cast<bool>(notify_); }

 private:
  bool closing_ = false;
  CloseNotification notify_;
  int32_t callerValue_ = 0;
  QLabel* panes_[3] = {};
  LevelMeter* meters_[2] = {};
  QLabel* meterLabels_[2] = {};
};

}  // namespace audio

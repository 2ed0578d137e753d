#pragma once
// CAudioEditorFrameWnd: the audio editor's window, a top-level window owned
// by the main window: menus (stand-alone, or editing a project's track),
// toolbar, three status panes, the level meters and the waveform over an
// AudioEditorSession. Commands are enabled by the editor's operation state
// (EditorCommandEnabled); while a long operation runs, commands that touch
// the audio wait for it.
//
// The window belongs to its Qt window: closing it, or the main window
// going, deletes both. A caller that opened it for a track is told exactly
// once when it goes, on every way out.
#include <audio/audioeditorsession.h>
#include <audio/windows/waveformview.h>
#include <kelnui/cmdrouter.h>
#include <kelnui/cmdtarget.h>

#include <controls/audio/soundmixer.h>
#include <controls/audio/wavedevice.h>

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;

namespace audio {

class CAudioEditorFrameWnd : public ui::CmdTarget {
 public:
  // Told with the caller's value when the window goes; may come while the
  // main window's children are being destroyed, so a caller guards what
  // it touches.
  using CloseNotification = std::function<void(int32_t callerValue)>;

  // Makes and shows the window, 800 by 350 pixels, centred over `owner`.
  // It plays on `device` (the sound system's own when none is given).
  static CAudioEditorFrameWnd* Create(bool standAlone, QWidget* owner,
                                      std::unique_ptr<keln::controls::WaveDevice> device = nullptr);
  ~CAudioEditorFrameWnd() override;

  // Keeps the caller and loads `path`. 1 (there is always a view).
  int OpenFile(const std::string& path, CloseNotification notify, int32_t callerValue);
  bool IsStandAlone() const { return standAlone_; }
  // Where the settings sheet gets its mixers (the sound system's by default).
  using MixerFactory =
      std::function<std::unique_ptr<keln::controls::SoundMixer>(keln::controls::MixerDirection)>;
  void SetMixerFactory(MixerFactory factory) { mixers_ = std::move(factory); }
  // Where undo data of long audio is kept; windows opened by New get it too.
  void SetWorkingFolder(const std::string& folder);
  // Status pane 0, 1 or 2 and the meters; ignored once the window closes.
  void SetStatusText(int pane, const std::string& text);
  void SetLevels(int32_t left, int32_t right);
  std::string GetToolTipText(int id) const;

  // The timer's work, every 100 ms: the running operation's progress and
  // end, the play cursor and meters, the commands' states.
  void Tick();
  // A marker was added at the editor's position (a double click): offers
  // to align it and every later one to a CD sector.
  void OnMarkerAdded(int32_t number);

  QMainWindow* Window() const { return window_; }
  std::string Title() const;
  std::string StatusText(int pane) const;
  int32_t MeterLevel(int side) const;
  AudioEditorSession& Session() { return *session_; }
  WaveformView& Waveform() { return *waveform_; }
  ui::CommandRouter& Router() { return router_; }
  const std::string& FilePath() const { return filePath_; }

  // Called by the window when the user closes it.
  void OnClose();

 private:
  CAudioEditorFrameWnd(bool standAlone, std::unique_ptr<keln::controls::WaveDevice> device);
  void Build(QWidget* owner);
  void BuildMenus();
  void BuildCommandMap();
  void SetTitle(const std::string& title);

  void LoadFile(const std::string& path);
  // Saves all of the audio to `path`; `then` runs on the GUI thread with
  // the outcome once the save ended.
  void SaveTo(const std::string& path, std::function<void(bool)> then);
  void OnSave();
  // A WAV name from the file dialog; empty when the user cancelled.
  std::string ChooseWaveName(bool overwritePrompt);
  void OnSaveAs();
  // Saves the pieces between the markers as WAV files numbered after a
  // chosen base name; nothing without markers.
  void OnSplitAtMarkers();
  void OnSaveAndClose();
  void OnOpen();
  void OnPlay();
  void OnPause();
  void OnSettings();
  // Runs an effect as a long operation.
  void Effect(keln::controls::EditorOperation op,
              std::function<keln::controls::EditStatus(keln::controls::AudioEditorEngine&,
                                                       keln::controls::EffectProgress*)>
                  effect);
  // Starts a long operation on the session's job, the waveform holding its
  // picture meanwhile; false when another runs.
  bool StartJob(keln::controls::EditorOperation op, AudioEditorSession::Work work);
  // Runs a quick edit of the engine on this thread.
  void Edit(std::function<keln::controls::EditStatus(keln::controls::AudioEditorEngine&)> edit);
  // Asks for values in the value dialog; false when cancelled.
  bool AskValues(const std::string& title, const std::string& label1, int32_t& v1, int32_t min1,
                 int32_t max1, int32_t step1, const std::string* label2 = nullptr,
                 int32_t* v2 = nullptr);
  void ShowSelection();
  void NotifyClose();

  bool standAlone_;
  bool closing_ = false;
  std::string workingFolder_;
  MixerFactory mixers_ = keln::controls::MakeSoundMixer;
  bool alignMarkers_ = false;
  CloseNotification notify_;
  int32_t callerValue_ = 0;
  std::string filePath_;
  // What to do once the running long operation ends.
  std::function<void(bool)> onJobEnd_;
  ui::CommandRouter router_;
  QPointer<QMainWindow> window_;
  std::unique_ptr<AudioEditorSession> session_;
  WaveformView* waveform_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* panes_[3] = {};
  LevelMeter* meters_[2] = {};
  QLabel* meterLabels_[2] = {};
};

// Opens an editor window. Without a path the user picks a file first (and
// cancelling opens nothing: null); a path means editing a project's track,
// whose caller gets `notify` with `callerValue` when the window goes. Undo
// data of long audio is kept in `workingFolder` (the engine's working
// folder) when one is given.
CAudioEditorFrameWnd* OpenAudioEditor(const std::string& path,
                                      CAudioEditorFrameWnd::CloseNotification notify,
                                      int32_t callerValue, QWidget* owner,
                                      const std::string& workingFolder = {});

}  // namespace audio

#pragma once
// CViewAudioEditor: the audio editor's view, the same in either frame (the
// top-level window or the child frame): the waveform with its progress
// strip under it, over an AudioEditorSession. It handles the editor's
// commands (enabled by the operation state, EditorCommandEnabled; while a
// long operation runs, commands that touch the audio wait for it), loads
// and saves, plays and records, and answers what happens in the waveform
// (the selection and position, a marker added or clicked) in its frame's
// status panes and meters.
#include <app/common/replacequestion.h>
#include <audio/audioeditorsession.h>
#include <kelnui/view.h>

#include <controls/audio/soundmixer.h>
#include <controls/audio/wavedevice.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QProgressBar;

namespace audio {

class AudioEditorFrameBase;
class WaveformView;

class CViewAudioEditor : public ui::View {
 public:
  // Plays and records on `device` (the sound system's own when none is given).
  explicit CViewAudioEditor(std::unique_ptr<keln::controls::WaveDevice> device = nullptr);
  ~CViewAudioEditor() override;

  // The frame the view reports to; set before the view is made.
  void SetFrame(AudioEditorFrameBase* frame) { frame_ = frame; }
  AudioEditorFrameBase* Frame() const { return frame_; }

  // Loads `path` as a long operation: the frame's title says so meanwhile
  // and names the file once it is loaded (empty after a failure, which is
  // also said in words). A load that fails changes neither the audio nor
  // the file that Save writes to.
  void LoadFile(const std::string& path);
  // Where the settings sheet gets its mixers (the sound system's by default).
  using MixerFactory =
      std::function<std::unique_ptr<keln::controls::SoundMixer>(keln::controls::MixerDirection)>;
  void SetMixerFactory(MixerFactory factory) { mixers_ = std::move(factory); }
  // Where undo data of long audio is kept; windows opened by New get it too.
  void SetWorkingFolder(const std::string& folder);
  const std::string& WorkingFolder() const { return workingFolder_; }

  // The timer's work, every 100 ms: the running operation's progress and
  // end, the play cursor and meters, the commands' states.
  void Tick();
  // A marker was added at the editor's position (a double click): offers
  // to align it and every later one to a CD sector.
  void OnMarkerAdded(int32_t number);
  // A marker's handle was clicked: its number, the count and its place.
  void OnMarkerClicked(int32_t number);
  // Stops play, a recording (which is kept) and the running operation, as
  // a closing frame does.
  void StopAll();
  // Asked before the frame closes: true when it may close now. A recording
  // goes into the audio and a running operation stops first; then, when
  // the audio has changes no file holds, the user chooses to save them
  // (the frame closes once they are saved), to let them go, or to keep
  // the window open.
  [[nodiscard]] bool QueryClose();

  AudioEditorSession& Session() { return *session_; }
  WaveformView& Waveform() { return *waveform_; }
  const std::string& FilePath() const { return filePath_; }

 protected:
  QWidget* CreateViewWidget(QWidget* parent) override;
  void OnDetach(QWidget* w) override;

 private:
  void BuildCommandMap();
  // Declares command `id` with its handler and its update rule: the
  // editor's rule for the command by the operation state (and the
  // window's kind), and, while a long operation runs, only the commands
  // that leave the audio alone.
  void Command(int id, std::function<void()> handler);
  bool CanRun(int id) const;
  bool Idle() const;
  // Saves all of the audio to `path`; `then` runs on the GUI thread with
  // the outcome once the save ended. False, and `then` never runs, when
  // another long operation holds the audio.
  // `existing`: whether a file at `path` may be replaced.
  [[nodiscard]] bool SaveTo(const std::string& path, keln::Existing existing,
                            std::function<void(bool)> then);
  // Says that a command found the audio held by a long operation.
  void ShowBusy();
  void OnSave();
  // Where the editor's file choosers start: the folder of the file being
  // edited, or the working folder before there is one.
  std::string ChooserFolder() const;
  // A WAV name from the file dialog; empty when the user cancelled. The
  // dialog asks nothing: the name the file gets is asked about afterwards.
  std::string ChooseWaveName();
  // The one question before saves land on names that are taken; nothing
  // when the user said No.
  std::optional<app::ReplaceAnswer> AskBeforeReplacing(const std::vector<std::string>& names) const;
  void OnSaveAs();
  // Saves the pieces between the markers as WAV files numbered after a
  // chosen base name; nothing without markers. A piece too short for a CD
  // track is written and the user warned.
  void OnSplitAtMarkers();
  // Saves to the file being edited (a file of another format through a
  // chosen WAV name, as Save As) and runs `then` once it is saved.
  void SaveChanges(std::function<void()> then);
  // SaveChanges, then the frame closes.
  void OnSaveAndClose();
  // Before the audio is let go: true when it has no changes that no file
  // holds, or the user lets them go. Otherwise the user is asked
  // (`question`, a text naming the file) and false comes back: Yes saves
  // them and runs `then` once they are saved, Cancel keeps everything.
  [[nodiscard]] bool SettleChanges(int question, std::function<void()> then);
  // Asks about changes not saved, then for a file to load.
  void OnOpen();
  void ChooseAndLoad();
  void OnPlay();
  void OnPause();
  void OnStop();
  // The recording could not go into the audio: the working folder is named.
  void ShowRecordingNotAdded();
  void OnRecord();
  void OnSettings();
  // Runs an effect as a long operation; `done` runs once it has changed
  // the audio.
  void Effect(keln::controls::EditorOperation op,
              std::function<keln::controls::EditStatus(keln::controls::AudioEditorEngine&,
                                                       keln::controls::EffectProgress*)>
                  effect,
              std::function<void()> done = nullptr);
  // Moves marker i to the start of its CD sector where `which[i]` is set.
  void AlignMarkers(const std::vector<bool>& which);
  // Starts a long operation on the session's job, the waveform holding its
  // picture meanwhile; false when another runs.
  [[nodiscard]] bool StartJob(keln::controls::EditorOperation op, AudioEditorSession::Work work);
  // Runs a quick edit of the engine on this thread.
  void Edit(std::function<keln::controls::EditStatus(keln::controls::AudioEditorEngine&)> edit);
  // Asks for values in the value dialog; false when cancelled.
  [[nodiscard]] bool AskValues(const std::string& title, const std::string& label1, int32_t& v1,
                               int32_t min1, int32_t max1, int32_t step1,
                               const std::string* label2 = nullptr, int32_t* v2 = nullptr);
  void ShowSelection();
  // The audio changed under the waveform: it and the selection are shown again.
  void ShowAudioChanged();
  void SetTitle(const std::string& title);
  void SetStatusText(int pane, const std::string& text);
  void SetLevels(int32_t left, int32_t right);

  AudioEditorFrameBase* frame_ = nullptr;
  std::string workingFolder_;
  MixerFactory mixers_ = keln::controls::MakeSoundMixer;
  bool alignMarkers_ = false;
  std::string filePath_;
  // What to do once the running long operation ends.
  std::function<void(bool)> onJobEnd_;
  // Where the device's end of play is queued to; it outlives the session.
  std::unique_ptr<QObject> postTarget_;
  std::unique_ptr<AudioEditorSession> session_;
  WaveformView* waveform_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace audio

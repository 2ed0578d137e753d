/*
 * Edits audio in a view that owns an AudioEditorSession over a wave device; the real sound device
 * is used when none is given. The session's callbacks are queued to a QObject the view owns, so
 * they run on the UI thread. Long operations (load, save, split, effects) go through StartJob,
 * which freezes the waveform's picture and keeps in onJobEnd_ what is to happen after the job.
 * Tick, on a 100 ms timer, polls the job, runs that handler when the job ends, feeds levels,
 * cursor and status panes to the frame, and refreshes which commands are enabled. Each command is
 * enabled by CanRun: the editor rules for the session state, plus the rule that a running job owns
 * the audio.
 */
#include <audio/windows/viewaudioeditor.h>

#include <app/common/apptexts.h>
#include <audio/audioeditorrules.h>
#include <audio/audioids.h>
#include <audio/windows/audioeditorframebase.h>
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/audioeditorgetvalue.h>
#include <audio/windows/audioeditorvolsetpage.h>
#include <audio/windows/waveformview.h>
#include <kelnui/services.h>
#include <resource/commands.h>

#include <controls/audio/editoroperation.h>

#include <QObject>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace audio {

namespace controls = keln::controls;
using controls::EditorOperation;

namespace {

// The period of the timer that calls Tick, so progress, levels and enabled commands refresh at
// most ten times a second.
constexpr int kTickMs = 100;

// Commands that run whatever the audio is doing: they touch no sample (the
// settings sheet shows the sound devices' mixers).
bool LeavesAudioAlone(int id) {
  // Consulted by CanRun only while a job is running; when the view is idle, every command the
  // editor rules allow may run.
  return id == res::ID_AE_FILE_CLOSE || id == res::ID_AE_FILE_NEW || id == res::ID_AE_ACTION_STOP ||
         id == res::ID_AE_ACTION_PAUSE || id == res::ID_AE_OPTIONS_SETTINGS ||
         id == res::ID_AE_SETTINGS;
}

// The name's extension in lower case.
std::string Extension(const std::string& path) {
  // extension() keeps the leading dot, and the cast to unsigned char keeps tolower defined for
  // bytes above 127: "Song.WAV" gives ".wav".
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool IsWaveName(const std::string& path) {
  // Only ".wav" counts, so a ".mp3" or ".ogg" file is treated as not WAV and is saved only under a
  // new name.
  return Extension(path) == ".wav";
}

// A CD track shortcut names a track on a disc and holds no audio of its
// own: the user is told where its audio can be had.
void ShowLoadFailed(const std::string& path) {
  // A ".cda" file gets a warning with the path filled into a UI text; every other failed load gets
  // the generic error.
  if (Extension(path) == ".cda")
    ui::AfxMessageBox(app::FillText(app::UiText(IDS_AE_CD_TRACK_SHORTCUT), path),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION);
  else
    ui::AfxMessageBox("The file " + path + " could not be read as audio.",
                      ui::MB_OK | ui::MB_ICONERROR);
}

void ShowSaveFailed(const std::string& path) {
  ui::AfxMessageBox("The audio could not be saved to " + path +
                        ". Check that its folder exists, that you may write there and that "
                        "its disk has space.",
                    ui::MB_OK | ui::MB_ICONERROR);
}

bool Is(int32_t state, EditorOperation op) {
  // The session reports its state as an int32_t, so it is compared with the operation's underlying
  // value.
  return state == static_cast<int32_t>(op);
}

}  // namespace

CViewAudioEditor::CViewAudioEditor(std::unique_ptr<controls::WaveDevice> device)
    : postTarget_(std::make_unique<QObject>()) {
  // A null device falls back to the real sound device.
  if (!device)
    device = controls::MakeSoundDevice();
  // The raw pointer is captured because postTarget_ lives as long as the view.
  // Qt::QueuedConnection runs each posted function later, from the target's event loop, never
  // inside the call that posts it.
  QObject* target = postTarget_.get();
  session_ =
      std::make_unique<AudioEditorSession>(std::move(device), [target](std::function<void()> f) {
        QMetaObject::invokeMethod(target, std::move(f), Qt::QueuedConnection);
      });
  // Runs when play or record ends on the device. Levels are zeroed and a failure gets a box. A
  // recording's end always refreshes the waveform and selection, because the audio may have grown.
  // Tick then updates the state shown.
  session_->SetDeviceEndHandler(
      [this](EditorOperation what, controls::DeviceEnd end, controls::EditStatus kept) {
        SetLevels(0, 0);
        // A recording that could not be kept gets only that box, even when the device also failed.
        if (what == EditorOperation::Record && kept != controls::EditStatus::Ok)
          ShowRecordingNotAdded();
        else if (end == controls::DeviceEnd::Failure)
          ui::AfxMessageBox(what == EditorOperation::Record
                                ? "Recording stopped: the sound input device failed. What was "
                                  "recorded until then is kept."
                                : "Playing the audio stopped: the sound device failed.",
                            ui::MB_OK | ui::MB_ICONERROR);
        if (what == EditorOperation::Record)
          ShowAudioChanged();
        Tick();
      });
  BuildCommandMap();
}

CViewAudioEditor::~CViewAudioEditor() {
  // The widgets go first, while the session they show is still there.
  DestroyWindowNow();
}

QWidget* CViewAudioEditor::CreateViewWidget(QWidget* parent) {
  auto* central = new QWidget(parent);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  waveform_ = new WaveformView(central);
  // The waveform reads the engine directly to draw; it is pointed at it again after each load.
  waveform_->SetEngine(&session_->Engine());
  waveform_->onSelectionChanged = [this] { ShowSelection(); };
  waveform_->onMarkerWanted = [this] {
    // Markers are added or described only while no job runs, because a job owns the markers (a
    // load clears them).
    if (!session_->Busy())
      OnMarkerAdded(session_->Engine().AddMarker(session_->Engine().Position()));
  };
  waveform_->onMarkerClicked = [this](int32_t number) {
    if (!session_->Busy())
      OnMarkerClicked(number);
  };
  waveform_->onDeleteKey = [this] {
    // Going through the frame's router makes the Delete key obey the same CanRun rule as the menu
    // command.
    if (frame_)
      (void)frame_->Router().Dispatch(res::ID_AE_EDIT_DELETE);  // a refusal goes to its handler
  };
  progress_ = new QProgressBar(central);
  // The range matches the percent that Poll reports.
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(10);
  layout->addWidget(waveform_, 1);
  layout->addWidget(progress_);
  // The timer is a child of the central widget, so it goes with the widgets; Tick still checks
  // waveform_ in case it fires during teardown.
  auto* timer = new QTimer(central);
  QObject::connect(timer, &QTimer::timeout, central, [this] { Tick(); });
  timer->start(kTickMs);
  return central;
}

void CViewAudioEditor::OnDetach(QWidget* w) {
  // Nothing the device or a job tells later may reach the widgets that go now.
  StopAll();
  // With these null, Tick returns at once and no end handler or refresh reaches a destroyed
  // widget.
  waveform_ = nullptr;
  progress_ = nullptr;
  ui::View::OnDetach(w);
}

void CViewAudioEditor::StopAll() {
  // The window goes: QueryClose has put a recording in and told its insert.
  (void)session_->Stop();
  session_->CancelJob();
}

bool CViewAudioEditor::QueryClose() {
  // A recording is stopped through OnStop so that its insert is shown and a failure to keep it is
  // reported before the save question.
  if (Is(session_->State(), EditorOperation::Record))
    OnStop();
  else
    (void)session_->Stop();  // play only, which keeps nothing
  if (session_->Busy()) {
    // What the stopped operation would have done next (a title, a box, a
    // close) is no longer wanted; an effect stopped part-way changes nothing.
    session_->CancelJob();
    // Cleared so a later Tick does not run the cancelled job's handler.
    onJobEnd_ = nullptr;
    Tick();
    ShowAudioChanged();
  }
  // True (close now) when nothing was changed or the user answered No. False otherwise: a Yes
  // starts a save that closes the frame only if it succeeds, and Cancel keeps the window.
  return SettleChanges(IDS_AE_SAVE_CHANGES, [this] {
    if (frame_)
      frame_->CloseFrame();
  });
}

bool CViewAudioEditor::SettleChanges(int question, std::function<void()> then) {
  // Unchanged audio passes without a question.
  if (!session_->Engine().Modified())
    return true;
  // The question's text gets the current file path filled in.
  const int answer = ui::AfxMessageBox(app::FillText(app::UiText(question), filePath_),
                                       ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION,
                                       app::UiText(IDS_AE_QUESTION_TITLE));
  if (answer == ui::IDNO)
    return true;
  // Cancel falls through to false with nothing started.
  if (answer == ui::IDYES)
    SaveChanges(std::move(then));
  return false;
}

bool CViewAudioEditor::Idle() const {
  // Busy means a job is running; play or record alone does not make the view busy.
  return !session_->Busy();
}

void CViewAudioEditor::Command(int id, std::function<void()> handler) {
  OnCommand(id, std::move(handler));
  // The enable handler is checked again on each UpdateActions, which Tick calls on every tick.
  OnUpdateCommandUI(id, [this, id](ui::CmdUI& ui) { ui.Enable(CanRun(id)); });
}

bool CViewAudioEditor::CanRun(int id) const {
  // Without a frame the view counts as not stand-alone.
  const bool standAlone = frame_ && frame_->IsStandAlone();
  if (!EditorCommandEnabled(id, session_->State(), standAlone))
    return false;
  // While a long operation runs, the audio is the job's.
  return Idle() || LeavesAudioAlone(id);
}

void CViewAudioEditor::BuildCommandMap() {
  Command(res::ID_AE_FILE_NEW, [this] {
    // The new editor gets this editor's owner and working folder, and starts its file chooser in
    // the folder this one would use.
    OpenAudioEditor("", nullptr, 0, frame_ ? frame_->Owner() : nullptr, workingFolder_,
                    ChooserFolder());
  });
  Command(res::ID_AE_FILE_OPEN, [this] { OnOpen(); });
  Command(res::ID_AE_FILE_SAVE, [this] { OnSave(); });
  Command(res::ID_AE_FILE_SAVE_AS, [this] { OnSaveAs(); });
  Command(res::ID_AE_FILE_SPLIT_AT_MARKERS, [this] { OnSplitAtMarkers(); });
  Command(res::ID_AE_FILE_SAVE_AND_CLOSE, [this] { OnSaveAndClose(); });
  Command(res::ID_AE_FILE_CLOSE, [this] {
    if (frame_)
      frame_->CloseFrame();
  });
  Command(res::ID_AE_EDIT_CUT, [this] { Edit([](auto& e) { return e.Cut(); }); });
  Command(res::ID_AE_EDIT_COPY, [this] { Edit([](auto& e) { return e.Copy(); }); });
  Command(res::ID_AE_EDIT_PASTE, [this] { Edit([](auto& e) { return e.Paste(); }); });
  Command(res::ID_AE_EDIT_UNDO, [this] { Edit([](auto& e) { return e.Undo(); }); });
  Command(res::ID_AE_EDIT_REDO, [this] { Edit([](auto& e) { return e.Redo(); }); });
  Command(res::ID_AE_EDIT_DELETE, [this] { Edit([](auto& e) { return e.Delete(); }); });
  // The zoom commands act on the waveform only and do not touch the audio.
  Command(res::ID_AE_VIEW_ZOOM_IN, [this] { waveform_->ZoomIn(); });
  Command(res::ID_AE_VIEW_ZOOM_OUT, [this] { waveform_->ZoomOut(); });
  Command(res::ID_AE_VIEW_ZOOM_FULL, [this] { waveform_->ZoomFull(); });
  Command(res::ID_AE_ACTION_PLAY, [this] { OnPlay(); });
  Command(res::ID_AE_ACTION_PAUSE, [this] { OnPause(); });
  Command(res::ID_AE_ACTION_STOP, [this] { OnStop(); });
  Command(res::ID_AE_ACTION_RECORD, [this] { OnRecord(); });
  Command(res::ID_AE_TRANSFORM_AMPLIFY, [this] {
    // The dialog offers 0 to 200 in steps of 10 and starts at 100. Cancel leaves the audio
    // untouched.
    int32_t value = 100;
    if (AskValues("Amplify", "&Amplification value:", value, 0, 200, 10))
      Effect(EditorOperation::Amplify, [value](auto& e, auto* p) { return e.Amplify(value, p); });
  });
  Command(res::ID_AE_TRANSFORM_NORMALIZE, [this] {
    int32_t value = 80;
    if (AskValues("Normalize", "&Normalization coefficient:", value, 0, 100, 5))
      Effect(EditorOperation::Normalize,
             [value](auto& e, auto* p) { return e.Normalize(value, p); });
  });
  Command(res::ID_AE_TRANSFORM_FADE, [this] {
    int32_t start = 0, end = 100;
    const std::string second = "&End Value:";
    // Both fields use the first field's range and step (0 to 100, step 5). The defaults, 0 to 100,
    // fade in.
    if (AskValues("Fade", "&Start value:", start, 0, 100, 5, &second, &end))
      Effect(EditorOperation::Fade,
             [start, end](auto& e, auto* p) { return e.Fade(start, end, p); });
  });
  Command(res::ID_AE_TRANSFORM_FADE_IN, [this] {
    // Fade in and fade out are fixed 0 to 100 and 100 to 0, with no dialog.
    Effect(EditorOperation::Fade, [](auto& e, auto* p) { return e.Fade(0, 100, p); });
  });
  Command(res::ID_AE_TRANSFORM_FADE_OUT, [this] {
    Effect(EditorOperation::Fade, [](auto& e, auto* p) { return e.Fade(100, 0, p); });
  });
  Command(res::ID_AE_TRANSFORM_STRETCH, [this] {
    int32_t value = 150;
    if (!AskValues("Time Stretch", "&Speed (%):", value, 1, 400, 10))
      return;
    // The markers move with their audio; one that stood on a CD sector's
    // start, or any once the user chose aligned markers, is put on a
    // sector's start again, as setting it would.
    std::vector<bool> onSector;
    const controls::AudioEditorEngine& engine = session_->Engine();
    // Taken before the stretch, from the old positions. Index i stays marker i afterwards, because
    // AlignMarkers keeps the order.
    for (int32_t i = 0; i < engine.MarkerCount(); ++i)
      onSector.push_back(alignMarkers_ || !MarkerOffSector(engine.MarkerPosition(i)));
    Effect(
        EditorOperation::Stretch, [value](auto& e, auto* p) { return e.Stretch(value, p); },
        [this, onSector] { AlignMarkers(onSector); });
  });
  Command(res::ID_AE_TRANSFORM_INVERT, [this] {
    Effect(EditorOperation::Invert, [](auto& e, auto* p) { return e.Invert(p); });
  });
  Command(res::ID_AE_TRANSFORM_REVERSE,
          [this] { Effect(EditorOperation::Reverse, [](auto& e, auto*) { return e.Reverse(); }); });
  Command(res::ID_AE_TRANSFORM_SILENCE,
          [this] { Effect(EditorOperation::Silence, [](auto& e, auto*) { return e.Silence(); }); });
  Command(res::ID_AE_TRANSFORM_AMPLIFY_UP, [this] {
    // Fixed values of 120 and 80 against the dialog's default of 100, with no dialog.
    Effect(EditorOperation::Amplify, [](auto& e, auto* p) { return e.Amplify(120, p); });
  });
  Command(res::ID_AE_TRANSFORM_AMPLIFY_DOWN, [this] {
    Effect(EditorOperation::Amplify, [](auto& e, auto* p) { return e.Amplify(80, p); });
  });
  Command(res::ID_AE_OPTIONS_SETTINGS, [this] { OnSettings(); });
  Command(res::ID_AE_SETTINGS, [this] { OnSettings(); });
}

void CViewAudioEditor::SetWorkingFolder(const std::string& folder) {
  workingFolder_ = folder;
  // The engine is given the same folder.
  session_->Engine().SetWorkingFolder(folder);
}

void CViewAudioEditor::LoadFile(const std::string& path) {
  (void)session_->Stop();  // play only: a recording keeps the file commands off
  // When the session refuses the job, the load is dropped silently, with no title and no box.
  if (!StartJob(EditorOperation::Load, [path](auto& engine, auto& progress) {
        return engine.Load(path, &progress) == controls::AudioStatus::Ok;
      }))
    return;
  SetTitle("Audio Editor - Loading: " + path);
  onJobEnd_ = [this, path](bool ok) {
    // The waveform is pointed at the engine again once the load has ended.
    waveform_->SetEngine(&session_->Engine());
    // A load that fails leaves the audio (and its changes) as they were,
    // so Save must still write to the file that audio came from: the name
    // changes only with the audio.
    if (ok)
      filePath_ = path;
    // A failed load clears the title.
    SetTitle(ok ? "Audio Editor - " + path : "");
    if (!ok)
      ShowLoadFailed(path);
  };
}

bool CViewAudioEditor::SaveTo(const std::string& path, keln::Existing existing,
                              std::function<void(bool)> then) {
  if (!StartJob(EditorOperation::Save, [path, existing](auto& engine, auto& progress) {
        // MarkSaved runs only after a successful write, so Modified stays true when a save fails.
        if (engine.Save(path, false, &progress, existing) != controls::AudioStatus::Ok)
          return false;
        engine.MarkSaved();
        return true;
      }))
    return false;
  // `then` runs for success and failure alike; a failed save is worded first.
  onJobEnd_ = [path, then = std::move(then)](bool ok) {
    if (!ok)
      ShowSaveFailed(path);
    then(ok);
  };
  return true;
}

void CViewAudioEditor::OnSave() {
  // Only WAV is written, so a file of another format goes through Save As
  // and is never overwritten with audio of a different kind.
  if (!IsWaveName(filePath_)) {
    OnSaveAs();
    return;
  }
  // Save writes the file being edited: the command is the user's word.
  if (!SaveTo(filePath_, keln::Existing::Replace, [](bool) {}))
    ShowBusy();
}

std::string CViewAudioEditor::ChooseWaveName() {
  ui::FileRequest request;
  request.open = false;
  request.filter = "WAV Files (*.wav)|*.wav|";
  request.initialDir = ChooserFolder();
  std::vector<std::string> chosen =
      ui::Services().files->ChooseFiles(frame_ ? frame_->FrameWidget() : nullptr, request);
  // An empty string means the user cancelled. Otherwise WaveFileName adjusts the first chosen
  // name.
  return chosen.empty() ? std::string() : WaveFileName(chosen.front());
}

std::string CViewAudioEditor::ChooserFolder() const {
  // A new audio has no folder in its path, so the chooser opens in the working folder.
  const std::string folder = std::filesystem::path(filePath_).parent_path().string();
  return folder.empty() ? workingFolder_ : folder;
}

std::optional<app::ReplaceAnswer> CViewAudioEditor::AskBeforeReplacing(
    const std::vector<std::string>& names) const {
  app::ReplaceAnswer answer = app::AskBeforeReplacing(names, [](const std::string& question) {
    return ui::AfxMessageBox(question, app::kReplaceQuestionType,
                             app::UiText(IDS_AE_QUESTION_TITLE));
  });
  // An answer that does not go ahead becomes nullopt, and every caller stops there.
  if (!answer.go)
    return std::nullopt;
  return answer;
}

void CViewAudioEditor::OnSaveAs() {
  // Asked about the name the file gets, ".wav" added, not the one typed.
  const std::string name = ChooseWaveName();
  // A cancelled chooser skips the replace question.
  const auto answer = name.empty() ? std::nullopt : AskBeforeReplacing({name});
  if (!answer)
    return;
  if (!SaveTo(name, answer->ExistingFor(name), [this, name](bool ok) {
        // The new name is kept only after a successful save, so a failed Save As leaves Save aimed
        // at the old file.
        SetTitle(ok ? "Audio Editor - " + name : "");
        if (ok)
          filePath_ = name;
      }))
    ShowBusy();
}

void CViewAudioEditor::OnSplitAtMarkers() {
  // The markers are the running job's to change (a load clears them).
  if (!Idle()) {
    ShowBusy();
    return;
  }
  std::vector<controls::EditorSelection> pieces = session_->Engine().MarkerPieces();
  // No markers yields no pieces, and nothing is asked or written.
  if (pieces.empty())
    return;
  // Several files are written: one question names each that exists.
  const std::string base = ChooseWaveName();
  if (base.empty())
    return;
  std::vector<std::string> names;
  for (size_t i = 0; i < pieces.size(); ++i)
    names.push_back(SplitPieceName(base, static_cast<int32_t>(i + 1)));
  const auto answer = AskBeforeReplacing(names);
  if (!answer)
    return;
  // How many pieces were written, for the window to read once the job ended.
  auto written = std::make_shared<size_t>(0);
  if (!StartJob(EditorOperation::Save,
                [names, pieces, written, answer = *answer](auto& engine, auto& progress) {
                  // The loop stops at the first failed piece; *written counts the pieces written
                  // before it.
                  for (size_t i = 0; i < pieces.size(); ++i) {
                    if (engine.SaveRange(names[i], pieces[i], &progress,
                                         answer.ExistingFor(names[i])) != controls::AudioStatus::Ok)
                      return false;
                    *written = i + 1;
                  }
                  return true;
                })) {
    ShowBusy();
    return;
  }
  onJobEnd_ = [base, pieces, written](bool ok) {
    // Each piece written too short to be loaded as a CD track is named;
    // the pieces after it were written all the same.
    for (size_t i = 0; i < *written; ++i) {
      if (PieceTooShort(pieces[i].start, pieces[i].end))
        ui::AfxMessageBox(ShortPieceText(SplitPieceName(base, static_cast<int32_t>(i + 1))),
                          ui::MB_OK | ui::MB_ICONEXCLAMATION, "File Size Warning");
    }
    // Five pieces with the third failing gives written = 2: short-piece warnings are checked for
    // pieces 1 and 2, and the failure names piece 3.
    if (!ok && *written < pieces.size())
      ShowSaveFailed(SplitPieceName(base, static_cast<int32_t>(*written + 1)));
  };
}

void CViewAudioEditor::SaveChanges(std::function<void()> then) {
  // Audio from a file that is not WAV must be saved under a new WAV name.
  const bool rename = !IsWaveName(filePath_);
  const std::string name = rename ? ChooseWaveName() : filePath_;
  if (name.empty())
    return;
  // The file being edited is the user's to save; a new name is asked about.
  keln::Existing existing = keln::Existing::Replace;
  if (rename) {
    const auto answer = AskBeforeReplacing({name});
    if (!answer)
      return;
    existing = answer->ExistingFor(name);
  }
  // `then` (the close or the open) runs only after a successful save.
  if (!SaveTo(name, existing, [this, rename, name, then = std::move(then)](bool ok) {
        if (rename)
          SetTitle(ok ? "Audio Editor - " + name : "");
        if (!ok)
          return;
        filePath_ = name;
        then();
      }))
    ShowBusy();
}

void CViewAudioEditor::OnSaveAndClose() {
  SaveChanges([this] {
    if (frame_)
      frame_->CloseFrame();
  });
}

void CViewAudioEditor::OnOpen() {
  // True means there is nothing to save, so the chooser opens now. After Yes it opens only once
  // the save has succeeded. Cancel opens nothing.
  if (SettleChanges(IDS_AE_SAVE_BEFORE_OPEN, [this] { ChooseAndLoad(); }))
    ChooseAndLoad();
}

void CViewAudioEditor::ChooseAndLoad() {
  ui::FileRequest request;
  request.filter = "Audio Files |*.wav;*.mp3;*.ogg;*.wma|";
  request.initialDir = ChooserFolder();
  std::vector<std::string> chosen =
      ui::Services().files->ChooseFiles(frame_ ? frame_->FrameWidget() : nullptr, request);
  if (chosen.empty())
    return;
  // Only the first chosen file is loaded.
  LoadFile(chosen.front());
}

void CViewAudioEditor::OnPlay() {
  // Play on paused audio resumes it instead of starting again.
  if (Is(session_->State(), EditorOperation::Pause)) {
    session_->Resume();
    return;
  }
  controls::DeviceStatus status = session_->Play();
  if (status == controls::DeviceStatus::NoDevice)
    ui::AfxMessageBox("No sound output device was found, so the audio cannot be played.",
                      ui::MB_OK | ui::MB_ICONERROR);
  else if (status == controls::DeviceStatus::FormatNotSupported)
    ui::AfxMessageBox("The sound device does not play audio of this sample rate and channel count.",
                      ui::MB_OK | ui::MB_ICONERROR);
  else if (status != controls::DeviceStatus::Ok)
    ui::AfxMessageBox("The sound device could not start playing.", ui::MB_OK | ui::MB_ICONERROR);
}

void CViewAudioEditor::OnRecord() {
  controls::DeviceStatus status = session_->Record();
  if (status == controls::DeviceStatus::NoDevice)
    ui::AfxMessageBox("No sound input device was found, so nothing can be recorded.",
                      ui::MB_OK | ui::MB_ICONERROR);
  else if (status == controls::DeviceStatus::FormatNotSupported)
    ui::AfxMessageBox(
        "The sound input device does not record audio of this sample rate and channel count.",
        ui::MB_OK | ui::MB_ICONERROR);
  else if (status != controls::DeviceStatus::Ok)
    ui::AfxMessageBox("The sound input device could not start recording.",
                      ui::MB_OK | ui::MB_ICONERROR);
  // Tick shows the recording's state and levels at once instead of on the next timer tick.
  Tick();
}

void CViewAudioEditor::OnStop() {
  const bool recording = Is(session_->State(), EditorOperation::Record);
  // Stop reports whether a recording could be put into the audio.
  const controls::EditStatus kept = session_->Stop();
  SetLevels(0, 0);
  if (!recording)
    return;
  ShowAudioChanged();
  if (kept != controls::EditStatus::Ok)
    ShowRecordingNotAdded();
}

void CViewAudioEditor::ShowRecordingNotAdded() {
  ui::AfxMessageBox("The recording could not be added to the audio: the working folder " +
                        workingFolder_ + " has no room for the audio it replaces.",
                    ui::MB_OK | ui::MB_ICONERROR);
}

void CViewAudioEditor::OnSettings() {
  // The mixers_ factory gives one mixer for each direction. The sheet works on both until it
  // closes, and both are destroyed when this method returns.
  std::unique_ptr<controls::SoundMixer> playback = mixers_(controls::MixerDirection::Playback);
  std::unique_ptr<controls::SoundMixer> recording = mixers_(controls::MixerDirection::Recording);
  CAudioEditorPropSheet sheet(*playback, *recording);
  sheet.DoModal();
}

void CViewAudioEditor::OnPause() {
  // Pause toggles: on paused audio it resumes.
  if (Is(session_->State(), EditorOperation::Pause))
    session_->Resume();
  else
    session_->Pause();
}

void CViewAudioEditor::Effect(
    EditorOperation op,
    std::function<controls::EditStatus(controls::AudioEditorEngine&, controls::EffectProgress*)>
        effect,
    std::function<void()> done) {
  if (!StartJob(op, [effect = std::move(effect)](auto& engine, auto& progress) {
        return effect(engine, &progress) == controls::EditStatus::Ok;
      }))
    return;
  // The waveform is redrawn whether or not the effect succeeded; `done` (the marker alignment)
  // runs only on success.
  onJobEnd_ = [this, done = std::move(done)](bool ok) {
    if (ok && done)
      done();
    waveform_->AudioChanged();
  };
}

void CViewAudioEditor::AlignMarkers(const std::vector<bool>& which) {
  controls::AudioEditorEngine& engine = session_->Engine();
  // A marker moves down to its sector's start, never past the one before
  // it, so each keeps its number.
  for (int32_t i = 0; i < engine.MarkerCount() && static_cast<size_t>(i) < which.size(); ++i) {
    if (which[static_cast<size_t>(i)])
      engine.MoveMarker(i, AlignedMarker(engine.MarkerPosition(i)));
  }
}

void CViewAudioEditor::ShowBusy() {
  ui::AfxMessageBox("Another operation is running on this audio. Try again once it has ended.",
                    ui::MB_OK | ui::MB_ICONINFORMATION);
}

bool CViewAudioEditor::StartJob(EditorOperation op, AudioEditorSession::Work work) {
  // What a recording brought in is part of the audio the job works on.
  if (Is(session_->State(), EditorOperation::Record))
    OnStop();
  // The job owns the audio until Tick() sees it end.
  if (waveform_)
    waveform_->HoldPicture();
  // When the session refuses the job, the picture frozen above is released again, so the view is
  // not left frozen.
  if (session_->Start(op, std::move(work)))
    return true;
  if (waveform_)
    waveform_->ReleasePicture();
  return false;
}

void CViewAudioEditor::Edit(
    std::function<controls::EditStatus(controls::AudioEditorEngine&)> edit) {
  // While recording, the selection is where the recording will go: an
  // edit now would act on audio the user has not seen yet.
  if (!Idle() || Is(session_->State(), EditorOperation::Record))
    return;
  (void)session_->Stop();  // play only (see above), which keeps nothing
  edit(session_->Engine());
  ShowAudioChanged();
}

bool CViewAudioEditor::AskValues(const std::string& title, const std::string& label1, int32_t& v1,
                                 int32_t min1, int32_t max1, int32_t step1,
                                 const std::string* label2, int32_t* v2) {
  // A dialog with a single field when no second label is given.
  CAudioEditorGetValue dialog(title, label2 == nullptr);
  dialog.SetValue(1, label1, v1, min1, max1, step1);
  if (label2)
    dialog.SetValue(2, *label2, *v2, min1, max1, step1);
  if (dialog.DoModal() != ui::IDOK)
    return false;
  int32_t second = 0;
  // The second value is read in every case but stored only when the caller asked for it.
  dialog.GetValues(v1, second);
  if (v2)
    *v2 = second;
  return true;
}

void CViewAudioEditor::Tick() {
  // Nothing to update before the widgets exist, without a frame, or while the frame closes.
  if (!waveform_ || !frame_ || frame_->IsClosing())
    return;
  AudioEditorSession::JobPoll poll = session_->Poll();
  // Only a job still running updates the operation name and progress; pane 0 shows the operation.
  if (poll.running && !poll.ended) {
    SetStatusText(0, controls::EditorOperationName(session_->State()));
    progress_->setValue(poll.percent);
  }
  if (poll.ended) {
    SetStatusText(0, "");
    progress_->setValue(0);
    waveform_->ReleasePicture();
    // The handler is moved out and cleared before it runs, so a handler that starts a new job can
    // set a new onJobEnd_ without it being wiped.
    if (auto then = std::move(onJobEnd_)) {
      onJobEnd_ = nullptr;
      then(poll.ok);
    }
    ShowSelection();
  }
  // A job may run now, also one that what ran at the end of the last one
  // started: the engine is read only while it plays, when no job runs.
  const int32_t state = session_->State();
  // Play shows levels, cursor and position. Record shows levels only. Pause keeps the cursor where
  // it stopped. Any other state hides the cursor with -1.
  if (Is(state, EditorOperation::Play)) {
    auto [left, right] = session_->Levels();
    SetLevels(left, right);
    waveform_->SetPlayCursor(session_->PlayPosition());
    SetStatusText(1, PositionText(session_->PlayPosition(), session_->Engine().Channels()));
  } else if (Is(state, EditorOperation::Record)) {
    auto [left, right] = session_->Levels();
    SetLevels(left, right);
  } else if (!Is(state, EditorOperation::Pause)) {
    waveform_->SetPlayCursor(-1);
  }
  // Enables every command by CanRun again, against the state just read.
  frame_->Router().UpdateActions();
}

void CViewAudioEditor::ShowSelection() {
  // While a job runs the engine is the job's, so the panes keep their last text.
  if (!Idle())
    return;
  const controls::AudioEditorEngine& engine = session_->Engine();
  const controls::EditorSelection sel = engine.Selection();
  // Pane 2 shows the selection and pane 1 the position; pane 0 is the running operation's.
  SetStatusText(2, SelectionText(sel.start, sel.end, engine.Channels()));
  SetStatusText(1, PositionText(engine.Position(), engine.Channels()));
}

void CViewAudioEditor::ShowAudioChanged() {
  if (waveform_)
    waveform_->AudioChanged();
  ShowSelection();
}

void CViewAudioEditor::OnMarkerAdded(int32_t number) {
  controls::AudioEditorEngine& engine = session_->Engine();
  // The question is asked only until the user says Yes; from then on every new marker is aligned
  // without asking.
  if (!alignMarkers_) {
    const int64_t p = engine.MarkerPosition(number);
    if (MarkerOffSector(p) &&
        ui::AfxMessageBox("The marker position is not a multiple of the CD audio sector size "
                          "(2352), this can cause a click or silence between two tracks.\n\nDo "
                          "you want to place this and all new markers at a position that is a "
                          "multiple of the CD audio sector size?",
                          ui::MB_YESNO | ui::MB_ICONQUESTION, "New Marker") == ui::IDYES)
      alignMarkers_ = true;
  }
  // An aligned marker is moved to AlignedMarker's position, as AlignMarkers does after a stretch.
  if (alignMarkers_)
    engine.MoveMarker(number, AlignedMarker(engine.MarkerPosition(number)));
  if (waveform_)
    waveform_->update();
}

void CViewAudioEditor::OnMarkerClicked(int32_t number) {
  const controls::AudioEditorEngine& engine = session_->Engine();
  // A number outside the markers is ignored.
  if (number < 0 || number >= engine.MarkerCount())
    return;
  ui::AfxMessageBox(MarkerInfoText(number, engine.MarkerCount(), engine.MarkerPosition(number),
                                   engine.Channels()),
                    ui::MB_OK | ui::MB_ICONINFORMATION, "Marker Information");
}

// The title, status panes and levels reach the window only while a frame is attached; without one
// they are dropped.
void CViewAudioEditor::SetTitle(const std::string& title) {
  if (frame_)
    frame_->SetTitle(title);
}

void CViewAudioEditor::SetStatusText(int pane, const std::string& text) {
  if (frame_)
    frame_->SetStatusText(pane, text);
}

void CViewAudioEditor::SetLevels(int32_t left, int32_t right) {
  if (frame_)
    frame_->SetLevels(left, right);
}

}  // namespace audio

#include <audio/windows/audioeditorframewnd.h>

#include <app/common/apptexts.h>
#include <audio/audioeditorrules.h>
#include <audio/audioids.h>
#include <audio/windows/audioeditorgetvalue.h>
#include <audio/windows/audioeditorvolsetpage.h>
#include <kelnui/services.h>
#include <resource/commands.h>

#include <controls/audio/editoroperation.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace audio {

namespace controls = keln::controls;
using controls::EditorOperation;

namespace {

constexpr int kTickMs = 100;

// The Qt window that owns the editor and tells it when the user closes it.
class EditorWindow : public QMainWindow {
 public:
  explicit EditorWindow(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  ~EditorWindow() override { frame.reset(); }

  std::unique_ptr<CAudioEditorFrameWnd> frame;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (frame)
      frame->OnClose();
    event->accept();
  }
};

struct MenuItem {
  int id;    // 0: a separator
  int text;  // the number of its label's UI text
};
struct MenuPopup {
  int title;
  std::vector<MenuItem> items;
};

constexpr MenuItem kSeparator{0, 0};

const std::vector<MenuPopup>& StandAloneMenu() {
  static const std::vector<MenuPopup> menu = {
      {IDS_MENU_AE_FILE,
       {{res::ID_AE_FILE_NEW, IDS_MENU_AE_FILE_NEW},
        {res::ID_AE_FILE_OPEN, IDS_MENU_AE_FILE_OPEN},
        {res::ID_AE_FILE_SAVE, IDS_MENU_AE_FILE_SAVE},
        {res::ID_AE_FILE_SAVE_AS, IDS_MENU_AE_FILE_SAVE_AS},
        {res::ID_AE_FILE_SPLIT_AT_MARKERS, IDS_MENU_AE_FILE_SPLIT_AT_MARKERS},
        kSeparator,
        {res::ID_AE_FILE_CLOSE, IDS_MENU_AE_FILE_CLOSE}}},
      {IDS_MENU_AE_EDIT,
       {{res::ID_AE_EDIT_CUT, IDS_MENU_AE_EDIT_CUT},
        {res::ID_AE_EDIT_COPY, IDS_MENU_AE_EDIT_COPY},
        {res::ID_AE_EDIT_PASTE, IDS_MENU_AE_EDIT_PASTE},
        kSeparator,
        {res::ID_AE_EDIT_UNDO, IDS_MENU_AE_EDIT_UNDO},
        {res::ID_AE_EDIT_REDO, IDS_MENU_AE_EDIT_REDO},
        kSeparator,
        {res::ID_AE_EDIT_DELETE, IDS_MENU_AE_EDIT_DELETE}}},
      {IDS_MENU_AE_VIEW,
       {{res::ID_AE_VIEW_ZOOM_IN, IDS_MENU_AE_VIEW_ZOOM_IN},
        {res::ID_AE_VIEW_ZOOM_OUT, IDS_MENU_AE_VIEW_ZOOM_OUT},
        {res::ID_AE_VIEW_ZOOM_FULL, IDS_MENU_AE_VIEW_ZOOM_FULL}}},
      {IDS_MENU_AE_ACTION,
       {{res::ID_AE_ACTION_PLAY, IDS_MENU_AE_ACTION_PLAY},
        {res::ID_AE_ACTION_PAUSE, IDS_MENU_AE_ACTION_PAUSE},
        {res::ID_AE_ACTION_STOP, IDS_MENU_AE_ACTION_STOP}}},
      {IDS_MENU_AE_TRANSFORM,
       {{res::ID_AE_TRANSFORM_AMPLIFY, IDS_MENU_AE_TRANSFORM_AMPLIFY},
        {res::ID_AE_TRANSFORM_NORMALIZE, IDS_MENU_AE_TRANSFORM_NORMALIZE},
        {res::ID_AE_TRANSFORM_FADE, IDS_MENU_AE_TRANSFORM_FADE},
        {res::ID_AE_TRANSFORM_STRETCH, IDS_MENU_AE_TRANSFORM_STRETCH},
        kSeparator,
        {res::ID_AE_TRANSFORM_INVERT, IDS_MENU_AE_TRANSFORM_INVERT},
        {res::ID_AE_TRANSFORM_REVERSE, IDS_MENU_AE_TRANSFORM_REVERSE},
        {res::ID_AE_TRANSFORM_SILENCE, IDS_MENU_AE_TRANSFORM_SILENCE}}},
      {IDS_MENU_AE_OPTIONS, {{res::ID_AE_OPTIONS_SETTINGS, IDS_MENU_AE_OPTIONS_SETTINGS}}},
  };
  return menu;
}

const std::vector<MenuPopup>& TrackMenu() {
  static const std::vector<MenuPopup> menu = {
      {IDS_MENU_AE_FILE,
       {{res::ID_AE_FILE_SAVE_AND_CLOSE, IDS_MENU_AE_FILE_SAVE_AND_CLOSE},
        kSeparator,
        {res::ID_AE_FILE_CLOSE, IDS_MENU_AE_FILE_CLOSE}}},
      StandAloneMenu()[1],
      StandAloneMenu()[2],
      StandAloneMenu()[3],
      {IDS_MENU_AE_TRANSFORM,
       {{res::ID_AE_TRANSFORM_AMPLIFY, IDS_MENU_AE_TRANSFORM_AMPLIFY},
        {res::ID_AE_TRANSFORM_NORMALIZE, IDS_MENU_AE_TRANSFORM_NORMALIZE},
        {res::ID_AE_TRANSFORM_FADE_IN, IDS_MENU_AE_TRANSFORM_FADE_IN},
        {res::ID_AE_TRANSFORM_FADE_OUT, IDS_MENU_AE_TRANSFORM_FADE_OUT},
        {res::ID_AE_TRANSFORM_STRETCH, IDS_MENU_AE_TRANSFORM_STRETCH},
        kSeparator,
        {res::ID_AE_TRANSFORM_INVERT, IDS_MENU_AE_TRANSFORM_INVERT_TRACK},
        {res::ID_AE_TRANSFORM_REVERSE, IDS_MENU_AE_TRANSFORM_REVERSE},
        {res::ID_AE_TRANSFORM_SILENCE, IDS_MENU_AE_TRANSFORM_SILENCE}}},
  };
  return menu;
}

// The toolbar, 0 a separator.
constexpr int kToolbar[] = {
    res::ID_AE_FILE_NEW,
    res::ID_AE_FILE_OPEN,
    res::ID_AE_FILE_SAVE,
    0,
    res::ID_AE_EDIT_CUT,
    res::ID_AE_EDIT_COPY,
    res::ID_AE_EDIT_PASTE,
    res::ID_AE_EDIT_UNDO,
    res::ID_AE_EDIT_REDO,
    0,
    res::ID_AE_VIEW_ZOOM_IN,
    res::ID_AE_VIEW_ZOOM_OUT,
    res::ID_AE_VIEW_ZOOM_FULL,
    0,
    res::ID_AE_ACTION_PLAY,
    res::ID_AE_ACTION_PAUSE,
    res::ID_AE_ACTION_STOP,
    0,
    res::ID_AE_TRANSFORM_AMPLIFY_UP,
    res::ID_AE_TRANSFORM_AMPLIFY_DOWN,
    res::ID_AE_TRANSFORM_SILENCE,
    res::ID_AE_TRANSFORM_NORMALIZE,
    0,
    res::ID_AE_TRANSFORM_FADE_IN,
    res::ID_AE_TRANSFORM_FADE_OUT,
    res::ID_AE_TRANSFORM_INVERT,
    res::ID_AE_TRANSFORM_REVERSE,
};

// Commands that run whatever the audio is doing.
bool LeavesAudioAlone(int id) {
  return id == res::ID_AE_FILE_CLOSE || id == res::ID_AE_FILE_NEW || id == res::ID_AE_ACTION_STOP ||
         id == res::ID_AE_ACTION_PAUSE;
}

bool IsWaveName(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".wav";
}

std::string Unsigned(const char* format, int64_t a, int64_t b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return text;
}

void ShowSaveFailed(const std::string& path) {
  ui::AfxMessageBox("The audio could not be saved to " + path +
                        ". Check that its folder exists, that you may write there and that "
                        "its disk has space.",
                    ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

CAudioEditorFrameWnd::CAudioEditorFrameWnd(bool standAlone,
                                           std::unique_ptr<controls::WaveDevice> device)
    : standAlone_(standAlone), router_([this] { return std::vector<ui::CmdTarget*>{this}; }) {
  if (!device)
    device = controls::MakeSoundDevice();
  session_ =
      std::make_unique<AudioEditorSession>(std::move(device), [this](std::function<void()> f) {
        if (window_)
          QMetaObject::invokeMethod(window_.data(), std::move(f), Qt::QueuedConnection);
      });
  session_->SetPlayEndHandler([this](controls::DeviceEnd end) {
    SetLevels(0, 0);
    if (end == controls::DeviceEnd::Failure)
      ui::AfxMessageBox("Playing the audio stopped: the sound device failed.",
                        ui::MB_OK | ui::MB_ICONERROR);
    Tick();
  });
}

CAudioEditorFrameWnd::~CAudioEditorFrameWnd() {
  closing_ = true;
  session_.reset();  // stops play and the job before the widgets go
  NotifyClose();
}

CAudioEditorFrameWnd* CAudioEditorFrameWnd::Create(bool standAlone, QWidget* owner,
                                                   std::unique_ptr<controls::WaveDevice> device) {
  auto* window = new EditorWindow(owner);
  window->frame.reset(new CAudioEditorFrameWnd(standAlone, std::move(device)));
  CAudioEditorFrameWnd* frame = window->frame.get();
  frame->window_ = window;
  frame->Build(owner);
  return frame;
}

void CAudioEditorFrameWnd::Build(QWidget* owner) {
  QMainWindow* w = window_;
  w->resize(800, 350);
  w->setMinimumSize(40, 100);
  BuildCommandMap();
  BuildMenus();

  auto* central = new QWidget(w);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  waveform_ = new WaveformView(central);
  waveform_->SetEngine(&session_->Engine());
  waveform_->onSelectionChanged = [this] { ShowSelection(); };
  waveform_->onMarkerWanted = [this] {
    if (!session_->Busy())
      OnMarkerAdded(session_->Engine().AddMarker(session_->Engine().Position()));
  };
  waveform_->onDeleteKey = [this] { router_.Dispatch(res::ID_AE_EDIT_DELETE); };
  progress_ = new QProgressBar(central);
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(10);
  layout->addWidget(waveform_, 1);
  layout->addWidget(progress_);
  w->setCentralWidget(central);

  for (QLabel*& pane : panes_) {
    pane = new QLabel(" ", w);
    pane->setMinimumWidth(200);
  }
  w->statusBar()->setMinimumHeight(25);
  w->statusBar()->addWidget(panes_[0]);
  w->statusBar()->addWidget(panes_[1], 1);
  w->statusBar()->addPermanentWidget(panes_[2]);

  auto* dock = new QDockWidget(w);
  dock->setObjectName("meters");
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setTitleBarWidget(new QWidget(dock));
  auto* bar = new QWidget(dock);
  auto* grid = new QGridLayout(bar);
  grid->addWidget(new QLabel("db", bar), 0, 0, 1, 2, Qt::AlignHCenter);
  for (int side = 0; side < 2; ++side) {
    meterLabels_[side] = new QLabel("-92", bar);
    meters_[side] = new LevelMeter(bar);
    grid->addWidget(meterLabels_[side], 1, side, Qt::AlignHCenter);
    grid->addWidget(meters_[side], 2, side, Qt::AlignHCenter);
    grid->addWidget(new QLabel(side == 0 ? "L" : "R", bar), 3, side, Qt::AlignHCenter);
  }
  grid->setRowStretch(2, 1);
  dock->setWidget(bar);
  w->addDockWidget(Qt::RightDockWidgetArea, dock);

  auto* timer = new QTimer(w);
  QObject::connect(timer, &QTimer::timeout, w, [this] { Tick(); });
  timer->start(kTickMs);

  if (owner)
    w->move(owner->geometry().center() - w->rect().center());
  w->show();
  router_.UpdateActions();
}

void CAudioEditorFrameWnd::BuildMenus() {
  QMainWindow* w = window_;
  for (int id : kToolbar) {
    if (id)
      router_.SetCommandText(id, GetToolTipText(id) + "\n" + GetToolTipText(id));
  }
  for (const MenuPopup& popup : standAlone_ ? StandAloneMenu() : TrackMenu()) {
    QMenu* menu = w->menuBar()->addMenu(QString::fromStdString(app::UiText(popup.title)));
    for (const MenuItem& item : popup.items) {
      if (item.id == 0)
        menu->addSeparator();
      else
        menu->addAction(router_.Action(item.id, app::UiText(item.text), w));
    }
    QObject::connect(menu, &QMenu::aboutToShow, w, [this] { router_.UpdateActions(); });
  }
  QToolBar* tools = w->addToolBar(QString::fromStdString(app::UiText(IDS_AE_TOOLBAR)));
  tools->setObjectName("toolbar");
  tools->setIconSize(QSize(18, 18));
  for (int id : kToolbar) {
    if (id == 0) {
      tools->addSeparator();
      continue;
    }
    QAction* action = router_.Action(id, GetToolTipText(id), w);
    tools->addAction(action);
  }
  const struct {
    int id;
    QStyle::StandardPixmap icon;
  } icons[] = {{res::ID_AE_FILE_NEW, QStyle::SP_FileIcon},
               {res::ID_AE_FILE_OPEN, QStyle::SP_DialogOpenButton},
               {res::ID_AE_FILE_SAVE, QStyle::SP_DialogSaveButton},
               {res::ID_AE_ACTION_PLAY, QStyle::SP_MediaPlay},
               {res::ID_AE_ACTION_PAUSE, QStyle::SP_MediaPause},
               {res::ID_AE_ACTION_STOP, QStyle::SP_MediaStop}};
  for (auto i : icons) {
    if (QAction* a = router_.FindAction(i.id))
      a->setIcon(QApplication::style()->standardIcon(i.icon));
  }
}

void CAudioEditorFrameWnd::BuildCommandMap() {
  OnCommand(res::ID_AE_FILE_NEW, [this] {
    OpenAudioEditor("", nullptr, 0, window_ ? window_->parentWidget() : nullptr, workingFolder_);
  });
  if (standAlone_)
    OnCommand(res::ID_AE_FILE_OPEN, [this] { OnOpen(); });
  OnCommand(res::ID_AE_FILE_SAVE, [this] { OnSave(); });
  OnCommand(res::ID_AE_FILE_SAVE_AS, [this] { OnSaveAs(); });
  OnCommand(res::ID_AE_FILE_SPLIT_AT_MARKERS, [this] { OnSplitAtMarkers(); });
  OnCommand(res::ID_AE_FILE_SAVE_AND_CLOSE, [this] { OnSaveAndClose(); });
  OnCommand(res::ID_AE_FILE_CLOSE, [this] {
    if (window_)
      window_->close();
  });
  OnCommand(res::ID_AE_EDIT_CUT, [this] { Edit([](auto& e) { return e.Cut(); }); });
  OnCommand(res::ID_AE_EDIT_COPY, [this] { Edit([](auto& e) { return e.Copy(); }); });
  OnCommand(res::ID_AE_EDIT_PASTE, [this] { Edit([](auto& e) { return e.Paste(); }); });
  OnCommand(res::ID_AE_EDIT_UNDO, [this] { Edit([](auto& e) { return e.Undo(); }); });
  OnCommand(res::ID_AE_EDIT_REDO, [this] { Edit([](auto& e) { return e.Redo(); }); });
  OnCommand(res::ID_AE_EDIT_DELETE, [this] { Edit([](auto& e) { return e.Delete(); }); });
  OnCommand(res::ID_AE_VIEW_ZOOM_IN, [this] { waveform_->ZoomIn(); });
  OnCommand(res::ID_AE_VIEW_ZOOM_OUT, [this] { waveform_->ZoomOut(); });
  OnCommand(res::ID_AE_VIEW_ZOOM_FULL, [this] { waveform_->ZoomFull(); });
  OnCommand(res::ID_AE_ACTION_PLAY, [this] { OnPlay(); });
  OnCommand(res::ID_AE_ACTION_PAUSE, [this] { OnPause(); });
  OnCommand(res::ID_AE_ACTION_STOP, [this] {
    session_->Stop();
    SetLevels(0, 0);
  });
  OnCommand(res::ID_AE_TRANSFORM_AMPLIFY, [this] {
    int32_t value = 100;
    if (AskValues("Amplify", "&Amplification value:", value, 0, 200, 10))
      Effect(EditorOperation::Amplify, [value](auto& e, auto* p) { return e.Amplify(value, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_NORMALIZE, [this] {
    int32_t value = 80;
    if (AskValues("Normalize", "&Normalization coefficient:", value, 0, 100, 5))
      Effect(EditorOperation::Normalize,
             [value](auto& e, auto* p) { return e.Normalize(value, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_FADE, [this] {
    int32_t start = 0, end = 100;
    const std::string second = "&End Value:";
    if (AskValues("Fade", "&Start value:", start, 0, 100, 5, &second, &end))
      Effect(EditorOperation::Fade,
             [start, end](auto& e, auto* p) { return e.Fade(start, end, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_FADE_IN, [this] {
    Effect(EditorOperation::Fade, [](auto& e, auto* p) { return e.Fade(0, 100, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_FADE_OUT, [this] {
    Effect(EditorOperation::Fade, [](auto& e, auto* p) { return e.Fade(100, 0, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_STRETCH, [this] {
    int32_t value = 150;
    if (AskValues("Time Stretch", "&Speed (%):", value, 1, 400, 10))
      Effect(EditorOperation::Stretch, [value](auto& e, auto* p) { return e.Stretch(value, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_INVERT, [this] {
    Effect(EditorOperation::Invert, [](auto& e, auto* p) { return e.Invert(p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_REVERSE, [this] {
    Effect(EditorOperation::Reverse, [](auto& e, auto*) { return e.Reverse(); });
  });
  OnCommand(res::ID_AE_TRANSFORM_SILENCE, [this] {
    Effect(EditorOperation::Silence, [](auto& e, auto*) { return e.Silence(); });
  });
  OnCommand(res::ID_AE_TRANSFORM_AMPLIFY_UP, [this] {
    Effect(EditorOperation::Amplify, [](auto& e, auto* p) { return e.Amplify(120, p); });
  });
  OnCommand(res::ID_AE_TRANSFORM_AMPLIFY_DOWN, [this] {
    Effect(EditorOperation::Amplify, [](auto& e, auto* p) { return e.Amplify(80, p); });
  });
  OnCommand(res::ID_AE_OPTIONS_SETTINGS, [this] { OnSettings(); });
  OnCommand(res::ID_AE_SETTINGS, [this] { OnSettings(); });
  // One rule for every command of the editor; a command without a handler
  // here (record) stays disabled.
  OnUpdateCommandUIRange(res::ID_AE_EDIT_COPY, res::ID_AE_VIEW_ZOOM_OUT, [this](ui::CmdUI& ui) {
    const int id = ui.Id();
    bool on = HasCommand(id) && EditorCommandEnabled(id, session_->State(), standAlone_);
    if (session_->Busy() && !LeavesAudioAlone(id))
      on = false;
    ui.Enable(on);
  });
}

void CAudioEditorFrameWnd::SetWorkingFolder(const std::string& folder) {
  workingFolder_ = folder;
  session_->Engine().SetWorkingFolder(folder);
}

int CAudioEditorFrameWnd::OpenFile(const std::string& path, CloseNotification notify,
                                   int32_t callerValue) {
  notify_ = std::move(notify);
  callerValue_ = callerValue;
  LoadFile(path);
  return 1;
}

void CAudioEditorFrameWnd::LoadFile(const std::string& path) {
  filePath_ = path;
  SetTitle("Audio Editor - Loading: " + path);
  session_->Stop();
  StartJob(EditorOperation::Load, [path](auto& engine, auto& progress) {
    return engine.Load(path, &progress) == controls::AudioStatus::Ok;
  });
  onJobEnd_ = [this, path](bool ok) {
    SetTitle(ok ? "Audio Editor - " + path : "");
    waveform_->SetEngine(&session_->Engine());
    if (!ok)
      ui::AfxMessageBox("The file " + path + " could not be read as audio.",
                        ui::MB_OK | ui::MB_ICONERROR);
  };
}

void CAudioEditorFrameWnd::SaveTo(const std::string& path, std::function<void(bool)> then) {
  StartJob(EditorOperation::Save, [path](auto& engine, auto& progress) {
    return engine.Save(path, false, &progress) == controls::AudioStatus::Ok;
  });
  onJobEnd_ = [path, then = std::move(then)](bool ok) {
    if (!ok)
      ShowSaveFailed(path);
    then(ok);
  };
}

void CAudioEditorFrameWnd::OnSave() {
  // Only WAV is written, so a file of another format goes through Save As
  // and is never overwritten with audio of a different kind.
  if (!IsWaveName(filePath_)) {
    OnSaveAs();
    return;
  }
  SaveTo(filePath_, [](bool) {});
}

std::string CAudioEditorFrameWnd::ChooseWaveName(bool overwritePrompt) {
  ui::FileRequest request;
  request.open = false;
  request.overwritePrompt = overwritePrompt;
  request.filter = "WAV Files (*.wav)|*.wav|";
  std::vector<std::string> chosen = ui::Services().files->ChooseFiles(window_, request);
  return chosen.empty() ? std::string() : WaveFileName(chosen.front());
}

void CAudioEditorFrameWnd::OnSaveAs() {
  const std::string name = ChooseWaveName(true);
  if (name.empty())
    return;
  SaveTo(name, [this, name](bool ok) {
    SetTitle(ok ? "Audio Editor - " + name : "");
    if (ok)
      filePath_ = name;
  });
}

void CAudioEditorFrameWnd::OnSplitAtMarkers() {
  std::vector<controls::EditorSelection> pieces = session_->Engine().MarkerPieces();
  if (pieces.empty())
    return;
  // Several files are written: no one name is asked about.
  const std::string base = ChooseWaveName(false);
  if (base.empty())
    return;
  auto failed = std::make_shared<std::string>();
  StartJob(EditorOperation::Save, [base, pieces, failed](auto& engine, auto& progress) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      const std::string name = SplitPieceName(base, static_cast<int32_t>(i + 1));
      if (engine.SaveRange(name, pieces[i], &progress) != controls::AudioStatus::Ok) {
        *failed = name;
        return false;
      }
    }
    return true;
  });
  onJobEnd_ = [failed](bool ok) {
    if (!ok && !failed->empty())
      ShowSaveFailed(*failed);
  };
}

void CAudioEditorFrameWnd::OnSaveAndClose() {
  if (!IsWaveName(filePath_)) {
    OnSaveAs();
    return;
  }
  SaveTo(filePath_, [this](bool ok) {
    if (ok && window_)
      window_->close();
  });
}

void CAudioEditorFrameWnd::OnOpen() {
  ui::FileRequest request;
  request.filter = "Audio Files |*.wav;*.mp3;*.ogg;*.wma|";
  std::vector<std::string> chosen = ui::Services().files->ChooseFiles(window_, request);
  if (chosen.empty())
    return;
  LoadFile(chosen.front());
}

void CAudioEditorFrameWnd::OnPlay() {
  if (session_->State() == static_cast<int32_t>(EditorOperation::Pause)) {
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

void CAudioEditorFrameWnd::OnSettings() {
  std::unique_ptr<controls::SoundMixer> playback = mixers_(controls::MixerDirection::Playback);
  std::unique_ptr<controls::SoundMixer> recording = mixers_(controls::MixerDirection::Recording);
  CAudioEditorPropSheet sheet(*playback, *recording);
  sheet.DoModal();
}

void CAudioEditorFrameWnd::OnPause() {
  if (session_->State() == static_cast<int32_t>(EditorOperation::Pause))
    session_->Resume();
  else
    session_->Pause();
}

void CAudioEditorFrameWnd::Effect(
    EditorOperation op,
    std::function<controls::EditStatus(controls::AudioEditorEngine&, controls::EffectProgress*)>
        effect) {
  if (!StartJob(op, [effect = std::move(effect)](auto& engine, auto& progress) {
        return effect(engine, &progress) == controls::EditStatus::Ok;
      }))
    return;
  onJobEnd_ = [this](bool) { waveform_->AudioChanged(); };
}

bool CAudioEditorFrameWnd::StartJob(EditorOperation op, AudioEditorSession::Work work) {
  // The job owns the audio until Tick() sees it end.
  waveform_->HoldPicture();
  if (session_->Start(op, std::move(work)))
    return true;
  waveform_->ReleasePicture();
  return false;
}

void CAudioEditorFrameWnd::Edit(
    std::function<controls::EditStatus(controls::AudioEditorEngine&)> edit) {
  if (session_->Busy())
    return;
  session_->Stop();
  edit(session_->Engine());
  waveform_->AudioChanged();
  ShowSelection();
}

bool CAudioEditorFrameWnd::AskValues(const std::string& title, const std::string& label1,
                                     int32_t& v1, int32_t min1, int32_t max1, int32_t step1,
                                     const std::string* label2, int32_t* v2) {
  CAudioEditorGetValue dialog(title, label2 == nullptr);
  dialog.SetValue(1, label1, v1, min1, max1, step1);
  if (label2)
    dialog.SetValue(2, *label2, *v2, min1, max1, step1);
  if (dialog.DoModal() != ui::IDOK)
    return false;
  int32_t second = 0;
  dialog.GetValues(v1, second);
  if (v2)
    *v2 = second;
  return true;
}

void CAudioEditorFrameWnd::Tick() {
  if (closing_ || !window_)
    return;
  AudioEditorSession::JobPoll poll = session_->Poll();
  if (poll.running && !poll.ended) {
    SetStatusText(0, controls::EditorOperationName(session_->State()));
    progress_->setValue(poll.percent);
  }
  if (poll.ended) {
    SetStatusText(0, "");
    progress_->setValue(0);
    waveform_->ReleasePicture();
    if (auto then = std::move(onJobEnd_)) {
      onJobEnd_ = nullptr;
      then(poll.ok);
    }
    ShowSelection();
  }
  const int32_t state = session_->State();
  if (state == static_cast<int32_t>(EditorOperation::Play)) {
    auto [left, right] = session_->Levels();
    SetLevels(left, right);
    waveform_->SetPlayCursor(session_->PlayPosition());
    SetStatusText(1, Unsigned("Pos: %llu", session_->PlayPosition()));
  } else if (state != static_cast<int32_t>(EditorOperation::Pause)) {
    waveform_->SetPlayCursor(-1);
  }
  if (window_)
    router_.UpdateActions();
}

void CAudioEditorFrameWnd::ShowSelection() {
  if (session_->Busy())
    return;
  const controls::EditorSelection sel = session_->Engine().Selection();
  SetStatusText(2, Unsigned("Sel. sample: %llu - %llu", sel.start, sel.end));
  SetStatusText(1, Unsigned("Pos: %llu", session_->Engine().Position()));
}

void CAudioEditorFrameWnd::OnMarkerAdded(int32_t number) {
  controls::AudioEditorEngine& engine = session_->Engine();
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
  if (alignMarkers_)
    engine.MoveMarker(number, AlignedMarker(engine.MarkerPosition(number)));
  waveform_->update();
}

void CAudioEditorFrameWnd::SetTitle(const std::string& title) {
  if (window_)
    window_->setWindowTitle(QString::fromStdString(title));
}

std::string CAudioEditorFrameWnd::Title() const {
  return window_ ? window_->windowTitle().toStdString() : "";
}

void CAudioEditorFrameWnd::SetStatusText(int pane, const std::string& text) {
  if (closing_ || pane < 0 || pane > 2 || !panes_[pane])
    return;
  panes_[pane]->setText(QString::fromStdString(text));
}

std::string CAudioEditorFrameWnd::StatusText(int pane) const {
  return pane >= 0 && pane <= 2 && panes_[pane] ? panes_[pane]->text().toStdString() : "";
}

void CAudioEditorFrameWnd::SetLevels(int32_t left, int32_t right) {
  if (closing_)
    return;
  const int32_t levels[2] = {left, right};
  for (int side = 0; side < 2; ++side) {
    if (!meters_[side])
      continue;
    meters_[side]->SetLevel(levels[side]);
    meterLabels_[side]->setText(QString::fromStdString(MeterLabel(levels[side])));
  }
}

int32_t CAudioEditorFrameWnd::MeterLevel(int side) const {
  return side >= 0 && side < 2 && meters_[side] ? meters_[side]->Level() : 0;
}

std::string CAudioEditorFrameWnd::GetToolTipText(int id) const {
  const int text = EditorToolTipText(id);
  return text ? app::UiText(text) : std::string();
}

void CAudioEditorFrameWnd::OnClose() {
  if (QWidget* main = window_ ? window_->parentWidget() : nullptr)
    main->activateWindow();
  closing_ = true;
  session_->Stop();
  session_->CancelJob();
  NotifyClose();
}

void CAudioEditorFrameWnd::NotifyClose() {
  if (!notify_)
    return;
  CloseNotification notify = std::move(notify_);
  notify_ = nullptr;
  notify(callerValue_);
}

CAudioEditorFrameWnd* OpenAudioEditor(const std::string& path,
                                      CAudioEditorFrameWnd::CloseNotification notify,
                                      int32_t callerValue, QWidget* owner,
                                      const std::string& workingFolder) {
  std::string file = path;
  if (file.empty()) {
    ui::FileRequest request;
    request.filter = "Audio Files |*.wav;*.mp3;*.ogg;*.wma;*.mp2|";
    std::vector<std::string> chosen = ui::Services().files->ChooseFiles(owner, request);
    if (chosen.empty())
      return nullptr;
    file = chosen.front();
  }
  CAudioEditorFrameWnd* frame = CAudioEditorFrameWnd::Create(path.empty(), owner);
  if (!workingFolder.empty())
    frame->SetWorkingFolder(workingFolder);
  frame->OpenFile(file, std::move(notify), callerValue);
  return frame;
}

}  // namespace audio

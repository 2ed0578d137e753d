/*
 * Shows a small player or recorder dialog, built from a template, over a WavePlayerModel that does
 * the actual playing, recording and saving. The constructor creates the model with a poster that
 * queues the device's calls onto the GUI thread, and wires each button to a handler that calls the
 * model. Each handler and each timer tick then calls Refresh, which copies the model's button
 * states, time texts, slider and state pictures into the controls. OnInitDialog opens the model
 * for play or for record and starts the timer only when that left it open; OnDestroy destroys the
 * model before the window goes.
 */
#include <audio/windows/waveplayer.h>

#include <app/common/apptexts.h>
#include <app/common/replacequestion.h>
#include <audio/audioids.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <QApplication>
#include <QFont>
#include <QMetaObject>
#include <QSlider>
#include <QStyle>
#include <QWidget>

namespace audio {

const int CWavePlayer::IDD = IDD_WAVE_PLAYER;

namespace {

// The id of the dialog's only timer, the one that drives the model's Tick.
constexpr int kTimer = 1;

// The Close button is hidden and one unit in size, so it takes no room on the panel.
const ui::DialogTemplate kTemplate{
    CWavePlayer::IDD,
    "",
    136,
    68,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::Static, IDC_WAVE_PLAYER_BACKGROUND, "", 0, 0, 136, 30, 0},
        {ui::Ctl::Static, IDC_WAVE_PLAYER_TIME_LABEL, "Time", 4, 2, 30, 10, 0, IDS_PLAYER_TIME},
        {ui::Ctl::Icon, IDC_WAVE_PLAYER_TIME_MODE_PICTURE, "", 4, 15, 10, 10, 0},
        {ui::Ctl::Icon, IDC_WAVE_PLAYER_STATE_PICTURE, "", 16, 15, 10, 10, 0},
        {ui::Ctl::Static, IDC_WAVE_PLAYER_POSITION, "00:00", 34, 3, 56, 24,
         ui::SS_CENTER | ui::SS_CENTERIMAGE},
        {ui::Ctl::Static, IDC_WAVE_PLAYER_LENGTH, "00:00", 94, 3, 40, 12, ui::SS_RIGHT},
        {ui::Ctl::Slider, IDC_WAVE_PLAYER_SLIDER, "", 2, 32, 132, 12, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_WAVE_PLAYER_PLAY, "Play", 2, 48, 21, 16, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_WAVE_PLAYER_PAUSE, "Pause", 24, 48, 21, 16, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_WAVE_PLAYER_STOP, "Stop", 46, 48, 21, 16, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_WAVE_PLAYER_RECORD, "Rec", 68, 48, 21, 16, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_WAVE_PLAYER_SAVE, "Save", 90, 48, 21, 16, ui::WS_TABSTOP},
        {ui::Ctl::Button, IDC_WAVE_PLAYER_TIME_MODE, "+/-", 112, 48, 22, 16, ui::WS_TABSTOP},
        {ui::Ctl::Button, ui::IDCANCEL, "Close", 0, 0, 1, 1, ui::WS_HIDDEN},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

QPixmap StandardPicture(QStyle::StandardPixmap which) {
  // The current style's standard icon, rendered at 16 by 16 pixels.
  return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

}  // namespace

std::string CWavePlayer::FailureText(PlayerFailure failure) {
  switch (failure) {
    case PlayerFailure::None:
      // None has no text; the return after the switch covers values outside the enum.
      return "";
    case PlayerFailure::FormatNotSupported:
      return "Cannot play back the file. The format is not supported.";
    case PlayerFailure::NoOutputDevice:
      return "No sound output device was found, so the file cannot be played.";
    case PlayerFailure::NoInputDevice:
      return "No sound input device was found, so nothing can be recorded.";
    case PlayerFailure::DeviceRefused:
      return "The sound device does not play or record audio of this sample rate and "
             "channel count.";
    case PlayerFailure::PlaybackFailed:
      return "Failure playing wave file";
    case PlayerFailure::CannotRecord:
      return "Can not record";
    case PlayerFailure::SaveFailed:
      return "The recording could not be saved. Check that the folder exists and that "
             "there is space on its disk.";
  }
  return "";
}

CWavePlayer::CWavePlayer(const std::string& path, int timerMs, bool recordingMode, bool startAtOnce,
                         ui::Wnd* parent, std::unique_ptr<keln::controls::WaveDevice> device,
                         std::unique_ptr<keln::controls::LineMixer> mixers)
    : ui::Dialog(IDD, parent),
      path_(path),
      timerMs_(timerMs),
      recordingMode_(recordingMode),
      startAtOnce_(startAtOnce),
      postTarget_(std::make_unique<QObject>()) {
  // Without a device or mixers given, the sound system's own are used.
  if (!device)
    device = keln::controls::MakeSoundDevice();
  if (!mixers)
    mixers = keln::controls::MakeLineMixer();
  // Only the target is captured, not the dialog; a queued invocation runs each function later from
  // the event loop of the target's thread, never inside the caller.
  QObject* target = postTarget_.get();
  model_ = std::make_unique<WavePlayerModel>(
      std::move(device),
      [target](std::function<void()> f) {
        QMetaObject::invokeMethod(target, std::move(f), Qt::QueuedConnection);
      },
      std::move(mixers));
  // Failures that the model reports when play or recording ends go through the same path as those
  // from button presses.
  model_->SetEndHandler([this](PlayerFailure f) { Report(f); });
  On(ui::BN_CLICKED, IDC_WAVE_PLAYER_PLAY, [this] { OnPlay(); });
  On(ui::BN_CLICKED, IDC_WAVE_PLAYER_PAUSE, [this] { OnPause(); });
  On(ui::BN_CLICKED, IDC_WAVE_PLAYER_STOP, [this] { OnStop(); });
  On(ui::BN_CLICKED, IDC_WAVE_PLAYER_RECORD, [this] { OnRecord(); });
  On(ui::BN_CLICKED, IDC_WAVE_PLAYER_TIME_MODE, [this] { OnTimeMode(); });
  On(ui::BN_CLICKED, IDC_WAVE_PLAYER_SAVE, [this] { OnSave(); });
}

CWavePlayer::~CWavePlayer() = default;

bool CWavePlayer::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The time display's labels share one colour scheme.
  const char* colours = "color: #00FFFF; background: black;";
  for (int id : {IDC_WAVE_PLAYER_BACKGROUND, IDC_WAVE_PLAYER_TIME_LABEL, IDC_WAVE_PLAYER_POSITION,
                 IDC_WAVE_PLAYER_LENGTH}) {
    if (QWidget* w = GetDlgItem(id))
      w->setStyleSheet(colours);
  }
  const struct {
    int id, points;
  } fonts[] = {{IDC_WAVE_PLAYER_TIME_LABEL, 12},
               {IDC_WAVE_PLAYER_POSITION, 20},
               {IDC_WAVE_PLAYER_LENGTH, 15}};
  for (auto f : fonts) {
    if (QWidget* w = GetDlgItem(f.id)) {
      QFont font = w->font();
      // The `points` values are applied as pixel sizes.
      font.setPixelSize(f.points);
      w->setFont(font);
    }
  }
  if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(IDC_WAVE_PLAYER_SLIDER))) {
    slider->setTracking(true);
    // Marks a drag by the user, so OnHScroll seeks only during one and Refresh leaves the thumb
    // alone meanwhile.
    QObject::connect(slider, &QSlider::sliderPressed, slider, [this] { dragging_ = true; });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this] { SliderReleased(); });
  }
  PlayerFailure failure;
  if (recordingMode_) {
    SetWindowText(app::UiText(IDS_RECORDER_CAPTION));
    failure = model_->OpenForRecord();
  } else {
    ShowDlgItem(IDC_WAVE_PLAYER_RECORD, false);
    SetWindowText(app::UiText(IDS_PLAYER_CAPTION));
    failure = model_->OpenForPlay(path_, startAtOnce_);
  }
  // Report may already have shown the error and ended the dialog; in every case no timer starts
  // while the model is closed.
  Report(failure);
  if (model_->State() == MCIState::Closed)
    return false;
  SetTimer(kTimer, timerMs_);
  return true;
}

void CWavePlayer::Report(PlayerFailure failure) {
  // Refreshing first makes the controls show the new state before any message box appears.
  Refresh();
  if (failure == PlayerFailure::None)
    return;
  ui::AfxMessageBox(FailureText(failure), ui::MB_OK | ui::MB_ICONERROR);
  // Without a file, or with a device that failed while playing, there is
  // nothing left to do here.
  if (model_->State() == MCIState::Closed)
    EndDialog(ui::IDCANCEL);
  else
    Refresh();
}

void CWavePlayer::OnPlay() {
  Report(model_->Play());
}

void CWavePlayer::OnPause() {
  model_->Pause();
  Refresh();
}

void CWavePlayer::OnStop() {
  model_->Stop();
  Refresh();
}

void CWavePlayer::OnRecord() {
  Report(model_->Record());
}

void CWavePlayer::OnTimeMode() {
  model_->ToggleTimeMode();
  Refresh();
}

void CWavePlayer::OnSave() {
  ui::FileRequest request;
  request.open = false;
  request.defaultExt = "WAV";
  request.filter = "Wave files (*.WAV)|*.WAV||";
  std::vector<std::string> chosen = ui::Services().files->ChooseFiles(GetSafeHwnd(), request);
  // An empty result means the file dialog was cancelled.
  if (chosen.empty())
    return;
  const app::ReplaceAnswer answer =
      app::AskBeforeReplacing({chosen.front()}, [this](const std::string& question) {
        return ui::Services().messageBoxes->Show(
            GetSafeHwnd(), {question, ui::AppName(), app::kReplaceQuestionType});
      });
  // `go` is false when the user said No to replacing a file.
  if (!answer.go)
    return;
  // The answer also tells whether this name may replace an existing file.
  PlayerFailure failure = model_->SaveRecording(chosen.front(), answer.ExistingFor(chosen.front()));
  if (failure != PlayerFailure::None)
    ui::AfxMessageBox(FailureText(failure), ui::MB_OK | ui::MB_ICONERROR);
}

void CWavePlayer::OnTimer(int id) {
  // Timers with other ids are ignored.
  if (id != kTimer)
    return;
  model_->Tick();
  Refresh();
}

void CWavePlayer::OnHScroll(int ctrlId, int pos) {
  // Only a drag by the user seeks; the timer's own moves of the thumb do not.
  if (ctrlId != IDC_WAVE_PLAYER_SLIDER || !dragging_)
    return;
  model_->SliderMoved(pos);
  Refresh();
}

void CWavePlayer::SliderReleased() {
  dragging_ = false;
  // The seek is committed at the thumb's final position, and any failure is shown as usual.
  Report(model_->SliderReleased(Slider(IDC_WAVE_PLAYER_SLIDER).GetPos()));
}

void CWavePlayer::Refresh() {
  const WavePlayerModel& m = *model_;
  const PlayerButtons& b = m.Buttons();
  EnableDlgItem(IDC_WAVE_PLAYER_PLAY, b.play);
  EnableDlgItem(IDC_WAVE_PLAYER_PAUSE, b.pause);
  EnableDlgItem(IDC_WAVE_PLAYER_STOP, b.stop);
  EnableDlgItem(IDC_WAVE_PLAYER_RECORD, b.record);
  ShowDlgItem(IDC_WAVE_PLAYER_RECORD, b.recordShown);
  EnableDlgItem(IDC_WAVE_PLAYER_TIME_MODE, b.timeMode);
  EnableDlgItem(IDC_WAVE_PLAYER_SLIDER, b.slider);
  ShowDlgItem(IDC_WAVE_PLAYER_SAVE, b.saveShown);
  SetDlgItemText(IDC_WAVE_PLAYER_POSITION, m.TimeText());
  SetDlgItemText(IDC_WAVE_PLAYER_LENGTH, m.LengthText());
  ui::SliderCtrl slider = Slider(IDC_WAVE_PLAYER_SLIDER);
  // The range in milliseconds is set on every refresh, so it follows a length that grows while
  // recording.
  slider.SetRange(0, static_cast<int>(m.LengthMs()));
  // While the user drags, the thumb is left where they put it.
  if (!dragging_)
    slider.SetPos(static_cast<int>(m.PositionMs()));
  // Any picture state other than Playing or Paused shows the stop icon.
  QStyle::StandardPixmap state = QStyle::SP_MediaStop;
  if (m.Picture() == PlayerPicture::Playing)
    state = QStyle::SP_MediaPlay;
  else if (m.Picture() == PlayerPicture::Paused)
    state = QStyle::SP_MediaPause;
  SetDlgItemPixmap(IDC_WAVE_PLAYER_STATE_PICTURE, StandardPicture(state));
  SetDlgItemPixmap(IDC_WAVE_PLAYER_TIME_MODE_PICTURE,
                   StandardPicture(m.ElapsedMode() ? QStyle::SP_MediaSeekForward
                                                   : QStyle::SP_MediaSeekBackward));
}

void CWavePlayer::OnDestroy() {
  (void)KillTimer(kTimer);  // one that is not running is stopped as well
  // The device stops here, before the window it reports to goes.
  model_.reset();
}

void PlayWaveFile(const std::string& path, ui::Wnd* parent) {
  // Plays at once with a one-second timer and the default device and mixers; DoModal returns only
  // once the dialog has closed.
  CWavePlayer player(path, 1000, false, true, parent);
  player.DoModal();
}

}  // namespace audio

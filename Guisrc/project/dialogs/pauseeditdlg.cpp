#include <project/dialogs/pauseeditdlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CPauseEditDlg::IDD = IDD_PAUSE_EDIT;

namespace {

using ui::Ctl;

// Wider than the other system's 143 units: a window manager's title bar
// here holds an icon and three buttons beside "Pause before track: 99",
// which the narrower window cut. The controls keep their places in the
// middle.
const ui::DialogTemplate kTemplate{
    CPauseEditDlg::IDD,
    "[Edit Pause Value]",
    180,
    61,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_PAUSE_FRAMES_LABEL, "[Frames]", 43, 7, 45, 10, 0},
        {Ctl::Edit, IDC_PAUSE_FRAMES, "", 43, 18, 33, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER | ui::ES_AUTOHSCROLL},
        {Ctl::UpDown, IDC_PAUSE_SPIN, "", 71, 16, 11, 14,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS},
        {Ctl::Static, IDC_PAUSE_SECONDS_LABEL, "[Seconds]", 98, 7, 45, 10, 0},
        {Ctl::Static, IDC_PAUSE_SECONDS, "", 98, 18, 33, 12,
         ui::WS_EX_CLIENTEDGE | ui::SS_CENTERIMAGE},
        {Ctl::Button, ui::IDOK, "OK", 37, 40, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 93, 40, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

int spinBound(uint32_t v) {
  return v > 0xFFFF ? 0xFFFF : static_cast<int>(v);
}

}  // namespace

CPauseEditDlg::CPauseEditDlg(int trackNumber, uint32_t pause, uint32_t minimum, uint32_t maximum,
                             ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      pause_(pause),
      minimum_(minimum),
      maximum_(maximum),
      trackNumber_(trackNumber) {
  On(ui::EN_CHANGE, IDC_PAUSE_FRAMES, [this] { OnFramesChanged(); });
}

bool CPauseEditDlg::OnInitDialog() {
  if (trackNumber_ == 0) {
    SetWindowText(app::UiText(IDS_PAUSE_ALL_TRACKS));
  } else {
    SetWindowText(app::FillNumber(app::UiText(IDS_PAUSE_BEFORE_TRACK), trackNumber_));
  }
  SetDlgItemText(IDC_PAUSE_FRAMES_LABEL, app::UiText(IDS_PAUSE_FRAMES));
  SetDlgItemText(IDC_PAUSE_SECONDS_LABEL, app::UiText(IDS_PAUSE_SECONDS));
  ui::UpDownCtrl spin = Spin(IDC_PAUSE_SPIN);
  spin.SetBase(10);
  spin.SetRange(spinBound(minimum_), spinBound(maximum_));
  spin.SetPos(spinBound(pause_));
  UpdateSeconds();
  return true;
}

void CPauseEditDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_PAUSE_SECONDS, seconds_);
  ui::DDX_Text(dx, IDC_PAUSE_FRAMES, pause_);
}

void CPauseEditDlg::UpdateSeconds() {
  seconds_ = FramesSecondsText(pause_);
  (void)UpdateData(false);  // filling the controls refuses nothing
}

void CPauseEditDlg::OnVScroll(int ctrlId, int pos) {
  if (ctrlId != IDC_PAUSE_SPIN)
    return;
  pause_ = ClampPause(static_cast<uint32_t>(pos < 0 ? 0 : pos), minimum_, maximum_);
  UpdateSeconds();
}

// The pause is always the last valid one the field held.
void CPauseEditDlg::OnOK() {
  EndDialog(ui::IDOK);
}

// A field emptied to be retyped keeps the last valid pause without a
// message; a number past the range is pulled to the nearer bound at once.
void CPauseEditDlg::OnFramesChanged() {
  uint32_t typed = 0;
  if (!ui::ParseUInt32(GetDlgItemText(IDC_PAUSE_FRAMES), &typed))
    return;
  const uint32_t bounded = ClampPause(typed, minimum_, maximum_);
  pause_ = bounded;
  Spin(IDC_PAUSE_SPIN).SetPos(spinBound(pause_));
  seconds_ = FramesSecondsText(pause_);
  SetDlgItemText(IDC_PAUSE_SECONDS, seconds_);
  if (bounded != typed)
    SetDlgItemText(IDC_PAUSE_FRAMES, std::to_string(pause_));
}

}  // namespace project

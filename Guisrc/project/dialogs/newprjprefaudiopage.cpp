/*
 * Builds and drives the audio options page of the new-project wizard: the write method, the
 * default pregap in frames with its seconds text, and CD-Text. The page keeps its working copy in
 * s_, which the constructor normalizes, OnInitDialog shows, the combo, spin and edit handlers
 * update, and GetSettings reads back. The pregap controls work only for disc at once; choosing
 * track at once disables them and pins the pregap to 150. ShowPregap keeps the spin, the edit
 * field and the seconds label in step with s_.pregap.
 */
#include <project/dialogs/newprjprefaudiopage.h>

#include <kelnui/dlgtemplate.h>

#include <QIntValidator>
#include <QLineEdit>

#include <algorithm>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CNewPrjPrefAudioPage::IDD = IDD_NEWPRJ_AUDIO;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CNewPrjPrefAudioPage::IDD,
    "",
    462,
    76,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PRJAUDIO_METHOD_LABEL, "&Write method for volume:", 4, 3, 100, 10, 0},
        {Ctl::ComboBox, IDC_PRJAUDIO_METHOD, "", 106, 1, 100, 40, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PRJAUDIO_PREGAP_LABEL, "Default &pregap in frames:", 4, 21, 100, 10, 0},
        {Ctl::Edit, IDC_PRJAUDIO_PREGAP, "", 106, 19, 40, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_PRJAUDIO_PREGAP_SPIN, "", 146, 19, 10, 12,
         ui::UDS_AUTOBUDDY | ui::UDS_ALIGNRIGHT | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
        {Ctl::Static, IDC_PRJAUDIO_SECONDS, "", 164, 21, 30, 10, ui::SS_RIGHT},
        {Ctl::Static, IDC_PRJAUDIO_SECONDS_LABEL, "seconds", 196, 21, 40, 10, 0},
        {Ctl::CheckBox, IDC_PRJAUDIO_CDTEXT, "Add &CDText", 4, 38, 100, 10,
         ui::WS_TABSTOP | ui::WS_DISABLED},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CNewPrjPrefAudioPage::CNewPrjPrefAudioPage(const NewPrjAudioSettings_t& settings, ui::Wnd* parent)
    : CKelnDialog(IDD, parent), s_(settings) {
  // Track at once has no pregap of its own, so the stored one is replaced by 150; a disc-at-once
  // value is then clamped, e.g. 900 becomes 750 and -5 becomes 0.
  if (!s_.discAtOnce)
    s_.pregap = 150;
  s_.pregap = std::clamp(s_.pregap, kMinPregap, kMaxPregap);
  On(ui::CBN_SELCHANGE, IDC_PRJAUDIO_METHOD, [this] { OnMethodChanged(); });
  On(ui::EN_CHANGE, IDC_PRJAUDIO_PREGAP, [this] { OnPregapEdited(); });
}

bool CNewPrjPrefAudioPage::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  ui::ComboBox methods = Combo(IDC_PRJAUDIO_METHOD);
  methods.AddString(app::UiText(app::IDS_DISC_AT_ONCE));
  methods.AddString(app::UiText(app::IDS_TRACK_AT_ONCE));
  // Row 0 is disc at once and row 1 track at once; OnMethodChanged relies on the same order.
  methods.SetCurSel(s_.discAtOnce ? 0 : 1);
  // The validator and the spin range repeat the 0-750 clamp, so both typing and arrow keys stay
  // within it.
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_PRJAUDIO_PREGAP)))
    edit->setValidator(new QIntValidator(kMinPregap, kMaxPregap, edit));
  Spin(IDC_PRJAUDIO_PREGAP_SPIN).SetRange(kMinPregap, kMaxPregap);
  ShowPregap();
  CheckDlgButton(IDC_PRJAUDIO_CDTEXT, s_.cdText ? 1 : 0);
  // Enables the pregap controls only for disc at once; for track at once it also shows the pinned
  // 150.
  UpdatePregapState();
  return true;
}

void CNewPrjPrefAudioPage::ShowPregap() {
  Spin(IDC_PRJAUDIO_PREGAP_SPIN).SetPos(s_.pregap);
  SetDlgItemInt(IDC_PRJAUDIO_PREGAP, s_.pregap);
  seconds_ = FramesSecondsText(static_cast<uint32_t>(s_.pregap));
  SetDlgItemText(IDC_PRJAUDIO_SECONDS, seconds_);
}

// Spin notifications from other controls are ignored, and the position is clamped again before it
// is shown.
void CNewPrjPrefAudioPage::OnVScroll(int ctrlId, int pos) {
  if (ctrlId != IDC_PRJAUDIO_PREGAP_SPIN)
    return;
  s_.pregap = std::clamp(pos, kMinPregap, kMaxPregap);
  ShowPregap();
}

// A field being retyped may be empty for a moment: the last valid pregap
// stays until it holds a number again; a number past the range is pulled
// to its bound.
void CNewPrjPrefAudioPage::OnPregapEdited() {
  int32_t value = 0;
  if (!ui::ParseInt32(GetDlgItemText(IDC_PRJAUDIO_PREGAP), &value))
    return;
  const int32_t bounded = std::clamp(value, kMinPregap, kMaxPregap);
  s_.pregap = bounded;
  // Only an out-of-range number rewrites the edit field, e.g. typing 800 stores 750 and shows it;
  // an in-range number leaves the typed text as it is and updates only the spin and the seconds
  // label.
  if (bounded != value) {
    ShowPregap();
    return;
  }
  Spin(IDC_PRJAUDIO_PREGAP_SPIN).SetPos(s_.pregap);
  seconds_ = FramesSecondsText(static_cast<uint32_t>(s_.pregap));
  SetDlgItemText(IDC_PRJAUDIO_SECONDS, seconds_);
}

void CNewPrjPrefAudioPage::OnMethodChanged() {
  // Maps row 0 to disc at once (1) and any other row to track at once (0).
  s_.discAtOnce = Combo(IDC_PRJAUDIO_METHOD).GetCurSel() == 0 ? 1 : 0;
  UpdatePregapState();
}

void CNewPrjPrefAudioPage::UpdatePregapState() {
  const bool dao = s_.discAtOnce != 0;
  EnableDlgItem(IDC_PRJAUDIO_PREGAP, dao);
  EnableDlgItem(IDC_PRJAUDIO_PREGAP_SPIN, dao);
  if (!dao) {
    s_.pregap = 150;
    ShowPregap();
  }
}

// The CD-Text box is disabled in the template, so its check comes only from s_ at init and from
// this call.
void CNewPrjPrefAudioPage::SetCDText(bool on) {
  s_.cdText = on ? 1 : 0;
  CheckDlgButton(IDC_PRJAUDIO_CDTEXT, s_.cdText);
}

// Track at once always yields cdText 0 and pregap 150, whatever the page shows; disc at once reads
// CD-Text from the check box rather than from s_.
void CNewPrjPrefAudioPage::GetSettings(NewPrjAudioSettings_t& out) const {
  out.discAtOnce = s_.discAtOnce;
  if (s_.discAtOnce) {
    out.cdText = IsDlgButtonChecked(IDC_PRJAUDIO_CDTEXT) ? 1 : 0;
    out.pregap = s_.pregap;
  } else {
    out.cdText = 0;
    out.pregap = 150;
  }
}

}  // namespace project

/*
 * Asks for a layer-break sector that lies within minimum_..maximum_ and is a multiple of
 * multiple_. OnInitDialog sets the spin control's range and position, clamped to int, with steps
 * sized from the multiple, and shows the full value as text. DoDataExchange reads the text into
 * typed_ and never into value_. OnOK keeps the dialog open with a message until CheckLayerBreak
 * answers Ok, and only then copies typed_ to value_, so GetValue keeps the caller's value on
 * Cancel.
 */
#include <project/dialogs/layerbreakdlg.h>

#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <climits>

#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CLayerbreakDlg::IDD = IDD_LAYERBREAK;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CLayerbreakDlg::IDD,
    "Layer Break",
    285,
    90,
    ui::DS_CENTER,
    8,
    {
        {Ctl::GroupBox, IDC_LAYERBREAK_GROUP, "", 7, 4, 271, 58, 0},
        {Ctl::Static, IDC_LAYERBREAK_MESSAGE, "", 14, 14, 257, 20, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_LAYERBREAK_LABEL, "Break point between layers", 14, 42, 110, 10, 0,
         IDS_LAYERBREAK_LABEL},
        {Ctl::Edit, IDC_LAYERBREAK_VALUE, "", 130, 40, 70, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_LAYERBREAK_SPIN, "", 200, 40, 10, 12,
         ui::UDS_AUTOBUDDY | ui::UDS_ALIGNRIGHT | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT |
             ui::UDS_WRAP},
        {Ctl::Button, ui::IDOK, "OK", 172, 69, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 228, 69, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The spin control takes int bounds: a sector above INT_MAX becomes INT_MAX, e.g. 3000000000 gives
// 2147483647, and smaller values pass unchanged.
int spinBound(uint32_t v) {
  return v > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

}  // namespace

// typed_ starts at the caller's value so that an unchanged field checks against it.
CLayerbreakDlg::CLayerbreakDlg(uint32_t multiple, uint32_t value, uint32_t minimum,
                               uint32_t maximum, std::string message, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      multiple_(multiple),
      value_(value),
      typed_(value),
      maximum_(maximum),
      minimum_(minimum),
      message_(std::move(message)) {}

bool CLayerbreakDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetDlgItemText(IDC_LAYERBREAK_MESSAGE, message_);
  ui::UpDownCtrl spin = Spin(IDC_LAYERBREAK_SPIN);
  spin.SetRange(spinBound(minimum_), spinBound(maximum_));
  spin.SetPos(spinBound(value_));
  // A multiple of 0 steps by 1, so no step is zero; every step is a multiple of n, e.g. multiple
  // 16 gives 16, 32, 64 and 256.
  const ui::UINT n = multiple_ ? multiple_ : 1;
  (void)spin.SetAccel({{0, n}, {3, 2 * n}, {3, 4 * n}, {3, 16 * n}});  // the template's spin
  // The text comes from value_ itself and not from the clamped spin position, so a value above
  // INT_MAX still shows in full.
  SetDlgItemText(IDC_LAYERBREAK_VALUE, std::to_string(value_));
  return true;
}

void CLayerbreakDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_LAYERBREAK_VALUE, typed_);
}

void CLayerbreakDlg::OnOK() {
  // Text that cannot be read as a number leaves the dialog open.
  if (!UpdateData(true))
    return;
  // Each refusal shows its message and returns, keeping the dialog open with typed_ unaccepted.
  switch (CheckLayerBreak(typed_, multiple_, minimum_, maximum_)) {
    case LayerBreakCheck::OutOfRange:
      ui::AfxMessageBox("The layer break value is not within the limits",
                        ui::MB_OK | ui::MB_ICONEXCLAMATION, "Invalid layer break");
      return;
    case LayerBreakCheck::NotMultiple:
      ui::AfxMessageBox(LayerBreakMultipleMessage(multiple_), ui::MB_OK | ui::MB_ICONEXCLAMATION,
                        "Invalid layer break");
      return;
    case LayerBreakCheck::Ok:
      break;
  }
  // value_ changes only here, after the check answered Ok.
  value_ = typed_;
  EndDialog(ui::IDOK);
}

}  // namespace project

/*
 * Asks for one or two bounded whole numbers in a dialog built from the template defined here.
 * SetValue fills the rows before the dialog runs, and OnInitDialog copies them into the labels,
 * edits and spins. OnVScroll keeps an edit in step with its spin, and OnOK reads the edits back
 * into the rows, clamped to their ranges, for GetValues.
 */
#include <audio/windows/audioeditorgetvalue.h>

#include <audio/audioids.h>
#include <kelnui/dlgtemplate.h>

#include <algorithm>
#include <cstdlib>

namespace audio {

const int CAudioEditorGetValue::IDD = IDD_AUDIO_EDITOR_GET_VALUE;

namespace {

const ui::DialogTemplate kTemplate{
    CAudioEditorGetValue::IDD,
    "",
    227,
    74,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::GroupBox, -1, "", 7, 4, 213, 44, 0},
        {ui::Ctl::Static, IDC_GET_VALUE_LABEL1, "", 14, 16, 120, 10, 0},
        {ui::Ctl::Edit, IDC_GET_VALUE_EDIT1, "", 140, 14, 60, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {ui::Ctl::UpDown, IDC_GET_VALUE_SPIN1, "", 200, 14, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS},
        {ui::Ctl::Static, IDC_GET_VALUE_LABEL2, "", 14, 32, 120, 10, 0},
        {ui::Ctl::Edit, IDC_GET_VALUE_EDIT2, "", 140, 30, 60, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {ui::Ctl::UpDown, IDC_GET_VALUE_SPIN2, "", 200, 30, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS},
        {ui::Ctl::Button, ui::IDOK, "OK", 112, 54, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 170, 54, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

struct RowIds {
  int label, edit, spin;
};
// Row i of the dialog uses the ids at index i; OnVScroll finds the edit that belongs to a spin
// through this table.
constexpr RowIds kRowIds[2] = {{IDC_GET_VALUE_LABEL1, IDC_GET_VALUE_EDIT1, IDC_GET_VALUE_SPIN1},
                               {IDC_GET_VALUE_LABEL2, IDC_GET_VALUE_EDIT2, IDC_GET_VALUE_SPIN2}};

}  // namespace

CAudioEditorGetValue::CAudioEditorGetValue(const std::string& title, bool singleRow,
                                           ui::Wnd* parent)
    : ui::Dialog(IDD, parent), singleRow_(singleRow), title_(title) {}

void CAudioEditorGetValue::SetValue(int row, const std::string& label, int32_t value,
                                    int32_t minimum, int32_t maximum, int32_t step) {
  // Rows are numbered from 1, so row 1 goes to rows_[0].
  if (row != 1 && row != 2)
    return;
  rows_[row - 1] = {value, minimum, maximum, step, label};
}

void CAudioEditorGetValue::GetValues(int32_t& value1, int32_t& value2) const {
  value1 = rows_[0].value;
  value2 = rows_[1].value;
}

bool CAudioEditorGetValue::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetWindowText(title_);
  if (singleRow_) {
    for (int id : {kRowIds[1].label, kRowIds[1].edit, kRowIds[1].spin})
      ShowDlgItem(id, false);
  }
  // Both rows are filled, including a hidden one. The spin's accelerator step is raised to 1 when
  // the row's step is 0 or less.
  for (int i = 0; i < 2; ++i) {
    const Row& r = rows_[i];
    SetDlgItemText(kRowIds[i].label, r.label);
    SetDlgItemInt(kRowIds[i].edit, r.value);
    ui::UpDownCtrl spin = Spin(kRowIds[i].spin);
    spin.SetRange(r.minimum, r.maximum);
    spin.SetPos(r.value);
    (void)spin.SetAccel({{1, static_cast<ui::UINT>(std::max(r.step, 1))}});  // the template's
  }
  return true;
}

// A spin that moves writes its new position into its own row's edit.
void CAudioEditorGetValue::OnVScroll(int ctrlId, int pos) {
  for (const RowIds& ids : kRowIds) {
    if (ids.spin == ctrlId)
      SetDlgItemInt(ids.edit, pos);
  }
}

void CAudioEditorGetValue::OnOK() {
  // What the edit holds counts, typed or stepped, kept within the row's
  // range; a hidden second row keeps its value.
  for (int i = 0; i < (singleRow_ ? 1 : 2); ++i) {
    Row& r = rows_[i];
    const std::string text = GetDlgItemText(kRowIds[i].edit);
    // An empty edit keeps the set value. strtoll reads the leading number (text with none gives 0)
    // into a long long, so a number past the int32 range is clamped rather than wrapped. For
    // example, with range 0..200 both 500 and 99999999999 give 200.
    long long typed = text.empty() ? r.value : std::strtoll(text.c_str(), nullptr, 10);
    r.value = static_cast<int32_t>(std::clamp<long long>(typed, r.minimum, r.maximum));
  }
  EndDialog(ui::IDOK);
}

}  // namespace audio

/*
 * Preference page for the append mode. The template lays out three radio buttons and a description
 * text, and LoadSettings sets the mode before the page opens. OnInitDialog pushes radio_ into the
 * buttons and shows the matching text, and each click updates mode_ and the text. radio_ is what
 * the button group exchanges, while mode_ picks the description.
 */
#include <project/preferences/prefappendpage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/preferences/preferencesids.h>

namespace project {

const int CPrefAppendPage::IDD = IDD_PREF_APPEND;

namespace {

using ui::Ctl;

// Only the first radio button carries WS_GROUP, which starts the group the three buttons form in
// order.
const ui::DialogTemplate kTemplate{
    CPrefAppendPage::IDD,
    "Append",
    300,
    236,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, IDC_PREFAPPEND_GROUP, "Append mode", 6, 4, 288, 60, 0, IDS_APPEND_MODE},
        {Ctl::RadioButton, IDC_PREFAPPEND_AUTOMATIC, "A&utomatic", 14, 18, 120, 10,
         ui::WS_GROUP | ui::WS_TABSTOP, IDS_APPEND_MODE_AUTOMATIC},
        {Ctl::RadioButton, IDC_PREFAPPEND_MANUAL, "&Manual", 14, 32, 120, 10, 0,
         IDS_APPEND_MODE_MANUAL},
        {Ctl::RadioButton, IDC_PREFAPPEND_NEW, "&New", 14, 46, 120, 10, 0, IDS_APPEND_MODE_NEW},
        {Ctl::GroupBox, IDC_PREFAPPEND_NOTE, "Note", 6, 70, 288, 80, ui::WS_HIDDEN,
         IDS_APPEND_NOTE},
        {Ctl::Static, IDC_PREFAPPEND_DESCRIPTION, "Description", 14, 84, 272, 60, 0,
         IDS_APPEND_DESCRIPTION},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CPrefAppendPage::CPrefAppendPage() : app::CKelnPropertyPage(IDD) {
  SetTitle("Append");
  // Clicks set modes 0 to 2 only; mode 3 can come only from LoadSettings.
  On(ui::BN_CLICKED, IDC_PREFAPPEND_AUTOMATIC, [this] { SetMode(0); });
  On(ui::BN_CLICKED, IDC_PREFAPPEND_MANUAL, [this] { SetMode(1); });
  On(ui::BN_CLICKED, IDC_PREFAPPEND_NEW, [this] { SetMode(2); });
}

void CPrefAppendPage::LoadSettings(int appendMode) {
  // Modes 1 to 3 are kept, and anything else, 0 and negatives included, becomes 0. With 3, radio_
  // names none of the three buttons, but ShowDescription has multivolume texts for it.
  if (appendMode >= 1 && appendMode <= 3) {
    radio_ = mode_ = appendMode;
  } else {
    radio_ = mode_ = 0;
  }
}

bool CPrefAppendPage::OnInitDialog() {
  (void)UpdateData(false);  // filling the controls refuses nothing
  ShowDescription();
  return true;
}

void CPrefAppendPage::DoDataExchange(ui::DataExchange& dx) {
  // Only radio_ is exchanged; mode_ follows clicks and is never read back from the controls.
  ui::DDX_Radio(dx, IDC_PREFAPPEND_AUTOMATIC, radio_);
}

void CPrefAppendPage::SetMode(int mode) {
  mode_ = mode;
  ShowDescription();
}

void CPrefAppendPage::ShowDescription() {
  // Starts from the automatic texts, so mode 0 and any unlisted value show the same description.
  int info = IDS_APPEND_AUTOMATIC_INFO, note = IDS_APPEND_AUTOMATIC_NOTE;
  switch (mode_) {
    case 1:
      info = IDS_APPEND_MANUAL_INFO;
      note = IDS_APPEND_MANUAL_NOTE;
      break;
    case 2:
      info = IDS_APPEND_NEW_INFO;
      note = IDS_APPEND_NEW_NOTE;
      break;
    case 3:
      info = IDS_APPEND_MULTIVOLUME_INFO;
      note = IDS_APPEND_MULTIVOLUME_NOTE;
      break;
    default:
      break;
  }
  // The note text follows the info text directly, with no separator added between them.
  SetDlgItemText(IDC_PREFAPPEND_DESCRIPTION, app::UiText(info) + app::UiText(note));
}

}  // namespace project

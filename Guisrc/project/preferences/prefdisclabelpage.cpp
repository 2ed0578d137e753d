/*
 * Shows the seven volume-descriptor identifiers of GenParams_t as seven edits. The kEdits table
 * and the field helper list the controls and the record's arrays in one order, so index i links an
 * edit, ids_[i], loaded_[i] and one record field. LoadSettings fills ids_ and loaded_ from the
 * record, and DoDataExchange moves ids_ to and from the edits with a length check. StoreSettings
 * writes back only the entries that differ from loaded_.
 */
#include <project/preferences/prefdisclabelpage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>

namespace project {

const int CPrefDiscLabelPage::IDD = IDD_PREF_DISC_LABEL;

namespace {

using ui::Ctl;

// All seven fields are read, written and checked with the size of SystemIdf.
constexpr int kIdLimit = sizeof(GenParams_t::SystemIdf) - 1;

// The edits, in the order of the page's fields.
constexpr int kEdits[CPrefDiscLabelPage::kFieldCount] = {
    IDC_PREFLABEL_SYSTEM,       IDC_PREFLABEL_PUBLISHER, IDC_PREFLABEL_DATA_PREPARER,
    IDC_PREFLABEL_APPLICATION,  IDC_PREFLABEL_COPYRIGHT, IDC_PREFLABEL_ABSTRACT,
    IDC_PREFLABEL_BIBLIOGRAPHIC};

// The record's fields, in the same order.
template <class Record>
auto* field(Record& p, int i) {
  // For a const record the pointer type becomes const, so one helper serves both LoadSettings and
  // StoreSettings. `i` must lie in 0 to kFieldCount - 1; it is not checked.
  decltype(&p.SystemIdf[0]) const fields[CPrefDiscLabelPage::kFieldCount] = {
      p.SystemIdf,        p.PublisherIdf,    p.DataPreparerIdf,     p.ApplicationIdf,
      p.CopyRightFileIdf, p.AbstractFileIdf, p.BibliographicFileIdf};
  return fields[i];
}

ui::ControlTemplate label(int id, const char* text, int y, int textId) {
  // The label sits 2 units below its edit's top so their text lines up.
  return {Ctl::Static, id, text, 8, y + 2, 120, 10, 0, textId};
}
ui::ControlTemplate edit(int id, int y) {
  return {Ctl::Edit, id, "", 130, y, 162, 12, ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL};
}

// Rows are 18 units apart, each a label followed by its edit, in the order of kEdits.
const ui::DialogTemplate kTemplate{
    CPrefDiscLabelPage::IDD,
    "Disc Label",
    300,
    236,
    ui::DS_CHILD,
    8,
    {
        label(IDC_PREFLABEL_SYSTEM_LABEL, "&System identifier", 10, IDS_LABEL_SYSTEM),
        edit(IDC_PREFLABEL_SYSTEM, 10),
        label(IDC_PREFLABEL_PUBLISHER_LABEL, "&Publisher identifier", 28, IDS_LABEL_PUBLISHER),
        edit(IDC_PREFLABEL_PUBLISHER, 28),
        label(IDC_PREFLABEL_DATA_PREPARER_LABEL, "&Data preparer identifier", 46,
              IDS_LABEL_DATA_PREPARER),
        edit(IDC_PREFLABEL_DATA_PREPARER, 46),
        label(IDC_PREFLABEL_APPLICATION_LABEL, "&Application identifier", 64,
              IDS_LABEL_APPLICATION),
        edit(IDC_PREFLABEL_APPLICATION, 64),
        label(IDC_PREFLABEL_COPYRIGHT_LABEL, "&Copyright file identifier", 82, IDS_LABEL_COPYRIGHT),
        edit(IDC_PREFLABEL_COPYRIGHT, 82),
        label(IDC_PREFLABEL_ABSTRACT_LABEL, "Abstract &file identifier", 100, IDS_LABEL_ABSTRACT),
        edit(IDC_PREFLABEL_ABSTRACT, 100),
        label(IDC_PREFLABEL_BIBLIOGRAPHIC_LABEL, "&Bibliographic file identifier", 118,
              IDS_LABEL_BIBLIOGRAPHIC),
        edit(IDC_PREFLABEL_BIBLIOGRAPHIC, 118),
    },
    IDS_DISC_LABEL};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CPrefDiscLabelPage::CPrefDiscLabelPage() : app::CKelnPropertyPage(IDD) {
  // The same text id is also the template's last member.
  SetTitle(app::UiText(IDS_DISC_LABEL));
}

void CPrefDiscLabelPage::LoadSettings(const GenParams_t& p) {
  for (int i = 0; i < kFieldCount; ++i)
    ids_[i] = loaded_[i] = FieldText(field(p, i), sizeof p.SystemIdf);
}

void CPrefDiscLabelPage::StoreSettings(GenParams_t& p) const {
  for (int i = 0; i < kFieldCount; ++i) {
    // A field the user did not change keeps its stored bytes, including any after the terminator,
    // which FieldText dropped.
    if (ids_[i] != loaded_[i])
      CopyTextField(field(p, i), sizeof p.SystemIdf, ids_[i]);
  }
}

bool CPrefDiscLabelPage::OnInitDialog() {
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void CPrefDiscLabelPage::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kFieldCount; ++i) {
    // DDX_Text runs in both directions. On save, DDV_MaxChars refuses an identifier longer than
    // kIdLimit bytes.
    ui::DDX_Text(dx, kEdits[i], ids_[i]);
    ui::DDV_MaxChars(dx, ids_[i], kIdLimit);
  }
}

}  // namespace project

/*
 * Builds the page's template in code and registers it once during static start-up: a group box,
 * then a label and an edit for each of the eight identifiers. LoadParams copies the identifiers
 * out of a TrackParams_t, DoDataExchange moves them to and from the edits, and StoreParams writes
 * them back. LoadParams has to run before the page is created, because OnInitDialog reads udfOnly_
 * to hide rows.
 */
#include <project/dialogs/pvdset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>

namespace project {

const int CPVDSet::IDD = IDD_PVD_SET;

namespace {

using ui::Ctl;

// In record order: the edit, its label, the label's text.
struct Line {
  int edit, label, text;
  const char* english;
};
// Row i pairs with ids_.text[i] in DoDataExchange, so this order must match the order of
// TrackIdentifiers. Row 0, the volume identifier, is the one row a UDF-only track keeps.
const Line kLines[kIdentifierCount] = {
    {IDC_PVD_VOLUME, IDC_PVD_VOLUME_LABEL, IDS_PVD_VOLUME, "&Volume identifier"},
    {IDC_PVD_SYSTEM, IDC_PVD_SYSTEM_LABEL, IDS_PVD_SYSTEM, "&System identifier"},
    {IDC_PVD_PUBLISHER, IDC_PVD_PUBLISHER_LABEL, IDS_PVD_PUBLISHER, "&Publisher identifier"},
    {IDC_PVD_PREPARER, IDC_PVD_PREPARER_LABEL, IDS_PVD_PREPARER, "&Data preparer identifier"},
    {IDC_PVD_APPLICATION, IDC_PVD_APPLICATION_LABEL, IDS_PVD_APPLICATION,
     "&Application identifier"},
    {IDC_PVD_COPYRIGHT, IDC_PVD_COPYRIGHT_LABEL, IDS_PVD_COPYRIGHT, "&Copyright file identifier"},
    {IDC_PVD_ABSTRACT, IDC_PVD_ABSTRACT_LABEL, IDS_PVD_ABSTRACT, "Abstract &file identifier"},
    {IDC_PVD_BIBLIOGRAPHIC, IDC_PVD_BIBLIOGRAPHIC_LABEL, IDS_PVD_BIBLIOGRAPHIC,
     "&Bibliographic file identifier"},
};

ui::DialogTemplate makeTemplate() {
  ui::DialogTemplate t{CPVDSet::IDD, "Volume descriptor", 302, 186, ui::DS_CHILD, 8, {}};
  t.controls.push_back({Ctl::GroupBox, IDC_PVD_GROUP, "Primary Volume Descriptor", 4, 4, 294, 178,
                        0, IDS_PVD_GROUP});
  // Each row sits 20 units below the last. The first edit is at y 18 and the eighth at 18 + 7 × 20
  // = 158, so it ends at 170, inside the group box that ends at 182.
  int y = 18;
  for (const Line& l : kLines) {
    t.controls.push_back({Ctl::Static, l.label, l.english, 10, y + 2, 110, 10, 0, l.text});
    t.controls.push_back({Ctl::Edit, l.edit, "", 122, y, 170, 12,
                          ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL});
    y += 20;
  }
  return t;
}

// kLines is defined earlier in this file, so it is initialized before makeTemplate reads it here.
const ui::DialogTemplate kTemplate = makeTemplate();
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CPVDSet::CPVDSet() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_VOLUME_DESCRIPTOR));
}

void CPVDSet::LoadParams(const TrackParams_t& params, bool udfOnly) {
  ids_ = IdentifiersOf(params);
  udfOnly_ = udfOnly;
}

void CPVDSet::StoreParams(TrackParams_t& params) const {
  StoreIdentifiers(ids_, params);
}

bool CPVDSet::OnInitDialog() {
  // The loop starts at 1 so that row 0, the volume identifier, stays visible even for a UDF-only
  // track.
  for (int i = 1; i < kIdentifierCount; ++i) {
    ShowDlgItem(kLines[i].edit, !udfOnly_);
    ShowDlgItem(kLines[i].label, !udfOnly_);
  }
  (void)UpdateData(false);  // filling the controls refuses nothing
  return false;
}

void CPVDSet::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kIdentifierCount; ++i) {
    ui::DDX_Text(dx, kLines[i].edit, ids_.text[i]);
    // When the page is saved, a text longer than kIdentifierBytes makes the exchange fail. This
    // check also applies to rows hidden for UDF-only tracks.
    ui::DDV_MaxChars(dx, ids_.text[i], kIdentifierBytes);
  }
}

}  // namespace project

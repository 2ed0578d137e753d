/*
 * Builds the UDF options page of the new-project wizard: the track method and the UDF version
 * lists for data tracks and for video tracks. The lists start empty; the wizard fills them by
 * calling SetVideoMode, FillTrackMethods and then SelectTrackMethod, which fills the version lists
 * through FillVersions. Each list's item data carries the code stored in s_, so the selection
 * handlers copy item data, never row numbers.
 */
#include <project/dialogs/newprjprefudfpage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>

namespace project {

const int CNewPrjPrefUDFPage::IDD = IDD_NEWPRJ_UDF;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CNewPrjPrefUDFPage::IDD,
    "",
    462,
    76,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PRJUDF_METHOD_LABEL, "&Track method", 4, 3, 150, 10, 0},
        {Ctl::ComboBox, IDC_PRJUDF_METHOD, "", 160, 1, 140, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PRJUDF_DATA_LABEL, "UD&F version for ISO/UDF data tracks", 4, 21, 150, 10,
         0, IDS_PRJUDF_VERSION},
        {Ctl::ComboBox, IDC_PRJUDF_DATA_VERSION, "", 160, 19, 140, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PRJUDF_VIDEO_LABEL, "&UDF version for DVD-Video / DVD-Audio", 4, 21, 150,
         10, ui::WS_HIDDEN},
        {Ctl::ComboBox, IDC_PRJUDF_VIDEO_VERSION, "", 160, 19, 140, 60,
         ui::WS_TABSTOP | ui::WS_HIDDEN},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CNewPrjPrefUDFPage::CNewPrjPrefUDFPage(const NewPrjUDFSettings_t& settings, ui::Wnd* parent)
    : CKelnDialog(IDD, parent), s_(settings) {
  // The video version is always 1.02, whatever the caller passed; FillVersions offers only that
  // row.
  s_.videoVersion = 0x102;
  On(ui::CBN_SELCHANGE, IDC_PRJUDF_VIDEO_VERSION, [this] {
    ui::ComboBox c = Combo(IDC_PRJUDF_VIDEO_VERSION);
    if (c.GetCurSel() >= 0)
      s_.videoVersion = static_cast<int32_t>(c.GetItemData(c.GetCurSel()));
  });
  On(ui::CBN_SELCHANGE, IDC_PRJUDF_DATA_VERSION, [this] {
    ui::ComboBox c = Combo(IDC_PRJUDF_DATA_VERSION);
    if (c.GetCurSel() >= 0)
      s_.dataVersion = static_cast<int32_t>(c.GetItemData(c.GetCurSel()));
  });
  On(ui::CBN_SELCHANGE, IDC_PRJUDF_METHOD, [this] { OnTrackMethodChanged(); });
}

bool CNewPrjPrefUDFPage::OnInitDialog() {
  // The lists stay empty until the wizard applies a project type.
  return CKelnDialog::OnInitDialog();
}

// The data and video label-and-combo pairs share one position in the template, so this swaps which
// pair is visible.
void CNewPrjPrefUDFPage::SetVideoMode(bool video) {
  ShowDlgItem(IDC_PRJUDF_VIDEO_LABEL, video);
  ShowDlgItem(IDC_PRJUDF_VIDEO_VERSION, video);
  if (video)
    EnableDlgItem(IDC_PRJUDF_VIDEO_LABEL, true);
  ShowDlgItem(IDC_PRJUDF_DATA_LABEL, !video);
  ShowDlgItem(IDC_PRJUDF_DATA_VERSION, !video);
}

// Row order differs from the codes: at once (0), fixed packets (2) when allowed, then variable
// packets (1); e.g. without fixed packets, row 1 carries code 1.
void CNewPrjPrefUDFPage::FillTrackMethods(bool video, bool fixedAllowed) {
  ui::ComboBox methods = Combo(IDC_PRJUDF_METHOD);
  methods.ResetContent();
  ShowDlgItem(IDC_PRJUDF_METHOD, !video);
  ShowDlgItem(IDC_PRJUDF_METHOD_LABEL, !video);
  methods.SetItemData(methods.AddString(app::UiText(IDS_METHOD_AT_ONCE)), 0);
  if (fixedAllowed)
    methods.SetItemData(methods.AddString(app::UiText(IDS_METHOD_FIXED_PACKETS)), 2);
  methods.SetItemData(methods.AddString(app::UiText(IDS_METHOD_VARIABLE_PACKETS)), 1);
}

void CNewPrjPrefUDFPage::SelectTrackMethod(int method, bool offlineFormatting) {
  ui::ComboBox methods = Combo(IDC_PRJUDF_METHOD);
  // A method missing from the list falls back to row 0, e.g. code 2 without fixed packets becomes
  // at once (0).
  int row = methods.FindItemData(method);
  if (row < 0)
    row = 0;
  methods.SetCurSel(row);
  s_.trackMethod = static_cast<int32_t>(methods.GetItemData(row));
  // A negative item value is taken as 0.
  if (s_.trackMethod < 0)
    s_.trackMethod = 0;
  EnableDlgItem(IDC_PRJUDF_METHOD, !offlineFormatting);
  // Either packet method (1 or 2) refills the versions without 1.02.
  FillVersions(s_.trackMethod != 0);
}

void CNewPrjPrefUDFPage::FillVersions(bool packetWriting) {
  ui::ComboBox data = Combo(IDC_PRJUDF_DATA_VERSION);
  ui::ComboBox video = Combo(IDC_PRJUDF_VIDEO_VERSION);
  data.ResetContent();
  video.ResetContent();
  // Example: packet writing with dataVersion 0x102 moves it to 0x201 before the selection, so 2.01
  // is selected.
  if (!packetWriting)
    data.SetItemData(data.AddString(app::UiText(IDS_UDF_102)), 0x102);
  else if (s_.dataVersion == 0x102)
    s_.dataVersion = 0x201;  // packet writing needs UDF 1.50 or later
  data.SetItemData(data.AddString(app::UiText(IDS_UDF_150)), 0x150);
  data.SetItemData(data.AddString(app::UiText(IDS_UDF_200)), 0x200);
  data.SetItemData(data.AddString(app::UiText(IDS_UDF_201)), 0x201);
  data.SetCurSel(data.FindItemData(s_.dataVersion));
  video.SetItemData(video.AddString(app::UiText(IDS_UDF_102)), 0x102);
  if (s_.videoVersion == 0x102)
    video.SetCurSel(0);
  // The video list and its label are disabled after every fill, including the label that
  // SetVideoMode enabled.
  EnableDlgItem(IDC_PRJUDF_VIDEO_VERSION, false);
  EnableDlgItem(IDC_PRJUDF_VIDEO_LABEL, false);
}

void CNewPrjPrefUDFPage::OnTrackMethodChanged() {
  ui::ComboBox methods = Combo(IDC_PRJUDF_METHOD);
  const int row = methods.GetCurSel();
  if (row < 0)
    return;
  s_.trackMethod = static_cast<int32_t>(methods.GetItemData(row));
  FillVersions(s_.trackMethod != 0);
}

}  // namespace project

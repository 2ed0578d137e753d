/*
 * The DVD settings page. LoadParams turns the record into the DvdSettings s_ and keeps the volume
 * flags. OnInitDialog fills the lists from s_ and enables the layer-break controls only when
 * LayerBreakChangeable allows it. Each list writes its chosen item's data into s_ at once through
 * SetDvdCode, the manufacturing text goes through DoDataExchange, and the Change button edits the
 * layer break through CLayerbreakDlg. StoreParams writes s_ back with StoreDvdSettings, so
 * LoadParams must run before the window opens.
 */
#include <project/dialogs/volumesetdvd.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/datacombo.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CVolumeSetDVD::IDD = IDD_VOLUME_SET_DVD;

namespace {

using ui::Ctl;

// One byte of the record field is kept back for the terminating zero. This matches the copy limit
// StoreDvdSettings uses, sizeof minus 1.
constexpr int kManufacturingLimit = sizeof(CurVolumeParamsEx_t::DVDManufacturingInfo) - 1;
const char* const kLayerBreakSubject = "DVD-9 layer break";

// The layer-break edit box is read-only and changes only through the Change button. The two
// density lists are created disabled: they show the record's codes but take no choice.
const ui::DialogTemplate kTemplate{
    CVolumeSetDVD::IDD,
    "DVD Settings",
    320,
    254,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_VOLDVD_LAYER_BREAK_LABEL, "Break point between layers for DVD-9", 8, 10,
         150, 10, 0},
        {Ctl::Edit, IDC_VOLDVD_LAYER_BREAK, "", 160, 8, 80, 12,
         ui::WS_BORDER | ui::ES_READONLY | ui::ES_NUMBER},
        {Ctl::Button, IDC_VOLDVD_LAYER_BREAK_CHANGE, "C&hange..", 248, 7, 60, 14, ui::WS_TABSTOP},
        {Ctl::Frame, IDC_VOLDVD_RULE_TOP, "", 8, 27, 304, 1, 0},
        {Ctl::Static, IDC_VOLDVD_COPYRIGHT_LABEL, "&Copyright Management (CPMI)", 8, 36, 150, 10, 0,
         IDS_VOLDVD_COPYRIGHT},
        {Ctl::ComboBox, IDC_VOLDVD_COPYRIGHT, "", 160, 34, 152, 80, ui::WS_TABSTOP},
        {Ctl::Static, IDC_VOLDVD_MANUFACTURING_LABEL, "&DVD Disc manufacturing information", 8, 54,
         200, 10, 0, IDS_VOLDVD_MANUFACTURING},
        {Ctl::Edit, IDC_VOLDVD_MANUFACTURING, "", 8, 66, 304, 90,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_MULTILINE | ui::WS_VSCROLL},
        {Ctl::Frame, IDC_VOLDVD_RULE_BOTTOM, "", 8, 164, 304, 1, 0},
        {Ctl::Static, IDC_VOLDVD_BOOK_VERSION_LABEL, "DVD &book version", 8, 176, 90, 10, 0,
         IDS_VOLDVD_BOOK_VERSION},
        {Ctl::ComboBox, IDC_VOLDVD_BOOK_VERSION, "", 100, 174, 50, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_VOLDVD_READOUT_RATE_LABEL, "&Minimum read-out rate (Mbps)", 160, 176, 100,
         10, 0, IDS_VOLDVD_READOUT_RATE},
        {Ctl::ComboBox, IDC_VOLDVD_READOUT_RATE, "", 262, 174, 50, 80, ui::WS_TABSTOP},
        {Ctl::Static, IDC_VOLDVD_LINEAR_DENSITY_LABEL, "&Linear density (um/bit)", 8, 196, 90, 10,
         0, IDS_VOLDVD_LINEAR_DENSITY},
        {Ctl::ComboBox, IDC_VOLDVD_LINEAR_DENSITY, "", 100, 194, 50, 60,
         ui::WS_TABSTOP | ui::WS_DISABLED},
        {Ctl::Static, IDC_VOLDVD_TRACK_DENSITY_LABEL, "T&rack density (um/trk)", 160, 196, 100, 10,
         0, IDS_VOLDVD_TRACK_DENSITY},
        {Ctl::ComboBox, IDC_VOLDVD_TRACK_DENSITY, "", 262, 194, 50, 60,
         ui::WS_TABSTOP | ui::WS_DISABLED},
        {Ctl::Static, IDC_VOLDVD_TRACK_PATH_LABEL, "&Track path", 8, 216, 90, 10, 0,
         IDS_VOLDVD_TRACK_PATH},
        {Ctl::ComboBox, IDC_VOLDVD_TRACK_PATH, "", 100, 214, 80, 60, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CVolumeSetDVD::CVolumeSetDVD() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_DVD_SETTINGS));
  // Each list's selection change is tied to its own DvdCode. id and which are captured by copy
  // through init-captures, because C++17 lambdas cannot capture structured bindings directly.
  for (auto [id, which] : {std::pair{IDC_VOLDVD_BOOK_VERSION, DvdCode::BookVersion},
                           {IDC_VOLDVD_LINEAR_DENSITY, DvdCode::LinearDensity},
                           {IDC_VOLDVD_TRACK_DENSITY, DvdCode::TrackDensity},
                           {IDC_VOLDVD_READOUT_RATE, DvdCode::ReadoutRate},
                           {IDC_VOLDVD_TRACK_PATH, DvdCode::TrackPath},
                           {IDC_VOLDVD_COPYRIGHT, DvdCode::Copyright}})
    On(ui::CBN_SELCHANGE, id, [this, id = id, which = which] { OnSelChange(id, which); });
  On(ui::BN_CLICKED, IDC_VOLDVD_LAYER_BREAK_CHANGE, [this] { OnChangeLayerBreak(); });
}

void CVolumeSetDVD::LoadParams(const CurVolumeParamsEx_t& params, const CurVolumeInfo_t& info) {
  // s_ is replaced as a whole, so a second load keeps none of the first one's edits.
  s_ = LoadDvdSettings(params);
  volumeFlags_ = info.VolumeFlags;
}

void CVolumeSetDVD::StoreParams(CurVolumeParamsEx_t& params) const {
  StoreDvdSettings(s_, params);
}

bool CVolumeSetDVD::OnInitDialog() {
  using app::UiText;
  // The second value of each pair is the code that OnSelChange stores. For example, choosing "2.0"
  // sets bookVersion to 2.
  FillDataCombo(Combo(IDC_VOLDVD_BOOK_VERSION), {{"0.9", 0}, {"1.0", 1}, {"2.0", 2}},
                s_.bookVersion);
  FillDataCombo(Combo(IDC_VOLDVD_LINEAR_DENSITY), {{"0.267", 0}, {"0.293", 1}}, s_.linearDensity);
  FillDataCombo(Combo(IDC_VOLDVD_TRACK_DENSITY), {{"0.74", 0}, {"0.80", 1}}, s_.trackDensity);
  FillDataCombo(
      Combo(IDC_VOLDVD_READOUT_RATE),
      {{"2.52", 0}, {"5.04", 1}, {"10.08", 2}, {"20.16 (HD DVD)", 3}, {"30.24 (HD DVD)", 4}},
      s_.readoutRate);
  // Parallel is listed first with data 1. The current value is mapped to 1 or 0 so that it matches
  // the item data.
  FillDataCombo(Combo(IDC_VOLDVD_TRACK_PATH),
                {{UiText(IDS_TRACK_PATH_PARALLEL), 1}, {UiText(IDS_TRACK_PATH_OPPOSITE), 0}},
                s_.parallelTrackPath ? 1 : 0);
  FillDataCombo(Combo(IDC_VOLDVD_COPYRIGHT),
                {{UiText(IDS_CPMI_NOT_COPYRIGHTED), 0x00},
                 {UiText(IDS_CPMI_FREE_COPYING), 0x80},
                 {UiText(IDS_CPMI_ONE_GENERATION), 0xA0},
                 {UiText(IDS_CPMI_NO_COPYING), 0xB0}},
                s_.copyright);
  // The label, the field and the button are enabled or disabled together.
  const bool changeable = LayerBreakChangeable(volumeFlags_);
  for (int id :
       {IDC_VOLDVD_LAYER_BREAK_LABEL, IDC_VOLDVD_LAYER_BREAK, IDC_VOLDVD_LAYER_BREAK_CHANGE})
    EnableDlgItem(id, changeable);
  // The layer break is shown directly because it is not part of data exchange. UpdateData(false)
  // then moves only the manufacturing text into its box.
  ShowLayerBreak();
  (void)UpdateData(false);  // filling the controls refuses nothing
  return false;
}

void CVolumeSetDVD::DoDataExchange(ui::DataExchange& dx) {
  // Only the manufacturing text goes through data exchange. The lists and the layer break write s_
  // as soon as they change.
  ui::DDX_Text(dx, IDC_VOLDVD_MANUFACTURING, s_.manufacturingInfo);
  ui::DDV_MaxChars(dx, s_.manufacturingInfo, kManufacturingLimit);
}

void CVolumeSetDVD::ShowLayerBreak() {
  // The break is shown in sectors, as s_ holds it, and not in the record's units of 16 sectors.
  SetDlgItemText(IDC_VOLDVD_LAYER_BREAK, std::to_string(s_.dvd9LayerBreak));
}

void CVolumeSetDVD::OnSelChange(int id, DvdCode which) {
  ui::ComboBox combo = Combo(id);
  // With nothing selected, GetCurSel gives a negative row, and s_ keeps its value.
  const int row = combo.GetCurSel();
  // The item data is cut to one byte. Every code filled in OnInitDialog fits; the largest is 0xB0.
  if (row >= 0)
    SetDvdCode(s_, which, static_cast<uint8_t>(combo.GetItemData(row)));
}

void CVolumeSetDVD::OnChangeLayerBreak() {
  // A value beyond 32 bits never came from a DVD-9; the dialog starts at
  // its minimum then.
  const uint32_t current =
      s_.dvd9LayerBreak > UINT32_MAX ? kDvd9BreakMinimum : static_cast<uint32_t>(s_.dvd9LayerBreak);
  // The message is built from the same multiple, minimum and maximum that the dialog receives, so
  // its text matches those limits.
  CLayerbreakDlg dlg(kDvd9BreakMultiple, current, kDvd9BreakMinimum, kDvd9BreakMaximum,
                     LayerBreakMessage(kLayerBreakSubject, kDvd9BreakMultiple, kDvd9BreakMinimum,
                                       kDvd9BreakMaximum));
  // On Cancel, s_ and the shown value stay as they were.
  if (dlg.DoModal() != ui::IDOK)
    return;
  // The value is kept in sectors. StoreDvdSettings shifts it right by 4 when it writes the record.
  s_.dvd9LayerBreak = dlg.GetValue();
  ShowLayerBreak();
}

}  // namespace project

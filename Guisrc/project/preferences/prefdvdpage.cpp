/*
 * Edits the DVD defaults of GenParams_t through a DvdSettings copy, s_. LoadSettings copies the
 * record into s_ and turns each stored split point into sectors. OnInitDialog fills the combo
 * boxes with their codes as item data. Any selection change writes the chosen code straight into
 * s_ through SetDvdCode, and the layer-break button runs CLayerbreakDlg. DoDataExchange carries
 * only the manufacturing text. StoreSettings writes s_ back, turning sectors into stored units,
 * and leaves the track path and the text as loaded when the user did not change them.
 */
#include <project/preferences/prefdvdpage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/datacombo.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>

namespace project {

const int CPrefDVDPage::IDD = IDD_PREF_DVD;

namespace {

using ui::Ctl;

// The limit leaves one byte of the field for the terminator.
constexpr int kManufacturingLimit = sizeof(GenParams_t::ManufacturingInfo) - 1;

// The density rows are created hidden, but their combos are still filled and wired like the
// others, so their values pass through.
const ui::DialogTemplate kTemplate{
    CPrefDVDPage::IDD,
    "DVD",
    300,
    236,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PREFDVD_LAYER_BREAK_LABEL,
         "Break point between layers for DVD Video (DVD-9)", 8, 10, 170, 10, 0},
        {Ctl::Edit, IDC_PREFDVD_LAYER_BREAK, "", 180, 8, 60, 12,
         ui::WS_BORDER | ui::ES_READONLY | ui::ES_NUMBER},
        {Ctl::Button, IDC_PREFDVD_LAYER_BREAK_CHANGE, "C&hange..", 244, 7, 48, 14, ui::WS_TABSTOP},
        {Ctl::Frame, IDC_PREFDVD_RULE, "", 8, 26, 284, 1, 0},
        {Ctl::Static, IDC_PREFDVD_TRACK_PATH_LABEL, "&Track path", 8, 36, 90, 10, 0,
         IDS_VOLDVD_TRACK_PATH},
        {Ctl::ComboBox, IDC_PREFDVD_TRACK_PATH, "", 100, 34, 80, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFDVD_BOOK_VERSION_LABEL, "DVD book version", 8, 54, 90, 10, 0},
        {Ctl::ComboBox, IDC_PREFDVD_BOOK_VERSION, "", 100, 52, 50, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFDVD_READOUT_RATE_LABEL, "&Minimum read-out rate (Mbps)", 8, 72, 110,
         10, 0, IDS_VOLDVD_READOUT_RATE},
        {Ctl::ComboBox, IDC_PREFDVD_READOUT_RATE, "", 120, 70, 50, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFDVD_LINEAR_DENSITY_LABEL, "&Linear density (um/bit)", 180, 54, 70, 10,
         ui::WS_HIDDEN, IDS_VOLDVD_LINEAR_DENSITY},
        {Ctl::ComboBox, IDC_PREFDVD_LINEAR_DENSITY, "", 250, 52, 42, 60, ui::WS_HIDDEN},
        {Ctl::Static, IDC_PREFDVD_TRACK_DENSITY_LABEL, "T&rack density (um/trk)", 180, 72, 70, 10,
         ui::WS_HIDDEN, IDS_VOLDVD_TRACK_DENSITY},
        {Ctl::ComboBox, IDC_PREFDVD_TRACK_DENSITY, "", 250, 70, 42, 60, ui::WS_HIDDEN},
        {Ctl::Static, IDC_PREFDVD_CPMI_LABEL,
         "Copyright Management CPMI (only for Pioneer DVR-S201)", 8, 86, 110, 20, 0},
        {Ctl::ComboBox, IDC_PREFDVD_CPMI, "", 120, 88, 172, 80, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFDVD_MANUFACTURING_LABEL, "&DVD Disc manufacturing information", 8,
         108, 200, 10, 0, IDS_VOLDVD_MANUFACTURING},
        {Ctl::Edit, IDC_PREFDVD_MANUFACTURING, "", 8, 120, 284, 108,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_MULTILINE | ui::WS_VSCROLL},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CPrefDVDPage::CPrefDVDPage() : app::CKelnPropertyPage(IDD) {
  SetTitle("DVD");
  // All six combos share one handler. The pairs are copied into init-captures because C++17
  // lambdas cannot capture structured bindings.
  for (auto [id, which] : {std::pair{IDC_PREFDVD_BOOK_VERSION, DvdCode::BookVersion},
                           {IDC_PREFDVD_LINEAR_DENSITY, DvdCode::LinearDensity},
                           {IDC_PREFDVD_TRACK_DENSITY, DvdCode::TrackDensity},
                           {IDC_PREFDVD_READOUT_RATE, DvdCode::ReadoutRate},
                           {IDC_PREFDVD_CPMI, DvdCode::Copyright},
                           {IDC_PREFDVD_TRACK_PATH, DvdCode::TrackPath}})
    On(ui::CBN_SELCHANGE, id, [this, id = id, which = which] { OnSelChange(id, which); });
  On(ui::BN_CLICKED, IDC_PREFDVD_LAYER_BREAK_CHANGE, [this] { OnChangeLayerBreak(); });
}

void CPrefDVDPage::LoadSettings(const GenParams_t& p) {
  s_.bookVersion = p.DVDPart1Version;
  s_.linearDensity = p.DVDLinearDensity;
  s_.trackDensity = p.DVDTrackDensity;
  s_.readoutRate = p.DVDMinimalReadoutRate;
  // The raw value is kept because s_ holds only a bool. For example, a stored 2 is shown as
  // parallel and, if left alone, stays 2 rather than becoming 1.
  loadedTrackPath_ = p.ParallelLayers;
  s_.parallelTrackPath = p.ParallelLayers != 0;
  s_.manufacturingInfo = loadedManufacturing_ =
      FieldText(p.ManufacturingInfo, sizeof p.ManufacturingInfo);
  s_.copyright = p.CPMI;
  // A stored 100000 becomes 1600000 sectors.
  s_.dvd9LayerBreak = SplitSectors(p.DVD9Layer2SplitOffset);
  s_.dvd10Side2Split = SplitSectors(p.DVD10Side2SplitOffset);
  s_.dvd18Side1Layer2Split = SplitSectors(p.DVD18Side1Layer2SplitOffset);
  s_.dvd18Side2Layer1Split = SplitSectors(p.DVD18Side2Layer1SplitOffset);
  s_.dvd18Side2Layer2Split = SplitSectors(p.DVD18Side2Layer2SplitOffset);
}

void CPrefDVDPage::StoreSettings(GenParams_t& p) const {
  p.DVDPart1Version = s_.bookVersion;
  p.DVDLinearDensity = s_.linearDensity;
  p.DVDTrackDensity = s_.trackDensity;
  p.DVDMinimalReadoutRate = s_.readoutRate;
  // The record changes only when the bool differs from the loaded one, and then it is set to
  // exactly 1 or 0.
  if (s_.parallelTrackPath != (loadedTrackPath_ != 0))
    p.ParallelLayers = s_.parallelTrackPath ? 1 : 0;
  if (s_.manufacturingInfo != loadedManufacturing_)
    CopyTextField(p.ManufacturingInfo, sizeof p.ManufacturingInfo, s_.manufacturingInfo);
  p.CPMI = s_.copyright;
  // Division by kSplitUnit drops any remainder: 1600010 sectors are stored as 100000. Values past
  // the record's range are stored as UINT32_MAX.
  p.DVD9Layer2SplitOffset = StoredSplit(s_.dvd9LayerBreak);
  p.DVD10Side2SplitOffset = StoredSplit(s_.dvd10Side2Split);
  p.DVD18Side1Layer2SplitOffset = StoredSplit(s_.dvd18Side1Layer2Split);
  p.DVD18Side2Layer1SplitOffset = StoredSplit(s_.dvd18Side2Layer1Split);
  p.DVD18Side2Layer2SplitOffset = StoredSplit(s_.dvd18Side2Layer2Split);
}

bool CPrefDVDPage::OnInitDialog() {
  using app::UiText;
  // Each pair is a shown text and its code. The code is what OnSelChange later stores into s_.
  FillDataCombo(Combo(IDC_PREFDVD_BOOK_VERSION), {{"0.9", 0}, {"1.0", 1}, {"2.0", 2}},
                s_.bookVersion);
  FillDataCombo(Combo(IDC_PREFDVD_LINEAR_DENSITY), {{"0.267", 0}, {"0.293", 1}}, s_.linearDensity);
  FillDataCombo(Combo(IDC_PREFDVD_TRACK_DENSITY), {{"0.74", 0}, {"0.80", 1}}, s_.trackDensity);
  FillDataCombo(Combo(IDC_PREFDVD_READOUT_RATE), {{"2.52", 0}, {"5.04", 1}, {"10.08", 2}},
                s_.readoutRate);
  // Each item's data is the byte that StoreSettings writes to p.CPMI. Every code listed fits the
  // uint8_t that OnSelChange casts to.
  FillDataCombo(Combo(IDC_PREFDVD_CPMI),
                {{UiText(IDS_CPMI_NOT_COPYRIGHTED), 0x00},
                 {UiText(IDS_CPMI_FREE_COPYING), 0x80},
                 {UiText(IDS_CPMI_ONE_GENERATION), 0xA0},
                 {UiText(IDS_CPMI_NO_COPYING), 0xB0}},
                s_.copyright);
  // The parallel path comes first but carries code 1, so rows and codes do not match. Only the
  // item data is used.
  FillDataCombo(Combo(IDC_PREFDVD_TRACK_PATH),
                {{UiText(IDS_TRACK_PATH_PARALLEL), 1}, {UiText(IDS_TRACK_PATH_OPPOSITE), 0}},
                s_.parallelTrackPath ? 1 : 0);
  // The read-only edit is filled here and in OnChangeLayerBreak, never by DoDataExchange, and
  // shows sectors.
  SetDlgItemText(IDC_PREFDVD_LAYER_BREAK, std::to_string(s_.dvd9LayerBreak));
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void CPrefDVDPage::DoDataExchange(ui::DataExchange& dx) {
  // On save, DDV_MaxChars refuses text longer than kManufacturingLimit bytes.
  ui::DDX_Text(dx, IDC_PREFDVD_MANUFACTURING, s_.manufacturingInfo);
  ui::DDV_MaxChars(dx, s_.manufacturingInfo, kManufacturingLimit);
}

void CPrefDVDPage::OnSelChange(int id, DvdCode which) {
  ui::ComboBox combo = Combo(id);
  const int row = combo.GetCurSel();
  // With no selection, GetCurSel gives a negative row and s_ stays as it was.
  if (row >= 0)
    SetDvdCode(s_, which, static_cast<uint8_t>(combo.GetItemData(row)));
}

void CPrefDVDPage::OnChangeLayerBreak() {
  const uint64_t current = s_.dvd9LayerBreak;
  // The dialog takes a 32-bit value, while a loaded break can reach UINT32_MAX * 16 sectors. A
  // break above UINT32_MAX therefore opens at the minimum instead.
  CLayerbreakDlg dlg(kDvd9BreakMultiple,
                     current > UINT32_MAX ? kDvd9BreakMinimum : static_cast<uint32_t>(current),
                     kDvd9BreakMinimum, kDvd9BreakMaximum,
                     LayerBreakMessage("DVD-9 layer break", kDvd9BreakMultiple, kDvd9BreakMinimum,
                                       kDvd9BreakMaximum));
  // Cancelling leaves both s_ and the edit unchanged.
  if (dlg.DoModal() != ui::IDOK)
    return;
  s_.dvd9LayerBreak = dlg.GetValue();
  SetDlgItemText(IDC_PREFDVD_LAYER_BREAK, std::to_string(s_.dvd9LayerBreak));
}

}  // namespace project

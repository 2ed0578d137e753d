#include <project/preferences/prefdvdpage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>

namespace project {

const int CPrefDVDPage::IDD = IDD_PREF_DVD;

namespace {

using ui::Ctl;

constexpr int kManufacturingLimit = sizeof(GenParams_t::ManufacturingInfo) - 1;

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
        {Ctl::Static, IDC_PREFDVD_CPMI_LABEL, "Copyright Management CPMI", 8, 90, 110, 10, 0},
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
  for (int id : {IDC_PREFDVD_BOOK_VERSION, IDC_PREFDVD_LINEAR_DENSITY, IDC_PREFDVD_TRACK_DENSITY,
                 IDC_PREFDVD_READOUT_RATE, IDC_PREFDVD_CPMI, IDC_PREFDVD_TRACK_PATH})
    On(ui::CBN_SELCHANGE, id, [this, id] { OnSelChange(id); });
  On(ui::BN_CLICKED, IDC_PREFDVD_LAYER_BREAK_CHANGE, [this] { OnChangeLayerBreak(); });
}

void CPrefDVDPage::LoadSettings(const GenParams_t& p) {
  bookVersion_ = p.DVDPart1Version;
  linearDensity_ = p.DVDLinearDensity;
  trackDensity_ = p.DVDTrackDensity;
  readoutRate_ = p.DVDMinimalReadoutRate;
  trackPath_ = p.ParallelLayers;
  manufacturing_ = loadedManufacturing_ =
      FieldText(p.ManufacturingInfo, sizeof p.ManufacturingInfo);
  cpmi_ = p.CPMI;
  dvd9_ = SplitSectors(p.DVD9Layer2SplitOffset);
  dvd10Side2_ = SplitSectors(p.DVD10Side2SplitOffset);
  dvd18Side1Layer2_ = SplitSectors(p.DVD18Side1Layer2SplitOffset);
  dvd18Side2Layer1_ = SplitSectors(p.DVD18Side2Layer1SplitOffset);
  dvd18Side2Layer2_ = SplitSectors(p.DVD18Side2Layer2SplitOffset);
}

void CPrefDVDPage::StoreSettings(GenParams_t& p) const {
  p.DVDPart1Version = bookVersion_;
  p.DVDLinearDensity = linearDensity_;
  p.DVDTrackDensity = trackDensity_;
  p.DVDMinimalReadoutRate = readoutRate_;
  p.ParallelLayers = trackPath_;
  // An untouched text keeps the bytes after its terminator as they were.
  if (manufacturing_ != loadedManufacturing_)
    CopyTextField(p.ManufacturingInfo, sizeof p.ManufacturingInfo, manufacturing_);
  p.CPMI = cpmi_;
  p.DVD9Layer2SplitOffset = StoredSplit(dvd9_);
  p.DVD10Side2SplitOffset = StoredSplit(dvd10Side2_);
  p.DVD18Side1Layer2SplitOffset = StoredSplit(dvd18Side1Layer2_);
  p.DVD18Side2Layer1SplitOffset = StoredSplit(dvd18Side2Layer1_);
  p.DVD18Side2Layer2SplitOffset = StoredSplit(dvd18Side2Layer2_);
}

void CPrefDVDPage::FillCombo(int id, std::initializer_list<std::pair<std::string, int>> rows,
                             int current) {
  ui::ComboBox combo = Combo(id);
  for (const auto& [text, data] : rows) {
    const int row = combo.AddString(text);
    if (row < 0)
      continue;
    combo.SetItemData(row, data);
    if (data == current)
      combo.SetCurSel(row);
  }
}

bool CPrefDVDPage::OnInitDialog() {
  using app::UiText;
  FillCombo(IDC_PREFDVD_BOOK_VERSION, {{"0.9", 0}, {"1.0", 1}, {"2.0", 2}}, bookVersion_);
  FillCombo(IDC_PREFDVD_LINEAR_DENSITY, {{"0.267", 0}, {"0.293", 1}}, linearDensity_);
  FillCombo(IDC_PREFDVD_TRACK_DENSITY, {{"0.74", 0}, {"0.80", 1}}, trackDensity_);
  FillCombo(IDC_PREFDVD_READOUT_RATE, {{"2.52", 0}, {"5.04", 1}, {"10.08", 2}}, readoutRate_);
  FillCombo(IDC_PREFDVD_CPMI,
            {{UiText(IDS_CPMI_NOT_COPYRIGHTED), 0x00},
             {UiText(IDS_CPMI_FREE_COPYING), 0x80},
             {UiText(IDS_CPMI_ONE_GENERATION), 0xA0},
             {UiText(IDS_CPMI_NO_COPYING), 0xB0}},
            cpmi_);
  FillCombo(IDC_PREFDVD_TRACK_PATH,
            {{UiText(IDS_TRACK_PATH_PARALLEL), 1}, {UiText(IDS_TRACK_PATH_OPPOSITE), 0}},
            static_cast<int>(trackPath_));
  SetDlgItemText(IDC_PREFDVD_LAYER_BREAK, std::to_string(dvd9_));
  UpdateData(false);
  return true;
}

void CPrefDVDPage::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_PREFDVD_MANUFACTURING, manufacturing_);
  ui::DDV_MaxChars(dx, manufacturing_, kManufacturingLimit);
}

void CPrefDVDPage::OnSelChange(int id) {
  ui::ComboBox combo = Combo(id);
  const int row = combo.GetCurSel();
  if (row < 0)
    return;
  const auto data = combo.GetItemData(row);
  switch (id) {
    case IDC_PREFDVD_BOOK_VERSION:
      bookVersion_ = static_cast<uint8_t>(data);
      break;
    case IDC_PREFDVD_LINEAR_DENSITY:
      linearDensity_ = static_cast<uint8_t>(data);
      break;
    case IDC_PREFDVD_TRACK_DENSITY:
      trackDensity_ = static_cast<uint8_t>(data);
      break;
    case IDC_PREFDVD_READOUT_RATE:
      readoutRate_ = static_cast<uint8_t>(data);
      break;
    case IDC_PREFDVD_CPMI:
      cpmi_ = static_cast<uint8_t>(data);
      break;
    case IDC_PREFDVD_TRACK_PATH:
      trackPath_ = static_cast<uint32_t>(data);
      break;
    default:
      break;
  }
}

void CPrefDVDPage::OnChangeLayerBreak() {
  const uint32_t current = dvd9_ > UINT32_MAX ? kDvd9BreakMinimum : static_cast<uint32_t>(dvd9_);
  CLayerbreakDlg dlg(kDvd9BreakMultiple, current, kDvd9BreakMinimum, kDvd9BreakMaximum,
                     LayerBreakMessage("DVD-9 layer break", kDvd9BreakMultiple, kDvd9BreakMinimum,
                                       kDvd9BreakMaximum));
  if (dlg.DoModal() != ui::IDOK)
    return;
  dvd9_ = dlg.GetValue();
  SetDlgItemText(IDC_PREFDVD_LAYER_BREAK, std::to_string(dvd9_));
}

}  // namespace project

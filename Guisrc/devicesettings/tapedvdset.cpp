/*
 * Implements the DVD mastering page, built like the CD page: three lists tied to members through
 * member pointers and four checkboxes exchanged in DoDataExchange. A pair of radio buttons keeps
 * SSCRST in sscrst_ through their click handlers. Load maps the tape parameters onto the members,
 * making the CMF checkbox the inverse of NoCMFForDVDVideo and splitting two bits of DVDOptions
 * into checkboxes. Store reverses these mappings and keeps the other bits of DVDOptions as they
 * are.
 */
#include <devicesettings/tapedvdset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapelists.h>

namespace devicesettings {

const int CTapeDVDSet::IDD = IDD_TAPE_DVD;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CTapeDVDSet::IDD,
    "DVD mastering",
    260,
    190,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_TAPEDVD_DDP, "Write tape in &DDP format", 8, 8, 240, 10, ui::WS_TABSTOP,
         IDS_TAPE_DDP_FORMAT},
        {Ctl::Static, IDC_TAPEDVD_STRATEGY_LABEL, "Tape file strategy", 8, 24, 90, 10, 0,
         IDS_TAPE_STRATEGY},
        {Ctl::ComboBox, IDC_TAPEDVD_STRATEGY, "", 100, 22, 150, 60, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_TAPEDVD_CMF, "Create DDV-CMF instead of DDP 2.0 for DVD-Video", 8, 40,
         240, 10, ui::WS_TABSTOP, IDS_TAPEDVD_CMF},
        {Ctl::CheckBox, IDC_TAPEDVD_CONTROL2054,
         "Create CONTROL.DAT file with 2054 bytes per sector (not 2048).", 8, 54, 240, 10,
         ui::WS_TABSTOP, IDS_TAPEDVD_CONTROL2054},
        {Ctl::CheckBox, IDC_TAPEDVD_CSS, "Use CSS encryption (only for external images)", 8, 68,
         240, 10, ui::WS_TABSTOP},
        {Ctl::GroupBox, -1, "DVD-ROM Mode 1 track type settings", 6, 84, 248, 42, 0,
         IDS_TAPEDVD_M1_GROUP},
        {Ctl::Static, IDC_TAPEDVD_M1_SIZE_LABEL, "Sector Size", 14, 98, 80, 10, 0,
         IDS_TAPE_SECTOR_SIZE},
        {Ctl::ComboBox, IDC_TAPEDVD_M1_SIZE, "", 100, 96, 60, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_TAPEDVD_M1_FACTOR_LABEL, "Tape Blocking Factor", 14, 112, 80, 10, 0,
         IDS_TAPE_BLOCKING},
        {Ctl::ComboBox, IDC_TAPEDVD_M1_FACTOR, "", 100, 110, 60, 60, ui::WS_TABSTOP},
        {Ctl::RadioButton, IDC_TAPEDVD_SSCRST3,
         "Use DDP SSCRST &3 for CSS (sector size 2054), DDP 2.0", 8, 134, 240, 10,
         ui::WS_TABSTOP | ui::WS_GROUP},
        {Ctl::RadioButton, IDC_TAPEDVD_SSCRST4,
         "Use DDP SSCRST &4 for CSS (sector size 2048), DDP 2.1", 8, 148, 240, 10, 0},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CTapeDVDSet::CTapeDVDSet(const CTape* tape) : app::CKelnPropertyPage(IDD), tape_(tape) {
  SetTitle(app::UiText(IDS_TAPEDVD_TAB));
  const std::pair<int, uint32_t CTapeDVDSet::*> lists[] = {
      {IDC_TAPEDVD_STRATEGY, &CTapeDVDSet::strategy_},
      {IDC_TAPEDVD_M1_SIZE, &CTapeDVDSet::mode1Size_},
      {IDC_TAPEDVD_M1_FACTOR, &CTapeDVDSet::mode1Factor_}};
  for (const auto& [id, field] : lists) {
    On(ui::CBN_SELCHANGE, id,
       [this, id = id, field = field] { this->*field = PickedTapeValue(*this, id, this->*field); });
  }
  // Clicking a radio button sets sscrst_ to the number that button names.
  On(ui::BN_CLICKED, IDC_TAPEDVD_SSCRST3, [this] { sscrst_ = 3; });
  On(ui::BN_CLICKED, IDC_TAPEDVD_SSCRST4, [this] { sscrst_ = 4; });
}

void CTapeDVDSet::Load(const TKTapeParams_t& p) {
  ddp_ = p.DDP2FormatTapeForDVD != 0;
  strategy_ = p.FileOptionForDVD;
  cmf_ = p.NoCMFForDVDVideo == 0;
  // Bit 0x1 feeds the 2054-byte CONTROL.DAT checkbox and bit 0x10 feeds the CSS checkbox.
  control2054_ = p.DVDOptions & 0x1;
  css_ = (p.DVDOptions & 0x10) != 0;
  mode1Size_ = p.DVDMode1TrackSectorSize;
  mode1Factor_ = p.DVDMode1TrackBlockingFactor;
  sscrst_ = p.SSCRSTForCSS;
}

void CTapeDVDSet::Store(TKTapeParams_t& p) const {
  p.DDP2FormatTapeForDVD = ddp_ ? 1 : 0;
  p.FileOptionForDVD = strategy_;
  p.NoCMFForDVDVideo = cmf_ ? 0 : 1;
  // Only bits 0x1 and 0x10 are cleared and then set from the checkboxes; for example, options 0x13
  // with both boxes unchecked become 0x02.
  p.DVDOptions = (p.DVDOptions & ~0x11u) | (control2054_ ? 0x1u : 0u) | (css_ ? 0x10u : 0u);
  p.DVDMode1TrackSectorSize = static_cast<uint16_t>(mode1Size_);
  p.DVDMode1TrackBlockingFactor = static_cast<uint16_t>(mode1Factor_);
  // A loaded value other than 3 or 4 goes back unchanged unless a radio button was clicked.
  p.SSCRSTForCSS = sscrst_;
}

bool CTapeDVDSet::OnInitDialog() {
  const TapeUnitInfo_t info = TapeInfoOf(tape_);
  FillTapeList(*this, IDC_TAPEDVD_STRATEGY, TapeList::DVDStrategy, info, strategy_);
  FillTapeList(*this, IDC_TAPEDVD_M1_SIZE, TapeList::DVDMode1Size, info, mode1Size_);
  FillTapeList(*this, IDC_TAPEDVD_M1_FACTOR, TapeList::DVDMode1Factor, info, mode1Factor_);
  // The radio buttons are set after the base initialisation; when sscrst_ is neither 3 nor 4,
  // neither button is checked.
  const bool ok = app::CKelnPropertyPage::OnInitDialog();
  CheckDlgButton(IDC_TAPEDVD_SSCRST3, sscrst_ == 3);
  CheckDlgButton(IDC_TAPEDVD_SSCRST4, sscrst_ == 4);
  return ok;
}

void CTapeDVDSet::DoDataExchange(ui::DataExchange& dx) {
  // Lists and radio buttons are not exchanged here; their handlers keep their members current.
  ui::DDX_Check(dx, IDC_TAPEDVD_DDP, ddp_);
  ui::DDX_Check(dx, IDC_TAPEDVD_CMF, cmf_);
  ui::DDX_Check(dx, IDC_TAPEDVD_CONTROL2054, control2054_);
  ui::DDX_Check(dx, IDC_TAPEDVD_CSS, css_);
}

}  // namespace devicesettings

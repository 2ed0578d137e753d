/*
 * Implements the CD mastering page, whose dialog template is registered during static
 * initialisation. The constructor ties each of the five lists to one uint32_t member through a
 * table of member pointers, so a selection change stores the picked value in that member. Load
 * copies the tape parameters into the members and OnInitDialog fills the lists from the tape
 * unit's info, marking the loaded values. DoDataExchange moves only the four checkboxes, and Store
 * writes every member back. Load must run before the dialog opens for the lists to show the loaded
 * values.
 */
#include <devicesettings/tapecdset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapelists.h>

namespace devicesettings {

const int CTapeCDSet::IDD = IDD_TAPE_CD;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CTapeCDSet::IDD,
    "CD mastering",
    260,
    190,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_TAPECD_DDP, "Write tape in &DDP format", 8, 8, 240, 10, ui::WS_TABSTOP,
         IDS_TAPE_DDP_FORMAT},
        {Ctl::Static, IDC_TAPECD_STRATEGY_LABEL, "Tape file strategy", 8, 24, 90, 10, 0,
         IDS_TAPE_STRATEGY},
        {Ctl::ComboBox, IDC_TAPECD_STRATEGY, "", 100, 22, 150, 60, ui::WS_TABSTOP},
        {Ctl::GroupBox, -1, "CD-ROM Mode 1 track type settings", 6, 40, 248, 52, 0,
         IDS_TAPECD_M1_GROUP},
        {Ctl::Static, IDC_TAPECD_M1_SIZE_LABEL, "Sector Size", 14, 54, 80, 10, 0,
         IDS_TAPE_SECTOR_SIZE},
        {Ctl::ComboBox, IDC_TAPECD_M1_SIZE, "", 100, 52, 60, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_TAPECD_M1_FACTOR_LABEL, "Tape Blocking Factor", 14, 68, 80, 10, 0,
         IDS_TAPE_BLOCKING},
        {Ctl::ComboBox, IDC_TAPECD_M1_FACTOR, "", 100, 66, 60, 60, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_TAPECD_M1_PREGAP, "Include pregap (index 0) data in tape file", 14, 80,
         236, 10, ui::WS_TABSTOP, IDS_TAPE_PREGAP},
        {Ctl::GroupBox, -1, "CD-ROM Mode 2 (XA/CDI) track type settings", 6, 96, 248, 52, 0,
         IDS_TAPECD_M2_GROUP},
        {Ctl::Static, IDC_TAPECD_M2_SIZE_LABEL, "Sector Size", 14, 110, 80, 10, 0,
         IDS_TAPE_SECTOR_SIZE},
        {Ctl::ComboBox, IDC_TAPECD_M2_SIZE, "", 100, 108, 60, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_TAPECD_M2_FACTOR_LABEL, "Tape Blocking Factor", 14, 124, 80, 10, 0,
         IDS_TAPE_BLOCKING},
        {Ctl::ComboBox, IDC_TAPECD_M2_FACTOR, "", 100, 122, 60, 60, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_TAPECD_M2_PREGAP, "Include pregap (index 0) data in tape file", 14, 136,
         236, 10, ui::WS_TABSTOP, IDS_TAPE_PREGAP},
        {Ctl::GroupBox, -1, "CD audio track type settings", 6, 152, 248, 28, 0,
         IDS_TAPECD_AUDIO_GROUP},
        {Ctl::CheckBox, IDC_TAPECD_PAUSE, "Include pause (index 0) data in tape file", 14, 164, 236,
         10, ui::WS_TABSTOP, IDS_TAPECD_PAUSE},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CTapeCDSet::CTapeCDSet(const CTape* tape) : app::CKelnPropertyPage(IDD), tape_(tape) {
  SetTitle(app::UiText(IDS_TAPECD_TAB));
  // Each pair links a combo id to the member its selection feeds, so the loop gives all five lists
  // the same handler.
  const std::pair<int, uint32_t CTapeCDSet::*> lists[] = {
      {IDC_TAPECD_STRATEGY, &CTapeCDSet::strategy_},
      {IDC_TAPECD_M1_SIZE, &CTapeCDSet::mode1Size_},
      {IDC_TAPECD_M1_FACTOR, &CTapeCDSet::mode1Factor_},
      {IDC_TAPECD_M2_SIZE, &CTapeCDSet::mode2Size_},
      {IDC_TAPECD_M2_FACTOR, &CTapeCDSet::mode2Factor_}};
  for (const auto& [id, field] : lists) {
    On(ui::CBN_SELCHANGE, id,
       [this, id = id, field = field] { this->*field = PickedTapeValue(*this, id, this->*field); });
  }
}

void CTapeCDSet::Load(const TKTapeParams_t& p) {
  // Nonzero flags become 0 or 1 so that they can drive checkboxes.
  ddp_ = p.DDP1FormatTapeForCD != 0;
  strategy_ = p.FileOptionForCD;
  mode1Size_ = p.CDMode1TrackSectorSize;
  mode1Factor_ = p.CDMode1TrackBlockingFactor;
  mode1Pregap_ = p.CDMode1TrackWithPregapPostgap != 0;
  mode2Size_ = p.CDMode2TrackSectorSize;
  mode2Factor_ = p.CDMode2TrackBlockingFactor;
  mode2Pregap_ = p.CDMode2TrackWithPregapPostgap != 0;
  pause_ = p.CDDATrackWithPause != 0;
}

void CTapeCDSet::Store(TKTapeParams_t& p) const {
  p.DDP1FormatTapeForCD = ddp_ ? 1 : 0;
  p.FileOptionForCD = strategy_;
  // Sector sizes and blocking factors are narrowed to 16 bits on the way back.
  p.CDMode1TrackSectorSize = static_cast<uint16_t>(mode1Size_);
  p.CDMode1TrackBlockingFactor = static_cast<uint16_t>(mode1Factor_);
  p.CDMode1TrackWithPregapPostgap = mode1Pregap_ ? 1 : 0;
  p.CDMode2TrackSectorSize = static_cast<uint16_t>(mode2Size_);
  p.CDMode2TrackBlockingFactor = static_cast<uint16_t>(mode2Factor_);
  p.CDMode2TrackWithPregapPostgap = mode2Pregap_ ? 1 : 0;
  p.CDDATrackWithPause = pause_ ? 1 : 0;
}

bool CTapeCDSet::OnInitDialog() {
  // All five lists are filled from the same unit info, each with its member's loaded value passed
  // in.
  const TapeUnitInfo_t info = TapeInfoOf(tape_);
  FillTapeList(*this, IDC_TAPECD_STRATEGY, TapeList::CDStrategy, info, strategy_);
  FillTapeList(*this, IDC_TAPECD_M1_SIZE, TapeList::CDMode1Size, info, mode1Size_);
  FillTapeList(*this, IDC_TAPECD_M1_FACTOR, TapeList::CDMode1Factor, info, mode1Factor_);
  FillTapeList(*this, IDC_TAPECD_M2_SIZE, TapeList::CDMode2Size, info, mode2Size_);
  FillTapeList(*this, IDC_TAPECD_M2_FACTOR, TapeList::CDMode2Factor, info, mode2Factor_);
  return app::CKelnPropertyPage::OnInitDialog();
}

void CTapeCDSet::DoDataExchange(ui::DataExchange& dx) {
  // Only the checkboxes are exchanged; the list values reach the members solely through the
  // selection handlers set up in the constructor.
  ui::DDX_Check(dx, IDC_TAPECD_DDP, ddp_);
  ui::DDX_Check(dx, IDC_TAPECD_M1_PREGAP, mode1Pregap_);
  ui::DDX_Check(dx, IDC_TAPECD_M2_PREGAP, mode2Pregap_);
  ui::DDX_Check(dx, IDC_TAPECD_PAUSE, pause_);
}

}  // namespace devicesettings

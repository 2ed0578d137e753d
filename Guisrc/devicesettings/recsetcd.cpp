/*
 * The CD page of the settings sheet. Load copies the speeds, method and session flags from the
 * parameters and keeps a copy of the recorder information. OnInitDialog fills the method and speed
 * combos from that copy and disables what the recorder cannot do. Change handlers set up in the
 * constructor keep the fields current as the user picks. Store writes the fields back, and derives
 * the CD-RW read speeds from the chosen CD read speeds.
 */
#include <devicesettings/recsetcd.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>

#include <QComboBox>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/speedcombo.h>

namespace devicesettings {

const int CRecSetCD::IDD = IDD_RECSET_CD;

namespace {

using ui::Ctl;
constexpr ui::Style kList = ui::WS_TABSTOP;

const ui::DialogTemplate kTemplate{
    CRecSetCD::IDD,
    "CD Settings",
    250,
    150,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_RECCD_METHOD_LABEL, "Recording &method", 8, 10, 100, 10, 0,
         IDS_RECORDING_METHOD},
        {Ctl::ComboBox, IDC_RECCD_METHOD, "", 120, 8, 120, 60, kList},
        {Ctl::Static, IDC_RECCD_WRITE_R_LABEL, "CD-&R write speed", 8, 28, 100, 10, 0,
         IDS_CDR_WRITE_SPEED},
        {Ctl::ComboBox, IDC_RECCD_WRITE_R, "", 120, 26, 60, 80, kList},
        {Ctl::Static, IDC_RECCD_WRITE_RW_LABEL, "CD-R&W write speed", 8, 46, 100, 10, 0,
         IDS_CDRW_WRITE_SPEED},
        {Ctl::ComboBox, IDC_RECCD_WRITE_RW, "", 120, 44, 60, 80, kList},
        {Ctl::Static, IDC_RECCD_READ_DATA_LABEL, "&Data read speed", 8, 64, 100, 10, 0,
         IDS_DATA_READ_SPEED},
        {Ctl::ComboBox, IDC_RECCD_READ_DATA, "", 120, 62, 60, 80, kList},
        {Ctl::Static, IDC_RECCD_READ_AUDIO_LABEL, "&Audio read speed", 8, 82, 100, 10, 0,
         IDS_AUDIO_READ_SPEED},
        {Ctl::ComboBox, IDC_RECCD_READ_AUDIO, "", 120, 80, 60, 80, kList},
        {Ctl::CheckBox, IDC_RECCD_MULTISESSION, "Create &Appendable Disc", 8, 102, 230, 10,
         ui::WS_TABSTOP, IDS_APPENDABLE_DISC},
        {Ctl::CheckBox, IDC_RECCD_FIXATION,
         "&Close session after writing (for use in a CD-ROM player)", 8, 118, 230, 10,
         ui::WS_TABSTOP, IDS_RECCD_FIXATION},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The speed of the combo's selected entry, or `current` with none.
uint16_t Picked(ui::Dialog& d, int id, uint16_t current) {
  // The item data holds the speed that FillSpeedCombo or the method list put there. No selection
  // leaves `current` unchanged.
  ui::ComboBox c = d.Combo(id);
  const int sel = c.GetCurSel();
  return sel < 0 ? current : static_cast<uint16_t>(c.GetItemData(sel));
}

}  // namespace

CRecSetCD::CRecSetCD(CRecorder* recorder, int trackWriteKind)
    : app::CKelnPropertyPage(IDD), recorder_(recorder), trackWriteKind_(trackWriteKind) {
  SetTitle(app::UiText(IDS_RECCD_TAB));
  // Each speed combo is paired with the field it updates, so one handler form serves all four.
  const std::pair<int, uint16_t CRecSetCD::*> speeds[] = {
      {IDC_RECCD_WRITE_R, &CRecSetCD::writeR_},
      {IDC_RECCD_WRITE_RW, &CRecSetCD::writeRW_},
      {IDC_RECCD_READ_DATA, &CRecSetCD::readData_},
      {IDC_RECCD_READ_AUDIO, &CRecSetCD::readAudio_}};
  for (const auto& [id, field] : speeds)
    On(ui::CBN_SELCHANGE, id,
       [this, id = id, field = field] { this->*field = Picked(*this, id, this->*field); });
  On(ui::CBN_SELCHANGE, IDC_RECCD_METHOD, [this] { OnMethod(); });
  On(ui::BN_CLICKED, IDC_RECCD_MULTISESSION,
     [this] { multiSession_ = IsDlgButtonChecked(IDC_RECCD_MULTISESSION); });
  On(ui::BN_CLICKED, IDC_RECCD_FIXATION,
     [this] { fixation_ = IsDlgButtonChecked(IDC_RECCD_FIXATION); });
}

void CRecSetCD::Load(const RecParamsEx_t& params, const RecorderInfoEx_t& info) {
  info_ = info;
  // A nonzero track kind from the open project overrides the recorder's CD method.
  method_ = trackWriteKind_ != 0 ? static_cast<uint32_t>(trackWriteKind_) : params.WriteMethodCD;
  writeR_ = params.WriteCDRSpeed;
  writeRW_ = params.WriteCDRWSpeed;
  readData_ = params.ReadCDSpeedData;
  readAudio_ = params.ReadCDSpeedAudio;
  // Only bit 0 of MultiSessionCD belongs to this page.
  multiSession_ = params.MultiSessionCD & 1;
  fixation_ = params.Fixation != 0;
}

void CRecSetCD::Store(RecParamsEx_t& params) const {
  // Under a project track kind the method shown was not the recorder's, so it is not written back.
  if (trackWriteKind_ == 0)
    params.WriteMethodCD = method_;
  params.WriteCDRSpeed = writeR_;
  params.WriteCDRWSpeed = writeRW_;
  params.ReadCDSpeedData = readData_;
  params.ReadCDSpeedAudio = readAudio_;
  const uint16_t* rwRead = info_.SpeedLists[TK_SPEEDS_CDRW_READ];
  // The CD-RW read speeds are the supported speeds nearest to the chosen data and audio speeds,
  // taken from the CD-RW read list in the stored information.
  params.ReadCDRWSpeedData = NearestSupportedSpeed(readData_, rwRead);
  params.ReadCDRWSpeedAudio = NearestSupportedSpeed(readAudio_, rwRead);
  // The other bits are kept. Example: 6 with the box checked becomes 7, and 7 unchecked becomes 6.
  params.MultiSessionCD = (params.MultiSessionCD & ~1u) | (multiSession_ ? 1u : 0u);
  params.Fixation = fixation_ ? 1 : 0;
}

bool CRecSetCD::OnInitDialog() {
  // The base runs first, so the controls exist before the combos are filled. The page returns true
  // whatever the base returned.
  app::CKelnPropertyPage::OnInitDialog();
  // qobject_cast gives null when the item is not a QComboBox.
  auto combo = [this](int id) { return qobject_cast<QComboBox*>(GetDlgItem(id)); };
  const bool writesCD = recorder_ && recorder_->mf_CanWriteCD();
  if (writesCD) {
    methods_ = CDMethodEntries(info_.WriteMethodFlags, trackWriteKind_);
    ui::ComboBox list = Combo(IDC_RECCD_METHOD);
    for (const MethodEntry& m : methods_) {
      // An entry with text id 0 shows the fixed raw disc-at-once text.
      const int i = list.AddString(m.textId ? app::UiText(m.textId) : kRawDiscAtOnceText);
      // Each item carries its method, which OnMethod reads back.
      list.SetItemData(i, m.method);
    }
    // The method loaded in Load picks the starting entry.
    list.SetCurSel(MethodIndex(methods_, method_));
    // Whether the list is enabled depends on the track kind and the number of methods offered.
    EnableDlgItem(IDC_RECCD_METHOD, CDMethodListEnabled(trackWriteKind_, methods_.size()));
    FillSpeedCombo(combo(IDC_RECCD_WRITE_R), info_.SpeedLists[TK_SPEEDS_CDR_WRITE], writeR_);
  } else {
    for (int id :
         {IDC_RECCD_METHOD_LABEL, IDC_RECCD_METHOD, IDC_RECCD_WRITE_R_LABEL, IDC_RECCD_WRITE_R})
      EnableDlgItem(id, false);
  }
  if (recorder_ && recorder_->mf_CanWriteCDRW()) {
    FillSpeedCombo(combo(IDC_RECCD_WRITE_RW), info_.SpeedLists[TK_SPEEDS_CDRW_WRITE], writeRW_);
  } else {
    EnableDlgItem(IDC_RECCD_WRITE_RW_LABEL, false);
    EnableDlgItem(IDC_RECCD_WRITE_RW, false);
  }
  if (recorder_ && recorder_->mf_CanReadCD()) {
    FillSpeedCombo(combo(IDC_RECCD_READ_DATA), info_.SpeedLists[TK_SPEEDS_CD_READ], readData_);
    FillSpeedCombo(combo(IDC_RECCD_READ_AUDIO), info_.SpeedLists[TK_SPEEDS_CD_READ], readAudio_);
  } else {
    for (int id : {IDC_RECCD_READ_DATA_LABEL, IDC_RECCD_READ_DATA, IDC_RECCD_READ_AUDIO_LABEL,
                   IDC_RECCD_READ_AUDIO})
      EnableDlgItem(id, false);
  }
  // Runs once the controls exist, so the session boxes reflect the loaded method.
  UpdateSessionBoxes();
  return true;
}

void CRecSetCD::OnMethod() {
  ui::ComboBox list = Combo(IDC_RECCD_METHOD);
  const int sel = list.GetCurSel();
  // With no selection the method stays as it was.
  if (sel >= 0)
    method_ = static_cast<uint32_t>(list.GetItemData(sel));
  UpdateSessionBoxes();
}

// What the boxes show depends on the method; the values they stand for
// change only when the user clicks them.
void CRecSetCD::UpdateSessionBoxes() {
  const auto method = static_cast<TKWriteMethod>(method_);
  // Both checks ask the recorder about the method now chosen.
  const bool multi = recorder_ && recorder_->mf_CanWriteMultiSession(0, method);
  EnableDlgItem(IDC_RECCD_MULTISESSION, multi);
  CheckDlgButton(IDC_RECCD_MULTISESSION, multi && multiSession_);
  const bool fix = recorder_ && recorder_->mf_CanFixateDisc(0, method);
  EnableDlgItem(IDC_RECCD_FIXATION, fix);
  // When fixation is not possible, the box shows checked and disabled, while fixation_ keeps its
  // value for Store.
  CheckDlgButton(IDC_RECCD_FIXATION, fix ? fixation_ : 1);
}

}  // namespace devicesettings

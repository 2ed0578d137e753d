/*
 * Implements the jukebox settings dialog. Load reads the writer's info and parameters and the
 * jukebox's media info, turns the stored medium-changer values into ranges and starting values
 * through ViewOfChangerParams, and fills the check boxes, spins and edits. UpdateEnabling and
 * OnFirstSlotChanged act on the controls only after Load has set loaded_. At OK, DoDataExchange
 * checks the three numbers; Store then reads the writer's parameters again, writes the dialog's
 * values into them, sets them on the writer and saves them in the profile. RecParams allocates and
 * frees each engine parameter record within one call.
 */
#include <jukebox/jukeboxsettingsdlg.h>

#include <app/settings/devicesettings.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxsettingsrules.h>
#include <jukebox/jukeboxtree.h>

namespace jukebox {

const int CJukeboxSettingsDlg::IDD = IDD_JUKEBOX_SETTINGS;

namespace {

using ui::Ctl;

// Passed as the mode to every mf_GetInfo, mf_GetParams and mf_SetParams call here, so reading and
// writing use the same mode.
constexpr uint16_t kParamsMode = 0x1000;
// Each spin attaches to the edit placed just before it in the template, keeps that edit's text an
// integer, and steps with the arrow keys.
constexpr ui::Style kSpin =
    ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT;
constexpr ui::Style kNumber = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER;

const ui::DialogTemplate kTemplate{
    CJukeboxSettingsDlg::IDD,
    "Jukebox Settings",
    230,
    150,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_JUKESET_POSITION_LABEL,
         "&Recorder position (logical number in the jukebox)", 7, 9, 170, 10, 0,
         IDS_JUKEBOX_SETTINGS_POSITION},
        {Ctl::Edit, IDC_JUKESET_POSITION, "", 180, 7, 32, 12, kNumber},
        {Ctl::UpDown, IDC_JUKESET_POSITION_SPIN, "", 212, 7, 11, 12, kSpin},
        {Ctl::CheckBox, IDC_JUKESET_USE_CHANGER, "Use &Medium changer", 7, 26, 200, 10,
         ui::WS_TABSTOP, IDS_JUKEBOX_SETTINGS_USE},
        {Ctl::CheckBox, IDC_JUKESET_SLOTS_CHECK_INIT, "&Initialize medium changer", 7, 40, 200, 10,
         ui::WS_TABSTOP, IDS_JUKEBOX_SETTINGS_INIT},
        {Ctl::GroupBox, IDC_JUKESET_RANGE_GROUP, "Initialization range of slots", 7, 56, 216, 52, 0,
         IDS_JUKEBOX_SETTINGS_RANGE},
        {Ctl::Static, IDC_JUKESET_FIRST_SLOT_LABEL, "&First slot number to initialize", 14, 72, 160,
         10, 0, IDS_JUKEBOX_SETTINGS_FIRST},
        {Ctl::Edit, IDC_JUKESET_FIRST_SLOT, "", 176, 70, 32, 12, kNumber},
        {Ctl::UpDown, IDC_JUKESET_FIRST_SLOT_SPIN, "", 208, 70, 11, 12, kSpin},
        {Ctl::Static, IDC_JUKESET_SLOT_COUNT_LABEL, "&Number of slots to initialize", 14, 90, 160,
         10, 0, IDS_JUKEBOX_SETTINGS_COUNT},
        {Ctl::Edit, IDC_JUKESET_SLOT_COUNT, "", 176, 88, 32, 12, kNumber},
        {Ctl::UpDown, IDC_JUKESET_SLOT_COUNT_SPIN, "", 208, 88, 11, 12, kSpin},
        {Ctl::Button, ui::IDOK, "OK", 40, 126, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 96, 126, 50, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
        {Ctl::Button, ui::ID_HELP, "Help", 152, 126, 50, 14, ui::WS_TABSTOP, app::IDS_HELP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// A parameter record of the engine's, freed on every way out.
struct RecParams {
  // When allocation fails, params is null, and Load and Store check for that before using it; a
  // null api also leaves it null.
  explicit RecParams(CKELNApi* api) : api_(api) {
    if (api_ && !api_->mf_AllocateRecParams(&params))
      params = nullptr;
  }
  // Frees only a record that was allocated, on every return of the function that made it.
  ~RecParams() {
    if (api_ && params)
      api_->mf_DeAllocateRecParams(params);
  }
  // Copying is deleted, so each record is freed exactly once.
  RecParams(const RecParams&) = delete;
  RecParams& operator=(const RecParams&) = delete;
  CKELNApi* api_;
  RecParamsEx_t* params = nullptr;
};

}  // namespace

CJukeboxSettingsDlg::CJukeboxSettingsDlg(CKELNApi* api, CJukebox* jukebox, CRecorder* writer,
                                         std::string writerName, keln::win::ProfileFile* profile,
                                         ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      api_(api),
      jukebox_(jukebox),
      writer_(writer),
      writerName_(std::move(writerName)),
      profile_(profile) {
  // Both check boxes recompute which controls are enabled.
  On(ui::BN_CLICKED, IDC_JUKESET_USE_CHANGER, [this] { UpdateEnabling(); });
  On(ui::BN_CLICKED, IDC_JUKESET_SLOTS_CHECK_INIT, [this] { UpdateEnabling(); });
  // A new first slot changes the greatest number of slots that can follow it.
  On(ui::EN_CHANGE, IDC_JUKESET_FIRST_SLOT, [this] { OnFirstSlotChanged(); });
}

bool CJukeboxSettingsDlg::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  SetWindowText(app::UiText(IDS_JUKEBOX_SETTINGS));
  if (!Load()) {
    ShowFailure(app::UiText(IDS_JUKEBOX_NO_INFORMATION), app::UiText(app::IDS_ERROR));
    // Ending with kNoInformation lets the caller tell this failure apart from OK or Cancel; the
    // message has already been shown.
    EndDialog(kNoInformation);
    return true;
  }
  return true;
}

bool CJukeboxSettingsDlg::Load() {
  if (!jukebox_ || !writer_)
    return false;
  RecParams record(api_);
  if (!record.params)
    return false;
  RecorderInfoEx_t info{};
  TKError_t err{};
  JukeInfo_t juke{};
  // Any failed read makes Load return false with no control set; RecParams frees the record.
  if (!writer_->mf_GetInfo(&info, kParamsMode) ||
      !writer_->mf_GetParams(record.params, &err, kParamsMode) ||
      !jukebox_->mf_GetMediaInfo(&juke, &err))
    return false;
  const JukeboxCounts counts = CountsOf(juke);
  // Kept at least 1 so that the clamp in OnFirstSlotChanged always has a valid range.
  slots_ = std::max(1, counts.slotTotal);
  MediumChangerParams_t stored{};
  // Without a MediumChanger block the zeroed values are used, and ViewOfChangerParams turns them
  // into the last drive, first slot 1 and a count of 1.
  if (record.params->MediumChanger)
    stored = *record.params->MediumChanger;
  const ChangerSettingsView v = ViewOfChangerParams(stored, counts.drives, counts.slotTotal);
  position_ = v.position;
  positionMax_ = v.positionMax;
  firstSlot_ = v.firstSlot;
  firstSlotMax_ = v.firstSlotMax;
  slotCount_ = v.slotCount;
  slotCountMax_ = v.slotCountMax;
  CheckDlgButton(IDC_JUKESET_USE_CHANGER, v.useChanger ? 1 : 0);
  CheckDlgButton(IDC_JUKESET_SLOTS_CHECK_INIT, v.initializeChanger ? 1 : 0);
  // Each row holds a spin's id, its upper limit and its starting value; the lower limit is always
  // 1.
  const std::tuple<int, int, int> spins[] = {
      {IDC_JUKESET_POSITION_SPIN, positionMax_, position_},
      {IDC_JUKESET_FIRST_SLOT_SPIN, firstSlotMax_, firstSlot_},
      {IDC_JUKESET_SLOT_COUNT_SPIN, slotCountMax_, slotCount_}};
  for (const auto& [id, max, value] : spins) {
    Spin(id).SetRange(1, max);
    Spin(id).SetPos(value);
  }
  (void)UpdateData(false);  // filling the controls refuses nothing
  // Set only after the controls are filled, so change handlers that fire during filling do
  // nothing.
  loaded_ = true;
  UpdateEnabling();
  // Fits the slot-count range to the loaded first slot.
  OnFirstSlotChanged();
  return true;
}

void CJukeboxSettingsDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_JUKESET_POSITION, position_);
  // When reading at OK, a value outside 1 to its maximum makes UpdateData fail; slotCountMax_ is
  // the value OnFirstSlotChanged last set.
  ui::DDV_MinMaxInt(dx, position_, 1, positionMax_);
  ui::DDX_Text(dx, IDC_JUKESET_FIRST_SLOT, firstSlot_);
  ui::DDV_MinMaxInt(dx, firstSlot_, 1, firstSlotMax_);
  ui::DDX_Text(dx, IDC_JUKESET_SLOT_COUNT, slotCount_);
  ui::DDV_MinMaxInt(dx, slotCount_, 1, slotCountMax_);
}

void CJukeboxSettingsDlg::UpdateEnabling() {
  if (!loaded_)
    return;
  const bool use = IsDlgButtonChecked(IDC_JUKESET_USE_CHANGER) != 0;
  // The range controls need both boxes checked; Initialize itself needs only Use.
  const bool range = use && IsDlgButtonChecked(IDC_JUKESET_SLOTS_CHECK_INIT) != 0;
  EnableDlgItem(IDC_JUKESET_SLOTS_CHECK_INIT, use);
  for (int id : {IDC_JUKESET_RANGE_GROUP, IDC_JUKESET_FIRST_SLOT_LABEL, IDC_JUKESET_FIRST_SLOT,
                 IDC_JUKESET_FIRST_SLOT_SPIN, IDC_JUKESET_SLOT_COUNT_LABEL, IDC_JUKESET_SLOT_COUNT,
                 IDC_JUKESET_SLOT_COUNT_SPIN})
    EnableDlgItem(id, range);
}

void CJukeboxSettingsDlg::OnFirstSlotChanged() {
  if (!loaded_)
    return;
  // atoi gives 0 for empty or non-numeric text; the first slot is clamped to 1 to slots_ before it
  // is used.
  const int first = std::atoi(GetDlgItemText(IDC_JUKESET_FIRST_SLOT).c_str());
  const int count = std::atoi(GetDlgItemText(IDC_JUKESET_SLOT_COUNT).c_str());
  // Example: with 10 slots, first slot 4 allows at most 7 slots; an empty first-slot edit counts
  // as 1 and allows 10.
  slotCountMax_ = SlotCountMax(slots_, std::clamp(first, 1, slots_));
  ui::UpDownCtrl spin = Spin(IDC_JUKESET_SLOT_COUNT_SPIN);
  spin.SetRange(1, slotCountMax_);
  // A count above the new maximum is cut down to it. Otherwise the typed count is written back as
  // it is, while the spin's position never goes below 1.
  if (slotCountMax_ < count) {
    spin.SetPos(slotCountMax_);
    SetDlgItemInt(IDC_JUKESET_SLOT_COUNT, slotCountMax_);
  } else {
    spin.SetPos(std::max(1, count));
    SetDlgItemInt(IDC_JUKESET_SLOT_COUNT, count);
  }
}

void CJukeboxSettingsDlg::OnOK() {
  // UpdateData(true) fails when a number is outside its range, and the dialog then stays open.
  if (!UpdateData(true))
    return;
  const std::string failure = Store();
  if (!failure.empty()) {
    ShowFailure(failure, app::MessageTitle(app::IDS_TITLE_ERROR));
    return;
  }
  EndDialog(ui::IDOK);
}

std::string CJukeboxSettingsDlg::Store() {
  RecParams record(api_);
  TKError_t err{};
  // The parameters are read afresh rather than kept from Load, so only the five medium-changer
  // fields change and every other field is as the writer holds it now.
  if (!record.params || !writer_ || !writer_->mf_GetParams(record.params, &err, kParamsMode) ||
      !record.params->MediumChanger)
    return app::FillText(app::UiText(IDS_JUKEBOX_PARAMS_UNREADABLE), err.ErrorText);
  MediumChangerParams_t& changer = *record.params->MediumChanger;
  changer.UseMediumChanger = IsDlgButtonChecked(IDC_JUKESET_USE_CHANGER) ? 1 : 0;
  changer.InitializeMediumChanger = IsDlgButtonChecked(IDC_JUKESET_SLOTS_CHECK_INIT) ? 1 : 0;
  // Narrowed to uint16_t; the data check has kept each value within its maximum, which comes from
  // the jukebox's counts.
  changer.DriveNrInMediumChanger = static_cast<uint16_t>(position_);
  changer.FirstSlotNumber = static_cast<uint16_t>(firstSlot_);
  changer.NrOfSlotsInitialized = static_cast<uint16_t>(slotCount_);
  // A failed set returns before the profile is touched, so the file never holds values the writer
  // refused.
  if (!writer_->mf_SetParams(record.params, &err, kParamsMode))
    return app::FillText(app::UiText(IDS_JUKEBOX_PARAMS_NOT_STORED), err.ErrorText);
  // The writer's own name names its section; without one nothing would
  // say whose keys they are, so nothing goes into the file.
  if (profile_ && !writerName_.empty() &&
      !app::SaveRecorderParams(*profile_, writerName_.c_str(), record.params))
    return app::FillText(app::UiText(IDS_JUKEBOX_PARAMS_NOT_STORED), profile_->errorText());
  return {};
}

void CJukeboxSettingsDlg::ShowFailure(const std::string& text, const std::string& caption) {
  ui::MessageBoxRequest box;
  box.text = text;
  box.caption = caption;
  box.type = ui::MB_OK | ui::MB_ICONEXCLAMATION;
  ui::Services().messageBoxes->Show(window(), box);
}

}  // namespace jukebox

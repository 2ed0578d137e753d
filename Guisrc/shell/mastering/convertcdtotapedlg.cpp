/*
 * Converts a disc to a tape unit, building on CConvertDiscDlg for the source part, and can copy
 * through a temporary folder on a mounted drive. FirstShow fills the temporary folders, the
 * sources and the tapes, then reads the source. SourceRead then reopens the chosen unit through
 * OnTapeChange. At most one CTape is held in tape_. OnTapeChange closes the old unit, creates a
 * new one, applies the saved tape settings and opens it. CloseTape runs on each change of unit,
 * after each conversion, on cancel and on destruction, so a unit is not left open.
 */
#include <shell/mastering/convertcdtotapedlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/settings/tapesettings.h>
#include <devices/devicetexts.h>
#include <devices/enginetapeparams.h>
#include <shell/mastering/masteringhost.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>

namespace shell {

const int CConvertCDToTapeDlg::IDD = IDD_DISC_TO_TAPE;

namespace {

using ui::Ctl;
constexpr ui::Style kTab = ui::WS_TABSTOP;
// The temporary copy needs at least this much free space.
constexpr uint64_t kMinimumTempMB = 1;

constexpr ConvertDiscIds kIds{IDC_DISCTAPE_SOURCE,
                              IDC_DISCTAPE_DISC_LINE,
                              IDC_DISCTAPE_SIZE_LABEL,
                              IDC_DISCTAPE_SIZE,
                              IDC_DISCTAPE_TIME,
                              IDC_DISCTAPE_SCAN_INDEXES,
                              IDC_DISCTAPE_RW_SUBCODE,
                              IDC_DISCTAPE_REFRESH,
                              IDC_DISCTAPE_SETTINGS,
                              IDS_ASK_AUDIO_NO_INDEXES_TAPE,
                              kProgressDiscToTape,
                              IDC_DISCTAPE_READ_SPEED,
                              IDC_DISCTAPE_SOURCE_SETTINGS,
                              IDS_COPY_READING_INFO};

// The window is 280 x 218. The target rows start at y 131, the temporary-folder rows are indented
// to x 17, and the buttons sit at y 200.
const ui::DialogTemplate kTemplate = [] {
  ui::DialogTemplate t{
      CConvertCDToTapeDlg::IDD, "Convert CD/DVD disc to Tape", 280, 218, ui::DS_CENTER, 8, {},
      IDS_DISC_TO_TAPE_CAPTION};
  AppendSourceTemplate(
      t.controls, kIds,
      {IDC_DISCTAPE_SOURCE_LABEL, IDC_DISCTAPE_DISC_GROUP, IDC_DISCTAPE_READ_SPEED_LABEL});
  t.controls.insert(
      t.controls.end(),
      {
          {Ctl::Static, IDC_DISCTAPE_TARGET_LABEL, "&Destination drive", 7, 131, 200, 9, 0,
           IDS_TARGET_DRIVE},
          {Ctl::ComboBox, IDC_DISCTAPE_TAPES, "", 7, 142, 200, 80, kTab},
          {Ctl::Button, IDC_DISCTAPE_SETTINGS, "&Settings", 214, 141, 59, 14, kTab,
           IDS_SETTINGS_BUTTON},
          {Ctl::CheckBox, IDC_DISCTAPE_VIA_FOLDER, "Copy via hard drive", 7, 160, 200, 10, kTab,
           IDS_VIA_FOLDER},
          {Ctl::Static, IDC_DISCTAPE_TEMP_LABEL, "&Temporary storage drive", 17, 173, 190, 9, 0,
           IDS_TEMP_FOLDER_LABEL},
          {Ctl::ComboBox, IDC_DISCTAPE_TEMP_FOLDERS, "", 17, 183, 256, 80, kTab},
          {Ctl::Button, ui::IDOK, "OK", 98, 200, 55, 14, kTab | ui::BS_DEFPUSHBUTTON, app::IDS_OK},
          {Ctl::Button, ui::IDCANCEL, "Cancel", 158, 200, 55, 14, kTab, app::IDS_CANCEL},
          {Ctl::Button, ui::ID_HELP, "Help", 218, 200, 55, 14, kTab, app::IDS_HELP},
      });
  return t;
}();
const ui::TemplateRegistration kRegistration(kTemplate);

// Shows an OK-only box over this dialog, with the application's name as caption, the text for the
// given id and the given icon.
void showMessage(ui::Dialog& dlg, int text, unsigned icon) {
  ui::MessageBoxRequest box;
  box.text = app::UiText(text);
  box.caption = ui::AppName();
  box.type = ui::MB_OK | icon;
  ui::Services().messageBoxes->Show(dlg.window(), box);
}

}  // namespace

// mounts_ may be empty. FillTempFolders then asks HostMountedFolders instead.
CConvertCDToTapeDlg::CConvertCDToTapeDlg(MasteringHost& host, ui::Wnd* parent, MountLister mounts)
    : CConvertDiscDlg(IDD, host, kIds, parent), mounts_(std::move(mounts)) {
  On(ui::CBN_SELCHANGE, IDC_DISCTAPE_TAPES, [this] { OnTapeChange(); });
  On(ui::CBN_SELCHANGE, IDC_DISCTAPE_TEMP_FOLDERS, [this] { OnTempFolder(); });
  On(ui::BN_CLICKED, IDC_DISCTAPE_VIA_FOLDER, [this] { OnViaFolder(); });
  On(ui::BN_CLICKED, IDC_DISCTAPE_SETTINGS, [this] { OnSettings(); });
}

// Closes the unit if one is still held. Calling CloseTape again after a cancel is harmless,
// because with no tape it only clears the flag.
CConvertCDToTapeDlg::~CConvertCDToTapeDlg() {
  CloseTape();
}

bool CConvertCDToTapeDlg::OnInitDialog() {
  CConvertDiscDlg::OnInitDialog();
  // The tape list never offers the R-W subcode: tapes do not take it.
  ShowDlgItem(IDC_DISCTAPE_RW_SUBCODE, false);
  // Copying through the hard drive starts unticked.
  CheckDlgButton(IDC_DISCTAPE_VIA_FOLDER, 0);
  return true;
}

// The tape list is filled before RefreshSource, and SourceRead opens a unit only when that list
// has rows.
void CConvertCDToTapeDlg::FirstShow() {
  FillTempFolders();
  FillSources();
  FillTapes();
  RefreshSource();
}

void CConvertCDToTapeDlg::SourceRead() {
  // Every reading of the source starts the tape choice afresh.
  if (Combo(IDC_DISCTAPE_TAPES).GetCount() > 0)
    OnTapeChange();
}

void CConvertCDToTapeDlg::FillTempFolders() {
  temp_ = MakeTempFolderList(mounts_ ? mounts_() : HostMountedFolders(), kMinimumTempMB);
  ui::ComboBox folders = Combo(IDC_DISCTAPE_TEMP_FOLDERS);
  folders.ResetContent();
  for (const MountedFolder& m : temp_.entries) {
    // Each row shows the folder's root, its free megabytes, and whether it is network or local.
    folders.AddString(app::FormatText(
        app::UiText(IDS_TEMP_FOLDER_ROW),
        {m.root, m.freeMB,
         app::UiText(m.network ? IDS_TEMP_FOLDER_NETWORK : IDS_TEMP_FOLDER_LOCAL)}));
  }
  // With no folder, a placeholder row is selected. Otherwise the list is enabled only when
  // MakeTempFolderList chose an entry, and tempFolder_ is that entry's root or empty.
  if (temp_.entries.empty()) {
    folders.AddString(app::UiText(IDS_TEMP_FOLDER_NONE));
    folders.SetCurSel(0);
  } else if (temp_.chosen >= 0) {
    folders.SetCurSel(temp_.chosen);
  }
  EnableDlgItem(IDC_DISCTAPE_TEMP_FOLDERS, temp_.chosen >= 0);
  tempFolder_ = temp_.chosen >= 0 ? temp_.entries[temp_.chosen].root : std::string();
}

void CConvertCDToTapeDlg::FillTapes() {
  ui::ComboBox tapes = Combo(IDC_DISCTAPE_TAPES);
  tapes.ResetContent();
  tapeAddresses_.clear();
  TKDevicePre_t* chain = nullptr;
  TKError_t err{};
  CKELNApi* api = host_.Api();
  std::vector<TapeListEntry> entries;
  // When there is no API or the scan fails, entries stays empty and the list gets the placeholder
  // row.
  if (api && api->mf_ScanTape(&chain, &err, api->mf_GetCommandMode() | 0x14))
    entries = TapeListEntries(chain, app::UiText);
  for (const TapeListEntry& e : entries) {
    tapes.AddString(e.text);
    // tapeAddresses_ runs parallel to the rows: row i opens address i.
    tapeAddresses_.push_back(e.address);
  }
  if (tapeAddresses_.empty()) {
    tapes.AddString(app::UiText(IDS_NO_DEVICES_FOUND));
    tapes.SetCurSel(0);
    EnableDlgItem(IDC_DISCTAPE_TAPES, false);
    return;
  }
  // The row selected first is the one PreselectedTape picks, using the host's record of the last
  // device used.
  tapes.SetCurSel(PreselectedTape(entries, [this](const tagKelnDeviceInfo_t& address) {
    return host_.IsLastUsedDevice(address);
  }));
}

void CConvertCDToTapeDlg::CloseTape() {
  if (tape_) {
    TKError_t err{};
    // Refused only for a unit that did not open or one whose job goes on;
    // the next open of the unit says so in the engine's words.
    (void)tape_->mf_CloseDrive(&err, 4096);
    // The unit object is destroyed whatever the close returned.
    tape_.reset();
  }
  tapeOpen_ = false;
}

void CConvertCDToTapeDlg::OnTapeChange() {
  // Any change of unit unticks copying through the hard drive and hides the temporary-folder rows.
  CheckDlgButton(IDC_DISCTAPE_VIA_FOLDER, 0);
  EnableDlgItem(IDC_DISCTAPE_VIA_FOLDER, true);
  ShowDlgItem(IDC_DISCTAPE_TEMP_FOLDERS, false);
  ShowDlgItem(IDC_DISCTAPE_TEMP_LABEL, false);
  // The previous unit is closed before the newly chosen one is opened.
  CloseTape();
  const int sel = Combo(IDC_DISCTAPE_TAPES).GetCurSel();
  // With no selection or the placeholder row, no unit is held afterwards.
  if (sel < 0 || sel >= static_cast<int>(tapeAddresses_.size()))
    return;
  tape_ = std::make_unique<CTape>(host_.Api());
  TKError_t err{};
  // The unit opens with the tape settings the user saved.
  {
    // The engine's defaults are read first and the saved profile is laid over them before they are
    // set. A refusal is only logged with the unit's row text, and the open still goes ahead.
    const devices::EngineTapeParams params(host_.Api());
    if (params.get() && tape_->mf_GetDefaults(params.get(), &err)) {
      if (keln::win::ProfileFile* profile = host_.SettingsProfile())
        (void)app::LoadTapeParams(*profile, params.get());  // with its interface: all is read
      if (!tape_->mf_SetDefaults(params.get(), &err))
        host_.WriteLogLine(
            devices::SettingsRefusedLine(Combo(IDC_DISCTAPE_TAPES).GetLBText(sel), err));
    }
  }
  // tape_ stays in place even when the open fails; tapeOpen_ records whether it succeeded.
  tapeOpen_ = tape_->mf_OpenDrive(&tapeAddresses_[sel], &err, 4096) != 0;
}

void CConvertCDToTapeDlg::OnViaFolder() {
  const bool via = IsDlgButtonChecked(IDC_DISCTAPE_VIA_FOLDER) != 0;
  ShowDlgItem(IDC_DISCTAPE_TEMP_FOLDERS, via);
  ShowDlgItem(IDC_DISCTAPE_TEMP_LABEL, via);
}

void CConvertCDToTapeDlg::OnTempFolder() {
  const int sel = Combo(IDC_DISCTAPE_TEMP_FOLDERS).GetCurSel();
  // An index outside the entries, such as the placeholder row, leaves tempFolder_ as it was.
  if (sel >= 0 && sel < static_cast<int>(temp_.entries.size()))
    tempFolder_ = temp_.entries[sel].root;
}

void CConvertCDToTapeDlg::OnSettings() {
  // Without a unit, only a warning is shown and no settings window opens.
  if (!Tape()) {
    showMessage(*this, IDS_TAPE_NOT_OPENED, ui::MB_ICONWARNING);
    return;
  }
  RunTargetSettings(Tape(), true, true);
}

bool CConvertCDToTapeDlg::TargetReady() {
  if (Tape())
    return true;
  showMessage(*this, IDS_TAPE_NOT_OPENED, ui::MB_ICONWARNING);
  return false;
}

int CConvertCDToTapeDlg::Convert(TKHandle handle, int rwSubcode, TKError_t& err) {
  (void)rwSubcode;  // tapes take no R-W subcode
  // The copy goes through the temporary folder only when the box is ticked and a folder is known.
  // A ticked box with no folder falls back to a direct copy.
  if (IsDlgButtonChecked(IDC_DISCTAPE_VIA_FOLDER) && !tempFolder_.empty())
    return tape_->mf_ConvertCDToTape(tempFolder_.c_str(), 0, &err, handle);
  return tape_->mf_ConvertCDToTape(0, &err, handle);
}

void CConvertCDToTapeDlg::AfterConversion(bool converted, const TKError_t& err,
                                          const MasteringReport& report) {
  ui::ComboBox tapes = Combo(IDC_DISCTAPE_TAPES);
  const int sel = tapes.GetCurSel();
  // The unit is named by its row text, or left empty when no row is selected.
  const std::string unit = sel >= 0 ? tapes.GetLBText(sel) : std::string();
  if (converted) {
    report.Success(app::FillText(app::UiText(IDS_DISC_WRITTEN_TO_TAPE_LINE), unit), true);
    showMessage(*this, IDS_TAPE_WRITTEN, ui::MB_ICONINFORMATION);
  } else {
    report.Failure(app::FillText(app::UiText(IDS_DISC_NOT_ON_TAPE), unit), err);
  }
  // The unit is closed after every conversion, whether or not it succeeded. Only a new
  // OnTapeChange opens it again.
  CloseTape();
}

void CConvertCDToTapeDlg::OnCancel() {
  // The unit is released before the base dialog handles the cancel.
  CloseTape();
  CConvertDiscDlg::OnCancel();
}

}  // namespace shell

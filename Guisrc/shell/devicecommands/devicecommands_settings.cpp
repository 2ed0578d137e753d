// The commands that open the device settings: the recorder settings, the
// read settings, the mastering settings and the disk interface.
#include <shell/devicecommands/devicecommands.h>

#include <devices/devicemanager.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnui/services.h>

#include <cstring>
#include <string>

#include <app/common/apptexts.h>
#include <devicesettings/cdromsettingsdlg.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/scsidiskset.h>
#include <devicesettings/tapeset.h>
#include <shell/devicecommands/devicecommandhost.h>

namespace shell {

namespace {

// The tape object of Tape Settings when the scan found no tape unit: a tape
// of its own, opened on the engine's null unit (interface kind 0, which
// needs no device) at a zeroed address and closed when it goes. The open
// takes its kind from the engine's tape defaults, so they hold kind 0 only
// for the open and are put back at once: the sheet shows, and its OK keeps,
// the user's own settings.
class TempTape {
 public:
  explicit TempTape(CKELNApi* api) : tape_(api) {
    Defaults d;
    TKError_t err{};
    const bool read = tape_.mf_GetDefaults(&d.params, &err) != 0;
    if (read) {
      saved_ = d.params;
      savedInterface_ = d.iface;
      d.iface.InterfaceKind = 0;
      // Without kind 0 the open would take a unit at the zeroed address:
      // the tape stays closed, with the engine's reason, and the defaults
      // were not changed.
      if (!tape_.mf_SetDefaults(&d.params, &openError_))
        return;
    }
    const tagKelnDeviceInfo_t none{};
    open_ = tape_.mf_OpenDrive(&none, &openError_, tape_.mf_GetCommandMode() + 4) != 0;
    if (read && !PutBack(openError_) && open_) {
      // The sheet would show the null unit's kind as the user's: it is not
      // shown, with the engine's reason.
      (void)tape_.mf_CloseDrive(&err, 0x1000);  // it was just opened; its reason is above
      open_ = false;
    }
  }
  ~TempTape() {
    TKError_t err{};
    // Refused only for a unit that is no longer open.
    if (open_)
      (void)tape_.mf_CloseDrive(&err, 0x1000);
  }
  TempTape(const TempTape&) = delete;
  TempTape& operator=(const TempTape&) = delete;

  CTape* Tape() { return &tape_; }
  bool IsOpen() const { return open_; }
  std::string OpenFailure() const {
    return std::string(openError_.ErrorText,
                       strnlen(openError_.ErrorText, sizeof openError_.ErrorText));
  }

 private:
  // The user's defaults back in the engine; false with the engine's reason.
  [[nodiscard]] bool PutBack(TKError_t& err) {
    Defaults d;
    d.params = saved_;
    d.iface = savedInterface_;
    d.params.Interface = &d.iface;
    return tape_.mf_SetDefaults(&d.params, &err) != 0;
  }

  struct Defaults {
    SCSIParams_t iface{};
    TKTapeParams_t params{};
    Defaults() { params.Interface = &iface; }
  };
  CTape tape_;
  TKTapeParams_t saved_{};
  SCSIParams_t savedInterface_{};
  TKError_t openError_{};
  bool open_ = false;
};

}  // namespace

void DeviceCommands::OnRecorderSettings() {
  devices::CDeviceManager* table = host_.Devices();
  if (!table)
    return;
  int reason = devices::LOCK_OK;
  CRecorder* recorder = table->LockSelectedRecorder(&reason);
  if (!recorder) {
    if (reason == devices::LOCK_ALREADY_LOCKED) {
      Box("Recorder is locked, cannot open recorder settings dialog",
          app::UiText(devicesettings::IDS_RECORDER_SETTINGS), ui::MB_OK);
    }
    return;
  }
  const char* name = table->GetRecorderName(recorder);
  devicesettings::RecorderSheetOptions options;
  options.devicesReady = host_.DevicesReady();
  options.trackWriteKind = host_.TrackWriteKind();
  bool confirm = host_.ConfirmRealWrite();
  {
    devicesettings::CCDRSet sheet(recorder, name ? name : "", nullptr, 0, options,
                                  {host_.SettingsProfile(), name ? name : "", &confirm});
    // The recorder took the settings whether or not the file kept them.
    const devicesettings::SheetResult result = sheet.Run();
    if (result == devicesettings::SheetResult::Stored ||
        result == devicesettings::SheetResult::NotSaved)
      host_.SetConfirmRealWrite(confirm);
  }
  Release(recorder);
}

void DeviceCommands::OnAdvancedReadSettings() {
  CRecorder* recorder = LockRecorder("Advanced Read Settings");
  if (!recorder)
    return;
  devicesettings::CCDROMSettingsDlg dlg(recorder);
  dlg.DoModal();
  Release(recorder);
}

void DeviceCommands::OnTapeSettings() {
  devices::CDeviceManager* table = host_.Devices();
  if (!table)
    return;
  const std::string caption = app::UiText(devicesettings::IDS_MASTERING_SETTINGS);
  if (CTape* tape = table->LockSelectedTape()) {
    devicesettings::CTapeSet sheet(caption, tape, nullptr, 0, {}, host_.SettingsProfile());
    (void)sheet.Run();               // the sheet tells the user of every failure itself
    (void)table->ReleaseTape(tape);  // the sheet ran on this thread: no job holds it
    return;
  }
  // A tape row that is not selected: nothing to edit here.
  if (table->HasTapeDevice())
    return;
  TempTape temp(host_.Api());
  if (!temp.IsOpen()) {
    const std::string reason = temp.OpenFailure();
    Box(app::UiText(devicesettings::IDS_TAPE_PARAMS_UNREADABLE) +
            (reason.empty() ? std::string() : "\n" + reason),
        caption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  devicesettings::TapeSheetOptions options;
  options.useCurrentParams = false;
  devicesettings::CTapeSet sheet(caption, temp.Tape(), nullptr, 0, options,
                                 host_.SettingsProfile());
  (void)sheet.Run();  // the sheet tells the user of every failure itself
}

void DeviceCommands::OnDiskSettings() {
  devicesettings::CSCSIDiskSet sheet(host_.Api(),
                                     app::UiText(devicesettings::IDS_SCSI_DISK_SETTINGS), nullptr,
                                     host_.SettingsProfile());
  (void)sheet.Run();  // the sheet tells the user of every failure itself
}

}  // namespace shell

// The commands that open the device settings: the recorder settings, the
// read settings, the mastering settings and the disk interface.
#include <shell/devicecommands/devicecommands.h>

#include <devices/devicemanager.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnui/services.h>

#include <app/common/apptexts.h>
#include <devicesettings/cdromsettingsdlg.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/scsidiskset.h>
#include <devicesettings/tapeset.h>
#include <shell/devicecommands/devicecommandhost.h>

namespace shell {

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
    if (sheet.Run() == devicesettings::SheetResult::Stored)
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
    sheet.Run();
    table->ReleaseTape(tape);
    return;
  }
  // A tape row that is not selected: nothing to edit here.
  if (table->HasTapeDevice())
    return;
  CTape defaults(host_.Api());
  devicesettings::TapeSheetOptions options;
  options.useCurrentParams = false;
  devicesettings::CTapeSet sheet(caption, &defaults, nullptr, 0, options, host_.SettingsProfile());
  sheet.Run();
}

void DeviceCommands::OnDiskSettings() {
  devicesettings::CSCSIDiskSet sheet(host_.Api(),
                                     app::UiText(devicesettings::IDS_SCSI_DISK_SETTINGS), nullptr,
                                     host_.SettingsProfile());
  sheet.Run();
}

}  // namespace shell

/*
 * Adapts the device table and the engine API to the explorer's drive interface. The table, API and
 * settings are fetched anew through the stored functions on each call, and a null at that moment
 * yields an empty result. Drives lists the recorder, CD-ROM and DVD-ROM rows that have a mount
 * folder; RowOf maps a folder back to its row, and IsLocked, TakeFreeRecorder and Mount all go
 * through it.
 */
#include <shell/frame/tabledrives.h>

#include <kelnapi/kelnapi.h>

#include <cstring>

#include <app/settings/guisettings.h>
#include <devices/devicemanager.h>
#include <project/views/explorerrules.h>

namespace shell {

std::string TableDrives::MountFolder(const char* drive) const {
  CKELNApi* api = api_ ? api_() : nullptr;
  if (!api || !drive || drive[0] == '\0')
    return {};
  // A failed engine call gives an empty folder, which every caller here reads as "no folder".
  char folder[4096] = {};
  TKError_t err{};
  if (!api->mf_GetMountFolder(drive, folder, sizeof folder, &err, KELN_MODE_OWN))
    return {};
  return folder;
}

std::vector<project::ExplorerDrive> TableDrives::Drives() const {
  std::vector<project::ExplorerDrive> drives;
  const devices::CDeviceManager* table = table_ ? table_() : nullptr;
  if (!table)
    return drives;
  for (int i = 0; i < table->Count(); ++i) {
    const devices::DeviceEntry_t& r = table->Row(i);
    const uint8_t cls = r.address.Kind;
    if (cls != devices::DEVCLASS_RECORDER && cls != devices::DEVCLASS_CDROM &&
        cls != devices::DEVCLASS_DVDROM)
      continue;
    const std::string folder = MountFolder(r.drive);
    // Rows whose drive has no mount folder are left out, so no drive is listed that cannot be
    // opened.
    if (!folder.empty())
      drives.push_back({folder, r.displayName});
  }
  return drives;
}

int TableDrives::RowOf(const std::string& folder) const {
  const devices::CDeviceManager* table = table_ ? table_() : nullptr;
  if (!table)
    return -1;
  // DriveAt picks the listed drive for the folder; the row is then found again by its mount
  // folder, since Drives keeps no row numbers. Each lookup thus asks the engine for every row's
  // folder again.
  const std::vector<project::ExplorerDrive> drives = Drives();
  const std::optional<project::ExplorerDrive> drive = project::DriveAt(drives, folder);
  if (!drive)
    return -1;
  // The first row whose mount folder equals the drive's wins.
  for (int i = 0; i < table->Count(); ++i)
    if (MountFolder(table->Row(i).drive) == drive->folder)
      return i;
  return -1;
}

bool TableDrives::IsLocked(const std::string& folder) const {
  const int row = RowOf(folder);
  // RowOf gives a row of 0 or more only when it found a table.
  return row >= 0 && table_()->Row(row).locked != 0;
}

CRecorder* TableDrives::TakeFreeRecorder(const std::string& folder) {
  const int row = RowOf(folder);
  if (row < 0)
    return nullptr;
  devices::CDeviceManager* table = table_();
  // A row whose worker runs is busy, so no recorder is taken from it.
  if (table->IsWorkerRunning(row))
    return nullptr;
  // Taken as every read of a drive takes it: the row's last result goes,
  // since what the drive holds is read afresh.
  return table->GetFreeRecorderByDrive(table->Row(row).drive);
}

project::DiscInfoListSettings TableDrives::DiscInfoSettings() const {
  project::DiscInfoListSettings out;
  const app::SGuiSettings* s = settings_ ? settings_() : nullptr;
  if (!s)
    return out;
  // The settings' texts are fixed arrays that may be full with no terminator; strnlen stops at the
  // array's size, so a full 64-byte field gives 64 characters.
  auto text = [](const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
  };
  out.useFreeDB = s->UseFreeDB;
  out.freeDBServer = text(s->FreeDBServer, sizeof s->FreeDBServer);
  out.freeDBScript = text(s->FreeDBScript, sizeof s->FreeDBScript);
  out.tempWaveDirectory = text(s->TempWaveDirectory, sizeof s->TempWaveDirectory);
  out.overwriteWaveFiles = s->OverwriteWaveFiles;
  return out;
}

}  // namespace shell

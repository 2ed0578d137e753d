#pragma once
// ExplorerDrives: what the explorer panes know of the program's recorders.
// Each drive shows its disc in a folder of the host (the mount folder the
// engine reports for it) and has its name in the device table. Looking
// changes nothing in the table; taking a drive's recorder to read its disc
// opens it on first use and clears the row's last result.
#include <string>
#include <vector>

#include <audio/freedbclient.h>

class CRecorder;

namespace project {

// The settings the disc-information list goes by: its CDDB lookups and the
// folder that dragged tracks are read into.
struct DiscInfoListSettings {
  bool useFreeDB = false;
  std::string freeDBServer;
  std::string freeDBScript;
  audio::FreeDBClientOptions freeDB;
  std::string tempWaveDirectory;
  bool overwriteWaveFiles = false;
};

struct ExplorerDrive {
  std::string folder;  // where the drive's disc shows on the host
  std::string name;    // the device table's name of the drive
};

class ExplorerDrives {
 public:
  virtual ~ExplorerDrives() = default;

  // The recorders that have a mount folder, in the table's order.
  virtual std::vector<ExplorerDrive> Drives() const = 0;
  // True while a command holds the row of the drive shown in `folder`.
  virtual bool IsLocked(const std::string& folder) const = 0;
  // The recorder of the drive shown in `folder`, opened on first use, while
  // no command holds its row (the row is not locked, its last result is
  // cleared); null otherwise. GiveBack hands it back with its drive left open.
  virtual CRecorder* TakeFreeRecorder(const std::string& folder) = 0;
  virtual void GiveBack(CRecorder* recorder) = 0;
  // Brings the drive's folder in step with the disc it holds now, as a
  // system mounts a disc it has read: the files of a disc written or put
  // in since show in it.
  virtual void Mount(const std::string& folder) = 0;
  // The program's settings as they are now; no lookups and no folder when
  // the host has none.
  virtual DiscInfoListSettings DiscInfoSettings() const { return {}; }
};

}  // namespace project

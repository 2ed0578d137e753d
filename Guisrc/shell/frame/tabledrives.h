#pragma once
// TableDrives: the explorer panes' drives from the main frame's device
// table: every drive row (recorders and readers) with the mount folder the
// engine reports for its drive text. The lookups only read a row; taking a
// recorder opens it on first use and clears the row's last result, as every
// read of a drive does, and giving it back leaves the row as it is.
#include <project/views/explorerdrives.h>

#include <functional>

class CKELNApi;

namespace app {
struct SGuiSettings;
}

namespace devices {
class CDeviceManager;
}

namespace shell {

class TableDrives : public project::ExplorerDrives {
 public:
  // The table and the session are asked for on every call: either may
  // come later than the frame, or go before it.
  // The settings too: null gives none.
  TableDrives(std::function<devices::CDeviceManager*()> table, std::function<CKELNApi*()> api,
              std::function<const app::SGuiSettings*()> settings = {})
      : table_(std::move(table)), api_(std::move(api)), settings_(std::move(settings)) {}

  std::vector<project::ExplorerDrive> Drives() const override;
  bool IsLocked(const std::string& folder) const override;
  CRecorder* TakeFreeRecorder(const std::string& folder) override;
  void GiveBack(CRecorder* recorder) override { (void)recorder; }
  // The engine brings a drive's folder in step whenever it is asked for it.
  void Mount(const std::string& folder) override { (void)RowOf(folder); }
  project::DiscInfoListSettings DiscInfoSettings() const override;

 private:
  // The row of the drive shown in `folder`; -1 for none.
  int RowOf(const std::string& folder) const;
  std::string MountFolder(const char* drive) const;

  std::function<devices::CDeviceManager*()> table_;
  std::function<CKELNApi*()> api_;
  std::function<const app::SGuiSettings*()> settings_;
};

}  // namespace shell

#pragma once
// The explorer panes' rules, without widgets: which drive a host folder
// is, what a drive's selection shows and how its item is labelled, the
// name of a disc's medium, which selected paths a copy takes, and reading
// a drive's disc with one try.
#include <kelntk32/records.h>

#include <optional>
#include <string>
#include <vector>

#include <project/views/explorerdrives.h>

class CRecorder;

namespace project {

// The drive whose folder `path` is (not a folder below it); none for any
// other path.
std::optional<ExplorerDrive> DriveAt(const std::vector<ExplorerDrive>& drives,
                                     const std::string& path);

// What reading a drive gave.
enum class DriveRead {
  NoRecorder = 0,  // a command holds the drive's row
  NoDisc = 1,      // the read failed: no disc, or none readable
  Read = 2,        // the disc's information was read
};

// What the disc-information list shows for a drive.
enum class DiscInfoShows {
  Nothing,      // the explorer list shows (not a drive, or a disc of files)
  Properties,   // the disc's properties (a blank disc, a DVD)
  Tracks,       // the tracks of the first session
  NoDisc,       // that no disc is loaded
  DeviceLocked  // that a command holds the drive
};

struct ExplorerSelection {
  bool explorerList = true;  // else the disc-information list shows
  DiscInfoShows shows = DiscInfoShows::Nothing;
  std::string label;     // the drive item's text; empty leaves it
  bool keepPath = true;  // the pane remembers the selected path
};

// A selected folder: `drive` when it is a drive's folder, with what reading
// it gave (`info` when it was read).
ExplorerSelection ExplorerSelectionFor(const std::optional<ExplorerDrive>& drive, DriveRead read,
                                       const TKDiscInfoEx_t& info);

// The name of a disc's medium ("CD-R", "DVD+RW", "BD-ROM", ...).
std::string DiscMediaTypeName(const TKDiscInfoEx_t& info);

// A drive's text in the explorer list: its name, or "Device locked (name)".
std::string DriveListLabel(const ExplorerDrive& drive, bool locked);

// The paths a copy to the project takes: the selected ones but a drive's
// folder (its root) or any path ending in a separator.
std::vector<std::string> CopyablePaths(const std::vector<std::string>& selected,
                                       const std::vector<ExplorerDrive>& drives);

// Reads the disc in `recorder` into `info` with the disc-information tries
// cut to one; the recorder's own count is put back on every way out.
[[nodiscard]] bool ReadDiscWithOneTry(CRecorder& recorder, TKDiscInfoEx_t* info);

}  // namespace project

#pragma once
// Extracting a folder of a track to the host, recursively, over the one
// listing position that the engine keeps per track. Entry names come from
// the volume and are checked before they touch the host: a name that would
// leave the target folder stops the extraction, and no symbolic link on
// the host is ever followed or written through.
#include <kelnaw32/treefolder.h>
#include <kelntk32/records.h>

#include <functional>
#include <string>
#include <vector>

namespace project {

// What the extraction needs of the track: its current folder's listing,
// moving between folders, and copying one entry of the current folder out.
class TrackListing {
 public:
  virtual ~TrackListing() = default;
  [[nodiscard]] virtual bool ChangeDirectory(const std::string& path) = 0;
  [[nodiscard]] virtual bool GetFirstFile(FileInfo_t& info) = 0;
  [[nodiscard]] virtual bool GetNextFile(FileInfo_t& info) = 0;
  // Copies `entry` to the file `name` of the host folder `folder`, made
  // through its descriptor. `replace`: the user agreed to lose a file of
  // that name; otherwise a file there stays and the read fails.
  [[nodiscard]] virtual bool ReadFile(const std::string& entry, const keln::TreeFolder& folder,
                                      const std::string& name, bool replace) = 0;
};

struct ExtractOutcome {
  enum Failure { None, Folder, File };
  Failure failure = None;
  std::string path;  // the host folder or file that could not be made
  bool ok() const { return failure == None; }
};

// The host files an extraction of the current folder of the track into
// `hostFolder` writes, subfolders too, in the order it writes them; makes
// nothing. Names the extraction refuses are left out. The track is back in
// its folder afterwards.
std::vector<std::string> PlanTree(TrackListing& track, const std::string& hostFolder);

// Extracts the current folder of the track into `hostFolder`, held open,
// and its subfolders into host folders (made, or taken when they are real
// folders), each entered from its parent by descriptor: a link put in place
// of a folder meanwhile cannot move a write elsewhere. A host file of the
// user's is replaced only when it is among `agreed` (paths under
// `hostFolder.path()`). Stops at the first folder or file that cannot be
// made; what was extracted before stays.
ExtractOutcome ExtractTree(TrackListing& track, const keln::TreeFolder& hostFolder,
                           const std::vector<std::string>& agreed = {});
// The same into the folder at `hostFolder`, which exists.
ExtractOutcome ExtractTree(TrackListing& track, const std::string& hostFolder,
                           const std::vector<std::string>& agreed = {});

// Tests only: called with the path of each host file once its folder has
// been entered and checked, before the file is written: the moment another
// process could put a link in a folder's place. Empty in the program.
void SetBeforeRestoreWriteHook(std::function<void(const std::string&)> hook);

// The entry name of a record, up to its terminator.
std::string EntryName(const FileInfo_t& info);

}  // namespace project

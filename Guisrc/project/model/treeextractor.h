#pragma once
// Extracting a folder of a track to the host, recursively, over the one
// listing position that the engine keeps per track. Entry names come from
// the volume and are checked before they touch the host: a name that would
// leave the target folder stops the extraction, and no symbolic link on
// the host is ever followed or written through.
#include <kelntk32/records.h>

#include <string>

namespace project {

// What the extraction needs of the track: its current folder's listing,
// moving between folders, and copying one entry of the current folder out.
class TrackListing {
 public:
  virtual ~TrackListing() = default;
  virtual bool ChangeDirectory(const std::string& path) = 0;
  virtual bool GetFirstFile(FileInfo_t& info) = 0;
  virtual bool GetNextFile(FileInfo_t& info) = 0;
  virtual bool ReadFile(const std::string& entry, const std::string& hostFile) = 0;
};

struct ExtractOutcome {
  enum Failure { None, Folder, File };
  Failure failure = None;
  std::string path;  // the host folder or file that could not be made
  bool ok() const { return failure == None; }
};

// Makes a host folder; an existing folder is taken, a symbolic link (even
// to a folder) or any other file is not.
bool MakeHostFolder(const std::string& path);

// Extracts the current folder of the track into `hostFolder`, which exists,
// and its subfolders into new host folders. Stops at the first folder or
// file that cannot be made; what was extracted before stays.
ExtractOutcome ExtractTree(TrackListing& track, const std::string& hostFolder);

// The entry name of a record, up to its terminator.
std::string EntryName(const FileInfo_t& info);

}  // namespace project

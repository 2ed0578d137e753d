#pragma once
// Zipping one folder (a DDP image set) into one zip file, as its delivery
// needs: the entries are the folder's own name and everything below it
// ("DDP_x_001/IMAGE.DAT", "DDP_x_001/SIDEALAYER0/..."), deflated at level 6,
// Zip64 where sizes need it, AES-256 encrypted when a password is given.
// Only the regular files and folders the folder holds itself are read: a
// link or any other kind of entry inside it refuses the run, naming it.
//
// The archive is built in the temporary folder and moved to its place only
// when it is complete, through the writer of the user's files
// (kelnaw32/userfile.h); a failed or cancelled run leaves no file at the
// destination and none in the temporary folder. A file at the destination
// is replaced only when the request says the user agreed, and then only by a
// complete archive; a link there is never replaced or followed.

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace keln::controls {

enum class ZipCode {
  Ok = 0,
  Cancelled = 1,
  NoFiles = 2,      // the folder holds no file
  ReadFailed = 3,   // a file of the folder could not be read
  WriteFailed = 4,  // the archive could not be written or moved into place
  NotPlain = 5,     // the folder holds a link or something neither a file nor a folder
  Exists = 6,       // the destination is taken and was not to be replaced (or is a link)
  NoSpace = 506,    // the temporary folder or the destination is full
};

struct ZipRequest {
  std::filesystem::path folder;       // the set's folder; its name heads every entry
  std::filesystem::path destination;  // the zip file made
  std::filesystem::path tempFolder;   // where the archive is built
  std::string password;               // empty: no encryption
  int level = 6;
  // Replace: the user agreed to lose a file at the destination. Keep: such
  // a file stays and the run fails with Exists.
  keln::Existing existing = keln::Existing::Keep;
};

struct ZipEvents {
  // The file being compressed and its percentage.
  std::function<void(const std::string& file, int percent)> fileProgress;
  // Files processed of the total.
  std::function<void(int total, int done)> counts;
  // Asked between steps; true stops the run.
  std::function<bool()> cancelRequested;
};

struct ZipResult {
  ZipCode code = ZipCode::WriteFailed;
  std::string detail;  // the file or folder at fault and the library's or the system's reason
};

// Runs the whole compression on the caller's thread.
[[nodiscard]] ZipResult ZipFolder(const ZipRequest& request, const ZipEvents& events);

}  // namespace keln::controls

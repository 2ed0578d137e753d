#pragma once
// Where a DDP image set lies, as its delivery names it: the set's folder,
// its own name and the folder that holds it, and the zip file made of it
// beside the set ("<parent>/<set>.zip").

#include <filesystem>
#include <string>

namespace delivery {

struct DdpSetLocation {
  std::filesystem::path folder;      // the set's folder, without a trailing slash
  std::string setName;               // the folder's own name
  std::string parentFolder;          // the folder that holds it; "" for a set under "/"
  std::filesystem::path baseFolder;  // the folder the zip's names start in ("/" for "")
};

// The location of the set chosen as `chosen` (an absolute host path;
// trailing and doubled slashes are ignored). An empty set name means that
// no set folder was named ("/" or "").
DdpSetLocation SplitDdpFolder(const std::string& chosen);

// "<parent>/<set>.zip".
std::filesystem::path DdpZipFile(const DdpSetLocation& location);

// Why a folder cannot be delivered as a DDP image set.
enum class DdpSetFault {
  None,
  NoSet,  // no set folder was named, or it holds no set
  Unreadable,
  NotPlain,  // it holds a link, or an entry neither a file nor a folder
};
struct DdpSetCheck {
  DdpSetFault fault = DdpSetFault::None;
  std::string path;    // the folder, or the entry at fault
  std::string reason;  // Unreadable: the system's words
};

// Whether the set of `location` can be delivered: its folder holds the
// set's DDPID, or the folder SIDEALAYER0 of a two-sided or two-layer set
// (as the engine finds a set), and, anywhere below it, nothing but regular
// files and folders. Reads the folder's listing, no file.
DdpSetCheck CheckDdpSet(const DdpSetLocation& location);

}  // namespace delivery

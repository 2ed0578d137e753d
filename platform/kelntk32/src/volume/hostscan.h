#pragma once
// Reading a host folder tree before its files go into a track. The whole
// tree is read first; a folder or file that cannot be taken (a link to a
// folder above it, something unreadable, something that vanished) fails the
// scan with a text that names it, so nothing is half-added. Symbolic links
// are followed: the track gets what they point to. A link that leads
// nowhere (to nothing, or round in a loop of links) is left out and named;
// one that leads out of the scanned folder is followed and named, so the
// user learns what came from elsewhere.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keln::tk::volume {

struct HostEntry {
  uint32_t parent;   // index of its folder in the scan, or kTop for the scanned folder itself
  std::string name;  // host name
  bool folder = false;
  bool link = false;  // a symbolic link to a regular file
  uint64_t size = 0;
  int64_t mtime = 0;
  uint32_t hostFolder = 0;  // index into HostScan::folders: the folder that holds it
};

struct HostScan {
  static constexpr uint32_t kTop = UINT32_MAX;
  std::vector<HostEntry> entries;    // parents before their children
  std::vector<std::string> folders;  // host folders, folders[0] the scanned one
  int64_t topMtime = 0;              // the scanned folder's own modification time
  std::vector<std::string> skipped;  // host paths left out, with the reason
  // Symbolic links that lead out of the scanned folder: the link's host path
  // and where it leads, each once.
  std::vector<std::string> outside;
  bool stopped = false;  // the scan ended because `poll` asked to stop
};

// Entries handled between two calls of HostScanOptions::poll.
inline constexpr uint32_t kHostPollEvery = 256;

struct HostScanOptions {
  bool hiddenFiles = true;  // names starting with "." are taken
  // Whether the effective user may read an entry of an open folder. The
  // default asks the system; tests replace it, since root reads everything.
  std::function<bool(int folderFd, const char* name)> readable;
  // Asked every kHostPollEvery entries while a long call works, so that the
  // caller's window stays responsive (the engine's interrupt callback). True
  // asks to stop: the scan, and a copy before it changes anything, then end
  // with nothing added.
  std::function<bool()> poll;
  // Which entries to take, by name and kind; null takes every one. An entry
  // left out is listed in HostScan::skipped with `leftOutBecause`; a folder
  // left out is not read.
  std::function<bool(const std::string& name, bool folder)> take;
  std::string leftOutBecause;
  // A link that leads nowhere fails the scan rather than being left out:
  // for a caller that needs every file it finds (a DVD's files).
  bool brokenLinksFail = false;
};

// Scans the folder `top` and everything below it.
[[nodiscard]] bool scanHostTree(const std::string& top, const HostScanOptions& options,
                                HostScan& out, std::string& error);

// Facts of one host file for a copy into a track: it must be a readable
// regular file (links followed).
[[nodiscard]] bool statHostFile(const std::string& path, const HostScanOptions& options,
                                uint64_t& size, int64_t& mtime, std::string& error);

}  // namespace keln::tk::volume

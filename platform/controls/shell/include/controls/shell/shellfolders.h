#pragma once
// The host's folders as the shell controls show them: the entries of one
// folder (folders first, then files, each by name without regard to case),
// whether a folder holds folders, name filters and new folder names. No
// widgets; a folder that cannot be read lists nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace keln::controls {

struct ShellEntry {
  std::string name;
  std::string path;
  bool folder = false;
  bool hidden = false;
  uint64_t size = 0;     // bytes; 0 for a folder
  int64_t modified = 0;  // seconds since 1970 (UTC)
};

struct ListOptions {
  bool foldersOnly = false;
  bool hidden = false;  // names starting with a dot
  // Patterns for files ("*.wav;*.mp3"), matched without regard to case;
  // empty shows every file. Folders always show.
  std::string filter;
};

std::vector<ShellEntry> ListFolder(const std::string& folder, const ListOptions& options);
// True when the folder holds at least one folder (hidden ones when asked).
bool HasSubfolders(const std::string& folder, bool hidden);
// True when a file name matches one of the patterns (or there are none).
bool MatchesFilter(const std::string& name, const std::string& patterns);
// The parent folder of a path; empty at the top ("/").
std::string ParentFolder(const std::string& path);
// A path made canonical for comparing: absolute, no "." or "..", no
// trailing separator (except "/").
std::string CleanPath(const std::string& path);
// The first free name inside `parent`: `base`, then "base (2)", "base (3)", ...
std::string NewFolderName(const std::string& parent, const std::string& base);
// Makes that folder; its path, or empty when it cannot be made.
std::string CreateNewFolder(const std::string& parent, const std::string& base);

}  // namespace keln::controls

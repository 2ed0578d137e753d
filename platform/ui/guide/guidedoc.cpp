/*
 * Holds an in-memory folder tree as a map from full path ("\", "\MUSIC") to that folder's entries,
 * kept in insertion order. The root exists from construction. Subfolders are not stored separately
 * but found by a prefix scan of the map's keys. The current folder is where AddHostFiles puts
 * dropped files.
 */
#include <guide/guidedoc.h>

#include <algorithm>
#include <filesystem>

namespace guide {

std::string JoinFolder(const std::string& folder, const std::string& name) {
  // The root already ends in a separator. "\" with "MUSIC" gives "\MUSIC", and "\MUSIC" with
  // "LIVE" gives "\MUSIC\LIVE".
  return folder == "\\" ? "\\" + name : folder + "\\" + name;
}

CGuideDoc::CGuideDoc() {
  folders_["\\"];
}

const std::vector<Entry>& CGuideDoc::Files(const std::string& folder) const {
  // An unknown folder gets a reference to this empty list, which stays valid and adds no map
  // entry.
  static const std::vector<Entry> kNone;
  auto it = folders_.find(folder);
  return it == folders_.end() ? kNone : it->second;
}

std::vector<std::string> CGuideDoc::Subfolders(const std::string& folder) const {
  std::vector<std::string> out;
  // With folder "\MUSIC" the prefix is "\MUSIC\". "\MUSIC\LIVE" matches and gives "LIVE".
  // "\MUSIC\LIVE\X" fails on its further separator, and "\MUSICAL" fails on the prefix. Results
  // follow the map's sorted path order.
  const std::string prefix = folder == "\\" ? "\\" : folder + "\\";
  for (const auto& [path, files] : folders_) {
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('\\', prefix.size()) == std::string::npos)
      out.push_back(path.substr(prefix.size()));
  }
  return out;
}

void CGuideDoc::AddFolder(const std::string& folder) {
  folders_[folder];
}

void CGuideDoc::AddFile(const std::string& folder, const Entry& e) {
  folders_[folder].push_back(e);
}

void CGuideDoc::AddHostFiles(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    std::error_code ec;
    // The error_code overload does not throw. An unreadable path is still added, with size 0.
    const uint64_t size = std::filesystem::file_size(p, ec);
    AddFile(current_, {std::filesystem::path(p).filename().string(), ec ? 0 : size});
  }
}

bool CGuideDoc::RenameFile(const std::string& folder, const std::string& from,
                           const std::string& to) {
  // operator[] creates the folder if it is missing.
  auto& files = folders_[folder];
  const bool bad = to.empty() || to.find_first_of("\\/") != std::string::npos;
  // Renaming a file to its own name counts as taken, so it returns false.
  const bool taken =
      std::any_of(files.begin(), files.end(), [&](const Entry& e) { return e.name == to; });
  auto it =
      std::find_if(files.begin(), files.end(), [&](const Entry& e) { return e.name == from; });
  if (bad || taken || it == files.end())
    return false;
  it->name = to;
  return true;
}

void CGuideDoc::RemoveFile(const std::string& folder, const std::string& name) {
  // Every entry with this name is removed. A name not present changes nothing.
  auto& files = folders_[folder];
  files.erase(
      std::remove_if(files.begin(), files.end(), [&](const Entry& e) { return e.name == name; }),
      files.end());
}

}  // namespace guide

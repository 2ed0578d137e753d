#pragma once
// The document of the guide's two views: folders of named entries with
// sizes, and the folder the views show. Folders are written as the
// engine's volume paths are ("\", "\MUSIC", "\MUSIC\LIVE").
#include <kelnui/document.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace guide {

struct Entry {
  std::string name;
  uint64_t size = 0;
};

// Update hints the views send each other.
constexpr ui::LPARAM kHintFolderChanged = 1;

class CGuideDoc : public ui::Document {
 public:
  CGuideDoc();

  // The files of a folder, and its folders, in the order they were made.
  const std::vector<Entry>& Files(const std::string& folder) const;
  std::vector<std::string> Subfolders(const std::string& folder) const;
  void AddFolder(const std::string& folder);
  void AddFile(const std::string& folder, const Entry& e);
  // Files dropped from the desktop go into the current folder.
  void AddHostFiles(const std::vector<std::string>& paths);
  // False when the new name is empty, holds a separator or is taken.
  [[nodiscard]] bool RenameFile(const std::string& folder, const std::string& from,
                                const std::string& to);
  void RemoveFile(const std::string& folder, const std::string& name);

  const std::string& GetCurrentFolder() const { return current_; }
  void SetCurrentFolder(const std::string& folder) { current_ = folder; }

 private:
  std::map<std::string, std::vector<Entry>> folders_;
  std::string current_ = "\\";
};

// "\MUSIC" and "LIVE" make "\MUSIC\LIVE".
std::string JoinFolder(const std::string& folder, const std::string& name);

}  // namespace guide

#pragma once
// A folder that a tree of files is written beneath, held open by its
// descriptor. The folder the user chose is opened by its path; every folder
// below it is opened from its parent's descriptor without following a link.
// Files made in it (keln::UserFile's open() with a folder) are made by name
// in that descriptor, so a link put in place of a folder after it was
// checked cannot move a later write elsewhere: the file lands in the folder
// that was checked, wherever that folder is by then.
#include <filesystem>
#include <string>

namespace keln {

class TreeFolder {
 public:
  TreeFolder() = default;
  ~TreeFolder();
  TreeFolder(TreeFolder&& other) noexcept;
  TreeFolder& operator=(TreeFolder&& other) noexcept;
  TreeFolder(const TreeFolder&) = delete;
  TreeFolder& operator=(const TreeFolder&) = delete;

  // Opens the folder `path` as the user gave it (a link the user chose is
  // the user's choice). False with errno set: ENOTDIR when it is no folder.
  [[nodiscard]] bool open(const std::filesystem::path& path);
  // Takes a descriptor of an open folder, duplicated (the caller keeps its
  // own), shown in texts as `shown`. False with errno set.
  [[nodiscard]] bool adopt(int fd, const std::filesystem::path& shown);
  // Opens the folder `name` of this folder into `inner`, made first when
  // missing and `make` is set. `name` is one part of a path: "", ".", ".."
  // and names holding "/" fail with EINVAL. A link at the name, even to a
  // folder, fails with ELOOP; any other file there with ENOTDIR; a missing
  // folder without `make` with ENOENT.
  [[nodiscard]] bool enter(const std::string& name, bool make, TreeFolder& inner) const;

  bool isOpen() const { return fd_ >= 0; }
  // The descriptor; -1 when not open. Never closed by others.
  int fd() const { return fd_; }
  // The folder's path as it was reached, for texts only: it may lead
  // elsewhere by now.
  const std::filesystem::path& path() const { return path_; }

  // Whether `name` is one part of a path, as enter() and UserFile take it.
  static bool isOnePart(const std::string& name);

 private:
  void close();

  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace keln

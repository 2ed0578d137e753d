#include <project/model/treeextractor.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <project/model/entrynames.h>

namespace project {

namespace {

bool isSymlinkOrFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode));
}

// The text a refused name is reported with; it is never used as a path.
std::string shownPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

class Extraction {
 public:
  // `planned` set: nothing is made, the files that would be are listed.
  Extraction(TrackListing& track, const std::vector<std::string>& agreed,
             std::vector<std::string>* planned)
      : track_(track), agreed_(agreed), planned_(planned) {}

  bool Into(const std::string& host) {
    FileInfo_t e{};
    if (!track_.GetFirstFile(e))
      return true;
    for (std::size_t index = 0;; ++index) {
      const std::string name = EntryName(e);
      const std::optional<std::string> target = EntryHostPath(host, name);
      if (planned_ && !target) {
        // Refused when it is extracted; nothing of it is planned.
      } else if (e.IsDirectory) {
        if (!target || (!planned_ && !MakeHostFolder(*target)))
          return Fail(ExtractOutcome::Folder, target ? *target : shownPath(host, name));
        if (!track_.ChangeDirectory(name))
          return Fail(ExtractOutcome::Folder, *target);
        const bool inner = Into(*target);
        if (!track_.ChangeDirectory("..") || !inner)
          return Fail(ExtractOutcome::Folder, *target);
        // The folder's listing moved the one position; find this entry again.
        if (!track_.GetFirstFile(e))
          return Fail(ExtractOutcome::Folder, *target);
        for (std::size_t k = 0; k < index; ++k)
          if (!track_.GetNextFile(e))
            return Fail(ExtractOutcome::Folder, *target);
      } else if (planned_) {
        planned_->push_back(*target);
      } else {
        // A link or a folder standing there belongs to someone else and
        // stays; a file is replaced only when the user agreed.
        const bool replace =
            target && std::find(agreed_.begin(), agreed_.end(), *target) != agreed_.end();
        if (!target || isSymlinkOrFolder(*target) || !track_.ReadFile(name, *target, replace))
          return Fail(ExtractOutcome::File, target ? *target : shownPath(host, name));
      }
      if (!track_.GetNextFile(e))
        return true;
    }
  }

  ExtractOutcome outcome;

 private:
  bool Fail(ExtractOutcome::Failure failure, const std::string& path) {
    if (outcome.ok()) {
      outcome.failure = failure;
      outcome.path = path;
    }
    return false;
  }

  TrackListing& track_;
  const std::vector<std::string>& agreed_;
  std::vector<std::string>* planned_;
};

}  // namespace

std::string EntryName(const FileInfo_t& info) {
  return std::string(info.FileName, strnlen(info.FileName, sizeof info.FileName));
}

bool MakeHostFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0)
    return true;
  if (errno != EEXIST)
    return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PlanTree(TrackListing& track, const std::string& hostFolder) {
  std::vector<std::string> planned;
  const std::vector<std::string> none;
  Extraction plan(track, none, &planned);
  plan.Into(hostFolder);
  return planned;
}

ExtractOutcome ExtractTree(TrackListing& track, const std::string& hostFolder,
                           const std::vector<std::string>& agreed) {
  Extraction extraction(track, agreed, nullptr);
  extraction.Into(hostFolder);
  return extraction.outcome;
}

}  // namespace project

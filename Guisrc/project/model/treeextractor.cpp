#include <project/model/treeextractor.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <project/model/entrynames.h>

namespace project {

namespace {

std::function<void(const std::string&)>& beforeWriteHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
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

  // `folder`: the host folder held open, entered from its parent without a
  // link; null while planning. `host`: its path, for texts and the plan.
  bool Into(const keln::TreeFolder* folder, const std::string& host) {
    FileInfo_t e{};
    if (!track_.GetFirstFile(e))
      return true;
    for (std::size_t index = 0;; ++index) {
      const std::string name = EntryName(e);
      const std::optional<std::string> target = EntryHostPath(host, name);
      if (planned_ && !target) {
        // Refused when it is extracted; nothing of it is planned.
      } else if (e.IsDirectory) {
        // A folder already there is taken when it is a real folder; a link
        // (even to a folder) or a file is not.
        keln::TreeFolder inner;
        if (!target || (!planned_ && !folder->enter(name, true, inner)))
          return Fail(ExtractOutcome::Folder, target ? *target : shownPath(host, name));
        if (!track_.ChangeDirectory(name))
          return Fail(ExtractOutcome::Folder, *target);
        const bool within = Into(planned_ ? nullptr : &inner, *target);
        if (!track_.ChangeDirectory("..") || !within)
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
        if (target && beforeWriteHook())
          beforeWriteHook()(*target);
        if (!target || !track_.ReadFile(name, *folder, name, replace))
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

std::vector<std::string> PlanTree(TrackListing& track, const std::string& hostFolder) {
  std::vector<std::string> planned;
  const std::vector<std::string> none;
  Extraction plan(track, none, &planned);
  plan.Into(nullptr, hostFolder);
  return planned;
}

ExtractOutcome ExtractTree(TrackListing& track, const keln::TreeFolder& hostFolder,
                           const std::vector<std::string>& agreed) {
  Extraction extraction(track, agreed, nullptr);
  if (!hostFolder.isOpen())
    return {ExtractOutcome::Folder, hostFolder.path().string()};
  extraction.Into(&hostFolder, hostFolder.path().string());
  return extraction.outcome;
}

ExtractOutcome ExtractTree(TrackListing& track, const std::string& hostFolder,
                           const std::vector<std::string>& agreed) {
  keln::TreeFolder folder;
  if (!folder.open(hostFolder))
    return {ExtractOutcome::Folder, hostFolder};
  return ExtractTree(track, folder, agreed);
}

void SetBeforeRestoreWriteHook(std::function<void(const std::string&)> hook) {
  beforeWriteHook() = std::move(hook);
}

}  // namespace project

// Folders made for one owner (a volume's images): the user may keep files
// of their own there, so the program takes back only the files it recorded
// writing there for that owner, each while it is still the file written,
// and the folder only once nothing else is left in it.
#include <kelnaw32/remover.h>

#include "mademark.h"
#include "removeat.h"
#include "removewalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace keln {

namespace fs = std::filesystem;

namespace {

using removal::Descriptor;

// A few of `names`, for a text: "a, b, c and 4 more".
std::string someOf(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 3;
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
    text += (i ? ", " : "") + names[i];
  if (names.size() > kShown)
    text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

bool isRecorded(const removal::Mark& mark, const std::string& owner, const std::string& name,
                const removal::Written& now) {
  return std::any_of(mark.written.begin(), mark.written.end(), [&](const auto& r) {
    return r.owner == owner && r.name == name && r.file == now;
  });
}

}  // namespace

bool makeOwnedFolder(const fs::path& path, const std::string& owner, std::string& why) {
  if (!removal::markable(owner)) {
    why = path.string() + ": the folder cannot be made for \"" + owner +
          "\": a name with control characters cannot be recorded";
    return false;
  }
  // Not noted as made in this run: it is not the program's as a whole even
  // now.
  return removal::makeFolderAt(path, 0777, false, true, owner, why);
}

bool noteWritten(const fs::path& folder, const std::string& name, const std::string& owner,
                 std::string& why) {
  const fs::path file = folder / name;
  if (!removal::markable(owner) || !removal::markable(name) || name == "." || name == ".." ||
      name.find('/') != std::string::npos) {
    why = file.string() + " cannot be recorded as written for \"" + owner + "\"";
    return false;
  }
  const fs::path whole = folder.has_filename() ? folder : folder.parent_path();
  std::vector<std::string> parts{whole.filename().string()};
  Descriptor fd;
  bool made = false;
  if (auto stop = removal::reach(whole.parent_path(), parts, false, fd, made))
    return (why = stop->said(), false);
  removal::Mark mark;
  if (!removal::readMark(fd.get(), mark))
    return (why = whole.string() + " is not a folder the program made: " + file.string() +
                  " stays when " + owner + " goes",
            false);
  if (mark.owner && *mark.owner != owner)
    return (why = whole.string() + " was made for " + *mark.owner + ": " + file.string() +
                  " stays when " + owner + " goes",
            false);
  removal::Written written;
  if (!removal::writtenAt(fd.get(), name.c_str(), written))
    return (
        why = file.string() + " cannot be recorded: " +
              (errno == EINVAL ? std::string("it is not a regular file") : std::strerror(errno)),
        false);
  if (const int error = removal::addRecord(fd.get(), owner, name, written))
    return (why = file.string() + " cannot be recorded in " + (whole / kMadeMark).string() + ": " +
                  std::strerror(error),
            false);
  return true;
}

Removal removeWritten(const fs::path& trusted, const fs::path& beneath, const std::string& owner) {
  const fs::path whole = trusted / beneath;
  Descriptor parent;
  std::string last;
  bool made = false;
  if (auto answer = removal::reachHolder(trusted, beneath, parent, last, made))
    return *answer;
  const Descriptor folder(removal::openFolderAt(parent.get(), last));
  if (folder.get() < 0)
    return removal::stoppedAt(whole, removal::Stop{errno, whole});

  removal::Mark mark;
  if (!removal::readMark(folder.get(), mark))
    return removal::refused(whole, EPERM, "it is a folder the program did not make");
  if (mark.owner && *mark.owner != owner)
    return removal::refused(
        whole, EPERM,
        "the program made it for " + *mark.owner + ", not for " + owner + "; all it holds stays");
  std::vector<std::string> names;
  if (!removal::namesIn(folder.get(), names))
    return removal::failed(whole, errno ? errno : EIO);
  std::sort(names.begin(), names.end());
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    if (name == kMadeMark)
      continue;
    removal::Written now;
    if (!removal::writtenAt(folder.get(), name.c_str(), now) ||
        !isRecorded(mark, owner, name, now)) {
      kept.push_back(name);
      continue;
    }
    if (const int error = removal::removeEntryAt(folder.get(), name); error && error != ENOENT)
      return Removal(Removal::Outcome::Failed, error,
                     whole.string() + " was not removed: " + (whole / name).string() + ": " +
                         std::strerror(error));
  }
  if (!kept.empty())
    return removal::refused(
        whole, ENOTEMPTY,
        "it holds what the program did not write there for " + owner + ": " + someOf(kept));
  // Nothing else is left: the mark goes, then the folder as an empty one.
  // Should a file come in between, the folder stays as the user's.
  if (const int error = removal::removeEntryAt(folder.get(), kMadeMark); error && error != ENOENT)
    return removal::failed(whole, error);
  switch (const int error = removal::removeEmptyFolder(parent.get(), last, folder.get())) {
    case 0:
    case ENOENT:
      return Removal(Removal::Outcome::Removed, 0, std::string());
    case removal::kReplaced:
      return removal::refused(whole, EEXIST,
                              "another folder took its name while it was emptied, and is left "
                              "as it is");
    default:
      return removal::failed(whole, error);
  }
}

}  // namespace keln

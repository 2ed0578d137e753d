#include <delivery/ddplocation.h>

#include <kelnaw32/plainfile.h>

namespace delivery {

DdpSetLocation SplitDdpFolder(const std::string& chosen) {
  DdpSetLocation location;
  std::string text = std::filesystem::path(chosen).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  if (text.empty() || text == "/")
    return location;
  const size_t slash = text.rfind('/');
  location.folder = text;
  location.setName = slash == std::string::npos ? text : text.substr(slash + 1);
  location.parentFolder = slash == std::string::npos ? std::string() : text.substr(0, slash);
  // A set right under the root has the parent text "" and the root as base.
  location.baseFolder = location.parentFolder.empty()
                            ? std::filesystem::path("/")
                            : std::filesystem::path(location.parentFolder);
  return location;
}

std::filesystem::path DdpZipFile(const DdpSetLocation& location) {
  return location.baseFolder / (location.setName + ".zip");
}

DdpSetCheck CheckDdpSet(const DdpSetLocation& location) {
  namespace fs = std::filesystem;
  if (location.setName.empty())
    return {DdpSetFault::NoSet, "/", {}};
  const std::string folder = location.folder.string();
  // The set's own entries are looked for first, so that a folder of other
  // things is not walked whole. One that is a link is named by the walk.
  const keln::EntryKind id = keln::entryKind(location.folder / "DDPID");
  const keln::EntryKind layer = keln::entryKind(location.folder / "SIDEALAYER0");
  if ((id == keln::EntryKind::Missing || id == keln::EntryKind::Folder) &&
      (layer == keln::EntryKind::Missing || layer == keln::EntryKind::File))
    return {DdpSetFault::NoSet, folder, {}};
  std::error_code ec;
  for (fs::recursive_directory_iterator it(location.folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    switch (keln::entryKind(it->path())) {
      case keln::EntryKind::Link:
      case keln::EntryKind::Other:
        return {DdpSetFault::NotPlain, it->path().string(), {}};
      case keln::EntryKind::File:
      case keln::EntryKind::Folder:
      case keln::EntryKind::Missing:
        break;
    }
  }
  if (ec)
    return {DdpSetFault::Unreadable, folder, ec.message()};
  return {};
}

}  // namespace delivery

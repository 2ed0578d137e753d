#include <delivery/ddplocation.h>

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

}  // namespace delivery

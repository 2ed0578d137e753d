#include <project/model/volumenames.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <set>

namespace project {

bool SplitVolumePath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    name = path;
    return false;
  }
  folder = path.substr(0, slash);
  name = path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return false;
  name.erase(dot);
  return true;
}

bool SplitDrivePath(const std::string& path, std::string& first, std::string& rest) {
  auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
  size_t at = 0;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    at = 2;
  if (at < path.size() && isSeparator(path[at]))
    ++at;
  size_t end = at;
  while (end < path.size() && !isSeparator(path[end]))
    ++end;
  first = path.substr(at, end - at);
  rest = end < path.size() ? path.substr(end + 1) : std::string();
  return true;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty())
    return name;
  if (folder.back() == '/')
    return folder + name;
  return folder + "/" + name;
}

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

constexpr const char* kProjectFileExtensions[] = {".vol", ".images", ".wtt"};

// lstat answers for a folder that may be searched but not listed.
bool existsAsIs(const std::filesystem::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::optional<int> FindFreeVolumeNumber(const std::filesystem::path& folder,
                                        const std::function<std::string(int)>& nameOf, int first,
                                        int limit) {
  std::set<std::string> taken;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    taken.insert(lower(it->path().filename().string()));
  // A project is its volume file, the folder of its images and its track
  // titles: a number whose images or titles name is taken would make the
  // new project take over files it did not make (and delete them with it).
  for (int n = first; n - first < limit; ++n) {
    const std::string name = nameOf(n);
    const bool free = std::none_of(
        std::begin(kProjectFileExtensions), std::end(kProjectFileExtensions), [&](const char* ext) {
          return taken.count(lower(name + ext)) || existsAsIs(folder / (name + ext));
        });
    if (free)
      return n;
  }
  return std::nullopt;
}

std::string ExternalWrapperName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "Extern%03d", number);
  return name;
}

std::string FixedPacketName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "FPW%.3d", number);  // at least three digits
  return name;
}

}  // namespace project

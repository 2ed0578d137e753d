#include "devices/mountfolder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

// A mountinfo field with its octal escapes read.
std::string unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::string resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> r(::realpath(path.c_str(), nullptr), &std::free);
  return r ? std::string(r.get()) : path;
}

}  // namespace

std::string mountPointOf(std::string_view mountinfo, const std::string& node) {
  const std::string want = resolved(node);
  std::istringstream lines{std::string(mountinfo)};
  std::string line;
  while (std::getline(lines, line)) {
    // Fields: id, parent, major:minor, root, mount point, options, optional
    // fields up to "-", then the file-system type and the mount source.
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
      w.push_back(word);
    std::size_t dash = 6;
    while (dash < w.size() && w[dash] != "-")
      ++dash;
    if (w.size() < 5 || dash + 2 >= w.size())
      continue;
    const std::string source = unescaped(w[dash + 2]);
    if (source == node || resolved(source) == want)
      return unescaped(w[4]);
  }
  return {};
}

bool mountFolder(const fs::path& stateFolder, const Device& d, fs::path& out, std::string& error) {
  out.clear();
  if (d.burnAddress.rfind("stdio:", 0) == 0)
    return true;
  if (!d.burnAddress.empty()) {
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    out = mountPointOf(text.str(), d.burnAddress);
    return true;
  }
  const fs::path folder = stateFolder / "mounts" / d.id;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot be made: " + ec.message();
    return false;
  }
  out = folder;
  return true;
}

}  // namespace keln::tk

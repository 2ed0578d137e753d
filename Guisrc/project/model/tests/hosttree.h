#pragma once
// What a host folder holds, for tests that write into one: every path below
// it, sorted, folders ending with "/".
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace project::test {

inline std::vector<std::string> HostTree(const std::filesystem::path& root) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    found.push_back(std::filesystem::relative(e.path(), root).string() +
                    (e.is_directory() ? "/" : ""));
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace project::test

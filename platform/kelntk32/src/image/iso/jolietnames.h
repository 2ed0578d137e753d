#pragma once
// Joliet holds names of at most 64 UTF-16 units; Rock Ridge and UDF hold far
// longer ones. A longer name is shortened for the Joliet tree alone: a
// file's extension stays whole, the rest is cut at a character boundary, and
// where that meets another name of the folder a number ("~1") keeps the two
// apart. Names compare without regard to ASCII case, as the readers of
// Joliet do.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk::image::iso {

inline constexpr std::size_t kJolietNameUnits = 64;

// The UTF-16 units of a UTF-8 name, as Joliet counts it.
std::size_t jolietUnits(std::string_view utf8);

struct FolderEntry {
  std::string_view name;
  bool folder = false;  // a folder's name has no extension
};

// The Joliet names of one folder's entries, in their order: a shortened
// name for each entry Joliet cannot hold, nothing for the others (their
// Joliet name is their own). Every entry's name counts as taken, so a
// shortened name meets none of them. The result does not depend on the
// entries' order: the long names are shortened in the order of their bytes.
std::vector<std::optional<std::string>> jolietNames(const std::vector<FolderEntry>& entries);

}  // namespace keln::tk::image::iso

#pragma once
// The world file: a text file that replaces the built-in world. Its format
// is described in the folder's README.md.

#include "world/world.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace keln::tk {

// The largest world file read: worlds of many devices fit in far less.
inline constexpr std::uintmax_t kLongestWorldFile = 4u << 20;

class WorldFile {
 public:
  // Parses `text`; `source` names it in error texts. On failure `error` says
  // where and why ("<source> line <n>: ...") and `out` is unchanged.
  [[nodiscard]] static bool parse(std::string_view text, const std::string& source, World& out,
                                  std::string& error);
  // Reads and parses the file: a regular file (a link to one) of at most
  // kLongestWorldFile bytes; anything else is refused in words, never
  // waited on or read without end.
  [[nodiscard]] static bool load(const std::filesystem::path& file, World& out, std::string& error);
  // The world the engine starts with when no world file is named.
  [[nodiscard]] static bool builtIn(World& out, std::string& error);
};

}  // namespace keln::tk

/*
 * Gives each folder entry whose name takes more than kJolietNameUnits UTF-16 units a shortened
 * Joliet name, and null to every other entry. Names are compared with ASCII letters folded,
 * against all original names and each name already given, and a collision is numbered "~1", "~2"
 * and so on before the extension.
 */
#include "iso/jolietnames.h"

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <unordered_set>

namespace keln::tk::image::iso {

namespace {

std::size_t unitsOf(char32_t c) {
  // A code point above 0xFFFF takes a surrogate pair.
  return c > 0xFFFF ? 2 : 1;
}

// The longest start of `text` that takes at most `units` UTF-16 units.
std::string_view cutToUnits(std::string_view text, std::size_t units) {
  std::size_t pos = 0, used = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    const std::size_t u = unitsOf(keln::utf8Next(text, next));
    // Stops before a character that would not fit, so no character is split.
    if (used + u > units)
      break;
    used += u;
    pos = next;
  }
  return text.substr(0, pos);
}

// Only ASCII letters are folded; other characters compare as they are.
std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// `base`, cut so that it, `mark` and the extension fit, then the extension.
std::string shortened(std::string_view base, std::string_view ext, const std::string& mark) {
  // With mark "~1" and extension "txt", the tail is 2 + 1 + 3 = 6 units, so the base is cut to
  // kJolietNameUnits - 6.
  const std::size_t tail = mark.size() + (ext.empty() ? 0 : 1 + jolietUnits(ext));
  std::string out(cutToUnits(base, kJolietNameUnits - tail));
  out += mark;
  if (!ext.empty()) {
    out += '.';
    out += ext;
  }
  return out;
}

}  // namespace

std::size_t jolietUnits(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size();)
    units += unitsOf(keln::utf8Next(utf8, pos));
  return units;
}

std::vector<std::optional<std::string>> jolietNames(const std::vector<FolderEntry>& entries) {
  std::vector<std::optional<std::string>> out(entries.size());
  std::unordered_set<std::string> taken;
  std::vector<std::size_t> longOnes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // All original names are reserved first, so a shortened name never takes another entry's name.
    taken.insert(folded(entries[i].name));
    if (jolietUnits(entries[i].name) > kJolietNameUnits)
      longOnes.push_back(i);
  }
  // Sorting by name makes the numbering independent of the entries' order.
  std::sort(longOnes.begin(), longOnes.end(),
            [&](std::size_t a, std::size_t b) { return entries[a].name < entries[b].name; });
  for (std::size_t i : longOnes) {
    const std::string_view name = entries[i].name;
    std::string_view base = name, ext;
    // A folder's name keeps no extension.
    const std::size_t dot = entries[i].folder ? std::string_view::npos : name.rfind('.');
    // An extension too long to leave room for a name and a number is no
    // extension to keep.
    if (dot != std::string_view::npos && dot > 0 &&
        jolietUnits(name.substr(dot + 1)) + 1 + 8 <= kJolietNameUnits) {
      base = name.substr(0, dot);
      ext = name.substr(dot + 1);
    }
    std::string candidate = shortened(base, ext, "");
    for (unsigned n = 1; taken.count(folded(candidate)); ++n)
      candidate = shortened(base, ext, "~" + std::to_string(n));
    taken.insert(folded(candidate));
    out[i] = std::move(candidate);
  }
  return out;
}

}  // namespace keln::tk::image::iso

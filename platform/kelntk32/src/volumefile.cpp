/*
 * Finds and reads volume files in a folder. list gathers regular files ending in .vol in any case,
 * and find chooses one by volume name from that sorted list. readHeader checks the magic line and
 * parses the known key=value lines into a VolumeHeader.
 */
#include "volumefile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  // The unsigned char parameter keeps std::tolower defined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool parseNumber(const std::string& text, uint32_t maximum, uint32_t& out) {
  // Signs are refused because strtoull would accept a leading minus and wrap it to a large value.
  if (text.empty() || text[0] == '-' || text[0] == '+')
    return false;
  errno = 0;
  char* end = nullptr;
  // Only a 0x prefix with a digit after it selects base 16, otherwise base 10: "010" gives 10 and
  // "0x10" gives 16.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  unsigned long long n = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
  // errno catches out-of-range input and *end rejects trailing characters. maximum bounds the
  // field, so 65536 fails for a session.
  if (errno != 0 || *end != '\0' || n > maximum)
    return false;
  out = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

std::vector<fs::path> VolumeFile::list(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // The error_code overloads end the walk at the first error and return what was gathered instead
  // of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec))
      continue;
    if (lower(it->path().extension().string()) == ".vol")
      out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<fs::path> VolumeFile::find(const fs::path& folder, const std::string& name) {
  std::optional<fs::path> loose;
  std::string wanted = lower(name + ".vol");
  for (const fs::path& file : list(folder)) {
    // An exact stem wins at once: for name Disc, Disc.vol is taken even when DISC.VOL sorts
    // earlier.
    if (file.stem().string() == name)
      return file;
    if (!loose && lower(file.filename().string()) == wanted)
      loose = file;
  }
  return loose;
}

bool VolumeFile::readHeader(const fs::path& file, VolumeHeader& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // Drops the CR that CRLF line ends leave before the magic comparison.
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  if (line != kMagic) {
    error = file.string() + ": not a volume file";
    return false;
  }
  VolumeHeader h;
  h.name = file.stem().string();
  // Counts the magic line as 1, so error messages give the file's own line numbers.
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::size_t eq = line.find('=');
    if (eq == std::string::npos)
      continue;
    std::string key = line.substr(0, eq);
    // The value is everything after the first '=', so values may contain '='. Keys are matched
    // exactly, and a repeated key overwrites the earlier one.
    std::string value = line.substr(eq + 1);
    uint32_t n = 0;
    bool ok = true;
    if (key == "name")
      h.name = value;
    else if (key == "flags")
      ok = parseNumber(value, UINT32_MAX, h.flags);
    else if (key == "size")
      ok = parseNumber(value, UINT32_MAX, h.size);
    else if (key == "session") {
      ok = parseNumber(value, 0xFFFF, n);
      h.session = static_cast<uint16_t>(n);
    }
    if (!ok) {
      error = file.string() + ": line " + std::to_string(lineNo) + ": bad value of " + key;
      return false;
    }
  }
  // Assigned only after every line parsed, so a failure leaves the caller's header untouched.
  out = h;
  return true;
}

}  // namespace keln::tk

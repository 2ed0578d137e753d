/*
 * Widget-free string and number helpers for the preference pages. Folder paths are handled as
 * strings separated by '/'. The CDDB server is checked and normalised. Split points are converted
 * between stored units and sectors, and text is copied between std::string and fixed char arrays.
 */
#include <project/preferences/preferencerules.h>

#include <kelnaw32/kelnaw32.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace project {

namespace {

// A lone "/" is kept: "/a/b//" gives "/a/b", and "///" gives "/".
std::string withoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// Only the text is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n)
    return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
      return false;
  }
  return true;
}

}  // namespace

std::string BaseFolderOf(const std::string& folder, const std::string& name) {
  const std::string trimmed = withoutTrailingSeparators(folder);
  const std::filesystem::path path(trimmed);
  // "/home/u/KELN Audio/" gives "/home/u". A bare "KELN Audio" has no parent and is returned as it
  // is.
  if (!name.empty() && path.has_parent_path() && path.filename() == name) {
    std::string base = path.parent_path().string();
    return base.empty() ? "/" : base;
  }
  return trimmed;
}

std::string DataFolderIn(const std::string& base, const std::string& name) {
  const std::string trimmed = withoutTrailingSeparators(base);
  // The root is handled apart so the result is "/KELN Audio" and not "//KELN Audio".
  if (trimmed == "/")
    return "/" + name;
  return trimmed + "/" + name;
}

std::optional<std::string> NormalisedCddbServer(const std::string& typed, std::size_t maxBytes) {
  // Only spaces and tabs count as blanks to trim. Other control characters are refused by the loop
  // below.
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0, last = typed.size();
  while (first < last && blank(typed[first]))
    ++first;
  while (last > first && blank(typed[last - 1]))
    --last;
  std::string text = typed.substr(first, last - first);
  std::string prefix;
  if (startsWithNoCase(text, "https://")) {
    prefix = "https://";
    text.erase(0, prefix.size());
  } else if (startsWithNoCase(text, "http://")) {
    text.erase(0, std::strlen("http://"));
  }
  if (text.empty())
    return std::nullopt;
  for (unsigned char c : text) {
    if (c == '/' || c == '?' || c == ' ' || c < 0x20 || c == 0x7f)
      return std::nullopt;
  }
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string result = prefix + text;
  if (result.size() > maxBytes)
    return std::nullopt;
  return result;
}

uint64_t SplitSectors(uint32_t stored) {
  return static_cast<uint64_t>(stored) * kSplitUnit;
}

uint32_t StoredSplit(uint64_t sectors) {
  // 2^40 sectors divided by 16 exceed UINT32_MAX, so UINT32_MAX is stored.
  return static_cast<uint32_t>(std::min<uint64_t>(sectors / kSplitUnit, UINT32_MAX));
}

void CopyTextField(char* field, std::size_t size, const std::string& text) {
  // A field of zero bytes is left untouched.
  if (size == 0)
    return;
  st_strcpy(field, text.c_str(), size - 1);
}

std::string FieldText(const char* field, std::size_t size) {
  // strnlen stops at `size`, so a field with no terminator gives all its bytes.
  return std::string(field, strnlen(field, size));
}

}  // namespace project

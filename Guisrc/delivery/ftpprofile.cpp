/*
 * Small helpers for an in-memory profile: a new profile with only its name set, the idle time-out
 * it actually uses, the stored form of an initial path, and a byte cut that never splits a UTF-8
 * character.
 */
#include <delivery/ftpprofile.h>

namespace delivery {

FTPProfile_t NewFTPProfile(const std::string& name) {
  FTPProfile_t profile;
  profile.name = name;
  return profile;
}

std::chrono::milliseconds IdleTimeoutOf(const FTPProfile_t& profile) {
  return profile.idleTimeoutMs > 0 ? std::chrono::milliseconds(profile.idleTimeoutMs)
                                   : std::chrono::milliseconds(100000);
}

std::string NormaliseInitialPath(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\')
      c = '/';
    // Runs are folded against the output built so far, after the backslash was turned into a
    // slash, so "a\\/b" becomes "a/b".
    if (c == '/' && !out.empty() && out.back() == '/')
      continue;
    out.push_back(c);
  }
  return out;
}

std::string CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text;
  size_t end = maxBytes;
  // Back over continuation bytes to the start of the character that the
  // limit would split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  // Example: "aé" is 61 C3 A9; with maxBytes 2, text[2] is the continuation byte A9, so end backs
  // up to 1 and the result is "a".
  return text.substr(0, end);
}

}  // namespace delivery

/*
 * Checks a name for a file or folder of a track and gives the form the track stores, branching on
 * the track's name handling after checks that hold for every track. For handlings 5 and 6 a name
 * is translated into ISO 9660 characters by splitting off its last extension and cutting each part
 * to a length. numberedName reuses the same split to give a taken name a "~n" suffix within the
 * same limits.
 */
#include "volume/names.h"

#include <kelnaw32/utf8.h>

#include <cctype>

namespace keln::tk::volume {

namespace {

// Only upper-case letters pass, so callers upper-case first: "a" passes, while "-" becomes "_".
bool isoCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Bytes of multi-byte UTF-8 characters are above 0x7F and stay unchanged, so isoCharacter later
// turns each such byte into "_".
char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Splits at the last dot: files keep one extension, folders have none.
void splitExtension(std::string_view name, bool folder, std::string_view& base,
                    std::string_view& ext) {
  std::size_t dot = folder ? std::string_view::npos : name.rfind('.');
  // A leading dot, as in ".profile", gives the whole name as base and no extension.
  if (dot == std::string_view::npos || dot == 0) {
    base = name;
    ext = {};
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

std::string isoPart(std::string_view part, std::size_t limit) {
  std::string out;
  for (char c : part) {
    // The limit counts output bytes, one per input byte, so "é" becomes "__" and uses two of them.
    if (out.size() >= limit)
      break;
    char u = upperAscii(c);
    out += isoCharacter(u) ? u : '_';
  }
  return out;
}

std::string isoName(std::string_view name, bool folder, bool levelOne) {
  std::string_view base, ext;
  splitExtension(name, folder, base, ext);
  std::string out = isoPart(base, levelOne ? 8 : kMaxShortName);
  if (out.empty())
    out = "_";
  if (!ext.empty()) {
    std::string e = isoPart(ext, levelOne ? 3 : kMaxShortName);
    // Without level one, a 64-byte base with extension "txt" gives 64+1+3 = 68, so the base is cut
    // to 60 and the whole name is 64 bytes.
    if (out.size() + 1 + e.size() > kMaxShortName)
      out.resize(kMaxShortName - 1 - e.size());
    out += '.';
    out += e;
  }
  return out;
}

}  // namespace

uint32_t nameHandling(const Track& t) {
  uint32_t h = t.params.IsoJolietHandling;
  // A value outside 1 to 7, including 0, counts as 1.
  return h >= 1 && h <= 7 ? h : 1;
}

bool levelOneNames(uint32_t handling) {
  return handling == 2 || handling == 6;
}

bool translatesNames(uint32_t handling) {
  return handling >= 4 && handling <= 6;
}

bool checkName(const Track& t, std::string_view name, bool folder, std::string& stored,
               std::string& why) {
  if (name.empty()) {
    why = "a name cannot be empty";
    return false;
  }
  if (name == "." || name == "..") {
    why = "\".\" and \"..\" are not names";
    return false;
  }
  if (name.size() > kMaxNameBytes) {
    why = "a name holds at most 255 bytes";
    return false;
  }
  if (!keln::utf8Valid(name)) {
    why = "the name is not UTF-8 text";
    return false;
  }
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      why = "a name cannot hold control characters";
      return false;
    }
    if (c == '/' || c == '\\') {
      why = "a name cannot hold \"/\" or \"\\\"";
      return false;
    }
  }
  stored.assign(name);
  // Audio and UDF tracks keep every name that passed the checks above.
  if (t.kind() == TrackKind::Audio || t.type == TK_TRACK_DATA_UDF ||
      t.type == TK_TRACK_DVD_PURE_UDF)
    return true;

  const uint32_t h = nameHandling(t);
  // Under handlings 1 and 2, `stored` stays the name as given, and only Joliet's forbidden
  // characters are refused.
  if (t.fs.joliet && (h == 1 || h == 2)) {
    for (char c : name) {
      if (c == '*' || c == ':' || c == ';' || c == '?') {
        why = "Joliet names cannot hold * : ; or ?";
        return false;
      }
    }
    // A name longer than Joliet holds is kept whole: the disc's Joliet tree
    // shows a shortened form of it, and the write says so first.
    return true;
  }
  switch (h) {
    case 3:
    case 4:
      if (name.size() > kMaxShortName) {
        why = "ISO 9660 names of this track hold at most 64 bytes";
        return false;
      }
      if (h == 4)
        for (char& c : stored)
          c = upperAscii(c);
      return true;
    case 5:
    case 6:
      stored = isoName(name, folder, h == 6);
      return true;
    case 7:
      // A name passes only when its translation leaves it unchanged. For example, "ab.c.d"
      // translates to "AB_C.D" and is refused.
      if (isoName(name, folder, false) != name) {
        why = folder ? "give an ISO 9660 name: A-Z, 0-9 and _, at most 64 characters"
                     : "give an ISO 9660 name: A-Z, 0-9 and _ with at most one dot, at most 64 "
                       "characters";
        return false;
      }
      return true;
    default:
      return true;
  }
}

std::string numberedName(const Track& t, std::string_view stored, bool folder, unsigned n) {
  std::string_view base, ext;
  splitExtension(stored, folder, base, ext);
  const std::string suffix = "~" + std::to_string(n);
  // With handling 6, stored "LONGNAME.TXT" and n=1, the limit is 8, so the base is cut to 6 bytes,
  // giving "LONGNA~1.TXT". When the limit is no larger than the suffix, no base remains.
  const std::size_t limit =
      levelOneNames(nameHandling(t)) ? 8 : kMaxShortName - (ext.empty() ? 0 : ext.size() + 1);
  // A name kept as given may hold characters of several bytes.
  std::string out(
      base.substr(0, limit > suffix.size() ? keln::utf8CutLength(base, limit - suffix.size()) : 0));
  out += suffix;
  if (!ext.empty()) {
    out += '.';
    out += ext;
  }
  return out;
}

}  // namespace keln::tk::volume

#pragma once
// The argument checks the command handlers share: counts, numbers, words
// matched without regard to case, and the syntax failure that says what a
// word takes.

#include "commands/commandtable.h"
#include "core/errorrecord.h"
#include "jobs/imageplan.h"

#include <kelntk32/engine.h>
#include <kelntk32/errors.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>

namespace keln::tk {

// Fails with TK_ERR_COMMAND_SYNTAX: "WORD: takes <usage>".
inline int syntax(TKError_t* err, const CommandCall& call, const char* usage) {
  return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
              format("%s: takes %s", call.words[0].c_str(), usage));
}

// The argument count lies between `least` and `most`.
[[nodiscard]] inline bool arguments(const CommandCall& call, std::size_t least, std::size_t most) {
  const std::size_t n = call.words.size() - 1;
  return n >= least && n <= most;
}

// A whole number in `base`, without sign or blanks.
template <typename T>
[[nodiscard]] bool number(const std::string& text, T& out, int base = 10) {
  if (text.empty() || text[0] == '+')
    return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc{} && end == text.data() + text.size();
}

// A whole number for a field of a packed record, which a reference may not
// bind to: parsed into a value of the field's type (pass the field by value
// for its type) and stored by `store`. False, nothing stored, when `text`
// is not such a number.
template <typename T, typename Store>
[[nodiscard]] bool packedNumber(const std::string& text, T /*field*/, Store store, int base = 10) {
  T value{};
  if (!number(text, value, base))
    return false;
  store(value);
  return true;
}

// `a` is the upper-case word `b`, in any case.
[[nodiscard]] inline bool upperEquals(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == y;
         });
}

// The extension of a file name, in lower case (".cue").
inline std::string lowerExtension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The image kind of a source a command names, by its extension (a Bin/Cue
// image, a track-list file, a plain data image); 0 for a volume name.
inline uint16_t imageKind(const std::string& source) {
  const std::string ext = lowerExtension(source);
  if (ext == ".cue")
    return jobs::kKindBinCue;
  if (ext == ".tlf")
    return jobs::kKindTrackList;
  if (ext == ".iso" || ext == ".img")
    return TK_TRACK_DATA;
  return 0;
}

// A host path a command names, a relative one taken in the working folder.
[[nodiscard]] inline bool workingPath(const CommandCall& call, const std::string& name,
                                      std::filesystem::path& out, TKError_t* err) {
  const std::filesystem::path named(name);
  if (named.is_absolute()) {
    out = named;
    return true;
  }
  char folder[4096];
  if (!tk_getworkingdir(call.mode, err, folder, sizeof folder))
    return false;
  out = std::filesystem::path(folder) / named;
  return true;
}

}  // namespace keln::tk

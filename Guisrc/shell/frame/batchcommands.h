#pragma once
// Which progress window an engine command line gets: the first word of the
// line, upper-cased, names a group (kinds 17, 18 and 19 of the progress
// window); any other word, and an empty line, runs without one. Batches
// always run under kind 20.
#include <cstdint>
#include <string>

namespace shell {

inline constexpr uint32_t kBatchProgressKind = 20;

// 17, 18 or 19 for a word of a group, 0 for any other word.
uint32_t ProgressKindOfWord(const std::string& upperWord);

struct CommandClass {
  std::string word;        // the first word, upper-cased; empty: none
  int32_t engineKind = 0;  // the engine's kind of the line (0 when unknown)
  uint32_t progressKind = 0;
  bool showProgress = false;
};

// engineKind: the engine's answer for the line, asked by the caller.
CommandClass ClassifyCommandLine(const std::string& line, int32_t engineKind);

}  // namespace shell

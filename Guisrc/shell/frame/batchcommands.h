#pragma once
// Which progress window an engine command line gets: the first word of the
// line, upper-cased, names a group (kinds 17, 18 and 19 of the progress
// window); any other word, and an empty line, runs without one. Batches
// always run under kind 20.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// The engine kind of the command words that work on the open tape unit.
inline constexpr int32_t kTapeEngineKind = 4;

// Whether a batch's text has a line whose engine kind (`kindOf`, the
// engine's answer for one line; 0 for a blank or comment line) is the tape
// unit's.
bool BatchUsesTapeUnit(const std::string& text,
                       const std::function<int32_t(const std::string&)>& kindOf);

// The device-table row whose tape unit a batch's tape words use: the
// selected row when it is a tape unit, else the table's one tape unit; -1
// when the table has none, or several and none selected (which one is the
// user's to say). `tapeUnits` says of each row whether it is a tape unit.
int BatchTapeRow(const std::vector<bool>& tapeUnits, int selected);

// The beginning of a batch's text as a question shows it: its first
// `lines` lines, each cut to `width` characters (on a UTF-8 character
// boundary, bytes that are not UTF-8 as '?'), control characters as
// blanks, and "..." on a line of its own when more follows.
std::string BatchExcerpt(const std::string& text, int lines = 8, int width = 100);

}  // namespace shell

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

// What the question before a batch opened from the desktop shows of it.
struct BatchPreview {
  // The command lines the batch runs (blank lines and comments left out),
  // the first of them only; each cut to a width of characters (on a UTF-8
  // character boundary, "..." where it was cut, bytes that are not UTF-8 as
  // '?'), control characters as blanks, blanks around it dropped.
  std::vector<std::string> shown;
  int more = 0;  // the command lines not shown
  // The words among all the lines that erase, format, delete or write a
  // disc, a tape or a file, each once, in the order they first come.
  std::vector<std::string> changing;
};

// The engine's reading of one line: a TK_LINE_ kind, and its first word.
using BatchLineReader = std::function<int(const std::string& line, std::string& word)>;

BatchPreview PreviewBatch(const std::string& text, const BatchLineReader& read, int most = 15,
                          int width = 100);

}  // namespace shell

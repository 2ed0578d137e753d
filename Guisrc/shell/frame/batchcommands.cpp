/*
 * Sorts engine command lines into progress-window kinds by their first word, finds whether a batch
 * touches the tape unit and which device row serves it, and builds the preview shown before a
 * batch from the desktop runs. Word lookups scan a static table of three word groups. Batch text
 * is split into lines by the callers' callbacks (BatchUsesTapeUnit) or on '\n' (PreviewBatch), and
 * the engine's answer for each line decides what is counted. Shown lines are cut by UTF-8
 * characters, not bytes.
 */
#include <shell/frame/batchcommands.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/utf8.h>
#include <kelntk32/engine.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string_view>

namespace shell {
namespace {

struct Group {
  uint32_t kind;
  std::initializer_list<std::string_view> words;
};

// The table is built on the first call and shared after that.
const std::array<Group, 3>& groups() {
  static const std::array<Group, 3> table = {{
      {17,
       {"COPY", "COPYTREE", "CP", "DELETE", "DELTREE", "NEWTRK", "NEWTRKEXT", "NEWVOL", "OPENVOL",
        "RM", "SELTRK", "SELVOL", "READSECTOR", "READFILE", "SESSION", "JUKEINFO", "MOVEMEDIUM",
        "VERIFYFILECRC"}},
      {18,
       {"MP3TOWAVE", "PLAYMP3", "PLAYWAVE", "PHYSTRK", "PHYSVOL", "VERTRK", "VERVOL", "PLAYTRACK",
        "VERIFYTP", "WRITETP", "WRITEDDPDIR", "READTAPE"}},
      {19,
       {"COPYCD", "ERASECD", "ERASESESSION", "ERASETRACK", "ESTIMATE", "FIXATION", "FORMAT",
        "READCD", "READTRACK", "WRITECD"}},
  }};
  return table;
}

}  // namespace

// An exact, case-sensitive comparison, so the caller must pass the word upper-cased: "WRITECD"
// gives 19, "writecd" gives 0. The first group holding the word wins, and a word in no group gives
// 0.
uint32_t ProgressKindOfWord(const std::string& upperWord) {
  for (const Group& g : groups()) {
    for (std::string_view w : g.words) {
      if (upperWord == w)
        return g.kind;
    }
  }
  return 0;
}

CommandClass ClassifyCommandLine(const std::string& line, int32_t engineKind) {
  CommandClass c;
  char word[256] = {};
  uint16_t pos = 0;
  if (!CKELNApi::mf_SpyToken(line.c_str(), &pos, word, sizeof word, 1)) {
    // No word: the line still runs, without a progress window.
    c.progressKind = 17;
    return c;
  }
  // Only a line with a word records the engine kind; the wordless line above keeps kind 17 but
  // leaves showProgress false.
  c.word = word;
  c.engineKind = engineKind;
  c.progressKind = ProgressKindOfWord(c.word);
  c.showProgress = c.progressKind != 0;
  return c;
}

// Stops at the first line the callback reports as the tape kind. std::getline strips only '\n', so
// a '\r' before it is still passed to kindOf.
bool BatchUsesTapeUnit(const std::string& text,
                       const std::function<int32_t(const std::string&)>& kindOf) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (kindOf(line) == kTapeEngineKind)
      return true;
  return false;
}

// Example: rows {no, tape, no, tape}: selected 3 gives 3; selected 0 or -1 scans, finds rows 1 and
// 3 and gives -1; rows {no, tape} with none selected gives 1; no tape row gives -1.
int BatchTapeRow(const std::vector<bool>& tapeUnits, int selected) {
  if (selected >= 0 && static_cast<size_t>(selected) < tapeUnits.size() &&
      tapeUnits[static_cast<size_t>(selected)])
    return selected;
  int found = -1;
  for (size_t i = 0; i < tapeUnits.size(); ++i) {
    if (!tapeUnits[i])
      continue;
    // A second tape unit makes the choice ambiguous, so the scan stops at once.
    if (found >= 0)
      return -1;
    found = static_cast<int>(i);
  }
  return found;
}

namespace {

// A line as a question shows it; `line` holds no line end.
std::string shownLine(std::string_view line, int width) {
  std::string shown;
  size_t at = 0;
  // Width counts decoded characters, not bytes; each pass consumes one character, whose byte
  // length utf8Next reports by advancing `at`.
  for (int chars = 0; at < line.size() && chars < width; ++chars) {
    const size_t from = at;
    const char32_t c = keln::utf8Next(line, at);
    // A byte sequence that is not UTF-8 turns into a single '?'; C0 controls, DEL and C1 controls
    // turn into a blank.
    if (c == keln::kNotUtf8)
      shown += '?';
    else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
      shown += ' ';
    else
      shown.append(line.substr(from, at - from));
  }
  // The ellipsis is added before trimming, so blanks just before it stay: width 3 on "ab  cd"
  // gives "ab ...".
  if (at < line.size())
    shown += "...";
  const size_t first = shown.find_first_not_of(' ');
  // A line of blanks only comes out as an empty string.
  if (first == std::string::npos)
    return {};
  shown.erase(0, first);
  while (!shown.empty() && shown.back() == ' ')
    shown.pop_back();
  return shown;
}

}  // namespace

// Splits on '\n'; a final '\n' adds no empty line, because the loop ends at the text's size. Lines
// the reader calls TK_LINE_NONE count nowhere. Example with most 15: 20 command lines give 15
// shown and more 5.
BatchPreview PreviewBatch(const std::string& text, const BatchLineReader& read, int most,
                          int width) {
  BatchPreview preview;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(pos, end - pos);
    // On the last line without '\n' this jumps one past the end, which ends the loop.
    pos = end + 1;
    std::string word;
    const int kind = read(line, word);
    if (kind == TK_LINE_NONE)
      continue;
    // The list stays in first-seen order; a linear search keeps each changing word once.
    if (kind == TK_LINE_CHANGES &&
        std::find(preview.changing.begin(), preview.changing.end(), word) == preview.changing.end())
      preview.changing.push_back(word);
    if (static_cast<int>(preview.shown.size()) < most)
      preview.shown.push_back(shownLine(line, width));
    else
      ++preview.more;
  }
  return preview;
}

}  // namespace shell

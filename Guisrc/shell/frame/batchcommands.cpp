#include <shell/frame/batchcommands.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/utf8.h>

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
  c.word = word;
  c.engineKind = engineKind;
  c.progressKind = ProgressKindOfWord(c.word);
  c.showProgress = c.progressKind != 0;
  return c;
}

bool BatchUsesTapeUnit(const std::string& text,
                       const std::function<int32_t(const std::string&)>& kindOf) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (kindOf(line) == kTapeEngineKind)
      return true;
  return false;
}

int BatchTapeRow(const std::vector<bool>& tapeUnits, int selected) {
  if (selected >= 0 && static_cast<size_t>(selected) < tapeUnits.size() &&
      tapeUnits[static_cast<size_t>(selected)])
    return selected;
  int found = -1;
  for (size_t i = 0; i < tapeUnits.size(); ++i) {
    if (!tapeUnits[i])
      continue;
    if (found >= 0)
      return -1;
    found = static_cast<int>(i);
  }
  return found;
}

std::string BatchExcerpt(const std::string& text, int lines, int width) {
  std::string out;
  size_t pos = 0;
  for (int n = 0; pos < text.size(); ++n) {
    if (n == lines) {
      out += "...\n";
      break;
    }
    size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    std::string shown;
    size_t at = 0;
    for (int chars = 0; at < line.size() && chars < width; ++chars) {
      const size_t from = at;
      const char32_t c = keln::utf8Next(line, at);
      if (c == keln::kNotUtf8)
        shown += '?';
      else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        shown += ' ';
      else
        shown.append(line.substr(from, at - from));
    }
    if (at < line.size())
      shown += "...";
    while (!shown.empty() && shown.back() == ' ')
      shown.pop_back();
    out += shown + "\n";
  }
  return out;
}

}  // namespace shell

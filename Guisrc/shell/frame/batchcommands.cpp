#include <shell/frame/batchcommands.h>

#include <kelnapi/kelnapi.h>

#include <array>
#include <cstring>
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

}  // namespace shell

/*
 * Builds the single table that maps each upper-case command word to the kind of handle it needs
 * and its handler, and runs one command line through it. runCommandLine splits the line, then,
 * inside the callback it hands to EngineCore::run, looks up the word and picks or checks the
 * device or volume handle; the handler is called only after run reports that these checks passed.
 * split is also what batch reading uses, so how it treats quotes and '#' decides which word of a
 * batch line is its command word. find upper-cases the word before comparing, so a table entry
 * written in lower case could never be found.
 */
#include "commands/commandtable.h"

#include "commands/disccommands.h"
#include "commands/jukeboxcommands.h"
#include "commands/playcommands.h"
#include "commands/recordercommands.h"
#include "commands/tapecommands.h"
#include "commands/volumecommands.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/handlewords.h"

#include <algorithm>
#include <cctype>

namespace keln::tk {

namespace {

// Goes through unsigned char because std::toupper on a negative char, such as a Latin-1 byte, is
// undefined.
std::string upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Marks a word that erases, formats, deletes or writes a disc, a tape or a
// file.
constexpr bool kChanges = true;

}  // namespace

// find returns the first match, so a word listed twice would leave its later entry unreachable;
// entries without kChanges keep the field's default of false. Aliases such as CP and RM simply
// repeat the handler of COPY and DELETE.
CommandTable::CommandTable() {
  words_ = {
      // Session and recorder preparation.
      {"INITCDR", kEngineSession, commandInitCdr},
      {"EXITCDR", kEngineSession, commandExitCdr},
      {"SETCDRPARMS", kEngineDevice, commandSetCdrParms},
      {"VERIFYFILECRC", kEngineSession, commandVerifyFileCrc},
      {"MP3TOWAVE", kEngineSession, commandMp3ToWave, kChanges},
      {"PLAYMP3", kEngineSession, commandPlayFile},
      {"PLAYWAVE", kEngineSession, commandPlayFile},
      // Volumes and the files of their tracks.
      {"NEWVOL", kEngineSession, commandNewVol},
      {"OPENVOL", kEngineSession, commandOpenVol},
      {"SELVOL", kEngineSession, commandSelVol},
      {"CLOSEVOL", kEngineVolume, commandCloseVol},
      {"DELVOL", kEngineVolume, commandDelVol, kChanges},
      {"VOLINFO", kEngineVolume, commandVolInfo},
      {"VOLPARM", kEngineVolume, commandVolParm},
      {"CDTEXT", kEngineVolume, commandCdText},
      {"ENDIPW", kEngineVolume, commandEndIpw},
      {"PHYSVOL", kEngineVolume, commandPhysVol, kChanges},
      {"VERVOL", kEngineVolume, commandVerVol},
      {"NEWTRK", kEngineVolume, commandNewTrk},
      {"NEWTRKEXT", kEngineVolume, commandNewTrkExt},
      {"SELTRK", kEngineVolume, commandSelTrk},
      {"DELTRK", kEngineVolume, commandDelTrk, kChanges},
      {"TRKINFO", kEngineVolume, commandTrkInfo},
      {"TRKPARM", kEngineVolume, commandTrkParm},
      {"ACTIVEFS", kEngineVolume, commandActiveFs},
      {"BOOTIMAGE", kEngineVolume, commandBootImage},
      {"IMPORTVIDEOTS", kEngineVolume, commandImportVideoTs},
      {"IMPORTAUDIOTS", kEngineVolume, commandImportAudioTs},
      {"PHYSTRK", kEngineVolume, commandPhysTrk, kChanges},
      {"VERTRK", kEngineVolume, commandVerTrk},
      {"CD", kEngineVolume, commandCd},
      {"DIR", kEngineVolume, commandDir},
      {"MKDIR", kEngineVolume, commandMkDir},
      {"COPY", kEngineVolume, commandCopy},
      {"CP", kEngineVolume, commandCopy},
      {"COPYTREE", kEngineVolume, commandCopyTree},
      {"DELETE", kEngineVolume, commandDelete, kChanges},
      {"RM", kEngineVolume, commandDelete, kChanges},
      {"DELTREE", kEngineVolume, commandDelTree, kChanges},
      {"RENAME", kEngineVolume, commandRename},
      {"CHMOD", kEngineVolume, commandChmod},
      {"CHOWN", kEngineVolume, commandChown},
      {"CHGRP", kEngineVolume, commandChgrp},
      {"READFILE", kEngineVolume, commandReadFile, kChanges},
      // Recorders, discs and jukeboxes.
      {"SESSION", kEngineDevice, commandSession},
      {"READSECTOR", kEngineDevice, commandReadSector, kChanges},
      {"JUKEINFO", kEngineDevice, commandJukeInfo},
      {"MOVEMEDIUM", kEngineDevice, commandMoveMedium},
      {"PLAYTRACK", kEngineDevice, commandPlayTrack},
      {"COPYCD", kEngineDevice, commandCopyCd, kChanges},
      {"ERASECD", kEngineDevice, commandEraseCd, kChanges},
      {"ERASESESSION", kEngineDevice, commandEraseSession, kChanges},
      {"ERASETRACK", kEngineDevice, commandEraseTrack, kChanges},
      {"ESTIMATE", kEngineDevice, commandEstimate},
      {"FIXATION", kEngineDevice, commandFixation, kChanges},
      {"FORMAT", kEngineDevice, commandFormat, kChanges},
      {"READCD", kEngineDevice, commandReadCd, kChanges},
      {"READTRACK", kEngineDevice, commandReadTrack, kChanges},
      {"WRITECD", kEngineDevice, commandWriteCd, kChanges},
      // Tape unit and DDP image sets.
      {"VERIFYTP", kEngineTape, commandVerifyTp},
      {"WRITETP", kEngineTape, commandWriteTp, kChanges},
      {"READTAPE", kEngineTape, commandReadTape, kChanges},
      {"WRITEDDPDIR", kEngineTape, commandWriteDdpDir, kChanges},
  };
}

// A function-local static: built on the first call, and the language guarantees that
// initialisation runs once even when threads reach it together.
const CommandTable& CommandTable::instance() {
  static const CommandTable table;
  return table;
}

const CommandWord* CommandTable::find(std::string_view word) const {
  // A linear scan over the upper-cased word: "copycd" becomes "COPYCD" and matches that entry; an
  // empty or unknown word gives null.
  std::string wanted = upper(word);
  for (const CommandWord& w : words_)
    if (wanted == w.word)
      return &w;
  return nullptr;
}

// Traced on `COPY "my file" a#b # note`: COPY, then my file without its quotes, then a#b (a '#'
// inside a word is kept), and the loop stops at the blank-led '#', so three words come back.
std::vector<std::string> CommandTable::split(std::string_view line) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (true) {
    while (pos < line.size() && blank(line[pos]))
      ++pos;
    if (pos >= line.size() || line[pos] == '#')
      break;
    std::string word;
    if (line[pos] == '"') {
      std::size_t close = line.find('"', pos + 1);
      // With no closing quote the word runs to the line's end and pos jumps there, so the loop
      // ends and a '#' inside that word is kept as text.
      std::size_t end = close == std::string_view::npos ? line.size() : close;
      word = line.substr(pos + 1, end - pos - 1);
      pos = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      std::size_t start = pos;
      // An unquoted word also stops at a double quote, so ab"c d" splits into ab and c d.
      while (pos < line.size() && !blank(line[pos]) && line[pos] != '"')
        ++pos;
      word = line.substr(start, pos - start);
    }
    out.push_back(std::move(word));
  }
  return out;
}

// Returns 0 with `err` filled when the line is refused, otherwise whatever the handler returns;
// `call` and `word` are captured by reference so the handler can use them after the callback.
int runCommandLine(const char* function, std::string_view line, uint16_t mode, TKError_t* err,
                   void* context, TKHandle handle, bool automatic, bool handleGiven) {
  CommandCall call;
  call.words = CommandTable::split(line);
  call.mode = mode;
  call.context = context;
  call.handle = handle;
  call.automatic = automatic;
  const CommandWord* word = nullptr;
  int checked = EngineCore::instance().run(function, err, [&](EngineState& s) {
    if (call.words.empty())
      return fail(err, TK_CLASS_ENGINE, TK_ERR_COMMAND_SYNTAX,
                  format("%s: the line holds no command word", function));
    word = CommandTable::instance().find(call.words[0]);
    if (!word)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_UNKNOWN_COMMAND,
                  format("%s: unknown command word \"%s\"", function, call.words[0].c_str()));
    // Replaces the typed spelling with the table's, so handlers and syntax messages ("WORD: takes
    // ...") always see upper case.
    call.words[0] = word->word;
    uint64_t object = 0;
    // Lines that come without a handle (ParseCommand, batches) run their
    // device commands on the recorder INITCDR opened and their volume
    // commands on the volume NEWVOL, OPENVOL or SELVOL chose; a handle given
    // with ParseCommandHandle counts when it is of the word's kind.
    if (word->engine == kEngineDevice && !handleGiven)
      handle = call.handle = s.commandDevice;
    // A volume word whose handle is not an open volume falls back to commandVolume, even when
    // handleGiven is set.
    if (word->engine == kEngineVolume && !EngineCore::instance().volumes().find(handle))
      handle = call.handle = s.commandVolume;
    // The handle, substituted or not, must still name a Device in the handle table; a zero handle
    // adds the INITCDR hint to the message.
    if (word->engine == kEngineDevice && !s.handles.find(handle, HandleKind::Device, object)) {
      logRefusedHandle(function, handle);
      return fail(
          err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
          format("%s: %s needs an open recorder: %s%s", function, word->word,
                 recorderRefusal(s, handle).c_str(), handle == 0 ? " (INITCDR opens one)" : ""));
    }
    // Checks the substituted volume handle again, since commandVolume may itself be zero or
    // closed; session and tape words pass no handle check here.
    if (word->engine == kEngineVolume && !EngineCore::instance().volumes().find(handle))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  format("%s: %s needs an open volume (NEWVOL, OPENVOL or SELVOL first)", function,
                         word->word));
    return 1;
  });
  if (!checked)
    return 0;
  // Called outside the run callback, so the handler runs without the engine lock that the header
  // says run holds.
  return word->handler(call, err);
}

}  // namespace keln::tk

/*
 * Handlers for the recorder and disc commands: each checks its words with the shared argument
 * helpers, fails with a syntax message naming what the word takes, and otherwise forwards the
 * arguments to an engine call on call.handle, the recorder runCommandLine already checked. WRITECD
 * picks DDP, image or volume writing from what its source names. COPYCD opens a second recorder
 * for the copy and closes it afterwards. READSECTOR either saves the sector's bytes to a host file
 * or prints them as rows of hex.
 */
#include "commands/disccommands.h"

#include "commands/commandargs.h"
#include "core/enginecore.h"
#include "core/userfiles.h"
#include "devices/recorderdevice.h"

#include <kelntk32/engine.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace keln::tk {

namespace {

// The flags of a real write and of a TEST run; testWord chooses between them.
constexpr uint32_t kWrite = 16;
constexpr uint32_t kTestWrite = 17;

// The optional TEST word at `index`; false for another word there.
bool testWord(const CommandCall& call, std::size_t index, uint32_t& flags) {
  // Reset first, so a missing TEST word always means a real write.
  flags = kWrite;
  if (call.words.size() <= index)
    return true;
  // Any word other than TEST at that place is a syntax fault, not ignored.
  if (!upperEquals(call.words[index], "TEST"))
    return false;
  flags = kTestWrite;
  return true;
}

// Opens the recorder a command names: "bus:target", or its drive text.
TKHandle openNamedRecorder(const CommandCall& call, const std::string& name, TKError_t* err) {
  // Stays 0 when the open fails; openRecorderNamed then fills `err`, and the callback's 1 or 0
  // mirrors that.
  TKHandle handle = 0;
  EngineCore::instance().run(call.words[0].c_str(), err, [&](EngineState& s) {
    handle = openRecorderNamed(s, name, call.words[0].c_str(), err);
    return handle ? 1 : 0;
  });
  return handle;
}

// Bytes 0x0A 0xFF give "0A FF"; the four-byte buffer holds a space, two digits and the terminator.
std::string hexLine(const uint8_t* data, std::size_t size) {
  std::string out;
  char byte[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", data[i]);
    out += byte;
  }
  return out;
}

}  // namespace

int commandWriteCd(const CommandCall& call, TKError_t* err) {
  uint32_t flags = kWrite;
  if (!arguments(call, 1, 2) || !testWord(call, 2, flags))
    return syntax(err, call,
                  "a volume name, an image file (.cue, .tlf, .iso, .img) or the folder of a "
                  "DDP image set, then optionally TEST");
  const std::string& source = call.words[1];
  std::filesystem::path folder;
  if (!workingPath(call, source, folder, err))
    return 0;
  // The error_code overloads keep a filesystem failure from throwing; it reads as "not there" and
  // falls through to the other forms.
  std::error_code ec;
  // A DDP set is recognised by a DDPID entry or a SIDEALAYER0 folder under the resolved path, and
  // wins over the extension; the engine still receives the source as typed.
  if (std::filesystem::exists(folder / "DDPID", ec) ||
      std::filesystem::is_directory(folder / "SIDEALAYER0", ec))
    return tk_writecd_ddp(call.mode, err, 0, source.c_str(), "", flags, call.handle, 0, 0);
  if (const uint16_t kind = imageKind(source))
    return tk_writecd_ext(call.mode, err, 0, source.c_str(), kind, flags, 0, call.handle, 0);
  return tk_writecd_vol(call.mode, err, 0, source.c_str(), flags, call.handle, 0, 0);
}

int commandEstimate(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a volume name");
  // The same volume call WRITECD makes, but with 1 where WRITECD passes 0 and with no flags.
  return tk_writecd_vol(call.mode, err, 1, call.words[1].c_str(), 0, call.handle, 0, 0);
}

int commandReadCd(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 2))
    return syntax(err, call,
                  "a file (a track list, or .iso/.img for one image), then optionally "
                  "the folder of the track files");
  const char* folder = call.words.size() > 2 ? call.words[2].c_str() : nullptr;
  return tk_readcd(call.mode, err, call.words[1].c_str(), folder, TK_WM_DAO, 0, nullptr,
                   call.handle, 0);
}

int commandReadTrack(const CommandCall& call, TKError_t* err) {
  uint16_t track = 0;
  // The track must parse into uint16_t, and a fourth word is accepted only as WAV, which turns the
  // call's 0 into 3.
  if (!arguments(call, 2, 3) || !number(call.words[1], track) ||
      (call.words.size() > 3 && !upperEquals(call.words[3], "WAV")))
    return syntax(err, call, "a track number and a file, then optionally WAV");
  return tk_readtrack(call.mode, err, call.words[2].c_str(), track, 0,
                      call.words.size() > 3 ? 3 : 0, 0, call.handle, 0, 0);
}

int commandReadSector(const CommandCall& call, TKError_t* err) {
  uint32_t sector = 0;
  if (!arguments(call, 1, 2) || !number(call.words[1], sector))
    return syntax(err, call, "a sector number, then optionally a file");
  // make_unique value-initialises the record, so every field other than Sector starts at zero.
  auto rec = std::make_unique<TKSectorReadInfo_t>();
  rec->Sector = sector;
  if (!tk_readsector(call.mode, err, rec.get(), call.handle))
    return 0;
  if (call.words.size() > 2) {
    std::filesystem::path target;
    if (!workingPath(call, call.words[2], target, err))
      return 0;
    Failure f;
    // A write failure is carried into `err` with its own class and code and a READSECTOR prefix.
    if (!writeUserFile(target,
                       std::string_view(reinterpret_cast<const char*>(rec->Data), rec->SectorSize),
                       keln::Existing::Keep, f))
      return fail(err, f.errorClass, f.code, "READSECTOR: " + f.text);
    return 1;
  }
  EngineCore& core = EngineCore::instance();
  core.writeLine(format("Sector %u: %u bytes", sector, rec->SectorSize));
  // Rows of 32 bytes with their offset: a 2048-byte sector prints 64 rows, the last at 07E0; a
  // 40-byte one prints rows at 0000 and 0020, the second of 8 bytes through min.
  for (uint32_t at = 0; at < rec->SectorSize; at += 32)
    core.writeLine(format("%04X  ", at) +
                   hexLine(rec->Data + at, std::min<uint32_t>(32, rec->SectorSize - at)));
  return 1;
}

int commandCopyCd(const CommandCall& call, TKError_t* err) {
  uint32_t flags = kWrite;
  if (!arguments(call, 1, 2) || !testWord(call, 2, flags))
    return syntax(err, call,
                  "the recorder to copy to (bus:target or its drive text), then optionally TEST");
  const TKHandle target = openNamedRecorder(call, call.words[1], err);
  if (!target)
    return 0;
  const int copied =
      tk_copycddirect(call.mode, err, flags == kTestWrite ? 1 : 0, call.handle, target, 0);
  // The second recorder is closed into a scratch record so a failing close cannot overwrite the
  // copy's error; the copy's result is returned either way.
  TKError_t scratch{};
  tk_exitcdr(call.mode, &scratch, target);
  return copied;
}

int commandEraseCd(const CommandCall& call, TKError_t* err) {
  // QUICK, or no word, gives 1, FULL gives 0, any other word -1, which the check below refuses;
  // ERASESESSION and ERASETRACK reuse the same call with 2 and 3.
  int kind = 1;
  if (call.words.size() > 1)
    kind = upperEquals(call.words[1], "QUICK") ? 1 : upperEquals(call.words[1], "FULL") ? 0 : -1;
  if (!arguments(call, 0, 1) || kind < 0)
    return syntax(err, call, "QUICK (the default) or FULL");
  return tk_erasecd(call.mode, err, kind, 0, 0, call.handle);
}

int commandEraseSession(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_erasecd(call.mode, err, 2, 0, 0, call.handle);
}

int commandEraseTrack(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_erasecd(call.mode, err, 3, 0, 0, call.handle);
}

int commandFormat(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_format(call.mode, err, 0, 0, call.handle);
}

int commandFixation(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_fixation(call.mode, err, call.handle, 0, 0);
}

int commandSession(const CommandCall& call, TKError_t* err) {
  int32_t type = TK_TRACK_DATA_ISO9660;
  uint16_t session = 0, track = 0;
  // words.size() of 4 means a session without a track and is refused, so SESSION takes one, two or
  // four arguments; type, session and track keep their defaults when not given.
  if (!arguments(call, 1, 4) || call.words.size() == 4 ||
      (call.words.size() > 2 && !number(call.words[2], type)) ||
      (call.words.size() > 4 && (!number(call.words[3], session) || !number(call.words[4], track))))
    return syntax(err, call,
                  "a volume name, then optionally a track type, then optionally the "
                  "session and track it continues");
  // A nonzero result becomes 1, a zero one 0.
  return tk_session(call.mode, err, 0, 0, session, 0, track, static_cast<TKTrackType>(type),
                    call.words[1].c_str(), call.handle) != 0;
}

}  // namespace keln::tk

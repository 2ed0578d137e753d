/*
 * Maps the volume, track and file command words onto the engine's calls, each on the volume or
 * track that the call's handle names. Most handlers only check their argument count, parse numbers
 * and pass the words on. The parameter words read the current record from the engine, change the
 * one field named, and write the whole record back, so the other fields keep their values. The
 * info words print the engine's records line by line, and DIR walks the track's folder until the
 * engine reports no more files. SELVOL alone changes engine state: it sets the volume that
 * handle-less commands use.
 */
#include "commands/volumecommands.h"

#include "commands/commandargs.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <kelnaw32/utf8.h>
#include <kelntk32/engine.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <initializer_list>

namespace keln::tk {

namespace {

// Case is folded first, so "on", "True" and "1" all give 1. Anything else, an empty text included,
// fails and leaves out unchanged.
bool flag(const std::string& text, int& out) {
  std::string u = text;
  std::transform(u.begin(), u.end(), u.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (u == "1" || u == "TRUE" || u == "ON")
    return (out = 1, true);
  if (u == "0" || u == "FALSE" || u == "OFF")
    return (out = 0, true);
  return false;
}

void line(const std::string& text) {
  EngineCore::instance().writeLine(text);
}

// N comes from the array's type, so the memset always covers the whole field.
template <std::size_t N>
void setText(char (&field)[N], const std::string& text) {
  // Clearing the whole field first means every byte after the copied text is zero.
  std::memset(field, 0, N);
  keln::copyField(field, text);
}

}  // namespace

int commandNewVol(const CommandCall& call, TKError_t* err) {
  // Size and options stay 0 when their words are left out.
  uint32_t size = 0, options = 0;
  if (!arguments(call, 1, 3) || (call.words.size() > 2 && !number(call.words[2], size)) ||
      (call.words.size() > 3 && !number(call.words[3], options)))
    return syntax(err, call, "a volume name, then optionally its size and options");
  // Comparing with 0 turns the engine's result into 1 or 0.
  return tk_newvol(call.mode, err, call.words[1].c_str(), size, options) != 0;
}

int commandOpenVol(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a volume name");
  return tk_openvol(call.mode, err, call.words[1].c_str(), 0) != 0;
}

int commandSelVol(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "the name of an open volume");
  EngineCore& core = EngineCore::instance();
  // The name is matched against the engine's open volumes before run; zero means no open volume
  // has that name.
  TKHandle chosen = core.volumes().handleOfName(call.words[1]);
  if (!chosen)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_VOLUME_NOT_FOUND,
                format("SELVOL: no open volume is named %s", call.words[1].c_str()));
  return core.run("SELVOL", err, [&](EngineState& s) {
    // Only the handle is stored. The volume stays open and nothing else about it changes.
    s.commandVolume = chosen;
    return 1;
  });
}

int commandCloseVol(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_closevol(call.mode, err, call.handle);
}

int commandDelVol(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_delvol(call.mode, err, call.handle, 0);
}

int commandVolInfo(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  CurVolumeInfo_t info{};
  TKTDirInfo_t dir{};
  // Both records are fetched before any line is printed, so a failure in either one prints
  // nothing.
  if (!tk_getvolinfo(call.mode, err, call.handle, &info) ||
      !tk_tdir(call.mode, err, call.handle, &dir))
    return 0;
  line(format("Volume %s: kind %d, flags 0x%X, session %u, %u of %u sectors, %u tracks",
              info.VolumeName, static_cast<int>(info.VolumeKind), info.VolumeFlags,
              static_cast<unsigned>(info.SessionNumber), info.VolumeSize, info.MaxSize,
              static_cast<unsigned>(info.TrackCount)));
  // One line per entry of dir.Tracks, up to TrackCount.
  for (unsigned i = 0; i < dir.TrackCount; ++i)
    line(format("Track %u: type %d, %u sectors", static_cast<unsigned>(dir.Tracks[i].TrackNumber),
                static_cast<int>(dir.Tracks[i].TrackType), dir.Tracks[i].TrackSize));
  return 1;
}

int commandVolParm(const CommandCall& call, TKError_t* err) {
  const char* usage = "MCN and 13 digits, or WRITEMETHOD and a number";
  if (!arguments(call, 2, 2))
    return syntax(err, call, usage);
  CurVolumeParamsEx_t p{};
  // The current parameters are read first, so the set call below writes everything back unchanged
  // except the one field named.
  if (!tk_getvolparms_ex(call.mode, err, call.handle, &p))
    return 0;
  const std::string& key = call.words[1];
  const std::string& value = call.words[2];
  if (upperEquals(key, "MCN")) {
    // Exactly 13 decimal digits are needed. A 12-digit text, or one containing a dash or a space,
    // fails.
    if (value.size() != 13 || !std::all_of(value.begin(), value.end(), ::isdigit))
      return syntax(err, call, usage);
    setText(p.MediaCatalogCode, value);
  } else if (upperEquals(key, "WRITEMETHOD")) {
    // WriteMethod is a member of a packed record, so it is passed by value and set through the
    // lambda rather than bound to a reference.
    if (!packedNumber(value, p.WriteMethod, [&](auto v) { p.WriteMethod = v; }))
      return syntax(err, call, usage);
  } else {
    return syntax(err, call, usage);
  }
  return tk_setvolparms_ex(call.mode, err, call.handle, &p);
}

int commandCdText(const CommandCall& call, TKError_t* err) {
  const char* usage =
      "a track number (0 for the disc), TITLE, PERFORMER, SONGWRITER, COMPOSER, ARRANGER or "
      "MESSAGE, and the text";
  unsigned track = 0;
  // Track 0 stands for the disc's own texts and 1 to 99 for a track's entry; a number above 99
  // fails.
  if (!arguments(call, 3, 3) || !number(call.words[1], track) || track > 99)
    return syntax(err, call, usage);
  // The CD-TEXT block is allocated on the heap rather than on the stack.
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  if (!tk_getcdtext(call.mode, err, call.handle, block.get()))
    return 0;
  // The position in this list is the field's index, so the order must match the order of the
  // fields in the entry.
  const char* names[] = {"TITLE", "PERFORMER", "SONGWRITER", "COMPOSER", "ARRANGER", "MESSAGE"};
  // The disc's texts and a track's entry both start with these six fields.
  char* entry = track == 0 ? reinterpret_cast<char*>(&block->Disc)
                           : reinterpret_cast<char*>(&block->Entries[track]);
  std::size_t field = 0;
  while (field < 6 && !upperEquals(call.words[2], names[field]))
    ++field;
  if (field == 6)
    return syntax(err, call, usage);
  // Each field takes 161 bytes: 160 characters and a closing zero. So MESSAGE, at index 5, starts
  // 805 bytes into the entry.
  char* text = entry + 161 * field;
  std::memset(text, 0, 161);
  // Longer texts are cut to 160 bytes; the 161st byte stays zero from the memset, so the field is
  // always terminated.
  std::memcpy(text, call.words[3].data(), std::min<std::size_t>(call.words[3].size(), 160));
  CurVolumeInfo_t info{};
  if (!tk_getvolinfo(call.mode, err, call.handle, &info))
    return 0;
  // Enabled is set on every CDTEXT call, so adding any one text switches CD-TEXT on for the whole
  // block.
  block->Enabled = 1;
  // LastTrack covers both the volume's tracks and the track just named. With 8 tracks and track 10
  // it becomes 10; with track 3 it stays 8.
  block->LastTrack = static_cast<uint8_t>(std::max<unsigned>(info.TrackCount, track));
  return tk_addcdtext(call.mode, err, call.handle, block.get());
}

int commandEndIpw(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_endipw(call.mode, err, call.handle, 0);
}

int commandPhysVol(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 1))
    return syntax(err, call, "optionally the folder for the images");
  // Without a folder word the engine is given an empty string.
  return tk_physvol(call.mode, err, call.handle, call.words.size() > 1 ? call.words[1].c_str() : "",
                    0, 0, 0, 0, 0);
}

int commandVerVol(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_verifyvol(call.mode, err, call.handle);
}

int commandNewTrk(const CommandCall& call, TKError_t* err) {
  int32_t type = 0;
  uint16_t position = 0;
  int writeKind = 0;
  uint32_t flags = 0;
  // Position, write kind and flags stay 0 when their words are missing; position 0 places the
  // track at the end, as the usage text says.
  if (!arguments(call, 1, 4) || !number(call.words[1], type) ||
      (call.words.size() > 2 && !number(call.words[2], position)) ||
      (call.words.size() > 3 && !number(call.words[3], writeKind)) ||
      (call.words.size() > 4 && !number(call.words[4], flags)))
    return syntax(err, call,
                  "a track type, then optionally its position (0 at the end), write kind and "
                  "flags");
  return tk_newtrk(call.mode, err, call.handle, writeKind, flags, static_cast<TKTrackType>(type),
                   position, 0);
}

int commandNewTrkExt(const CommandCall& call, TKError_t* err) {
  int32_t type = 0;
  // Defaults for the missing words are 2048-byte sectors and a first pregap value of 150. Only
  // pregap[0] can be set from the command.
  uint16_t sectorSize = 2048;
  uint32_t pregap[2] = {150, 0};
  if (!arguments(call, 2, 4) || !number(call.words[2], type) ||
      (call.words.size() > 3 && !number(call.words[3], sectorSize)) ||
      (call.words.size() > 4 && !number(call.words[4], pregap[0])))
    return syntax(err, call,
                  "an image file and its track type, then optionally its sector size and pregap");
  return tk_newtrkext(call.mode, err, call.handle, call.words[1].c_str(),
                      static_cast<TKTrackType>(type), 1, 1, sectorSize, 0, 0, pregap, 150, 1, 0, 0,
                      "");
}

int commandSelTrk(const CommandCall& call, TKError_t* err) {
  uint16_t track = 0;
  if (!arguments(call, 1, 1) || !number(call.words[1], track))
    return syntax(err, call, "a track number");
  return tk_seltrk(call.mode, err, call.handle, track, 0);
}

int commandDelTrk(const CommandCall& call, TKError_t* err) {
  uint16_t track = 0;
  if (!arguments(call, 1, 1) || !number(call.words[1], track))
    return syntax(err, call, "a track number");
  return tk_deltrk(call.mode, err, call.handle, track, 0);
}

int commandTrkInfo(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  CurTrackInfo_t info{};
  TrackParams_t params{};
  if (!tk_gettrackinfo(call.mode, err, call.handle, &info) ||
      !tk_gettrackparms(call.mode, err, call.handle, &params))
    return 0;
  // Bit 0 of TrackFlags selects "virtual" over "physical".
  line(format("Track %u: type %d, %u sectors, %s, folder %s",
              static_cast<unsigned>(info.TrackNumber), static_cast<int>(info.TrackType),
              info.TrackSize, info.TrackFlags & 1 ? "virtual" : "physical", info.CurrentDirectory));
  line(format("Volume identifier \"%s\", name handling %u, Rock Ridge %u, pause %u, ISRC \"%s\"",
              params.VolumeIdentifier, params.IsoJolietHandling, params.AddRockRidgeInfo,
              static_cast<unsigned>(params.PauseFrames), params.ISRC));
  return 1;
}

int commandTrkParm(const CommandCall& call, TKError_t* err) {
  const char* usage =
      "VOLUMEID, SYSTEMID, PUBLISHERID, PREPARERID, APPLICATIONID, HANDLING, ROCKRIDGE, NESTING, "
      "FILEMODE, DIRMODE, UID, GID, ISRC or PAUSE, and its value";
  if (!arguments(call, 2, 2))
    return syntax(err, call, usage);
  TrackParams_t p{};
  // Read, change one field, write back, as VOLPARM does.
  if (!tk_gettrackparms(call.mode, err, call.handle, &p))
    return 0;
  const std::string& key = call.words[1];
  const std::string& value = call.words[2];
  struct TextKey {
    const char* name;
    char* field;
  } texts[] = {{"VOLUMEID", p.VolumeIdentifier},
               {"SYSTEMID", p.SystemIdentifier},
               {"PUBLISHERID", p.PublisherIdentifier},
               {"PREPARERID", p.DataPreparerIdentifier},
               {"APPLICATIONID", p.ApplicationIdentifier}};
  bool ok = false;
  // Each matching identifier field is cleared and then given at most 129 bytes of the value.
  for (const TextKey& t : texts) {
    if (upperEquals(key, t.name)) {
      std::memset(t.field, 0, sizeof p.VolumeIdentifier);
      std::memcpy(t.field, value.data(), std::min<std::size_t>(value.size(), 129));
      ok = true;
    }
  }
  // on holds the ROCKRIDGE switch until it is stored in the record as 0 or 1.
  int on = 0;
  // The record is packed: its numbers are parsed into values and copied in.
  if (upperEquals(key, "HANDLING"))
    ok = packedNumber(value, p.IsoJolietHandling, [&](auto v) { p.IsoJolietHandling = v; });
  else if (upperEquals(key, "ROCKRIDGE"))
    ok = flag(value, on) && ((p.AddRockRidgeInfo = static_cast<uint32_t>(on)), true);
  else if (upperEquals(key, "NESTING"))
    ok = packedNumber(value, p.MaxDirNestingLevel, [&](auto v) { p.MaxDirNestingLevel = v; });
  else if (upperEquals(key, "FILEMODE"))
    ok = packedNumber(
        value, p.DefaultFileMode, [&](auto v) { p.DefaultFileMode = v; }, 8);
  else if (upperEquals(key, "DIRMODE"))
    ok = packedNumber(
        value, p.DefaultDirMode, [&](auto v) { p.DefaultDirMode = v; }, 8);
  else if (upperEquals(key, "UID"))
    ok = packedNumber(value, p.DefaultUID, [&](auto v) { p.DefaultUID = v; });
  else if (upperEquals(key, "GID"))
    ok = packedNumber(value, p.DefaultGID, [&](auto v) { p.DefaultGID = v; });
  else if (upperEquals(key, "PAUSE"))
    ok = packedNumber(value, p.PauseFrames, [&](auto v) { p.PauseFrames = v; });
  else if (upperEquals(key, "ISRC"))
    ok = value.size() < sizeof p.ISRC && (setText(p.ISRC, value), true);
  // An unknown key, or a known key with a bad value, leaves ok false, and the record is then not
  // written.
  if (!ok)
    return syntax(err, call, usage);
  return tk_settrackparms(call.mode, err, call.handle, &p);
}

int commandActiveFs(const CommandCall& call, TKError_t* err) {
  int iso = 0, joliet = 0, udf = 0;
  // Each switch accepts 1/0, TRUE/FALSE or ON/OFF, in any case.
  if (!arguments(call, 3, 3) || !flag(call.words[1], iso) || !flag(call.words[2], joliet) ||
      !flag(call.words[3], udf))
    return syntax(err, call, "three switches: ISO 9660, Joliet and UDF (1 or 0)");
  // This engine call takes no mode, only the error record and the handle.
  return tk_setactivefilesystems(err, call.handle, iso, joliet, udf);
}

int commandBootImage(const CommandCall& call, TKError_t* err) {
  int32_t media = 0;
  if (!arguments(call, 1, 2) || (call.words.size() > 2 && !number(call.words[2], media)))
    return syntax(err, call, "a boot image file, then optionally its media type (0 to 4)");
  return tk_importbootimage(call.mode, err, call.handle, call.words[1].c_str(), media);
}

int commandImportVideoTs(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a host folder");
  return tk_importvideots(call.mode, err, call.handle, call.words[1].c_str());
}

int commandImportAudioTs(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a host folder");
  return tk_importaudiots(call.mode, err, call.handle, call.words[1].c_str());
}

int commandPhysTrk(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 1))
    return syntax(err, call, "optionally the image file");
  return tk_phystrk(call.mode, err, call.handle, call.words.size() > 1 ? call.words[1].c_str() : "",
                    0, 0, 0, 0, 0, 0);
}

int commandVerTrk(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  return tk_verifytrk(call.mode, err, call.handle);
}

int commandCd(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a folder of the track");
  return tk_cd(call.mode, err, call.handle, call.words[1].c_str());
}

int commandDir(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 0, 0))
    return syntax(err, call, "no arguments");
  FileInfo_t info{};
  // Errors go to a local record first, because the normal end of the listing is itself reported as
  // the error TK_ERR_NO_MORE_FILES.
  TKError_t end{};
  // tk_getfirstfile starts the listing and each tk_getnextfile moves it on; the loop stops at the
  // first false.
  for (bool more = tk_getfirstfile(call.mode, &end, call.handle, &info); more;
       more = tk_getnextfile(call.mode, &end, call.handle, &info))
    line(info.IsDirectory ? format("%s\\", info.FileName)
                          : format("%s %llu %o", info.FileName,
                                   static_cast<unsigned long long>(info.FileSize), info.FileMode));
  // Only an ending other than no-more-files is copied to the caller's err. A listing that ends
  // normally, empty or not, returns 1.
  if (end.ErrorCode != TK_ERR_NO_MORE_FILES) {
    *err = end;
    return 0;
  }
  return 1;
}

int commandMkDir(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a folder name");
  return tk_newdir(call.mode, err, call.handle, call.words[1].c_str());
}

int commandCopy(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a host file");
  return tk_copy(call.mode, err, call.handle, call.words[1].c_str());
}

int commandCopyTree(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 2))
    return syntax(err, call, "a host folder, then optionally the folder of the track");
  // Without a second word, the tree goes to the folder given by an empty string.
  return tk_copytree(call.mode, err, call.handle, call.words[1].c_str(),
                     call.words.size() > 2 ? call.words[2].c_str() : "");
}

int commandDelete(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a path of the track");
  return tk_delete(call.mode, err, call.handle, call.words[1].c_str());
}

int commandDelTree(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 1, 1))
    return syntax(err, call, "a path of the track");
  return tk_deltree(call.mode, err, call.handle, call.words[1].c_str());
}

int commandRename(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 2, 2))
    return syntax(err, call, "a path of the track and its new name");
  return tk_rename(call.mode, err, call.handle, call.words[1].c_str(), call.words[2].c_str());
}

namespace {

// CHMOD, CHOWN and CHGRP: a path, a value and optionally R for everything below.
bool attributeArguments(const CommandCall& call, int& recursive) {
  recursive = 0;
  if (!arguments(call, 2, 3))
    return false;
  // A fourth word must be R, in any case; any other word fails the syntax check.
  if (call.words.size() == 4) {
    if (!upperEquals(call.words[3], "R"))
      return false;
    recursive = 1;
  }
  return true;
}

}  // namespace

int commandChmod(const CommandCall& call, TKError_t* err) {
  int recursive = 0;
  uint32_t mode = 0;
  // The mode is parsed in base 8 only to check it. The engine receives the text itself, such as
  // "755", and "789" fails here.
  if (!attributeArguments(call, recursive) || !number(call.words[2], mode, 8))
    return syntax(err, call, "a path, an octal mode and optionally R");
  return tk_chmod(call.mode, err, call.handle, call.words[1].c_str(), call.words[2].c_str(),
                  recursive);
}

int commandChown(const CommandCall& call, TKError_t* err) {
  int recursive = 0, id = 0;
  if (!attributeArguments(call, recursive) || !number(call.words[2], id))
    return syntax(err, call, "a path, an owner id and optionally R");
  return tk_chown(call.mode, err, call.handle, call.words[1].c_str(), id, recursive);
}

int commandChgrp(const CommandCall& call, TKError_t* err) {
  int recursive = 0, id = 0;
  if (!attributeArguments(call, recursive) || !number(call.words[2], id))
    return syntax(err, call, "a path, a group id and optionally R");
  return tk_chgrp(call.mode, err, call.handle, call.words[1].c_str(), id, recursive);
}

int commandReadFile(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 2, 2))
    return syntax(err, call, "a path of the track and a host file");
  uint32_t size = 0;
  return tk_readfile(call.mode, err, call.handle, call.words[1].c_str(), call.words[2].c_str(), 0,
                     &size);
}

int commandMp3ToWave(const CommandCall& call, TKError_t* err) {
  if (!arguments(call, 2, 2))
    return syntax(err, call, "an audio file and a WAV file");
  // MP3TOWAVE uses no handle, so it needs no open volume or track.
  return tk_mp3towave(call.mode, err, call.words[1].c_str(), call.words[2].c_str());
}

}  // namespace keln::tk

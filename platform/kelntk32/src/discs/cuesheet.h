#pragma once
// CUE sheets: the text that ties a disc's track files together, as other
// programs write and read them. The reader is a function over a buffer, so
// every sheet (a disc folder's own, a track-list file, a Bin/Cue image from
// elsewhere) goes through the same checks; it refuses what it cannot take
// with a text that names the line, and it never touches a file: which files
// a sheet may name, and whether they hold what it says, is settled when the
// sheet is resolved against its folder (cuefiles.h).
//
// Sessions are written as "REM SESSION nn" lines before their first track
// (a sheet without them is one session); "REM START n" after it records the
// sector the session starts at, so a copy puts it where its data expects to
// be. Other REM lines are comments.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk::discs {

// How a track's sectors are stored in its file.
enum class TrackMode {
  Mode1,     // MODE1/2048: user data only
  Mode1Raw,  // MODE1/2352: sync, header, user data, ECC/EDC
  Mode2,     // MODE2/2336: header-less mode 2 sectors
  Mode2Raw,  // MODE2/2352: sync and header before the 2336 bytes
  Audio,     // AUDIO: 2352 bytes of 16-bit stereo samples a sector
};

// Bytes a sector of `mode` takes in its file.
uint32_t fileSectorBytes(TrackMode mode);
// Bytes a sector of `mode` holds on the disc (2048, 2336 or 2352).
uint32_t discSectorBytes(TrackMode mode);
// The mode as a CUE sheet names it ("MODE1/2048").
const char* modeName(TrackMode mode);
// The mode a disc keeps a track of `mode` in: raw sectors lose their sync and
// header, so Mode1Raw becomes Mode1 and Mode2Raw becomes Mode2.
TrackMode discMode(TrackMode mode);

enum class CueFileType { Binary, Wave };

struct CueFile {
  std::string name;  // as the sheet gives it
  CueFileType type = CueFileType::Binary;

  bool operator==(const CueFile&) const = default;
};

// Limits the reader holds sheets to.
inline constexpr std::size_t kMaxCueBytes = 256 * 1024;
inline constexpr std::size_t kMaxCueLine = 4096;
inline constexpr std::size_t kMaxCueText = 160;                   // a CD-Text text
inline constexpr std::size_t kMaxCueFileName = kMaxCueLine - 32;  // room for FILE "..." BINARY
inline constexpr uint32_t kMaxCueTracks = 99;
// Positions and gaps in sectors; 999 minutes covers the largest DVD image.
inline constexpr uint32_t kMaxCueFrames = 999u * 60 * 75 + 59 * 75 + 74;

// An index point after INDEX 01: where the disc's subcode counts a new part
// of the track (a movement of a piece, say). The engine lays tracks out by
// INDEX 00 and 01 alone; these points are kept so a sheet writes back whole.
struct CueIndex {
  uint32_t number = 2;    // 2 to 99
  uint32_t position = 0;  // sector of the file

  bool operator==(const CueIndex&) const = default;
};

struct CueTrack {
  uint32_t number = 0;  // 1 to 99, one more than the track before
  TrackMode mode = TrackMode::Mode1;
  uint32_t session = 1;                // from the REM SESSION line before it
  std::size_t file = 0;                // index into CueSheet::files
  uint32_t index1 = 0;                 // sector of the file where the track starts (INDEX 01)
  std::optional<uint32_t> index0;      // INDEX 00: the pregap stored in the file
  std::vector<CueIndex> laterIndexes;  // INDEX 02 to 99, numbers and positions rising
  uint32_t pregap = 0;  // PREGAP: sectors of silence before the track, not in the file
  uint8_t control = 0;  // FLAGS: 0x1 PRE, 0x2 DCP, 0x8 4CH (Q sub-channel control bits)
  std::string isrc;     // 12 letters and digits, or empty
  std::string title;
  std::string performer;
  std::string songwriter;

  bool operator==(const CueTrack&) const = default;
};

// The code a sheet's texts (TITLE, PERFORMER, SONGWRITER) are written in.
// Other programs read them in the code of the CD-Text packs beside them,
// which is ISO 8859-1 on most discs; UTF-8 holds every character. File
// names are written as they are named on the disk either way.
enum class CueTextCode { Utf8, Latin1 };

// `text` as a quoted text of a sheet can hold it, so the sheet reads back:
// line breaks and other control characters become blanks, a double quote an
// apostrophe, a text that is not UTF-8 has its other bytes as '?', and the
// whole is cut to `maxBytes` (a CD-Text text's 160 bytes, or a file name's
// room on a line).
std::string cueText(std::string_view text, std::size_t maxBytes = kMaxCueText);

struct CueSession {
  uint32_t number = 1;
  std::optional<uint32_t> start;  // REM START

  bool operator==(const CueSession&) const = default;
};

struct CueSheet {
  std::string catalog;  // 13 digits, or empty
  std::string title;
  std::string performer;
  std::string songwriter;
  std::string cdTextFile;  // CDTEXTFILE: the lead-in's CD-Text packs, or empty
  std::vector<CueFile> files;
  std::vector<CueSession> sessions;  // one at least once there are tracks
  std::vector<CueTrack> tracks;

  // The session entry of `number`, or null.
  const CueSession* session(uint32_t number) const;

  bool operator==(const CueSheet&) const = default;
};

// Reads a sheet. A text that is not UTF-8 is read as ISO 8859-1, the code
// other programs (and this one, beside ISO 8859-1 packs) write them in, and
// is kept as UTF-8 cut to 160 bytes on a character boundary. False with
// `error` ("line N: why") for text that is not a sheet the engine can take:
// too long, a file name that is not UTF-8, an
// unknown command, a file type or track mode that is not supported, track
// numbers out of order, positions that go back, a track without INDEX 01
// before its other indexes (a track's index numbers run from 00 or 01 up to
// 99, rising), more than 99 tracks, a FILE no track lies in, a file name
// longer than a written line has room for.
[[nodiscard]] bool parseCueSheet(std::string_view text, CueSheet& out, std::string& error);

// The text of a sheet; parseCueSheet reads back an equal sheet from it
// (in ISO 8859-1, a text whose characters it cannot hold reads back with
// '?' in their place, as the packs have them).
std::string writeCueSheet(const CueSheet& sheet, CueTextCode code = CueTextCode::Utf8);

// Sectors as a CUE sheet writes them: "mm:ss:ff".
std::string cueTime(uint32_t sectors);

}  // namespace keln::tk::discs

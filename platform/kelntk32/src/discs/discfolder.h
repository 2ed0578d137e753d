#pragma once
// A simulated disc on the host: a folder of the state folder's "discs" that
// other programs can open.
//
//   disc.state    the medium, its state and capacity (below)
//   disc.cue      the CUE sheet of what is written: sessions as REM SESSION
//                 lines with their first sector (REM START), one FILE a track
//   track01.iso   a data track (MODE1/2048): the ISO 9660 image of its session
//   track02.wav   an audio track: CD audio
//   track03.bin   a mode 2 track (MODE2/2352: sync, header, subheader,
//                 EDC and ECC as the disc holds them)
//   disc.cdt      the CD-Text packs of the lead-in, named by the sheet's
//                 CDTEXTFILE line (the sheet repeats title, performer and
//                 songwriter for readers that take only those)
//
// disc.state is a text of key=value lines after "KELNDISC 2": medium (cd,
// dvd, hddvd, bd), type (rom, r, rw), state (blank, appendable, closed),
// capacity and next (sectors), layers, origin (the world description the
// disc was made from) and, after a job that stopped half-way or while a
// write runs, unfinished (START SECTORS); then the line "--- disc.cue" and
// the disc's CUE sheet. A blank disc has no CUE sheet. The state file alone
// is the disc, replaced whole in one rename; disc.cue is its copy for other
// programs, written after it and put right when the folder is read. Reading
// refuses a folder whose files do not agree: a track file that is missing,
// not a plain file of the folder, or not whole sectors. A "KELNDISC 1" state
// file (keys only, the sheet in disc.cue alone) is still read.

#include "discs/disclayout.h"

#include <filesystem>
#include <functional>
#include <string>

namespace keln::tk::discs {

inline constexpr const char* kStateFileName = "disc.state";
inline constexpr const char* kCueFileName = "disc.cue";
inline constexpr const char* kCdTextFileName = "disc.cdt";

// Reads the folder; false with `error` when it holds no disc or a damaged one.
[[nodiscard]] bool loadDiscFolder(const std::filesystem::path& folder, DiscLayout& out,
                                  std::string& origin, std::string& error);

// The file of the CD-Text packs of `text` for tracks `firstTrack` to
// `lastTrack` (after a 4-byte header, as a sheet's CDTEXTFILE names them).
[[nodiscard]] bool cdTextPackFile(const cdtext::CdText& text, uint32_t firstTrack,
                                  uint32_t lastTrack, std::string& bytes, std::string& error);
// The same for the disc's tracks.
[[nodiscard]] bool cdTextPackFile(const DiscLayout& layout, std::string& bytes, std::string& error);

// Commits `layout` in one step, the state file with its sheet (the track
// files are the caller's), then writes disc.cue. False with `error` when the
// state cannot be written; what was there stays. `afterState` runs between
// the two writes; false skips the second, as a kill there would (a test
// seam).
[[nodiscard]] bool saveDiscFolder(const std::filesystem::path& folder, const DiscLayout& layout,
                                  const std::string& origin, std::string& error,
                                  const std::function<bool()>& afterState = {});

// The CUE sheet of a layout, its sessions with their first sectors.
CueSheet layoutCueSheet(const DiscLayout& layout);
// The code its texts are written in: that of the layout's CD-Text packs
// (ISO 8859-1, whose '?' for characters it cannot hold the packs share, for
// ISO 8859-1 and ISO 646), UTF-8 beside packs of another code.
CueTextCode layoutCueTextCode(const DiscLayout& layout);

// The origin text of a disc of the world: changes whenever its description
// changes, so a disc written under one world is not taken for another.
std::string worldOrigin(const Disc& disc);

// Makes the folder of a disc as the world describes it: an empty ISO 9660
// image for each data track, silence for each audio track, both sparse.
[[nodiscard]] bool makeWorldDisc(const std::filesystem::path& folder, const Disc& disc,
                                 DiscLayout& out, std::string& error);

}  // namespace keln::tk::discs

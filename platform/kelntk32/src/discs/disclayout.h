#pragma once
// What is written on a disc, as a drive reports it: the medium, its state and
// capacity, and the sessions and tracks at their sectors. Plain values: the
// simulated drive keeps one per disc (discstore.h), a real drive would read
// it from the disc's table of contents, and the jobs plan their work from it.

#include "cdtext/cdtext.h"
#include "discs/cuesheet.h"
#include "world/world.h"

#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk::discs {

// The medium kinds and states of the world's discs.
using keln::tk::DiscMaterial;
using keln::tk::DiscState;
using keln::tk::Medium;

struct DiscTrack {
  uint32_t number = 0;                // from 1
  uint32_t session = 0;               // from 1
  TrackMode mode = TrackMode::Mode1;  // Mode1, Mode2 or Audio
  uint32_t start = 0;                 // the sector of INDEX 01
  uint32_t length = 0;                // sectors
  uint32_t pregap = 0;                // sectors before `start` that belong to the track
  uint8_t control = 0;
  std::string file;  // the track's file, a plain name in the disc's folder
  std::string isrc;
  // What a data track holds (TK_FS_* bits), as its sectors show it
  // (filesystems.h); found by the drive, never stored with the disc.
  uint64_t fileSystems = 0;

  uint32_t end() const { return start + length; }
  [[nodiscard]] bool audio() const { return mode == TrackMode::Audio; }
};

struct DiscSession {
  uint32_t number = 0;  // from 1
  uint32_t start = 0;   // the first sector of its first track
  uint32_t firstTrack = 0;
  uint32_t lastTrack = 0;
};

// A session that a failed or stopped job left half-written: its sectors are
// used, it has no table of contents, and the disc takes no more data until it
// is erased (a write-once disc never again).
struct UnfinishedSession {
  uint32_t start = 0;
  uint32_t sectors = 0;
};

struct DiscLayout {
  Medium medium = Medium::CD;
  DiscMaterial material = DiscMaterial::R;
  DiscState state = DiscState::Blank;
  uint32_t capacity = 0;  // sectors
  uint8_t layers = 1;
  uint32_t next = 0;  // an appendable disc's next writable sector
  std::optional<UnfinishedSession> unfinished;
  std::string catalog;    // 13 digits, or empty
  cdtext::CdText cdText;  // the CD-Text of the disc's lead-in, tracks by their numbers
  std::vector<DiscSession> sessions;
  std::vector<DiscTrack> tracks;

  // The sector after the last one written (the unfinished session counted).
  uint32_t used() const;
  // Where the lead-out starts: the sector after the last track of the last
  // complete session; a blank disc's capacity; the used sectors of a disc
  // that holds only an unfinished session.
  uint32_t leadOut() const;
  const DiscTrack* track(uint32_t number) const;
  // The track that holds `sector`; null when none does.
  const DiscTrack* trackAt(uint32_t sector) const;
  [[nodiscard]] bool rewritable() const { return material == DiscMaterial::RW; }
};

// Where the session after one that ends at `end` can start: a CD leaves room
// for the closed session's lead-out, the next lead-in and its pregap (11400
// sectors after the first session, 6900 after later ones); other media start
// it at the next block of their error-correction unit.
uint32_t nextSessionStart(Medium medium, std::size_t sessionsBefore, uint32_t end);

// Leaves `d` with a session that a write stopped part-way: `sectors` from
// `start` used, the disc closed to further sessions (a rewritable one until
// it is erased).
void leaveUnfinished(DiscLayout& d, uint32_t start, uint32_t sectors);

// The medium as a text ("CD-R", "DVD-RW", "BD-ROM") for the engine's texts.
std::string mediumText(Medium medium, DiscMaterial material);

// The layout of a disc as the world describes it: its tracks hold the used
// sectors in equal parts from sector 0, session n holds track n and the last
// session the rest; data tracks are mode 1, a mixed disc's track 1 is data
// and the others audio. File names are track01.iso, track02.wav, ...
DiscLayout layoutOfWorldDisc(const Disc& disc);

// The file name a track of `mode` gets: trackNN.iso, .bin (mode 2) or .wav.
std::string trackFileName(uint32_t number, TrackMode mode);

// Read flags of tk_discinfo_ex.
enum : uint32_t {
  kDiscInfoIsrc = 2,     // fill the tracks' ISRC codes
  kDiscInfoCdText = 16,  // fill the disc's and the tracks' CD-Text
};

// Fills `info` (zeroed first): medium bits, lead-out and capacity, state, sessions and
// tracks from 1, file-system bits, and CD-Text and ISRC codes when `flags`
// ask for them. An unfinished session is listed without tracks.
void describeLayout(const DiscLayout& layout, uint32_t flags, TKDiscInfoEx_t& info);

}  // namespace keln::tk::discs

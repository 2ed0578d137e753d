#pragma once
// A DDP image set: what goes into one (a session's tracks with their
// pauses, ISRCs, catalogue number and CD-Text, or a DVD's image with its
// layers), and the files it becomes.
//
// A CD set holds, besides DDPID and DDPMS, the PQ descriptor stream
// PQDESCR, the CD-Text stream CDTEXT.BIN when the disc has CD-Text, and the
// main data: the program area from absolute time 00:00:00 (track 1's two
// seconds of pregap first) in IMAGE.DAT, each sector as its track keeps it
// (2352 bytes of audio, 2048 of mode 1, 2336 of mode 2). A disc of tracks of
// several modes gets a file for each run of tracks of one mode
// (IMAGE01.DAT, ...); a tape may ask for a file for each track.
//
// A DVD set holds per layer DDPID, DDPMS, the control data CONTROL.DAT and
// the layer's part of the image in IMAGE.DAT, whole ECC blocks of 2048-byte
// sectors (2054 with copyright management bytes for CSS sets of that kind);
// a set of two layers keeps them in SIDEALAYER0 and SIDEALAYER1.

#include "cdtext/cdtext.h"
#include "core/errorrecord.h"
#include "ddp/ddprecords.h"
#include "ddp/dvdcontrol.h"
#include "ddp/pieces.h"
#include "devices/devicebackend.h"
#include "world/world.h"

#include <kelntk32/records.h>

#include <string>
#include <vector>

namespace keln::tk::ddp {

inline constexpr const char* kLayerFolders[2] = {"SIDEALAYER0", "SIDEALAYER1"};
inline constexpr const char* kChecksumFile = "CHECKSUM.SFV";
// Track 1's pregap: the program area starts two seconds before its index 1.
inline constexpr uint32_t kLeadPregap = 150;

// What a set is made of.
struct DdpSource {
  Medium medium = Medium::CD;  // CD or DVD
  // One session; the pregap of every track but the first lies before it.
  std::vector<TrackSource> tracks;
  std::string catalog;
  cdtext::CdText cdText;  // empty without CD-Text
  // DVD
  bool twoLayers = false;
  uint32_t layerBreak = 0;  // sectors of layer 0 the source asks for; 0: the middle
  bool parallelPath = false;
  bool smallDisc = false;
  uint8_t partVersion = 0;  // 0: the book's version 1
  uint8_t density = 0xFF;
};

// How the image files are laid out.
enum class FileLayout {
  Image,     // one image file (one for each run of tracks of one mode)
  PerTrack,  // a file for each track
};

// What the mastering parameters (TKTapeParams_t) decide about a set.
struct DdpOptions {
  std::string masterId;
  bool msbAudio = false;    // audio samples most significant byte first
  bool control2054 = true;  // CONTROL.DAT of 2054-byte sectors
  bool css = false;         // the plant is to apply CSS
  char cssState = '3';      // SSCRST '3' (2054-byte sectors) or '4' (2048, DDP 2.10)
  FileLayout layout = FileLayout::Image;
  // PerTrack: whether a track's file starts at its pregap (index 0), by mode.
  bool pregapAudio = true;
  bool pregapMode1 = true;
  bool pregapMode2 = true;
  // The stored sectors asked for: a set keeps the user data of each mode
  // (2048, 2336), and refuses raw or scrambled sectors it would have to make.
  uint32_t mode1Bytes = 2048;
  uint32_t mode2Bytes = 2336;
  uint32_t dvdBytes = 2048;
  bool scrambled = false;
};

DdpOptions optionsFrom(const TKTapeParams_t& params, bool forTape);

// A file of the set.
struct PlannedFile {
  std::string name;  // inside the set's folder, '/' between folders
  std::string data;  // a small file's bytes; images have pieces
  std::vector<Piece> pieces;
  bool image = false;
  uint32_t sectorBytes = 0;  // an image's stored sector
  discs::TrackMode mode = discs::TrackMode::Mode1;

  uint64_t size() const { return image ? piecesSize(pieces) : data.size(); }
};

struct SetPlan {
  std::vector<PlannedFile> files;  // in the order a tape takes them
  std::string summary;             // a line for the log
  uint64_t bytes() const;
};

// The files of the set `source` makes; false with `f` when it cannot be one
// (TK_ERR_WRONG_MEDIUM for media other than CD and DVD, TK_ERR_FS_UNSUPPORTED
// for what a set cannot hold, TK_ERR_INVALID_ARGUMENT for a source without
// tracks).
[[nodiscard]] bool planSet(const DdpSource& source, const DdpOptions& options, SetPlan& out,
                           Failure& f);

}  // namespace keln::tk::ddp

#pragma once
// Reading a DDP image set back: every record, every size and every position
// is checked against the files and against each other before anything is
// taken from the set, and a set that does not hold together is refused
// (TK_ERR_DDP_SET) with a text naming the file and the field. Only regular
// files directly in the set's folders are read; their names come from the
// map stream and may hold no path.

#include "cdtext/cdtext.h"
#include "core/errorrecord.h"
#include "ddp/ddprecords.h"
#include "ddp/dvdcontrol.h"
#include "discs/cuesheet.h"
#include "world/world.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk::ddp {

// A main data stream: sectors [start, start + sectors) in its file.
struct SetSegment {
  std::filesystem::path file;
  int layer = 0;
  uint32_t start = 0;  // CD: absolute sector; DVD: physical sector
  uint32_t sectors = 0;
  uint32_t sectorBytes = 0;                         // as stored
  uint32_t skip = 0;                                // bytes before the user data in a stored sector
  discs::TrackMode mode = discs::TrackMode::Audio;  // Audio, Mode1 or Mode2
  bool msbAudio = false;

  uint32_t end() const { return start + sectors; }
};

// A CD track as the PQ descriptors place it, in absolute sectors.
struct SetTrack {
  uint32_t number = 0;
  discs::TrackMode mode = discs::TrackMode::Audio;
  uint32_t index0 = 0;  // == index1 without a pregap
  uint32_t index1 = 0;
  uint32_t end = 0;
  uint8_t control = 0;  // Q channel control bits (0x4 data)
  std::string isrc;
};

struct DdpSetInfo {
  Medium medium = Medium::CD;
  std::string level;
  std::string catalog;
  std::string masterId;
  std::filesystem::path root;                       // where the checksum file lies
  std::vector<std::filesystem::path> layerFolders;  // one for a CD
  std::vector<std::string> files;                   // every file of the set, relative to root
  std::vector<SetSegment> segments;
  // CD
  std::vector<SetTrack> tracks;
  uint32_t leadOut = 0;
  std::optional<cdtext::CdText> cdText;  // none without a CD-Text stream
  // DVD
  DvdGeometry dvd;
  bool css = false;
  uint64_t dvdSectors = 0;  // of every layer's image

  // The description flags of the set (TKCDDescr_t.DescrFlags): 0x1000 for
  // a DVD, with 0x10000 for two layers, 0x20000 for a parallel track path
  // and 0x80000 for CSS.
  uint32_t descrFlags() const;
};

// Reads the set in `folder`. A set of two layers is the folder holding
// SIDEALAYER0 and SIDEALAYER1, or its layer 0 folder with `second` naming
// layer 1's (empty otherwise).
[[nodiscard]] bool readDdpSet(const std::filesystem::path& folder,
                              const std::filesystem::path& second, DdpSetInfo& out, Failure& f);

// The folders a set's name and second name lead to, and its root.
void setFolders(const std::filesystem::path& folder, const std::filesystem::path& second,
                std::vector<std::filesystem::path>& layers, std::filesystem::path& root);

}  // namespace keln::tk::ddp

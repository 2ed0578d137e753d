#pragma once
// A volume: what the engine keeps of one image project, the content of its
// volume file (volumefile.h). Plain data with the rules that derive the
// values the information records report.

#include "volume/track.h"

#include <kelntk32/records.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keln::tk::volume {

inline constexpr std::size_t kMaxTracks = 99;
// Volume names fit the 33-byte name fields of the information records.
inline constexpr std::size_t kMaxVolumeName = 32;

// Medium bits of the tk_newvol options.
enum : uint32_t {
  kOptDvd = 0x1,
  kOptDvdDual = 0x2,
  kOptHdDvd = 0x10,
  kOptHdDvdDual = 0x20,
  kOptBd = 0x1000,
  kOptBdDual = 0x2000,
  kOptDvdSizes = 0xF0000,  // the small DVD media of the new-project wizard
};

// VolumeFlags of the information records.
enum : uint32_t {
  kVolHdDvd = 0x4,
  kVolBd = 0x8,
  kVolDvd = 0x10,
  kVolDvdAudio = 0x400,
  kVolDualLayer = 0x800,
  kVolInUse = 0x1000,
  kVolDvd9Warning = 0x8000,
};

// Where a session made for the disc in a recorder goes (tk_session).
struct AppendPoint {
  uint32_t startSector = 0;  // the disc's next writable sector when it was made
  // The disc's data track that the session continues, whose files the
  // volume's tree holds as entries on the disc; 0: none.
  uint16_t importTrack = 0;
};

struct Volume {
  std::string name;
  uint32_t options = 0;   // as tk_newvol got them
  uint32_t capacity = 0;  // MaxSize: 2048-byte sectors the medium holds
  uint16_t session = 1;
  bool dvdAudio = false;  // an AUDIO_TS folder was imported
  std::optional<AppendPoint> append;
  CurVolumeParamsEx_t params{};
  std::unique_ptr<TKCDTextDiscInfo_t> cdText;  // null until CD-Text is added
  // Calls of the DVD-Video and Video CD authoring functions, kept in order as
  // "function arguments..." so that they come back with the volume.
  std::vector<std::string> authoring;
  std::vector<Track> tracks;

  // The host folders that files are copied from; nodes refer to them by index.
  uint32_t sourceFolder(const std::string& folder);
  const std::string& sourceFolderText(uint32_t index) const { return sourceFolders_[index]; }
  uint32_t sourceFolderCount() const { return static_cast<uint32_t>(sourceFolders_.size()); }

 private:
  std::vector<std::string> sourceFolders_;
  std::unordered_map<std::string, uint32_t> sourceIndex_;
};

// The medium flags (kVol*) of tk_newvol options.
uint32_t mediumFlags(uint32_t options);
// The capacity in sectors that tk_newvol's size means for the medium: for a
// CD a size below 100 counts minutes; 0 takes the medium's usual size.
uint32_t capacityFor(uint32_t options, uint32_t size);
// VolumeFlags: medium, dual layer, DVD-Audio and the DVD-9 warning.
uint32_t volumeFlags(const Volume& v);
// VolumeKind of CurVolumeInfo_t from the kinds of its tracks: 0 empty, 1 data,
// 5 data and audio, 10 XA, 11 XA and audio, 15 Video CD, 20 CD-I, 21 CD-I and
// audio, 2 audio only.
int32_t volumeKind(const Volume& v);
// Sectors a track takes: data tracks by an estimate of their file system,
// audio tracks by their audio, physical tracks by their image.
uint32_t trackSectors(const Volume& v, const Track& t);
// Sectors of the whole volume as its disc takes them: the tracks, and
// before each audio track its pause (2 seconds before the first).
uint32_t volumeSectors(const Volume& v);
// The host path a file node reads from.
std::string sourcePath(const Volume& v, const Track& t, uint32_t node);

}  // namespace keln::tk::volume

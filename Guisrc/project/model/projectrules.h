#pragma once
// The project document's rules as plain functions: which project type a
// volume is, which medium class its flags name, its size in minutes, the
// default type of a new track, the medium flags and track options of a new
// volume, and the names of track types. No engine, no widgets.
#include <cstdint>
#include <string>
#include <vector>

namespace project {

// Medium classes kept by the application: 0 while no volume is open.
enum MediumClass : int32_t {
  MEDIUM_NONE = 0,
  MEDIUM_CD = 1,
  MEDIUM_DVD = 2,
  MEDIUM_HDDVD = 3,
  MEDIUM_BD = 4,
};

// Project type 20: an audio CD.
inline constexpr int32_t kAudioCDProject = 20;

// Project types that mark a state rather than a kind of volume.
inline constexpr int32_t kProjectExternalImage = 100;
inline constexpr int32_t kProjectAudioDocument = 250;
inline constexpr int32_t kProjectOpening = 300;
inline constexpr int32_t kProjectOpeningVolume = 431;

// Volume flag of CurVolumeInfo_t set after an AUDIO_TS import.
inline constexpr uint32_t kVolumeFlagDvdAudio = 0x400;

// The medium class of a volume's flags: Blu-ray before HD DVD before DVD.
int32_t MediumClassOfFlags(uint32_t volumeFlags);

// The sectors left on the medium; a volume larger than its medium has
// none left, never a number wrapped round.
uint32_t FreeSectors(uint32_t maxSize, uint32_t volumeSize);
// The sectors left on the medium, below zero by as many as a volume larger
// than its medium holds too many; 0 for a medium of no known size.
int64_t SectorsLeft(uint32_t maxSize, uint32_t volumeSize);

// The free space of the open volume as the views show it: the sectors left
// (SectorsLeft) and whether they read as a playing time, as an audio CD's
// do. An empty volume made as an audio CD is typed "Empty" by its kind, and
// still reads in time (`documentType`: the type it was made or opened as).
struct FreeSpace {
  int64_t sectorsLeft = 0;
  bool asTime = false;
};
bool FreeSpaceAsTime(int32_t projectType, int32_t documentType);

// Whole minutes of a volume of `sectors` (75 sectors a second).
int32_t VolumeMinutes(uint32_t sectors);

// The project type a volume's kind gives, where track 1 does not decide
// (track types 115, 41 and 26 do, when the volume has tracks).
int32_t DeriveProjectType(int32_t volumeKind, uint16_t trackCount, int32_t track1Type,
                          int32_t mediumClass);

// What the refresh knows when it refines the project type.
struct RefineInput {
  int32_t current = 0;       // the application's project type so far
  int32_t documentType = 0;  // the document's own copy (m_nProjectType)
  int32_t track1Type = 0;    // type of track 1
  uint16_t trackCount = 0;
  int32_t mediumClass = 0;
  bool dvdAudioFlag = false;  // kVolumeFlagDvdAudio in a fresh volume read
};

// The project type after track 1 was looked at; a track type the table does
// not know leaves `current`. An HD DVD or Blu-ray volume never becomes a CD
// or mixed-mode project.
int32_t RefineProjectType(const RefineInput& in);

// The track type new tracks of a project type get.
int32_t DefaultTrackType(int32_t projectType);

// Project types 50, 51 and 60: mixed-mode CDs.
bool IsMixedModeType(int32_t projectType);

// False for the project types that have no volume properties, verify or
// conversion (an external image, an audio document).
bool HasVolumeOperations(int32_t projectType);

// tk_newvol's medium options for a new volume of a project type with the
// capacity the wizard chose.
uint32_t NewVolumeFlags(int32_t projectType, uint32_t mediumCapacity);

// The options of the first virtual track from the wizard's choices.
struct TrackOptionChoices {
  bool offlineFormatting = false;
  bool css = false;
  bool optimizeForAdding = false;
  bool padTo1GB = false;
};
uint32_t FirstTrackOptions(const TrackOptionChoices& c);

// Display name of a track type in descriptions ("unknown" for any other).
std::string VolumeTypeName(int32_t trackType);

// The row of the project bar's type list to select: the last whose item
// data is the project type, else row 0.
int ProjectTypeRow(const std::vector<int32_t>& itemData, int32_t projectType);

}  // namespace project

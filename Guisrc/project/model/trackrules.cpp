/*
 * Track-operation rules that depend only on their arguments, with no shared state. They cover the
 * question text number for deleting a track or adding an audio track, the pause limits, track
 * types from dialog choices, the option bits of a re-created track, and the checking and copying
 * of CD-Text blocks.
 */
#include <project/model/trackrules.h>

#include <algorithm>
#include <iterator>

#include <project/model/projectmodelids.h>

namespace project {

int DeleteTrackQuestion(int track, int trackCount, int32_t projectType) {
  // With one track or fewer, or project type 20, no question is asked. Otherwise only track 1, or
  // track 2 of a two-track volume, asks; for example, track 2 of 3 gives 0.
  if (trackCount <= 1 || projectType == 20)
    return 0;
  if (track == 1)
    return IDS_ASK_DELETE_DATA_TRACK;
  if (track == 2 && trackCount == 2)
    return IDS_ASK_DELETE_AUDIO_TRACK;
  return 0;
}

int AudioTrackQuestion(int32_t projectType) {
  switch (projectType) {
    case 10:
    case 11:
    case 12:
      return IDS_ASK_AUDIO_TRACK_DATA;
    case 15:
      return IDS_ASK_AUDIO_TRACK_XA;
    case 75:
      return IDS_ASK_AUDIO_TRACK_CDI;
    default:
      return 0;
  }
}

PauseRange PauseRangeOfTrack(int track) {
  // Track 1 gets 150 to 225 frames; any other number, 0 or negative included, gets 0 to 4500.
  return track == 1 ? PauseRange{150, 225} : PauseRange{0, 4500};
}

int32_t TrackTypeOfChoice(int choice) {
  switch (choice) {
    case 0:
      return TK_TRACK_DATA_ISO9660;
    case 1:
      return TK_TRACK_DATA_ISO_UDF;
    case 2:
      return TK_TRACK_DATA_UDF;
    case 3:
      return TK_TRACK_CDROM_XA;
    default:
      return TK_TRACK_AUDIO;
  }
}

// Each of the three tested flag bits sets one option bit, and every other bit of trackFlags is
// dropped; for example, 0x410 gives 0x12.
uint32_t RecreatedTrackOptions(uint32_t trackFlags) {
  uint32_t options = 0;
  if (trackFlags & 0x400)
    options |= 0x10;
  if (trackFlags & 0x100)
    options |= 0x1;
  if (trackFlags & 0x10)
    options |= 0x2;
  return options;
}

bool HoldsCDText(const TKCDTextDiscInfo_t& block) {
  // Scans every raw byte of the block, padding included, so any nonzero byte counts as content.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  return std::any_of(bytes, bytes + sizeof block, [](unsigned char b) { return b != 0; });
}

void CarryCDTextEntry(const TKCDTextDiscInfo_t& before, int from, TKCDTextDiscInfo_t& now, int to) {
  // Only indices 1 to the last slot of Entries are used; an out-of-range from or to leaves now
  // unchanged, and slot 0 is never written here.
  const int last = static_cast<int>(std::size(now.Entries)) - 1;
  if (from < 1 || to < 1 || from > last || to > last)
    return;
  now.Entries[to] = before.Entries[from];
  // Enabled and LastTrack are taken from before along with the entry.
  now.Enabled = before.Enabled;
  now.LastTrack = before.LastTrack;
}

}  // namespace project

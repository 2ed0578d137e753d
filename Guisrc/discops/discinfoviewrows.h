#pragma once
// The rows of the project window's disc information list, built from a
// disc-information record without widgets: its 13 property rows, its track
// rows with titles from a CDDB entry or placeholders, the rule for when a
// CDDB lookup applies, the limit of an edited cell and the names of the WAV
// files that dragged tracks are read into.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <vector>

#include <discops/discinforows.h>

namespace discops {

inline constexpr int kViewPropertyRows = 13;
// Columns of a track row.
enum ViewTrackColumn {
  kColTrack = 0,
  kColType,
  kColSize,
  kColTime,
  kColStart,
  kColTitle,
  kColArtist,
  kColAlbum,
  kViewTrackColumns
};
// The longest text an edited title, artist or album keeps, in bytes.
inline constexpr size_t kMaxEditedText = 79;

// Always 13 rows: no file-system, DVD or CD-Text rows; a closed disc shows
// "Disc is mastered" as its first writable address.
std::vector<PropertyRow> BuildViewPropertyRows(const TKDiscInfoEx_t& disc);

// Titles of a looked-up disc. Without `valid` the rows show placeholders:
// "Unknown Title", "Unknown Artist" and "AlbumID_<disc id>".
struct DiscTitles {
  bool valid = false;
  std::vector<std::string> tracks;  // index t - 1
  std::string artist;
  std::string album;
  uint32_t discId = 0;
};

// The tracks of one session, kViewTrackColumns cells each; a CD's times in
// minutes, seconds and frames, other media's start as a sector and no time.
std::vector<TrackRow> BuildViewTrackRows(const TKDiscInfoEx_t& disc, int session,
                                         const DiscTitles& titles);

// A CDDB lookup applies to an audio disc, or to one with more tracks than
// sessions, and only when the settings ask for lookups.
bool LookupApplies(const TKDiscInfoEx_t& disc, bool useFreeDB);

// The text an edit leaves in a cell: at most 79 bytes, cut on a character
// boundary.
std::string EditedCellText(const std::string& typed);

inline bool IsAudioItem(int itemData) {
  return itemData - 200 >= 0 && itemData - 200 <= 99;
}

// "<artist> - <album> - NN - <title>.wav", each part made a safe file-name
// component (texts may come from a CDDB server) and the whole at most 255
// bytes.
std::string DroppedTrackFileName(const std::string& artist, const std::string& album, int track,
                                 const std::string& title);

}  // namespace discops

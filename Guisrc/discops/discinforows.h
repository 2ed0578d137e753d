#pragma once
// The rows and columns of the disc information dialog's list, built from a
// disc-information record without widgets: the 30-row property table, one
// row a session, one row a track with its item data, the column sets of the
// four list modes and the names of copied track files.
#include <kelntk32/records.h>

#include <string>
#include <vector>

namespace discops {

// What the list shows.
enum class ListMode { None = 0, Properties = 1, Sessions = 2, Tracks = 3, Message = 4 };

// Images of the list's and the tree's image lists.
inline constexpr int kImageDevice = 0;
inline constexpr int kImageDisc = 1;
inline constexpr int kImageSession = 2;
inline constexpr int kImageDataTrack = 3;
inline constexpr int kImageAudioTrack = 4;

// Item data of the tree: 0 the device, 1 the disc, 1000 + n session n.
inline constexpr int kTreeDevice = 0;
inline constexpr int kTreeDisc = 1;
inline constexpr int kTreeSessionBase = 1000;

inline constexpr int kPropertyRows = 30;

struct ListColumn {
  std::string text;
  int width = 0;
};

// What the read switches ask the lists to show.
struct ListOptions {
  bool isrcOn = false;
  bool cdTextOn = false;
};

std::vector<ListColumn> ListColumns(ListMode mode, bool isCd, const ListOptions& options);

struct PropertyRow {
  std::string label;
  std::string value;
};
// Always kPropertyRows rows; the rows a disc does not fill stay empty.
std::vector<PropertyRow> BuildPropertyRows(const TKDiscInfoEx_t& disc, const ListOptions& options);

// The used-space, free-space and free-sectors rows of a disc that is not
// overwritable (none otherwise); a CD's free sectors leave its lead-in out.
void AppendSpaceRows(std::vector<PropertyRow>& rows, const TKDiscInfoEx_t& disc);

// Columns: number (with "[Unfinished]"), track count, start (a CD's as an
// address time, other media's as a sector number).
std::vector<std::vector<std::string>> BuildSessionRows(const TKDiscInfoEx_t& disc);

struct TrackRow {
  int track = 0;
  int itemData = 0;  // track + 100 Mode 1, + 200 audio, + 300 other modes
  int image = kImageDataTrack;
  std::vector<std::string> cells;
};
// The tracks of one session in track order; empty for an unfinished session.
std::vector<TrackRow> BuildTrackRows(const TKDiscInfoEx_t& disc, int session,
                                     const ListOptions& options);

// The track number a row's item data names.
inline int TrackOfItemData(int itemData) {
  return itemData % 100;
}

// "<path>NN.<ext>": iso for modes 0 and 3, cdi for mode 2, rba otherwise.
std::string CopyTrackFileName(const std::string& chosenPath, int track, int trackMode);

// Erase is offered for an erasable medium that is not blank.
bool CanErase(const TKDiscInfoEx_t& disc);
bool IsAppendable(const TKDiscInfoEx_t& disc);

}  // namespace discops

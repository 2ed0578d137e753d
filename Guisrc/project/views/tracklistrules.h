#pragma once
// The rules of the project's track list, without widgets: the layout a
// project shows, how a track's cells read, where CD-Text entries lie,
// which commands the list offers in which state, which context menu a row
// shows, where a dragged row goes, and how an edited cell's text is cut.
// The view applies them; tests read them from tables.
#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <project/views/treerules.h>

namespace project {

// Columns of the track list; the last four only in the audio layout.
enum TrackListColumn : int {
  TCOL_TRACK = 0,
  TCOL_TYPE = 1,
  TCOL_LENGTH = 2,
  TCOL_TIME = 3,
  TCOL_PAUSE = 4,
  TCOL_TITLE = 5,
  TCOL_ARTIST = 6,
  TCOL_ISRC = 7,
};

// Audio CDs and the mixed-mode types 50 and 60 show all eight columns.
bool IsAudioLayout(int32_t projectType);
// "49.46 MB": an audio track's sectors hold 2352 bytes, any other's 2048.
std::string TrackLengthText(bool audio, uint32_t sectors, const std::string& megabytes);
// Seconds with two decimals: 150 frames "2.00".
std::string PauseText(uint32_t frames);

// CD-Text holds tracks 1 to 99; another track has no entry.
inline constexpr int kCDTextLastTrack = 99;
bool HasCDTextEntry(int track);
// The title and performer of a track's entry; empty for a track without one.
std::string CDTextTitle(const TKCDTextDiscInfo_t& block, int track);
std::string CDTextPerformer(const TKCDTextDiscInfo_t& block, int track);
// Sets them, cut to the field's bytes on a character boundary; false (and
// nothing changed) for a track without an entry.
[[nodiscard]] bool SetCDTextTitle(TKCDTextDiscInfo_t& block, int track, const std::string& text);
[[nodiscard]] bool SetCDTextPerformer(TKCDTextDiscInfo_t& block, int track,
                                      const std::string& text);
// The bytes a title or performer keeps: 160, cut on a character boundary.
inline constexpr std::size_t kCDTextFieldBytes = 160;
std::string CutCDTextField(const std::string& text);
// An ISRC the cell takes: at most 12 ASCII letters and digits (empty
// clears it); letters are upper-cased.
std::optional<std::string> IsrcCellText(const std::string& typed);

// What the track list's rules look at, taken afresh for each update.
struct TrackListState {
  int32_t projectType = 0;
  bool virtualTrack = false;  // the current track is built from files
  bool packetWritten = false;
  bool offlineFormatting = false;
  bool dvdMedium = false;
  int trackCount = 0;
  bool editorOpen = false;  // the audio editor has a track open
  int selected = 0;         // rows selected
  bool firstAudio = false;  // the first selected row's track is an audio track
  bool track1Video = false;
  bool pauseEditable = false;  // the volume is written disc-at-once
  bool audioEditor = false;    // an audio editor is there to open
  bool player = false;         // a player is there to play a track
};

// Whether a command of the track list is enabled; false for one the list
// does not handle.
bool TrackListCommandEnabled(int id, const TrackListState& s);

// The context menu for a row whose track has this type (-1: a point on no
// row): 1384 video, 1367 and 1368 audio (with and without the pause items),
// 1386 Video CD, 1383 any other; 0 (none) for no row in a Video CD project.
int TrackListMenuFor(int32_t trackType, int32_t projectType, bool pauseEditable);
std::vector<ViewMenuItem> TrackListMenuItems(int menu);
// Items greyed on top of their commands' rules.
std::vector<int> TrackListMenuGreyed(int menu, int32_t trackType);

// Where a dragged row goes: the row it came from and the row it was
// dropped on (-1 none) give the engine's move of track `from` to position
// `to` (counted before the move); none when nothing moves. Row 0 moves
// only in an audio CD project.
struct TrackMove {
  int from = 0;
  int to = 0;
};
std::optional<TrackMove> DragTarget(int sourceRow, int dropRow, int32_t projectType);

}  // namespace project

#pragma once
// The rules of the project's file list, without widgets: how a row's cells
// read, the free-space text, where a drop goes, the name a new folder
// takes, and which commands and context-menu items the list offers in
// which state. The views apply them; tests read them from tables.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <vector>

namespace project {

// ---- cells
// Kilobytes rounded up: 0 bytes "0 KB", 1 to 1024 bytes "1 KB".
std::string FormatSizeKB(uint64_t bytes);
// "MM/DD/YYYY hh:mm".
std::string FormatDate(const TKFileDate_t& date);
// Sectors as "mm:ss.ff", without the two-second lead-in.
std::string FormatSectorsAsTime(uint32_t sectors);
// A start sector the user gave (top bit set) reads "*n" with the top four
// bits cleared; any other reads as the number.
std::string StartSectorText(uint32_t startSector);
// Whether a file was written in an earlier session: its start sector lies
// before the session's first sector (both unsigned, so a start sector the
// user gave is always new).
bool IsPreviousSession(uint32_t startSector, uint32_t sessionStart);
// The word that heads the name column: "UDF", "Joliet" or "ISO".
std::string FileSystemWord(bool udf, bool joliet);

// ---- free space (the sectors left: SectorsLeft of projectrules.h)
// "Free Space: 12MB", or in time (an audio CD's, FreeSpaceAsTime of
// projectrules.h) "Free Space: mm:ss.ff". A volume larger than its medium
// shows by how much, with a minus: "-3MB" (whole megabytes rounded up, so
// any excess shows) or "-00:02.10".
std::string FreeSpaceText(bool asTime, int64_t sectorsLeft, bool mode2);
// The warning that a volume holds `overSectors` sectors more than its
// medium: the excess as the free space shows it, without the minus.
std::string OverfullText(bool asTime, int64_t overSectors);

// ---- drops
enum class DropRoute { AddFiles, ImportVideoTS, RefuseUntilVideoTS };
// A drop on a video track goes to the VIDEO_TS import while "\VIDEO_TS" is
// shown, is refused elsewhere until "\VIDEO_TS" holds something; any other
// drop adds files.
DropRoute RouteDrop(bool videoTrack, bool inVideoTSFolder, bool videoTSEmpty);

// ---- names
// `base`, else base1, base2, ...: the first that no name of `taken` equals
// without regard to case.
std::string NewFolderName(const std::string& base, const std::vector<std::string>& taken);

// ---- commands and context menus
// What the file list's rules look at, taken afresh for each update.
struct FileListState {
  int32_t projectType = 0;
  int32_t trackType = 0;     // the current track's
  int layout = -1;           // -1 none yet, 1 file system, 2 physical image
  bool audioNode = false;    // the current track is an audio track
  bool virtualTrack = true;  // the current track is built from files
  bool videoTrack = false;
  bool vcdTrack = false;
  bool audioTrack = false;
  bool packetWritten = false;
  bool rockRidge = false;
  bool pureUDF = false;
  bool dvdMedium = false;
  bool inVideoTSFolder = false;  // the current folder is "\VIDEO_TS"
  bool videoTSEmpty = true;      // "\VIDEO_TS" holds nothing (or is not there)
  bool firstSelectedIsVideoTS = false;
  int selected = 0;          // rows selected
  bool player = false;       // the program has a player for audio files
  bool declickTool = false;  // the declick tool is in the program folder
};

// Whether a command of the file list is enabled; false for a command the
// list does not handle.
bool FileListCommandEnabled(int id, const FileListState& s);

// The context menu's kind: 0 audio track, 1 data track, 2 video track, 3
// and 4 the two kinds of Video CD track; -1 (no menu) for a physical image.
int ContextMenuKind(const FileListState& s);
// The commands of the context menu, in order (0 a separator; the View
// submenu's four items follow its marker kViewSubmenu, the audio menu's
// "Audio filters" submenu with the declick tool stands where its marker
// kAudioFiltersSubmenu is).
inline constexpr int kViewSubmenu = -1;
inline constexpr int kAudioFiltersSubmenu = -2;
std::vector<int> ContextMenuItems(int kind);
// The items a context menu of that kind shows greyed (a submenu by its
// marker).
std::vector<int> GreyedMenuItems(int kind, const FileListState& s);

}  // namespace project

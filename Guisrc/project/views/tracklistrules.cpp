/*
 * Pure helpers behind the track list: they format track lengths and pauses, read and write the
 * CD-Text title and performer fields, check typed ISRC codes, decide which commands are enabled,
 * pick a context menu and its items for a track, and turn a row drag into a track move. None of
 * them keeps state; each takes its inputs as plain values or a TrackListState, so the view can
 * call them in any order. Menu identifiers flow from TrackListMenuFor into TrackListMenuItems and
 * TrackListMenuGreyed.
 */
#include <project/views/tracklistrules.h>

#include <kelnaw32/utf8.h>
#include <resource/commands.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include <project/model/projectrules.h>
#include <project/views/projectviewids.h>
#include <project/views/treerules.h>

namespace project {

bool IsAudioLayout(int32_t projectType) {
  return projectType == 20 || projectType == 50 || projectType == 60;
}

// Audio sectors count 2352 bytes each and other sectors 2048, so 512 data sectors give "1.00"
// before the unit. The width 3 only pads short numbers.
std::string TrackLengthText(bool audio, uint32_t sectors, const std::string& megabytes) {
  const double mb = audio ? sectors * 2352.0 / 1048576.0 : sectors / 512.0;
  char text[64];
  std::snprintf(text, sizeof text, "%3.2f %s", mb, megabytes.c_str());
  return text;
}

// Frames are divided by 75, so 150 frames give "2.00" and 0 gives "0.00".
std::string PauseText(uint32_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", frames / 75.0);
  return text;
}

// Entry 0 of the block is never reached through these helpers; only tracks 1 to kCDTextLastTrack
// are.
bool HasCDTextEntry(int track) {
  return track >= 1 && track <= kCDTextLastTrack;
}

namespace {

// A field that fills its whole array has no terminating zero, so strnlen keeps the read within
// size bytes.
std::string field(const char* text, std::size_t size) {
  return std::string(text, strnlen(text, size));
}

// The whole field is zeroed first, and at most size - 1 bytes are copied, so the last byte always
// stays zero even when the cut text is longer than the field.
void setField(char* target, std::size_t size, const std::string& text) {
  const std::string cut = CutCDTextField(text);
  std::memset(target, 0, size);
  std::memcpy(target, cut.data(), std::min(cut.size(), size - 1));
}

}  // namespace

std::string CDTextTitle(const TKCDTextDiscInfo_t& block, int track) {
  if (!HasCDTextEntry(track))
    return {};
  const TKCDTextEntry_t& e = block.Entries[track];
  return field(e.Title, sizeof e.Title);
}

std::string CDTextPerformer(const TKCDTextDiscInfo_t& block, int track) {
  if (!HasCDTextEntry(track))
    return {};
  const TKCDTextEntry_t& e = block.Entries[track];
  return field(e.Performer, sizeof e.Performer);
}

// Out-of-range tracks leave the block untouched and report false, as SetCDTextPerformer does.
bool SetCDTextTitle(TKCDTextDiscInfo_t& block, int track, const std::string& text) {
  if (!HasCDTextEntry(track))
    return false;
  setField(block.Entries[track].Title, sizeof block.Entries[track].Title, text);
  return true;
}

bool SetCDTextPerformer(TKCDTextDiscInfo_t& block, int track, const std::string& text) {
  if (!HasCDTextEntry(track))
    return false;
  setField(block.Entries[track].Performer, sizeof block.Entries[track].Performer, text);
  return true;
}

// keln::utf8Cut does the trimming to kCDTextFieldBytes; setField relies on this before its own
// size limit applies.
std::string CutCDTextField(const std::string& text) {
  std::string cut = text;
  keln::utf8Cut(cut, kCDTextFieldBytes);
  return cut;
}

// Accepts at most 12 ASCII letters or digits and upper-cases them, so "us-abc" is refused and
// "usabc1" becomes "USABC1". Empty input gives an empty code, not nullopt. Bytes of 0x80 and above
// are refused before isalnum sees them.
std::optional<std::string> IsrcCellText(const std::string& typed) {
  if (typed.size() > 12)
    return std::nullopt;
  std::string code;
  for (char c : typed) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || !std::isalnum(u))
      return std::nullopt;
    code += static_cast<char>(std::toupper(u));
  }
  return code;
}

// An open cell editor turns off almost every command. Refresh is the only command that is always
// on, and any id without a case here is off.
bool TrackListCommandEnabled(int id, const TrackListState& s) {
  const bool vcd = IsVcdProject(s.projectType);
  const bool mixed = IsMixedModeType(s.projectType);
  const bool one = s.selected == 1;
  const bool editor = s.editorOpen;
  switch (id) {
    case res::ID_VIEW_CLEAR_TRACK:
      return !vcd && s.virtualTrack && s.selected > 0 && !editor && !s.packetWritten;
    case res::ID_VIEW_NEW_TRACK:
      // On a DVD medium a new track is allowed only while the project has no tracks.
      return !vcd && !s.offlineFormatting && !s.packetWritten && !editor &&
             (!s.dvdMedium || s.trackCount == 0);
    case res::ID_EDIT_DELETE:
    case res::ID_VIEW_DELETE_TRACK:
      return !vcd && s.selected > 0 && !s.offlineFormatting && !s.track1Video && !editor &&
             !s.packetWritten;
    case res::ID_VIEW_EDIT_AUDIO_TRACK:
      return s.audioEditor && s.virtualTrack && !editor && one && s.firstAudio;
    case res::ID_VIEW_PLAY:
      return s.player && s.virtualTrack && one && !editor && s.firstAudio;
    case res::ID_EDIT_SELECT_ALL:
      return !editor;
    case res::ID_VIEW_SET_ARTIST_ALL:
      return s.virtualTrack && !mixed;
    case res::ID_VIEW_TRACK_PAUSE:
      return s.virtualTrack && s.pauseEditable && !editor && !s.packetWritten;
    case res::ID_VIEW_PAUSE_ALL_TRACKS:
      return s.pauseEditable && !editor && !s.packetWritten;
    case res::ID_VIEW_TRACK_ISRC:
      return s.virtualTrack && !editor && s.firstAudio && !mixed;
    case res::ID_VIEW_EDIT_CDTEXT:
      return s.virtualTrack && !mixed;
    case res::ID_PROJECT_CONVERT_TRACK:
    case res::ID_PROJECT_VERIFY_TRACK:
      return s.virtualTrack && !s.packetWritten && one && !editor;
    case res::ID_PROJECT_TRACK_PROPERTIES:
      return s.virtualTrack && one && !editor;
    case res::ID_FILE_ADD_TO_FPW_DISC:
    case res::ID_FILE_CLOSE_PROJECT:
      return !editor;
    case res::ID_VIEW_REFRESH:
      return true;
    default:
      // Up one level is never enabled here; CD-Text waits for its editor.
      return false;
  }
}

// A negative track type in a VCD project yields 0. TrackListMenuItems turns 0 into an empty list.
int TrackListMenuFor(int32_t trackType, int32_t projectType, bool pauseEditable) {
  switch (trackType) {
    case 25:
    case 26:
      return 1384;
    case 200:
      return pauseEditable ? 1367 : 1368;
    case 115:
    case 116:
      return 1386;
    default:
      return trackType < 0 && IsVcdProject(projectType) ? 0 : 1383;
  }
}

// Menus 1367 and 1368 differ in that 1368 has no pause entries and lists ISRC before the artist
// item. Items given a zero string id carry their own label text instead.
std::vector<ViewMenuItem> TrackListMenuItems(int menu) {
  const ViewMenuItem newTrack{res::ID_VIEW_NEW_TRACK, IDS_MENU_VIEW_NEW_TRACK};
  const ViewMenuItem clear{res::ID_VIEW_CLEAR_TRACK, IDS_MENU_VIEW_CLEAR_TRACK};
  const ViewMenuItem del{res::ID_VIEW_DELETE_TRACK, IDS_MENU_VIEW_DELETE_TRACK};
  const ViewMenuItem pause{res::ID_VIEW_TRACK_PAUSE, IDS_MENU_VIEW_TRACK_PAUSE};
  const ViewMenuItem pauseAll{res::ID_VIEW_PAUSE_ALL_TRACKS, IDS_MENU_VIEW_PAUSE_ALL_TRACKS};
  const ViewMenuItem artist{res::ID_VIEW_SET_ARTIST_ALL, 0, "Set A&rtist for All Tracks"};
  const ViewMenuItem cdText{res::ID_VIEW_EDIT_CDTEXT, 0, "Edit CDTe&xt"};
  const ViewMenuItem isrc{res::ID_VIEW_TRACK_ISRC, IDS_MENU_VIEW_TRACK_ISRC};
  const ViewMenuItem play{res::ID_VIEW_PLAY, IDS_MENU_VIEW_PLAY};
  const ViewMenuItem edit{res::ID_VIEW_EDIT_AUDIO_TRACK, 0, "&Edit Track"};
  const ViewMenuItem convert{res::ID_PROJECT_CONVERT_TRACK, IDS_MENU_PROJECT_CONVERT_TRACK};
  const ViewMenuItem verify{res::ID_PROJECT_VERIFY_TRACK, IDS_MENU_PROJECT_VERIFY_TRACK};
  const ViewMenuItem all{res::ID_EDIT_SELECT_ALL, IDS_MENU_EDIT_SELECT_ALL};
  const ViewMenuItem properties{res::ID_PROJECT_TRACK_PROPERTIES, IDS_MENU_TRACK_PROPERTIES};
  switch (menu) {
    case 1384:
      return {{res::ID_VIEW_CLEAR_TRACK, IDS_MENU_CLEAR_CONTENTS},
              {res::ID_PROJECT_CONVERT_TRACK, IDS_MENU_CONVERT_TRACK_TO_PHYSICAL},
              {res::ID_PROJECT_VERIFY_TRACK, IDS_MENU_VERIFY_TRACK},
              properties};
    case 1367:
      return {newTrack, clear, del,  pause,   pauseAll, artist, cdText,
              isrc,     play,  edit, convert, verify,   all,    properties};
    case 1368:
      return {newTrack, clear, del,     isrc,   artist, cdText,
              play,     edit,  convert, verify, all,    properties};
    case 1386:
      return {convert, verify, properties};
    case 1383:
      return {newTrack, clear, del, convert, verify, all, properties};
    default:
      return {};
  }
}

// Only menu 1386 shown for track type 116 greys anything: its convert and verify items.
std::vector<int> TrackListMenuGreyed(int menu, int32_t trackType) {
  if (menu == 1386 && trackType == 116)
    return {res::ID_PROJECT_CONVERT_TRACK, res::ID_PROJECT_VERIFY_TRACK};
  return {};
}

// Rows count from 0 and tracks from 1. Dragging row 2 onto row 0 gives from 3, to 1, so track 3
// goes before track 1. A downward move adds one more, so row 0 dropped on row 2 gives from 1, to
// 4.
std::optional<TrackMove> DragTarget(int sourceRow, int dropRow, int32_t projectType) {
  if (dropRow < 0 || sourceRow < 0 || dropRow == sourceRow)
    return std::nullopt;
  // Track 1 of a mixed-mode project is its data track and stays first.
  if ((sourceRow == 0 || dropRow == 0) && projectType != 20)
    return std::nullopt;
  TrackMove move;
  move.from = sourceRow + 1;
  move.to = dropRow > sourceRow ? dropRow + 2 : dropRow + 1;
  return move;
}

}  // namespace project

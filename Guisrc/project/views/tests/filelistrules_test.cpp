// The file list's rules from tables: cells, free space, drop routing, new
// folder names, the command rules and the context menus' kinds.
#include <app/testing/englishtexts.h>
#include <resource/commands.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <project/model/projectrules.h>
#include <project/views/filelistrules.h>

namespace project::test {
namespace {

// Sizes round up to whole KB: 1 and 1024 bytes give 1 KB, 1025 gives 2 KB, and 0 stays 0 KB. 5 <<
// 40 bytes is 5 × 2^30 KB, which is 5368709120 and needs 64 bits.
TEST(FileListCells, SizesDatesAndSectors) {
  struct {
    uint64_t bytes;
    const char* text;
  } sizes[] = {{0, "0 KB"},
               {1, "1 KB"},
               {1024, "1 KB"},
               {1025, "2 KB"},
               // 64-bit counts: no truncation to 32 bits.
               {uint64_t{5} << 40, "5368709120 KB"}};
  for (const auto& c : sizes)
    EXPECT_EQ(FormatSizeKB(c.bytes), c.text) << c.bytes;

  // Year 124 prints as 2024, so years count from 1900. The text is month/day/year and
  // hours:minutes, zero-padded.
  TKFileDate_t date{};
  date.Year = 124;
  date.Month = 3;
  date.Day = 9;
  date.Hour = 7;
  date.Minute = 5;
  EXPECT_EQ(FormatDate(date), "03/09/2024 07:05");

  // A start with its top bits set prints as "*" plus what is left once the top four bits are
  // cleared: 0x80000005 gives "*5". A plain start prints as it is.
  EXPECT_EQ(StartSectorText(0x80000005u), "*5");
  EXPECT_EQ(StartSectorText(0xF0000007u), "*7") << "the top four bits are cleared";
  EXPECT_EQ(StartSectorText(1234), "1234");
  // At 75 sectors a second, 4577 sectors is 4500 (60 s) plus 75 (1 s) plus 2 frames, which gives
  // "01:01.02".
  EXPECT_EQ(FormatSectorsAsTime(4500 + 75 + 2), "01:01.02");

  struct {
    uint32_t start, sessionStart;
    bool previous;
  } sessions[] = {{10, 20, true}, {20, 20, false}, {30, 20, false}, {0x80000005u, 20, false}};
  for (const auto& c : sessions)
    EXPECT_EQ(IsPreviousSession(c.start, c.sessionStart), c.previous) << c.start;

  // UDF wins over Joliet when both are set; with neither, the word is "ISO".
  EXPECT_EQ(FileSystemWord(true, true), "UDF");
  EXPECT_EQ(FileSystemWord(false, true), "Joliet");
  EXPECT_EQ(FileSystemWord(false, false), "ISO");
}

// A volume larger than its medium shows by how much, never "0MB" or a
// number wrapped round; any excess shows, however small.
TEST(FileListCells, FreeSpaceShowsAnExcessWithAMinus) {
  // English texts must load, as the free-space and overfull strings are built from them.
  apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  // FreeSectors stays unsigned and floors an overflow at 0. SectorsLeft keeps the sign, and a
  // capacity of 0 gives 0 rather than a negative.
  EXPECT_EQ(FreeSectors(1000, 400), 600u);
  EXPECT_EQ(FreeSectors(400, 1000), 0u) << "the volume sheet's free space stays unsigned";
  EXPECT_EQ(SectorsLeft(1000, 400), 600);
  EXPECT_EQ(SectorsLeft(400, 1000), -600);
  EXPECT_EQ(SectorsLeft(0, 1000), 0) << "a medium of no known size";
  struct {
    bool asTime;
    int64_t left;
    // Sectors of 2048 bytes make 512 a MiB. Space left rounds down (511 gives 0MB), an excess
    // rounds up: -1 and -512 give -1MB, -513 gives -2MB, and 359847 sectors (about 702.8 MiB) give
    // -703MB. In time, 160 sectors is 2 s and 10 frames.
    const char* text;
  } cases[] = {
      {false, 511, "Free Space: 0MB"},  // under 1 MiB left
      {false, 512, "Free Space: 1MB"},
      {false, 0, "Free Space: 0MB"},
      {false, -1, "Free Space: -1MB"},  // one sector too many
      {false, -512, "Free Space: -1MB"},
      {false, -513, "Free Space: -2MB"},
      {false, -359847, "Free Space: -703MB"},
      {true, 4500, "Free Space: 01:00.00"},  // an audio CD in time
      {true, -160, "Free Space: -00:02.10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FreeSpaceText(c.asTime, c.left, false), c.text) << c.asTime << " " << c.left;
  // 513 sectors too many is shown as 2MB, by the same rounding up of an excess.
  EXPECT_EQ(OverfullText(false, 513),
            "The project is larger than its disc: it holds 2MB too much.\n"
            "Remove files or tracks before you write it.");
  EXPECT_NE(OverfullText(true, 160).find("holds 00:02.10 too much"), std::string::npos);
}

// Only a video track tells folders apart. A drop inside VIDEO_TS imports it; a drop elsewhere is
// refused while VIDEO_TS is empty and added once it holds files. A data track adds files even into
// a folder named VIDEO_TS.
TEST(FileListDrops, RouteByTrackAndFolder) {
  struct {
    const char* label;
    bool video, inVideoTS, videoTSEmpty;
    DropRoute route;
  } cases[] = {
      {"video track, in VIDEO_TS", true, true, true, DropRoute::ImportVideoTS},
      {"video track, VIDEO_TS empty", true, false, true, DropRoute::RefuseUntilVideoTS},
      {"video track, VIDEO_TS filled", true, false, false, DropRoute::AddFiles},
      {"data track, a folder named VIDEO_TS", false, true, true, DropRoute::AddFiles},
      {"data track", false, false, true, DropRoute::AddFiles},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RouteDrop(c.video, c.inVideoTS, c.videoTSEmpty), c.route) << c.label;
}

// The base name is tried first, then base1, base2 and so on, and taken names match in any case:
// "folder" blocks "Folder", and "Folder3" never comes into play because "Folder2" is free.
TEST(FileListNames, NewFolderSkipsTakenNamesWithoutRegardToCase) {
  struct {
    std::vector<std::string> taken;
    const char* name;
  } cases[] = {
      {{}, "Folder"},
      {{"Folder", "Folder1"}, "Folder2"},
      {{"folder"}, "Folder1"},
      {{"FOLDER", "folder1", "Folder3"}, "Folder2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NewFolderName("Folder", c.taken), c.name);
}

// A data track of a data CD, shown as a file system, one row selected.
FileListState dataTrack() {
  // Every state below starts from this one and changes only the fields its case turns on.
  FileListState s;
  s.projectType = 12;
  s.trackType = 2;
  s.layout = 1;
  s.selected = 1;
  return s;
}

TEST(FileListRules, CommandsByState) {
  struct Case {
    const char* label;
    FileListState state;
    int id;
    bool enabled;
  };
  // Copies chain: inVideoTS, videoTSSelected and emptyVideo carry video's flags, and played and
  // declick carry audio's, so each differs from its source by one or two fields.
  FileListState audio = dataTrack();
  audio.trackType = 200;
  audio.audioTrack = audio.audioNode = true;
  FileListState physical = dataTrack();
  physical.layout = 2;
  physical.virtualTrack = false;
  FileListState packet = dataTrack();
  packet.packetWritten = true;
  FileListState video = dataTrack();
  video.trackType = 25;
  video.videoTrack = true;
  video.videoTSEmpty = false;
  FileListState inVideoTS = video;
  inVideoTS.inVideoTSFolder = true;
  FileListState videoTSSelected = video;
  videoTSSelected.firstSelectedIsVideoTS = true;
  FileListState emptyVideo = video;
  emptyVideo.videoTSEmpty = true;
  FileListState vcdData = dataTrack();
  vcdData.projectType = 70;
  vcdData.trackType = 115;
  FileListState vcdMpeg = vcdData;
  vcdMpeg.trackType = 116;
  FileListState rockRidge = dataTrack();
  rockRidge.rockRidge = true;
  FileListState rockRidgeNone = rockRidge;
  rockRidgeNone.selected = 0;
  FileListState pureUdf = rockRidge;
  pureUdf.pureUDF = true;
  FileListState dvd = dataTrack();
  dvd.dvdMedium = true;
  FileListState played = audio;
  played.player = true;
  FileListState playedTwo = played;
  playedTwo.selected = 2;
  FileListState declick = audio;
  declick.declickTool = true;
  FileListState declickTwo = declick;
  declickTwo.selected = 2;
  FileListState dataWithTool = dataTrack();
  dataWithTool.declickTool = true;

  // Delete stays enabled when VIDEO_TS is only the first of the selection, but not inside
  // VIDEO_TS. Import AUDIO_TS is enabled, while a command the list doesn't handle, Import
  // VIDEO_TS, is disabled.
  const Case cases[] = {
      {"data: new folder", dataTrack(), res::ID_EDIT_NEW_FOLDER, true},
      {"audio: no new folder", audio, res::ID_EDIT_NEW_FOLDER, false},
      {"physical: no new folder", physical, res::ID_EDIT_NEW_FOLDER, false},
      {"video: new folder beside a filled VIDEO_TS", video, res::ID_EDIT_NEW_FOLDER, true},
      {"video: no new folder inside VIDEO_TS", inVideoTS, res::ID_EDIT_NEW_FOLDER, false},
      {"video: no new folder before VIDEO_TS", emptyVideo, res::ID_EDIT_NEW_FOLDER, false},
      {"VCD data track: new folder", vcdData, res::ID_EDIT_NEW_FOLDER, true},
      {"VCD MPEG track: no new folder", vcdMpeg, res::ID_EDIT_NEW_FOLDER, false},
      {"data: rename", dataTrack(), res::ID_EDIT_RENAME_FILE, true},
      {"video: VIDEO_TS is not renamed", videoTSSelected, res::ID_EDIT_RENAME_FILE, false},
      {"data: delete", dataTrack(), res::ID_EDIT_DELETE, true},
      {"physical: no delete", physical, res::ID_EDIT_DELETE, false},
      {"video: a selection from VIDEO_TS on is deleted but for it", videoTSSelected,
       res::ID_EDIT_DELETE, true},
      {"video: nothing in VIDEO_TS is deleted", inVideoTS, res::ID_EDIT_DELETE, false},
      {"audio: delete", audio, res::ID_EDIT_DELETE, true},
      {"data: restore", dataTrack(), res::ID_EDIT_RESTORE_FILES, true},
      {"packet: no restore", packet, res::ID_EDIT_RESTORE_FILES, false},
      {"video: no restore", video, res::ID_EDIT_RESTORE_FILES, false},
      {"VCD: no restore", vcdData, res::ID_EDIT_RESTORE_FILES, false},
      {"Rock Ridge: properties", rockRidge, res::ID_EDIT_ROCK_RIDGE_PROPERTIES, true},
      {"Rock Ridge, no selection", rockRidgeNone, res::ID_EDIT_ROCK_RIDGE_PROPERTIES, false},
      {"Rock Ridge on pure UDF", pureUdf, res::ID_EDIT_ROCK_RIDGE_PROPERTIES, false},
      {"no Rock Ridge", dataTrack(), res::ID_EDIT_ROCK_RIDGE_PROPERTIES, false},
      {"audio: play one", played, res::ID_VIEW_PLAY, true},
      {"audio: not two", playedTwo, res::ID_VIEW_PLAY, false},
      {"audio: no play without a player", audio, res::ID_VIEW_PLAY, false},
      {"audio: declick one", declick, res::ID_VIEW_DECLICK, true},
      {"audio: declick one at a time", declickTwo, res::ID_VIEW_DECLICK, false},
      {"audio: no declick without its tool", audio, res::ID_VIEW_DECLICK, false},
      {"data: no declick", dataWithTool, res::ID_VIEW_DECLICK, false},
      {"data: new track", dataTrack(), res::ID_VIEW_NEW_TRACK, true},
      {"DVD: no new track", dvd, res::ID_VIEW_NEW_TRACK, false},
      {"VCD: no new track", vcdData, res::ID_VIEW_NEW_TRACK, false},
      {"packet: no convert", packet, res::ID_PROJECT_CONVERT_TRACK, false},
      {"packet: no verify", packet, res::ID_PROJECT_VERIFY_TRACK, false},
      {"physical: view styles off", physical, res::ID_VIEW_DETAILS, false},
      {"physical: select all", physical, res::ID_EDIT_SELECT_ALL, true},
      {"Import AUDIO_TS is taken and ignored", dataTrack(), res::ID_VIEW_IMPORT_AUDIO_TS, true},
      {"a command not the list's", dataTrack(), res::ID_VIEW_IMPORT_VIDEO_TS, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileListCommandEnabled(c.id, c.state), c.enabled) << c.label;
}

// The lambda tells whether an item appears among the greyed items for a given menu kind and state.
TEST(FileListRules, ContextMenuKindsAndGreyedItems) {
  auto greyed = [](int kind, const FileListState& s, int id) {
    const std::vector<int> g = GreyedMenuItems(kind, s);
    return std::find(g.begin(), g.end(), id) != g.end();
  };
  // s is reset only by assigning dataTrack(), so each check builds on the fields set before it.
  FileListState s = dataTrack();
  EXPECT_EQ(ContextMenuKind(s), 1);
  s.trackType = 200;
  s.audioTrack = true;
  EXPECT_EQ(ContextMenuKind(s), 0);
  s = dataTrack();
  s.videoTrack = true;
  EXPECT_EQ(ContextMenuKind(s), 2);
  s = dataTrack();
  s.vcdTrack = true;
  s.trackType = 116;
  EXPECT_EQ(ContextMenuKind(s), 3);
  s.trackType = 115;
  EXPECT_EQ(ContextMenuKind(s), 4);
  // The VCD data state is kept, and only clearing virtualTrack turns the kind to -1.
  s.virtualTrack = false;
  EXPECT_EQ(ContextMenuKind(s), -1) << "a physical image shows no menu";

  FileListState none = dataTrack();
  none.selected = 0;
  EXPECT_TRUE(greyed(1, none, res::ID_EDIT_RENAME_FILE));
  EXPECT_TRUE(greyed(1, none, res::ID_EDIT_DELETE));
  EXPECT_FALSE(greyed(1, dataTrack(), res::ID_EDIT_DELETE));
  EXPECT_TRUE(greyed(1, dataTrack(), res::ID_EDIT_ROCK_RIDGE_PROPERTIES));
  FileListState two = dataTrack();
  two.selected = 2;
  // Play and the audio-filters submenu each need exactly one selected row.
  EXPECT_TRUE(greyed(0, two, res::ID_VIEW_PLAY)) << "play takes exactly one row";
  EXPECT_TRUE(greyed(0, two, kAudioFiltersSubmenu)) << "so do the audio filters";
  EXPECT_FALSE(greyed(0, dataTrack(), res::ID_VIEW_PLAY));
  EXPECT_FALSE(greyed(0, dataTrack(), kAudioFiltersSubmenu));
  EXPECT_TRUE(greyed(3, dataTrack(), res::ID_VIEW_DETAILS));
  FileListState videoTSFirst = dataTrack();
  videoTSFirst.videoTrack = true;
  videoTSFirst.firstSelectedIsVideoTS = true;
  EXPECT_TRUE(greyed(2, videoTSFirst, res::ID_EDIT_RENAME_FILE));
  EXPECT_FALSE(greyed(2, videoTSFirst, res::ID_EDIT_DELETE)) << "the delete says why it stays";
  // The audio menu has seven items: no New Folder, exactly one Play, and the filters submenu at
  // index 5.
  const std::vector<int> audioItems = ContextMenuItems(0);
  EXPECT_EQ(std::count(audioItems.begin(), audioItems.end(), res::ID_EDIT_NEW_FOLDER), 0);
  EXPECT_EQ(std::count(audioItems.begin(), audioItems.end(), res::ID_VIEW_PLAY), 1);
  ASSERT_EQ(audioItems.size(), 7u);
  EXPECT_EQ(audioItems[5], kAudioFiltersSubmenu) << "in place of the second separator";
}

}  // namespace
}  // namespace project::test

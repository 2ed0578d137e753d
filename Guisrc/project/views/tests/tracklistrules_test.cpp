// The track list's rules from tables: cells, CD-Text entries and their
// bounds, ISRC cells, the command rules, the menus and drag targets.
#include <resource/commands.h>

#include <gtest/gtest.h>

#include <memory>

#include <project/views/tracklistrules.h>
#include <project/views/tracklistsource.h>

namespace project::test {
namespace {

TEST(TrackListRules, RowValues) {
  // The expected lengths fit 2352 bytes per audio sector and 2048 per data sector, counted in
  // units of 1,048,576 bytes. 22050 × 2352 = 51,861,600 bytes gives 49.46, and 1024 × 2048 gives
  // exactly 2.00.
  EXPECT_EQ(TrackLengthText(true, 22050, "MB"), "49.46 MB");
  EXPECT_EQ(TrackLengthText(false, 1024, "MB"), "2.00 MB");
  // Pauses fit 75 sectors per second: 150 gives 2.00, and a single sector still shows as 0.01
  // rather than zero.
  EXPECT_EQ(PauseText(150), "2.00");
  EXPECT_EQ(PauseText(0), "0.00");
  EXPECT_EQ(PauseText(1), "0.01");
  // In this table, project types 20, 50 and 60 count as audio layouts, and 51, 12 and 6 do not.
  const struct {
    int32_t type;
    bool audio;
  } layouts[] = {{20, true}, {50, true}, {60, true}, {51, false}, {12, false}, {6, false}};
  for (const auto& l : layouts)
    EXPECT_EQ(IsAudioLayout(l.type), l.audio) << l.type;

  TrackListSource source;
  TrackListSource::Track audio{200, "Audio", 22050, 150, "Song", "Band", "USABC1234567"};
  TrackListSource::Track data{1, "Data", 1024, 0, "x", "y", "z"};
  // The data track is listed first, and the track column numbers rows 1 and 2 by position in the
  // list.
  source.SetTracks({data, audio}, true, "MB");
  EXPECT_EQ(source.Text(0, TCOL_TRACK), "1");
  EXPECT_EQ(source.Text(1, TCOL_TRACK), "2");
  // 22050 sectors at 75 per second is 294 seconds, shown as 04:54.00.
  EXPECT_EQ(source.Text(1, TCOL_TIME), "04:54.00");
  EXPECT_EQ(source.Text(1, TCOL_PAUSE), "2.00");
  EXPECT_EQ(source.Text(1, TCOL_TITLE), "Song");
  EXPECT_EQ(source.Text(1, TCOL_ISRC), "USABC1234567");
  // A data track's title and other audio cells stay empty even though the track carries strings.
  EXPECT_EQ(source.Text(0, TCOL_TITLE), "") << "a data track has no audio cells";
  EXPECT_EQ(source.Text(0, TCOL_LENGTH), "2.00 MB");
  // A row past the end gives an empty string instead of failing.
  EXPECT_EQ(source.Text(2, TCOL_TRACK), "") << "past the last row";

  // A DVD track of 4.5 GiB showed "524:17.52": only a CD's sectors are a
  // playing time, other media's are counted.
  TrackListSource::Track dvd{1, "Data", 2359327, 0, "", "", ""};
  // With the last argument false, the time column shows the raw sector count. The length is
  // 2359327 × 2048 = 4,831,901,696 bytes, shown as 4608.06 MB.
  source.SetTracks({dvd}, false, "MB", false);
  EXPECT_EQ(source.Text(0, TCOL_TIME), "2359327");
  EXPECT_EQ(source.Text(0, TCOL_LENGTH), "4608.06 MB");
  // With it true, the same sectors read as time. 2359327 = 75 × 31457 + 52, and 31457 seconds is
  // 524 minutes 17 seconds, so the part after the dot is the 52 leftover sectors.
  source.SetTracks({dvd}, false, "MB", true);
  EXPECT_EQ(source.Text(0, TCOL_TIME), "524:17.52");
}

TEST(TrackListRules, CDTextEntriesStopAtTrack99AndCutOnACharacter) {
  // The block starts with every field zeroed before the setters run, so later checks can spot any
  // byte a setter touched.
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  *block = TKCDTextDiscInfo_t{};
  // Entries exist for tracks 1 to 99. Tracks 0 and 100 are refused with false, and reading entry
  // 100 returns empty.
  EXPECT_TRUE(SetCDTextTitle(*block, 1, "One"));
  EXPECT_TRUE(SetCDTextPerformer(*block, 99, "Last"));
  EXPECT_FALSE(SetCDTextTitle(*block, 100, "Beyond")) << "the record has no entry 100";
  EXPECT_FALSE(SetCDTextTitle(*block, 0, "Disc"));
  EXPECT_EQ(CDTextTitle(*block, 1), "One");
  EXPECT_EQ(CDTextPerformer(*block, 99), "Last");
  EXPECT_EQ(CDTextTitle(*block, 100), "");
  // Writing entry 99 must not spill into LastTrack, which follows the entries and must stay zero.
  EXPECT_EQ(block->LastTrack, 0) << "the bytes after the entries are untouched";

  // 159 ASCII bytes and a two-byte character: the character does not fit.
  const std::string tooLong = std::string(159, 'a') + "é" + "more";
  // A field holds 160 bytes. 159 'a' plus the two-byte é would make 161, so the cut falls before é
  // instead of splitting it, leaving 159 bytes.
  EXPECT_EQ(CutCDTextField(tooLong), std::string(159, 'a'));
  // Plain ASCII is cut at exactly 160 bytes.
  EXPECT_EQ(CutCDTextField(std::string(200, 'b')).size(), 160u);
  ASSERT_TRUE(SetCDTextTitle(*block, 2, std::string(300, 'c')));
  // A 300-byte title is stored as its first 160 bytes, and the same track's performer stays empty.
  EXPECT_EQ(CDTextTitle(*block, 2), std::string(160, 'c'));
  EXPECT_EQ(CDTextPerformer(*block, 2), "") << "the title does not run into the performer";
}

TEST(TrackListRules, IsrcCellsTakeTwelveAsciiLettersAndDigits) {
  // Accepted text is upper-cased and must be exactly twelve ASCII letters or digits, or empty.
  // nullopt means the cell refuses the text, as it does for thirteen characters, a hyphen or a
  // non-ASCII letter.
  const struct {
    const char* typed;
    std::optional<std::string> kept;
  } rows[] = {{"usabc1234567", "USABC1234567"},
              {"", ""},
              {"USABC12345678", std::nullopt},
              {"US-AB", std::nullopt},
              {"USÄBC", std::nullopt}};
  for (const auto& r : rows)
    EXPECT_EQ(IsrcCellText(r.typed), r.kept) << r.typed;
}

TEST(TrackListRules, CommandRules) {
  // Each later state is a copy of this audio state with one or two fields changed, so every row
  // isolates that change's effect on one command.
  TrackListState audio;
  audio.projectType = 20;
  audio.virtualTrack = true;
  audio.trackCount = 3;
  audio.selected = 1;
  audio.firstAudio = true;
  TrackListState dao = audio;
  dao.pauseEditable = true;
  TrackListState none = audio;
  none.selected = 0;
  TrackListState two = audio;
  two.selected = 2;
  TrackListState editing = audio;
  editing.editorOpen = true;
  TrackListState mixed = audio;
  mixed.projectType = 50;
  TrackListState vcd = audio;
  vcd.projectType = 70;
  TrackListState video = audio;
  video.track1Video = true;
  TrackListState dvd = audio;
  dvd.dvdMedium = true;
  TrackListState withEditor = audio;
  withEditor.audioEditor = true;
  withEditor.player = true;

  // Rows hold references to the states, which are locals of this test and outlive the loop.
  const struct {
    const char* name;
    int id;
    const TrackListState& s;
    bool enabled;
  } rows[] = {
      {"delete a row", res::ID_VIEW_DELETE_TRACK, audio, true},
      {"delete nothing", res::ID_VIEW_DELETE_TRACK, none, false},
      {"delete with track 1 video", res::ID_EDIT_DELETE, video, false},
      {"delete in a VCD", res::ID_VIEW_DELETE_TRACK, vcd, false},
      {"delete while editing audio", res::ID_VIEW_DELETE_TRACK, editing, false},
      {"clear a row", res::ID_VIEW_CLEAR_TRACK, audio, true},
      {"new track", res::ID_VIEW_NEW_TRACK, audio, true},
      {"new track on a DVD with tracks", res::ID_VIEW_NEW_TRACK, dvd, false},
      {"pause track-at-once", res::ID_VIEW_TRACK_PAUSE, audio, false},
      {"pause disc-at-once", res::ID_VIEW_TRACK_PAUSE, dao, true},
      {"pause all disc-at-once", res::ID_VIEW_PAUSE_ALL_TRACKS, dao, true},
      {"ISRC of an audio row", res::ID_VIEW_TRACK_ISRC, audio, true},
      {"ISRC in mixed mode", res::ID_VIEW_TRACK_ISRC, mixed, false},
      {"artist in mixed mode", res::ID_VIEW_SET_ARTIST_ALL, mixed, false},
      {"artist", res::ID_VIEW_SET_ARTIST_ALL, audio, true},
      {"convert one row", res::ID_PROJECT_CONVERT_TRACK, audio, true},
      {"convert two rows", res::ID_PROJECT_CONVERT_TRACK, two, false},
      {"properties of two rows", res::ID_PROJECT_TRACK_PROPERTIES, two, false},
      {"up one level never", res::ID_VIEW_LEVEL_UP, audio, false},
      {"select all", res::ID_EDIT_SELECT_ALL, audio, true},
      {"select all while editing audio", res::ID_EDIT_SELECT_ALL, editing, false},
      {"play without a player", res::ID_VIEW_PLAY, audio, false},
      {"edit without an editor", res::ID_VIEW_EDIT_AUDIO_TRACK, audio, false},
      {"play with a player", res::ID_VIEW_PLAY, withEditor, true},
      {"edit with an editor", res::ID_VIEW_EDIT_AUDIO_TRACK, withEditor, true},
      {"CD-Text of an audio project", res::ID_VIEW_EDIT_CDTEXT, audio, true},
      {"CD-Text in mixed mode", res::ID_VIEW_EDIT_CDTEXT, mixed, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TrackListCommandEnabled(r.id, r.s), r.enabled) << r.name;
}

TEST(TrackListRules, MenusByTheRowsTrack) {
  // The menu depends on the row's track type, the project type and pause editing. Types 25 and 26
  // share a menu, an audio row's menu differs with pause editing, and type -1 in project 70 gets
  // no menu (0).
  const struct {
    int32_t trackType, projectType;
    bool pauseEditable;
    int menu;
  } rows[] = {{25, 6, false, 1384},   {26, 6, false, 1384},   {200, 20, true, 1367},
              {200, 20, false, 1368}, {115, 70, false, 1386}, {116, 71, false, 1386},
              {1, 12, false, 1383},   {-1, 12, false, 1383},  {-1, 70, false, 0}};
  for (const auto& r : rows)
    EXPECT_EQ(TrackListMenuFor(r.trackType, r.projectType, r.pauseEditable), r.menu)
        << r.trackType << " in " << r.projectType;
  // The pause-editable audio menu has two items more than the other audio menu.
  EXPECT_EQ(TrackListMenuItems(1367).size(), 14u);
  EXPECT_EQ(TrackListMenuItems(1368).size(), 12u);
  // In that menu, type 116 greys convert and verify, while 115 greys nothing.
  EXPECT_EQ(TrackListMenuGreyed(1386, 116),
            (std::vector<int>{res::ID_PROJECT_CONVERT_TRACK, res::ID_PROJECT_VERIFY_TRACK}));
  EXPECT_TRUE(TrackListMenuGreyed(1386, 115).empty());
}

TEST(TrackListRules, DragTargets) {
  // Source and drop are zero-based rows, and moves are one-based numbers. Moving up, the target is
  // the drop row's number; moving down, it is one past it, so rows 1 to 3 become 2 to 5.
  const struct {
    const char* name;
    int source, drop;
    int32_t projectType;
    std::optional<std::pair<int, int>> move;
  } rows[] = {
      {"upwards lands before the row", 3, 1, 20, std::make_pair(4, 2)},
      {"downwards lands after the row", 1, 3, 20, std::make_pair(2, 5)},
      {"no drop row", 2, -1, 20, std::nullopt},
      {"onto itself", 2, 2, 20, std::nullopt},
      {"row 0 of an audio CD", 0, 2, 20, std::make_pair(1, 4)},
      {"row 0 of mixed mode stays", 0, 2, 50, std::nullopt},
      {"nothing onto row 0 of mixed mode", 2, 0, 50, std::nullopt},
  };
  for (const auto& r : rows) {
    // nullopt means no move. That covers no drop row (-1), a drop onto itself, and row 0 of
    // project type 50 used as either source or target.
    const std::optional<TrackMove> m = DragTarget(r.source, r.drop, r.projectType);
    // r.move is read below only when m has a value, so a mismatch in presence must stop the test
    // here.
    ASSERT_EQ(m.has_value(), r.move.has_value()) << r.name;
    if (m) {
      EXPECT_EQ(m->from, r.move->first) << r.name;
      EXPECT_EQ(m->to, r.move->second) << r.name;
    }
  }
}

}  // namespace
}  // namespace project::test

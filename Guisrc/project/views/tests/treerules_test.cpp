// The project tree's rules from tables: node kinds, labels, the folder
// node names and paths, the command rules and the context menus.
#include <resource/commands.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <project/views/treerules.h>

namespace project::test {
namespace {

TEST(TreeRules, TrackTypesGiveTheirNodeKinds) {
  // In this table, 200 maps to an audio node, 25 and 26 to video, and 115 and 116 to the two VCD
  // kinds. The other types, 0 included, give a data node.
  const struct {
    int32_t type;
    int kind;
  } rows[] = {{200, kNodeAudioTrack}, {25, kNodeVideoTrack},    {26, kNodeVideoTrack},
              {115, kNodeVcdTrack},   {116, kNodeVcdPlayTrack}, {1, kNodeDataTrack},
              {40, kNodeDataTrack},   {0, kNodeDataTrack}};
  for (const auto& r : rows)
    EXPECT_EQ(TrackNodeKind(r.type), r.kind) << r.type;
  // Audio and VCD play nodes take no folder children, while a VCD track node does.
  EXPECT_FALSE(TakesDirectoryNodes(kNodeAudioTrack));
  EXPECT_FALSE(TakesDirectoryNodes(kNodeVcdPlayTrack));
  EXPECT_TRUE(TakesDirectoryNodes(kNodeVcdTrack));
}

TEST(TreeRules, RootLabelNamesTheSessionAfterTheFirst) {
  // Sessions 0 and 1 both use the volume text. From session 2 on, the label names the session by
  // its number.
  EXPECT_EQ(RootLabel("Volume", "Session", 0, "Holiday", "Data CD"), "Volume: Holiday (Data CD)");
  EXPECT_EQ(RootLabel("Volume", "Session", 1, "Holiday", "Data CD"), "Volume: Holiday (Data CD)");
  EXPECT_EQ(RootLabel("Volume", "Session", 2, "Holiday", "Data CD"),
            "Session 2: Holiday (Data CD)");
  EXPECT_EQ(TrackLabel("Track", 3, "Audio"), "Track 3 (Audio)");
}

TEST(TreeRules, FolderPathJoinsTheNodesBelowTheTrack) {
  // Names below the track are joined with backslashes. No names give an empty path, and a single
  // name gets no separator.
  EXPECT_EQ(DirectoryNodePath({}), "");
  EXPECT_EQ(DirectoryNodePath({"A"}), "A");
  EXPECT_EQ(DirectoryNodePath({"A", "B"}), "A\\B");
}

TEST(TreeRules, CommandRulesFollowTheSelectedNodeAndTheTrack) {
  TreeState data;  // a data track node of a data CD
  data.projectType = 12;
  data.nodeSelected = true;
  data.virtualTrack = true;
  data.trackCount = 1;
  data.currentTrackType = 1;
  // Each state below copies an earlier one and changes one or two fields, so every row tests that
  // difference alone.
  TreeState root = data;
  root.rootSelected = true;
  TreeState audio = data;
  audio.projectType = 20;
  audio.audioNode = true;
  audio.currentTrackType = 200;
  TreeState audioDao = audio;
  audioDao.pauseEditable = true;
  TreeState packet = data;
  packet.packetWritten = true;
  TreeState video = data;
  video.projectType = 6;
  video.currentVideo = true;
  TreeState dvdRoot = root;
  dvdRoot.dvdMedium = true;
  // vcd and vcdPlay differ only in the current track type, 115 against 116, and that alone decides
  // whether delete is allowed.
  TreeState vcd = data;
  vcd.projectType = 70;
  vcd.currentTrackType = 115;
  TreeState vcdPlay = vcd;
  vcdPlay.currentTrackType = 116;
  // The default state has no node selected and no track. Of its three rows below, only refresh is
  // enabled.
  TreeState none;

  // Rows refer to the states above, which live until the loop ends.
  const struct {
    const char* name;
    int id;
    const TreeState& s;
    bool enabled;
  } rows[] = {
      {"clear on a data node", res::ID_VIEW_CLEAR_TRACK, data, true},
      {"clear on the root", res::ID_VIEW_CLEAR_TRACK, root, false},
      {"clear on a packet track", res::ID_VIEW_CLEAR_TRACK, packet, false},
      {"clear in a VCD project", res::ID_VIEW_CLEAR_TRACK, vcd, false},
      {"new track on the root", res::ID_VIEW_NEW_TRACK, root, true},
      {"new track on a track", res::ID_VIEW_NEW_TRACK, data, false},
      {"new track on a DVD with a track", res::ID_VIEW_NEW_TRACK, dvdRoot, false},
      {"delete a folder of a data track", res::ID_EDIT_DELETE, data, true},
      {"delete on the root", res::ID_EDIT_DELETE, root, false},
      {"delete in a video track", res::ID_EDIT_DELETE, video, false},
      {"delete a VCD MPEG track", res::ID_EDIT_DELETE, vcd, true},
      {"delete a VCD play track", res::ID_EDIT_DELETE, vcdPlay, false},
      {"delete track", res::ID_VIEW_DELETE_TRACK, data, true},
      {"delete track of a video", res::ID_VIEW_DELETE_TRACK, video, false},
      {"delete track of a packet track", res::ID_VIEW_DELETE_TRACK, packet, false},
      {"up one level on a track", res::ID_VIEW_LEVEL_UP, data, true},
      {"up one level on the root", res::ID_VIEW_LEVEL_UP, root, false},
      {"up one level with nothing", res::ID_VIEW_LEVEL_UP, none, false},
      {"pause track-at-once", res::ID_VIEW_TRACK_PAUSE, audio, false},
      {"pause disc-at-once", res::ID_VIEW_TRACK_PAUSE, audioDao, true},
      {"pause on a data node", res::ID_VIEW_TRACK_PAUSE, data, false},
      {"ISRC on an audio node", res::ID_VIEW_TRACK_ISRC, audio, true},
      {"ISRC on a data node", res::ID_VIEW_TRACK_ISRC, data, false},
      {"convert a track", res::ID_PROJECT_CONVERT_TRACK, data, true},
      {"convert a packet track", res::ID_PROJECT_CONVERT_TRACK, packet, false},
      {"verify on the root", res::ID_PROJECT_VERIFY_TRACK, root, false},
      {"properties of a track", res::ID_PROJECT_TRACK_PROPERTIES, data, true},
      {"properties on the root", res::ID_PROJECT_TRACK_PROPERTIES, root, false},
      {"refresh", res::ID_VIEW_REFRESH, none, true},
      {"CD-Text on a virtual audio track", res::ID_VIEW_EDIT_CDTEXT, audioDao, true},
      {"CD-Text without a virtual track", res::ID_VIEW_EDIT_CDTEXT, none, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TreeCommandEnabled(r.id, r.s), r.enabled) << r.name;
}

TEST(TreeRules, EachNodeKindShowsItsMenu) {
  // A directory node loses its menu (0) when the current track is video. Audio nodes choose
  // between two menus by pause editing.
  const struct {
    int kind;
    bool currentVideo, pauseEditable;
    int menu;
  } rows[] = {{kNodeDirectory, false, false, 1392},   {kNodeDirectory, true, false, 0},
              {kNodeRoot, false, false, 1360},        {kNodeDataTrack, false, false, 1362},
              {kNodeAudioTrack, false, true, 1364},   {kNodeAudioTrack, false, false, 1365},
              {kNodeVideoTrack, true, false, 1396},   {kNodeVcdTrack, false, false, 1395},
              {kNodeVcdPlayTrack, false, false, 1395}};
  for (const auto& r : rows)
    EXPECT_EQ(TreeMenuFor(r.kind, r.currentVideo, r.pauseEditable), r.menu) << r.kind;

  // This collects a menu's command ids so membership can be checked by id.
  auto ids = [](int menu) {
    std::vector<int> out;
    for (const ViewMenuItem& i : TreeMenuItems(menu))
      out.push_back(i.id);
    return out;
  };
  auto has = [](const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  EXPECT_TRUE(has(ids(1364), res::ID_VIEW_TRACK_PAUSE));
  EXPECT_TRUE(has(ids(1364), res::ID_VIEW_EDIT_CDTEXT));
  EXPECT_FALSE(has(ids(1365), res::ID_VIEW_TRACK_PAUSE)) << "track-at-once has no pause item";
  EXPECT_FALSE(has(ids(1365), res::ID_VIEW_EDIT_CDTEXT));
  // The track-at-once audio menu equals the pause-editable one minus exactly two items, pause and
  // CD-Text.
  EXPECT_EQ(ids(1365).size() + 2, ids(1364).size());
  EXPECT_TRUE(has(ids(1396), res::ID_VIEW_IMPORT_VIDEO_TS));
  // Every item of each listed menu must carry either a text id or a non-empty literal, so no item
  // shows up blank.
  for (int menu : {1392, 1360, 1362, 1364, 1365, 1396, 1395})
    for (const ViewMenuItem& i : TreeMenuItems(menu))
      EXPECT_TRUE(i.text != 0 || i.literal[0] != '\0') << menu << " item " << i.id;

  // Only the project type, 71, is set. With it, the root menu greys new track, the VCD play node
  // greys convert and verify, and the VCD track node greys nothing.
  TreeState s;
  s.projectType = 71;
  EXPECT_EQ(TreeMenuGreyed(1360, kNodeRoot, s), std::vector<int>{res::ID_VIEW_NEW_TRACK});
  EXPECT_EQ(TreeMenuGreyed(1395, kNodeVcdPlayTrack, s),
            (std::vector<int>{res::ID_PROJECT_CONVERT_TRACK, res::ID_PROJECT_VERIFY_TRACK}));
  EXPECT_TRUE(TreeMenuGreyed(1395, kNodeVcdTrack, s).empty());
}

}  // namespace
}  // namespace project::test

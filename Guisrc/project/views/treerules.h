#pragma once
// The rules of the project tree, without widgets: which kind (and picture)
// a node of a track takes, how the root and the tracks are labelled, the
// name a folder node takes, the folder a node stands for, which commands
// the tree offers in which state and which context menu a node shows.
// The tree applies them; tests read them from tables.
#include <cstdint>
#include <string>
#include <vector>

namespace project {

// Node kinds; each is also the node's picture.
enum TreeNodeKind : int {
  kNodeDirectory = 0,  // picture 1 while selected
  kNodeRoot = 2,
  kNodeDataTrack = 3,  // and every track type without a kind of its own
  kNodeAudioTrack = 4,
  kNodeVideoTrack = 7,
  kNodeVcdTrack = 8,      // Video CD track type 115
  kNodeVcdPlayTrack = 9,  // Video CD track type 116
};
// The item data of a folder node: its folders not yet looked at, or known.
inline constexpr int kDirectoryUnknown = 200;
inline constexpr int kDirectoryKnown = 100;

int TrackNodeKind(int32_t trackType);
bool IsTrackNodeKind(int kind);
// The kinds under which folder nodes grow: data, video and the first Video
// CD track's.
bool TakesDirectoryNodes(int kind);

// "Volume: name (type)" for the first session, "Session 2: name (type)"
// after it; the words come in from the UI texts.
std::string RootLabel(const std::string& volumeWord, const std::string& sessionWord,
                      unsigned session, const std::string& volumeName,
                      const std::string& projectTypeName);
// "Track 3 (Audio)".
std::string TrackLabel(const std::string& trackWord, int track, const std::string& trackTypeName);

// The folder of a folder node from the texts of the folder nodes between
// the track and it, the top one first: "A\B" (relative to the track's
// root, which is changed to first).
std::string DirectoryNodePath(const std::vector<std::string>& folders);

// What the tree's rules look at, taken afresh for each update.
struct TreeState {
  int32_t projectType = 0;
  bool rootSelected = false;
  bool nodeSelected = false;  // any node
  bool audioNode = false;     // an audio track's node is selected
  bool virtualTrack = false;  // the current track is built from files
  bool packetWritten = false;
  bool offlineFormatting = false;
  bool dvdMedium = false;
  int trackCount = 0;
  bool currentVideo = false;     // the current track is a video track
  int32_t currentTrackType = 0;  // the current track's type
  bool pauseEditable = false;    // the volume is written disc-at-once
};

bool IsVcdProject(int32_t projectType);
// Whether a command of the tree is enabled; false for one the tree does
// not handle.
bool TreeCommandEnabled(int id, const TreeState& s);

// The context menu a node of this kind shows: 1392 folder (not while a
// video track is current), 1360 root, 1362 data track, 1364 audio track of
// a disc-at-once volume, 1365 other audio track, 1396 video track, 1395
// Video CD track; 0 for none.
int TreeMenuFor(int kind, bool currentVideo, bool pauseEditable);
// An item of a project view's context menu.
struct ViewMenuItem {
  int id = 0;    // 0: a separator
  int text = 0;  // the UI text; 0 where the item has a literal
  const char* literal = "";
};
std::vector<ViewMenuItem> TreeMenuItems(int menu);
// The items a menu shows greyed on top of its commands' own rules.
std::vector<int> TreeMenuGreyed(int menu, int kind, const TreeState& s);

}  // namespace project

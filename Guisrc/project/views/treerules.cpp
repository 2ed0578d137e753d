/*
 * Maps track types to node kinds and menus, builds the tree's labels and folder paths, and decides
 * command and menu-item enablement from a TreeState snapshot. TreeMenuFor picks a menu id from a
 * node's kind, TreeMenuItems lists that menu's items, and TreeMenuGreyed greys some of them beyond
 * TreeCommandEnabled's own answers. Each function depends only on its arguments.
 */
#include <project/views/treerules.h>

#include <resource/commands.h>

#include <project/views/projectviewids.h>

namespace project {

// Types 25 and 26 both become video nodes; any type not listed, negative ones included, falls to
// the data-track kind.
int TrackNodeKind(int32_t trackType) {
  switch (trackType) {
    case 200:
      return kNodeAudioTrack;
    case 25:
    case 26:
      return kNodeVideoTrack;
    case 115:
      return kNodeVcdTrack;
    case 116:
      return kNodeVcdPlayTrack;
    default:
      return kNodeDataTrack;
  }
}

bool IsTrackNodeKind(int kind) {
  return kind == kNodeDataTrack || kind == kNodeAudioTrack || kind == kNodeVideoTrack ||
         kind == kNodeVcdTrack || kind == kNodeVcdPlayTrack;
}

bool TakesDirectoryNodes(int kind) {
  return kind == kNodeDirectory || kind == kNodeDataTrack || kind == kNodeVideoTrack ||
         kind == kNodeVcdTrack;
}

std::string RootLabel(const std::string& volumeWord, const std::string& sessionWord,
                      unsigned session, const std::string& volumeName,
                      const std::string& projectTypeName) {
  // Session 0 is treated like session 1 and gets the volume word: session 1 gives "Volume: X (T)",
  // session 3 gives "Session 3: X (T)".
  if (session <= 1)
    return volumeWord + ": " + volumeName + " (" + projectTypeName + ")";
  return sessionWord + " " + std::to_string(session) + ": " + volumeName + " (" + projectTypeName +
         ")";
}

std::string TrackLabel(const std::string& trackWord, int track, const std::string& trackTypeName) {
  return trackWord + " " + std::to_string(track) + " (" + trackTypeName + ")";
}

// Joins with backslashes, with none leading or trailing: {"A","B"} gives "A\B", and an empty list
// gives an empty string.
std::string DirectoryNodePath(const std::vector<std::string>& folders) {
  std::string path;
  for (const std::string& f : folders) {
    if (!path.empty())
      path += '\\';
    path += f;
  }
  return path;
}

bool IsVcdProject(int32_t projectType) {
  return projectType == 70 || projectType == 71;
}

bool TreeCommandEnabled(int id, const TreeState& s) {
  const bool vcd = IsVcdProject(s.projectType);
  const bool root = s.rootSelected;
  switch (id) {
    case res::ID_VIEW_CLEAR_TRACK:
      // Clearing needs a non-root node of a file-built track that is not packet-written, and never
      // applies in a Video CD project.
      return s.nodeSelected && !vcd && s.virtualTrack && !s.packetWritten && !root;
    case res::ID_VIEW_NEW_TRACK:
      // On a DVD medium that already has one track, a new track is refused.
      return !vcd && !(s.dvdMedium && s.trackCount >= 1) && root && !s.packetWritten &&
             !s.offlineFormatting;
    case res::ID_EDIT_DELETE:
      if (!s.nodeSelected)
        return false;
      // In a Video CD project only a current track of type 115 allows deleting, whatever node is
      // selected, the root included.
      if (vcd)
        return s.currentTrackType == 115;
      return !root && !s.currentVideo;
    case res::ID_VIEW_DELETE_TRACK:
      return s.nodeSelected && !vcd && !s.packetWritten && !s.offlineFormatting && !root &&
             !s.currentVideo;
    case res::ID_VIEW_LEVEL_UP:
      return s.nodeSelected && !root;
    case res::ID_VIEW_TRACK_PAUSE:
      // Pause and ISRC both need an audio node of a file-built track; the pause also needs a
      // disc-at-once volume.
      return s.virtualTrack && s.audioNode && s.pauseEditable;
    case res::ID_VIEW_TRACK_ISRC:
      return s.virtualTrack && s.audioNode;
    case res::ID_VIEW_EDIT_CDTEXT:
      return s.virtualTrack;
    case res::ID_PROJECT_CONVERT_TRACK:
    case res::ID_PROJECT_VERIFY_TRACK:
      return s.nodeSelected && s.virtualTrack && !root && !s.packetWritten;
    case res::ID_PROJECT_TRACK_PROPERTIES:
      return s.nodeSelected && s.virtualTrack && !root;
    // Refresh is enabled in every state.
    case res::ID_VIEW_REFRESH:
      return true;
    default:
      return false;
  }
}

int TreeMenuFor(int kind, bool currentVideo, bool pauseEditable) {
  switch (kind) {
    case kNodeDirectory:
      // A folder shows no menu while a video track is current.
      return currentVideo ? 0 : 1392;
    case kNodeRoot:
      return 1360;
    case kNodeDataTrack:
      return 1362;
    case kNodeAudioTrack:
      return pauseEditable ? 1364 : 1365;
    case kNodeVideoTrack:
      return 1396;
    case kNodeVcdTrack:
    case kNodeVcdPlayTrack:
      return 1395;
    default:
      return 0;
  }
}

std::vector<ViewMenuItem> TreeMenuItems(int menu) {
  const ViewMenuItem verify{res::ID_PROJECT_VERIFY_TRACK, IDS_MENU_VERIFY_CONTENTS};
  const ViewMenuItem convert{res::ID_PROJECT_CONVERT_TRACK, IDS_MENU_CONVERT_TO_PHYSICAL};
  const ViewMenuItem properties{res::ID_PROJECT_TRACK_PROPERTIES, IDS_MENU_PROPERTIES};
  const ViewMenuItem clear{res::ID_VIEW_CLEAR_TRACK, IDS_MENU_CLEAR_CONTENTS};
  const ViewMenuItem deleteTrack{res::ID_VIEW_DELETE_TRACK, IDS_MENU_VIEW_DELETE_TRACK};
  switch (menu) {
    case 1392:
      return {{res::ID_EDIT_DELETE, IDS_MENU_DELETE}};
    case 1360:
      return {{res::ID_PROJECT_VERIFY, IDS_MENU_VERIFY_CONTENTS},
              {res::ID_PROJECT_CONVERT_TO_PHYSICAL, IDS_MENU_CONVERT_TO_PHYSICAL},
              {res::ID_VIEW_NEW_TRACK, IDS_MENU_CREATE_NEW_TRACK},
              {res::ID_PROJECT_VOLUME_PROPERTIES, IDS_MENU_PROPERTIES}};
    case 1362:
      return {deleteTrack, clear, verify, convert, properties};
    // Menu 1364 adds the pause and CD-Text items and 1365 leaves both out; both keep ISRC. Clear
    // and convert use audio-specific texts here instead of the shared items.
    case 1364:
    case 1365: {
      std::vector<ViewMenuItem> items{
          {res::ID_VIEW_CLEAR_TRACK, IDS_MENU_VIEW_CLEAR_TRACK},
          deleteTrack,
          verify,
          {res::ID_PROJECT_CONVERT_TRACK, IDS_MENU_PROJECT_CONVERT_TRACK}};
      if (menu == 1364)
        items.push_back({res::ID_VIEW_TRACK_PAUSE, IDS_MENU_VIEW_TRACK_PAUSE});
      items.push_back({res::ID_VIEW_TRACK_ISRC, IDS_MENU_VIEW_TRACK_ISRC});
      // The CD-Text item has no UI text id, so it carries a literal label.
      if (menu == 1364)
        items.push_back({res::ID_VIEW_EDIT_CDTEXT, 0, "&Edit CDText"});
      items.push_back({res::ID_PROJECT_TRACK_PROPERTIES, IDS_MENU_TRACK_PROPERTIES});
      return items;
    }
    case 1396:
      return {clear,
              {res::ID_VIEW_IMPORT_VIDEO_TS, IDS_MENU_IMPORT_VIDEO_TS},
              verify,
              convert,
              properties};
    case 1395:
      return {verify, convert, properties};
    default:
      return {};
  }
}

std::vector<int> TreeMenuGreyed(int menu, int kind, const TreeState& s) {
  std::vector<int> greyed;
  // Repeats ID_VIEW_NEW_TRACK's Video CD and one-track DVD conditions, so the item is also greyed
  // in the menu itself.
  if (menu == 1360 && (IsVcdProject(s.projectType) || (s.dvdMedium && s.trackCount >= 1)))
    greyed.push_back(res::ID_VIEW_NEW_TRACK);
  // A Video CD play track shares menu 1395 with other Video CD tracks but cannot convert or
  // verify.
  if (menu == 1395 && kind == kNodeVcdPlayTrack) {
    greyed.push_back(res::ID_PROJECT_CONVERT_TRACK);
    greyed.push_back(res::ID_PROJECT_VERIFY_TRACK);
  }
  return greyed;
}

}  // namespace project

/*
 * Holds the widget-free rules for the project's file list. They cover the column texts for sizes,
 * dates, times and sectors, the free-space and overfull texts, where a drop goes, new folder
 * names, which commands are enabled, and which context menu to build and what to grey in it. Each
 * function works only on its arguments, so the view fills a FileListState and asks.
 * FileListCommandEnabled and GreyedMenuItems answer separately from the same state.
 */
#include <project/views/filelistrules.h>

#include <kelnapi/kelnapi.h>
#include <resource/commands.h>

#include <strings.h>
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include <app/common/apptexts.h>
#include <project/views/projectviewids.h>

namespace project {

namespace {

constexpr int32_t kVcdDataTrack = 115;
constexpr int32_t kVcdMpegTrack = 116;

// Only these two project type values count as Video CD for the rules below.
bool isVideoCDProject(int32_t projectType) {
  return projectType == 70 || projectType == 71;
}

// The sizes are compared first, so strncasecmp over a.size() characters covers the whole of both
// strings.
bool equalNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

// Rounds up to whole kilobytes: 0 bytes gives "0 KB", 1 and 1024 give "1 KB", and 1025 gives "2
// KB".
std::string FormatSizeKB(uint64_t bytes) {
  const uint64_t kb = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
  char text[48];
  std::snprintf(text, sizeof text, "%" PRIu64 " KB", kb);
  return text;
}

// Prints month/day/year hour:minute, with the stored Year taken as an offset added to 1900.
std::string FormatDate(const TKFileDate_t& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%02u/%02u/%04u %02u:%02u", unsigned{date.Month},
                unsigned{date.Day}, unsigned{date.Year} + 1900u, unsigned{date.Hour},
                unsigned{date.Minute});
  return text;
}

// Prints minutes, seconds and frames with at least two digits each; the minutes may run wider.
std::string FormatSectorsAsTime(uint32_t sectors) {
  uint16_t minutes = 0;
  uint8_t seconds = 0, frames = 0;
  // Past 65535 minutes, which no medium holds, the time shows as zero.
  (void)CKELNApi::mf_SectorsToATime(sectors, 1, &minutes, &seconds, &frames);
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u.%02u", unsigned{minutes}, unsigned{seconds},
                unsigned{frames});
  return text;
}

// A start sector with the top bit set prints with a leading '*' and only its low 28 bits. Example:
// 0x80000010 shows as "*16".
std::string StartSectorText(uint32_t startSector) {
  char text[24];
  if (startSector >= 0x80000000u)
    std::snprintf(text, sizeof text, "*%u", startSector & 0x0FFFFFFFu);
  else
    std::snprintf(text, sizeof text, "%u", startSector);
  return text;
}

// True when the session starts after the entry's sector, so the entry lies in an earlier session.
bool IsPreviousSession(uint32_t startSector, uint32_t sessionStart) {
  return sessionStart > startSector;
}

// UDF wins over Joliet, and Joliet over ISO.
std::string FileSystemWord(bool udf, bool joliet) {
  return udf ? "UDF" : joliet ? "Joliet" : "ISO";
}

namespace {

// `sectors` as the free space shows them: a time for an audio CD, else
// whole megabytes, rounded up for an excess so that 0MB never hides one.
std::string spaceAmount(bool asTime, uint64_t sectors, bool mode2, bool excess) {
  // Times are capped at UINT32_MAX sectors. Mode 2 counts 2324 bytes a sector, otherwise 2048.
  // Example: 1 sector (2048 bytes) shows as 1MB when it is an excess and 0MB otherwise.
  if (asTime)
    return FormatSectorsAsTime(static_cast<uint32_t>(std::min<uint64_t>(sectors, UINT32_MAX)));
  const uint64_t bytes = sectors * (mode2 ? 2324u : 2048u);
  const uint64_t megabytes = excess ? (bytes + 1048575u) / 1048576u : bytes / 1048576u;
  return std::to_string(megabytes) + app::UiText(IDS_MEGABYTES);
}

}  // namespace

// A negative sectorsLeft is negated in unsigned arithmetic, so even INT64_MIN gets a magnitude; it
// is then shown with '-' and rounded up. Example: -10 sectors without mode 2 give "-1MB".
std::string FreeSpaceText(bool asTime, int64_t sectorsLeft, bool mode2) {
  const bool over = sectorsLeft < 0;
  const uint64_t sectors =
      over ? 0 - static_cast<uint64_t>(sectorsLeft) : static_cast<uint64_t>(sectorsLeft);
  return app::UiText(IDS_FREE_SPACE) + ": " + (over ? "-" : "") +
         spaceAmount(asTime, sectors, mode2, over);
}

// A negative count is treated as zero. The amount always uses the 2048-byte sector size and rounds
// up.
std::string OverfullText(bool asTime, int64_t overSectors) {
  return app::FillText(
      app::UiText(IDS_PROJECT_OVERFULL),
      spaceAmount(asTime, static_cast<uint64_t>(std::max<int64_t>(0, overSectors)), false, true));
}

// Only a video track routes specially: it imports when dropped into the VIDEO_TS folder and
// refuses while VIDEO_TS is empty. Every other drop adds files.
DropRoute RouteDrop(bool videoTrack, bool inVideoTSFolder, bool videoTSEmpty) {
  if (videoTrack && inVideoTSFolder)
    return DropRoute::ImportVideoTS;
  if (videoTrack && videoTSEmpty)
    return DropRoute::RefuseUntilVideoTS;
  return DropRoute::AddFiles;
}

// Tries base, then base1, base2 and so on, until no taken name matches ignoring case. Example:
// with "new folder" and "New Folder1" taken, base "New Folder" gives "New Folder2".
std::string NewFolderName(const std::string& base, const std::vector<std::string>& taken) {
  auto isTaken = [&](const std::string& name) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const std::string& t) { return equalNoCase(t, name); });
  };
  std::string name = base;
  for (int n = 1; isTaken(name); ++n)
    name = base + std::to_string(n);
  return name;
}

// In a Video CD project, the edit commands depend only on whether the track is the VCD data track.
// A virtual video track follows the VIDEO_TS rules, and the remaining cases need layout 1 and no
// audio node. Ids not listed are disabled.
bool FileListCommandEnabled(int id, const FileListState& s) {
  const bool vcd = isVideoCDProject(s.projectType);
  const bool vcdData = s.trackType == kVcdDataTrack;
  const bool video = s.virtualTrack && s.videoTrack;
  switch (id) {
    case res::ID_EDIT_NEW_FOLDER:
      if (vcd)
        return vcdData;
      if (video)
        return s.layout == 1 && !s.inVideoTSFolder && !s.videoTSEmpty;
      return s.layout == 1 && !s.audioNode;
    case res::ID_EDIT_RENAME_FILE:
      if (vcd)
        return vcdData;
      if (video)
        return s.layout == 1 && !s.firstSelectedIsVideoTS && !s.inVideoTSFolder;
      return s.layout == 1 && !s.audioNode;
    case res::ID_EDIT_DELETE:
      if (vcd)
        return vcdData;
      // A selection holding the VIDEO_TS folder is deleted but for it, and
      // the delete says why it stays.
      if (video)
        return !s.inVideoTSFolder;
      // Outside Video CD and video tracks, delete is allowed in every layout but 2.
      return s.layout != 2;
    case res::ID_EDIT_RESTORE_FILES:
      return !vcd && s.layout == 1 && !s.audioNode && !s.videoTrack && !s.packetWritten;
    case res::ID_EDIT_ROCK_RIDGE_PROPERTIES:
      return s.rockRidge && s.selected > 0 && !s.pureUDF;
    case res::ID_VIEW_PLAY:
      return s.player && s.audioTrack && s.selected == 1;
    case res::ID_VIEW_DECLICK:
      return s.declickTool && s.audioTrack && s.selected == 1;
    case res::ID_VIEW_NEW_TRACK:
      return !vcd && !s.dvdMedium && !s.packetWritten;
    case res::ID_PROJECT_CONVERT_TRACK:
    case res::ID_PROJECT_VERIFY_TRACK:
      return !s.packetWritten;
    case res::ID_VIEW_LARGE_ICONS:
    case res::ID_VIEW_SMALL_ICONS:
    case res::ID_VIEW_LIST:
    case res::ID_VIEW_DETAILS:
      return s.layout == 1;
    case res::ID_EDIT_SELECT_ALL:
    case res::ID_VIEW_LEVEL_UP:
    case res::ID_PROJECT_TRACK_PROPERTIES:
    case res::ID_VIEW_REFRESH:
    case res::ID_VIEW_IMPORT_AUDIO_TS:
      return true;
    default:
      return false;
  }
}

// Returns -1, meaning no menu, for a non-virtual track. Video is checked before audio, so a track
// with both flags gets kind 2. VCD tracks of other types fall through to kind 1.
int ContextMenuKind(const FileListState& s) {
  if (!s.virtualTrack)
    return -1;
  if (s.videoTrack)
    return 2;
  if (s.audioTrack)
    return 0;
  if (s.vcdTrack && s.trackType == kVcdMpegTrack)
    return 3;
  if (s.vcdTrack && s.trackType == kVcdDataTrack)
    return 4;
  return 1;
}

// Kind 0 gets the short audio menu and every other non-negative kind the full edit menu, so kinds
// 3 and 4 differ from kind 1 only by greying. The 0 entries sit between groups.
std::vector<int> ContextMenuItems(int kind) {
  if (kind < 0)
    return {};
  if (kind == 0)
    return {res::ID_VIEW_LEVEL_UP,  kViewSubmenu,      0,
            res::ID_EDIT_DELETE,    res::ID_VIEW_PLAY, kAudioFiltersSubmenu,
            res::ID_EDIT_SELECT_ALL};
  return {res::ID_VIEW_LEVEL_UP,
          kViewSubmenu,
          0,
          res::ID_EDIT_NEW_FOLDER,
          res::ID_EDIT_RENAME_FILE,
          res::ID_EDIT_DELETE,
          res::ID_EDIT_RESTORE_FILES,
          res::ID_EDIT_ROCK_RIDGE_PROPERTIES,
          0,
          res::ID_EDIT_SELECT_ALL};
}

// Greying depends on the kind and the state. An id may be added more than once, so the result is
// sorted ascending and has repeats removed. Kind 3 greys even the layout items, and kinds outside
// 0 to 4 grey nothing.
std::vector<int> GreyedMenuItems(int kind, const FileListState& s) {
  std::vector<int> greyed;
  auto grey = [&](std::initializer_list<int> ids) { greyed.insert(greyed.end(), ids); };
  const bool none = s.selected == 0;
  switch (kind) {
    case 0:
      if (s.selected != 1)
        grey({res::ID_VIEW_PLAY, kAudioFiltersSubmenu});
      break;
    case 1:
      if (!s.rockRidge || s.pureUDF)
        grey({res::ID_EDIT_ROCK_RIDGE_PROPERTIES});
      // A packet-written track may grey Rock Ridge properties a second time; the duplicate is
      // removed below.
      if (s.packetWritten)
        grey({res::ID_EDIT_RESTORE_FILES, res::ID_EDIT_SELECT_ALL,
              res::ID_EDIT_ROCK_RIDGE_PROPERTIES});
      if (none)
        grey({res::ID_EDIT_RENAME_FILE, res::ID_EDIT_DELETE, res::ID_EDIT_RESTORE_FILES});
      break;
    case 2:
      if (s.inVideoTSFolder || s.videoTSEmpty)
        grey({res::ID_EDIT_NEW_FOLDER});
      if (s.firstSelectedIsVideoTS || s.inVideoTSFolder || none)
        grey({res::ID_EDIT_RENAME_FILE});
      if (s.inVideoTSFolder || none)
        grey({res::ID_EDIT_DELETE});
      grey({res::ID_EDIT_RESTORE_FILES, res::ID_EDIT_ROCK_RIDGE_PROPERTIES});
      break;
    case 3:
      grey({res::ID_EDIT_NEW_FOLDER, res::ID_EDIT_RENAME_FILE, res::ID_EDIT_RESTORE_FILES,
            res::ID_EDIT_DELETE, res::ID_EDIT_SELECT_ALL, res::ID_VIEW_LARGE_ICONS,
            res::ID_VIEW_SMALL_ICONS, res::ID_VIEW_LIST, res::ID_VIEW_DETAILS});
      break;
    case 4:
      grey({res::ID_EDIT_RESTORE_FILES});
      if (none)
        grey({res::ID_EDIT_RENAME_FILE, res::ID_EDIT_DELETE});
      break;
    default:
      break;
  }
  std::sort(greyed.begin(), greyed.end());
  greyed.erase(std::unique(greyed.begin(), greyed.end()), greyed.end());
  return greyed;
}

}  // namespace project

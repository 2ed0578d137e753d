/*
 * Holds the rules behind the explorer panes: matching paths to drive folders, turning a drive read
 * into what the disc-information list shows and its label, naming a disc's medium from its flag
 * bits, filtering copy selections, and reading a disc with one try. Only ReadDiscWithOneTry
 * touches a recorder; the other functions work on the values passed in.
 */
#include <project/views/explorerrules.h>

#include <controls/shell/shellfolders.h>
#include <kelnapi/recorder.h>

namespace project {

namespace {

// The mode bits of the read the explorer makes.
constexpr uint16_t kDiscInfoMode = 0x13E;

}  // namespace

// Both sides go through CleanPath before comparing, so two spellings that clean to the same path
// match. A drive with an empty folder never matches, an empty path finds none, and the first
// matching drive wins.
std::optional<ExplorerDrive> DriveAt(const std::vector<ExplorerDrive>& drives,
                                     const std::string& path) {
  if (path.empty())
    return std::nullopt;
  const std::string clean = keln::controls::CleanPath(path);
  for (const ExplorerDrive& d : drives)
    if (!d.folder.empty() && keln::controls::CleanPath(d.folder) == clean)
      return d;
  return std::nullopt;
}

// With no drive, the defaults stand: the explorer list, Nothing shown, an empty label (which
// leaves the item's text), and the path kept. Locked and no-disc reads show their message and do
// not keep the path.
ExplorerSelection ExplorerSelectionFor(const std::optional<ExplorerDrive>& drive, DriveRead read,
                                       const TKDiscInfoEx_t& info) {
  ExplorerSelection s;
  if (!drive)
    return s;
  const auto label = [&](const std::string& what) { return what + " (" + drive->name + ")"; };
  switch (read) {
    case DriveRead::NoRecorder:
      s.explorerList = false;
      s.shows = DiscInfoShows::DeviceLocked;
      s.label = label("Device locked");
      s.keepPath = false;
      return s;
    case DriveRead::NoDisc:
      s.explorerList = false;
      s.shows = DiscInfoShows::NoDisc;
      s.label = label("No Disc Loaded");
      s.keepPath = false;
      return s;
    case DriveRead::Read:
      break;
  }
  // Example: discKind 2 with 1 session and 1 track keeps the explorer list and only relabels the
  // item. discKind 2 with 1 session and 3 tracks shows Tracks, or Properties when the DVD flag is
  // set. discKind 1 always shows Properties.
  s.label = label(DiscMediaTypeName(info));
  // A disc of one track per session that is neither audio nor blank shows
  // its files.
  if (info.discKind != 0 && info.discKind != 1 && info.sessionCount >= info.trackCount)
    return s;
  s.explorerList = false;
  s.shows = info.discKind == 1 || (info.mediaFlags & TK_MEDIA_LO_DVD) ? DiscInfoShows::Properties
                                                                      : DiscInfoShows::Tracks;
  return s;
}

// The flag bits are tested in a fixed order (BD, then HD DVD, then DVD, then CD), so a disc
// carrying several bits takes the first match. Only BD-RE, BD-R, BD-ROM, DVD+R, DVD-R and DVD-ROM
// get the " DL" suffix when layerCount > 1. With no medium bit set, a firstWritable of 0 or more
// names a CD-R; otherwise the disc is a CD-ROM.
std::string DiscMediaTypeName(const TKDiscInfoEx_t& info) {
  const uint32_t lo = static_cast<uint32_t>(info.mediaFlags);
  const uint32_t hi = static_cast<uint32_t>(info.mediaFlags >> 32);
  const std::string dl = info.layerCount > 1 ? " DL" : "";
  if (hi & TK_MEDIA_HI_BD_RE)
    return "BD-RE" + dl;
  if (hi & TK_MEDIA_HI_BD_R)
    return "BD-R" + dl;
  if (hi & TK_MEDIA_HI_BD_ROM)
    return "BD-ROM" + dl;
  if (hi & TK_MEDIA_HI_HDDVD_RW)
    return "HD DVD-RW";
  if (hi & TK_MEDIA_HI_HDDVD_R)
    return "HD DVD-R";
  if (hi & TK_MEDIA_HI_HDDVD_ROM)
    return "HD DVD-ROM";
  if (lo & TK_MEDIA_LO_DVDRAM)
    return "DVD-RAM";
  if (lo & TK_MEDIA_LO_DVDPRW)
    return "DVD+RW";
  if (lo & TK_MEDIA_LO_DVDPR)
    return "DVD+R" + dl;
  if (lo & TK_MEDIA_LO_DVDRW)
    return "DVD-RW";
  if (lo & TK_MEDIA_LO_DVDR)
    return "DVD-R" + dl;
  if ((lo & 0xF6000000u) || (hi & TK_MEDIA_HI_DVD_TYPE))
    return "DVD-ROM" + dl;
  if (lo & TK_MEDIA_LO_ERASABLE)
    return "CD-RW";
  if (info.firstWritable >= 0)
    return "CD-R";
  return "CD-ROM";
}

std::string DriveListLabel(const ExplorerDrive& drive, bool locked) {
  return locked ? "Device locked (" + drive.name + ")" : drive.name;
}

// Drops empty paths, paths ending in '/' or '\', and drive roots; a path inside a drive's folder
// is kept. The selection order is preserved.
std::vector<std::string> CopyablePaths(const std::vector<std::string>& selected,
                                       const std::vector<ExplorerDrive>& drives) {
  std::vector<std::string> paths;
  for (const std::string& p : selected)
    if (!p.empty() && p.back() != '/' && p.back() != '\\' && !DriveAt(drives, p))
      paths.push_back(p);
  return paths;
}

// The guard is built before the count is cut to one, so its destructor puts back the saved count
// whether the read returns normally or throws. The error details are discarded; only a nonzero
// result counts as read.
bool ReadDiscWithOneTry(CRecorder& recorder, TKDiscInfoEx_t* info) {
  struct Tries {
    CRecorder& r;
    uint16_t saved;
    // The recorder's own count, put back as it was.
    ~Tries() { (void)r.mf_SetDiscInfoRetries(saved); }
  } tries{recorder, recorder.mf_GetDiscInfoRetries()};
  // A recorder that keeps its own count only takes longer to answer.
  (void)recorder.mf_SetDiscInfoRetries(1);
  TKError_t err{};
  return recorder.mf_DiscInfo(info, &err, 0, kDiscInfoMode) != 0;
}

}  // namespace project

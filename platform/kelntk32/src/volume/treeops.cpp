#include "volume/treeops.h"

#include "core/userfiles.h"
#include "volume/audiodecoder.h"
#include "volume/names.h"
#include "volume/trackops.h"
#include "volume/videocd.h"

#include <kelnaw32/utf8.h>
#include <kelntk32/errors.h>

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <system_error>
#include <unordered_set>

namespace keln::tk::volume {

namespace fs = std::filesystem;

namespace {

// The selected track when it holds files the calls may change.
bool fileTrack(OpenVolume& v, Track*& t, Failure& f) {
  if (!selectedTrack(v, t, f))
    return false;
  if (!t->isVirtual())
    return refuse(
        f, TK_ERR_TRACK_KIND,
        "track " + std::to_string(v.current) + " is an external image; it holds no files");
  return true;
}

bool isAudio(const Track& t) {
  return t.kind() == TrackKind::Audio;
}

bool resolve(const OpenVolume& v, const Track& t, std::string_view path, uint32_t& out, Failure& f);

// The selected file track and the entry at `path` in it.
bool entryAt(OpenVolume& v, std::string_view path, Track*& t, uint32_t& at, Failure& f) {
  return fileTrack(v, t, f) && resolve(v, *t, path, at, f);
}

// The child of `folder` that `name` means: the name itself, or the name the
// track keeps for it when the track translates names.
uint32_t lookup(const Track& t, uint32_t folder, std::string_view name) {
  uint32_t found = t.tree.find(folder, name);
  if (found != kNoIndex)
    return found;
  std::string stored, why;
  for (bool asFolder : {false, true})
    if (checkName(t, name, asFolder, stored, why) && stored != name)
      if ((found = t.tree.find(folder, stored)) != kNoIndex)
        return found;
  return kNoIndex;
}

// A host file added under the name of a file that the disc holds already
// takes its place in the new session, as a session's own files do; the
// earlier file stays in its own session.
bool replacesOnDisc(const Track& t, uint32_t existing, bool folder) {
  return existing != kNoIndex && !folder && (t.tree.node(existing).flags & kNodeOnDisc);
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string_view::npos)
      end = path.size();
    if (end > pos)
      parts.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

bool resolve(const OpenVolume& v, const Track& t, std::string_view path, uint32_t& out,
             Failure& f) {
  uint32_t at = !path.empty() && path[0] == '\\' ? FileTree::kRoot : v.folder;
  for (std::string_view part : components(path)) {
    if (part == ".")
      continue;
    if (part == "..") {
      if (at != FileTree::kRoot)
        at = t.tree.node(at).parent;
      continue;
    }
    if (!t.tree.node(at).isFolder())
      return refuse(f, TK_ERR_PATH_NOT_FOUND,
                    "\"" + shownPath(path) + "\": not a folder on the way");
    uint32_t next = lookup(t, at, part);
    if (next == kNoIndex)
      return refuse(f, TK_ERR_PATH_NOT_FOUND,
                    "\"" + shownPath(path) + "\" is not in track " + std::to_string(v.current));
    at = next;
  }
  out = at;
  return true;
}

// Splits a path into its folder (resolved) and last name.
bool resolveParent(const OpenVolume& v, const Track& t, std::string_view path, uint32_t& folder,
                   std::string_view& name, Failure& f) {
  std::size_t slash = path.rfind('\\');
  std::string_view head =
      slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
  name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..")
    return refuse(f, TK_ERR_BAD_NAME, "\"" + shownPath(path) + "\" names no entry");
  if (slash == std::string_view::npos) {
    folder = v.folder;
    return true;
  }
  if (!resolve(v, t, head, folder, f))
    return false;
  if (!t.tree.node(folder).isFolder())
    return refuse(f, TK_ERR_PATH_NOT_FOUND, "\"" + shownPath(head) + "\" is not a folder");
  return true;
}

// Names given to entries of a folder that is still being planned, found by
// hash: a folder of 100,000 entries costs what 1,000 folders of 100 do.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// The name a new entry gets in `folder`, numbered when a translation is taken.
bool nameForNew(const Track& t, uint32_t folder, std::string_view name, bool isFolder,
                const NameSet* taken, std::string& stored, const std::string& shownAs, Failure& f) {
  std::string why;
  if (!checkName(t, name, isFolder, stored, why))
    return refuse(f, TK_ERR_BAD_NAME, shownAs + ": " + why);
  auto used = [&](const std::string& n) {
    return t.tree.find(folder, n) != kNoIndex || (taken && taken->count(n));
  };
  if (!used(stored))
    return true;
  if (!translatesNames(nameHandling(t)) || stored == name)
    return refuse(f, TK_ERR_NAME_EXISTS,
                  shownAs + ": \"" + stored + "\" is already in " + t.tree.shownPath(folder));
  for (unsigned n = 1; n < 100000; ++n) {
    std::string candidate = numberedName(t, stored, isFolder, n);
    if (!used(candidate)) {
      stored = std::move(candidate);
      return true;
    }
  }
  return refuse(f, TK_ERR_NAME_EXISTS, shownAs + ": no free ISO name is left for it");
}

bool checkFolderLimits(const Track& t, uint32_t depth, uint64_t newFolders, uint32_t maxFolders,
                       const std::string& shownAs, Failure& f) {
  const uint32_t nesting = t.params.MaxDirNestingLevel ? t.params.MaxDirNestingLevel : 8;
  if (depth > nesting)
    return refuse(f, TK_ERR_TOO_DEEP,
                  shownAs + ": folder level " + std::to_string(depth) +
                      " is deeper than the track's maximum nesting level " +
                      std::to_string(nesting));
  const uint32_t limit = maxFolders & 0xFFFF ? maxFolders & 0xFFFF : 0xFFFF;
  if (t.tree.folderCount() + newFolders > limit)
    return refuse(
        f, TK_ERR_TOO_MANY_DIRS,
        shownAs + ": the track would hold more than " + std::to_string(limit) + " folders");
  return true;
}

void fillDate(int64_t mtime, TKFileDate_t& d) {
  std::time_t t = static_cast<std::time_t>(mtime);
  std::tm tm{};
  if (!localtime_r(&t, &tm))
    return;
  d.Year = static_cast<uint8_t>(std::clamp(tm.tm_year, 0, 255));
  d.Month = static_cast<uint8_t>(tm.tm_mon + 1);
  d.Day = static_cast<uint8_t>(tm.tm_mday);
  d.Hour = static_cast<uint8_t>(tm.tm_hour);
  d.Minute = static_cast<uint8_t>(tm.tm_min);
  d.Second = static_cast<uint8_t>(tm.tm_sec);
}

void fillEntry(const Volume& vol, const Track& t, uint32_t index, FileInfo_t& out) {
  std::memset(&out, 0, sizeof out);
  const FsNode& n = t.tree.node(index);
  copyField(out.FileName, n.name);
  if (!n.isFolder() && !(n.flags & kNodeOnDisc))
    copyField(out.SourcePath, sourcePath(vol, t, index));
  out.FileMode = n.mode;
  out.FileUID = static_cast<int32_t>(n.uid);
  out.FileGID = static_cast<int32_t>(n.gid);
  out.IsDirectory = n.isFolder() ? 1 : 0;
  out.IsHidden = n.flags & kNodeHidden ? 1 : 0;
  fillDate(n.mtime, out.FileDate);
  // A file of a session project that is not on the disc yet lies in the new
  // session, which readers tell from the earlier files by this sector.
  out.StartSector = n.flags & kNodeStartSector
                        ? static_cast<int32_t>(0x80000000u | (n.startSector & 0x0FFFFFFF))
                    : n.flags & kNodeOnDisc       ? n.startSector
                    : vol.append && !n.isFolder() ? static_cast<int32_t>(vol.append->startSector)
                                                  : 0;
  out.FileSize = n.size;
}

FsNode& initNode(Track& t, uint32_t index, bool folder) {
  FsNode& n = t.tree.node(index);
  n.mode = (folder ? t.params.DefaultDirMode : t.params.DefaultFileMode) & 07777;
  n.uid = t.params.DefaultUID;
  n.gid = t.params.DefaultGID;
  return n;
}

// The file at `to`, or the file `to` of `folder` when one is given.
bool copyBytes(const std::string& from, const keln::TreeFolder* folder, const std::string& to,
               keln::Existing existing, uint64_t& size, Failure& f) {
  std::ifstream in(from, std::ios::binary);
  if (!in)
    return refuse(f, TK_ERR_HOST_PATH, from + ": cannot be read");
  keln::UserFile out;
  if (folder ? !openUserFile(out, *folder, to, existing, f) : !openUserFile(out, to, existing, f))
    return false;
  std::vector<char> buffer(1 << 20);
  size = 0;
  bool written = true;
  while (written && in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    written = out.write(buffer.data(), static_cast<std::size_t>(got));
    size += static_cast<uint64_t>(got);
  }
  if (in.bad())
    return refuse(f, TK_ERR_HOST_PATH, from + ": cannot be read");
  if (!written)
    return refuseUserFile(f, out.target(), out.error());
  return commitUserFile(out, f);
}

// The files of a DVD's VIDEO_TS or AUDIO_TS folder, by extension.
bool isDvdFile(std::string_view name, bool video) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return false;
  const std::string_view ext = name.substr(dot + 1);
  auto is = [ext](const char* e) {
    return ext.size() == std::strlen(e) && strncasecmp(ext.data(), e, ext.size()) == 0;
  };
  return is("IFO") || is("BUP") || is("VOB") || (!video && is("AOB"));
}

bool holdsDvdFiles(const fs::path& folder, bool video) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (isDvdFile(it->path().filename().string(), video) && it->is_regular_file(typeError))
      return true;
  }
  return false;
}

// The host folder whose DVD files an import takes: the chosen folder when
// it holds any, otherwise its VIDEO_TS (AUDIO_TS) folder. Users choose the
// VIDEO_TS folder itself as often as the folder above it (a copied disc's
// root); taking the folder above as it stands would put VIDEO_TS inside
// VIDEO_TS, where no player looks.
bool dvdFilesFolder(const std::string& chosen, bool video, std::string& source, std::string& why) {
  const char* name = video ? "VIDEO_TS" : "AUDIO_TS";
  std::error_code ec;
  if (!fs::is_directory(chosen, ec)) {
    why = chosen + (fs::exists(chosen, ec) ? ": is not a folder" : ": does not exist");
    return false;
  }
  if (holdsDvdFiles(chosen, video)) {
    source = chosen;
    return true;
  }
  for (fs::directory_iterator it(chosen, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (strcasecmp(it->path().filename().c_str(), name) == 0 && it->is_directory(typeError) &&
        holdsDvdFiles(it->path(), video)) {
      source = it->path().string();
      return true;
    }
  }
  why = chosen + ": holds no DVD files (" + (video ? "IFO, BUP, VOB" : "IFO, BUP, VOB, AOB") +
        ") and no " + name + " folder that holds them";
  return false;
}

}  // namespace

bool changeFolder(OpenVolume& v, std::string_view path, Failure& f) {
  Track* t = nullptr;
  uint32_t at = 0;
  if (!entryAt(v, path, t, at, f))
    return false;
  if (!t->tree.node(at).isFolder())
    return refuse(f, TK_ERR_PATH_NOT_FOUND, "\"" + shownPath(path) + "\" is a file, not a folder");
  if (isAudio(*t) && at != FileTree::kRoot)
    return refuse(f, TK_ERR_TRACK_KIND, "an audio track has no folders");
  v.folder = at;
  v.listPosition = 0;
  return true;
}

bool listEntry(OpenVolume& v, bool first, FileInfo_t& out, Failure& f) {
  Track* t = nullptr;
  if (!selectedTrack(v, t, f))
    return false;
  if (first)
    v.listPosition = 0;
  if (t->external) {
    if (v.listPosition > 0)
      return refuse(f, TK_ERR_NO_MORE_FILES, "no more entries");
    std::memset(&out, 0, sizeof out);
    const std::string& file = t->external->file;
    copyField(out.FileName, fs::path(file).filename().string());
    copyField(out.SourcePath, file);
    out.FileSize = t->external->length;
    out.FileMode = 0444;
    ++v.listPosition;
    return true;
  }
  const std::vector<uint32_t>& children = t->tree.children(v.folder);
  if (v.listPosition >= children.size())
    return refuse(f, TK_ERR_NO_MORE_FILES, "no more entries");
  fillEntry(v.vol, *t, children[v.listPosition++], out);
  return true;
}

bool copyHostFile(OpenVolume& v, const std::string& hostFile, const HostScanOptions& options,
                  Failure& f) {
  Track* t = nullptr;
  if (!fileTrack(v, t, f))
    return false;
  uint64_t size = 0;
  int64_t mtime = 0;
  std::string error;
  if (!statHostFile(hostFile, options, size, mtime, error))
    return refuse(f, TK_ERR_HOST_PATH, error);
  uint64_t audioBytes = 0;
  if (isAudio(*t) && !probeAudio(hostFile, audioBytes, error))
    return refuse(f, TK_ERR_AUDIO, error + " (an audio track takes audio files)");
  if (isMpegTrack(*t) && !mpegTrackFitsACd(hostFile, size, error))
    return refuse(f, TK_ERR_VIDEO_STREAM, error);
  const fs::path host(hostFile);
  const std::string hostName = host.filename().string();
  std::string stored;
  if (const uint32_t earlier = lookup(*t, v.folder, hostName); replacesOnDisc(*t, earlier, false)) {
    stored = t->tree.node(earlier).name;
    t->tree.remove(earlier);
  } else if (!nameForNew(*t, v.folder, hostName, false, nullptr, stored, hostFile, f)) {
    return false;
  }
  const uint32_t index = t->tree.addFile(v.folder, stored);
  FsNode& n = initNode(*t, index, false);
  n.size = size;
  n.mtime = mtime;
  if (struct stat st{}; ::lstat(hostFile.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    n.flags |= kNodeHostLink;
  n.audioSectors = static_cast<uint32_t>(
      std::min<uint64_t>((audioBytes + kCdSectorBytes - 1) / kCdSectorBytes, UINT32_MAX));
  n.sourceDir = v.vol.sourceFolder(host.parent_path().string());
  t->tree.setHostName(index, hostName);
  return true;
}

bool copyHostTree(OpenVolume& v, const std::string& hostFolder, std::string_view target,
                  const HostScanOptions& options, uint32_t maxFolders,
                  std::vector<std::string>& lines, Failure& f) {
  Track* t = nullptr;
  if (!fileTrack(v, t, f))
    return false;
  if (isAudio(*t))
    return refuse(f, TK_ERR_TRACK_KIND, "an audio track has no folders");
  FileTree& tree = t->tree;

  // Where the tree goes: an existing folder, or a new one under `parent`.
  if (target.empty())
    target = std::string_view(hostFolder).substr(hostFolder.rfind('/') + 1);
  uint32_t parent = 0;
  std::string_view lastName;
  uint32_t top = kNoIndex;
  // A target that names an existing folder, the root ("\\") and ".." as
  // well, is merged into; otherwise its last name is made in its parent.
  if (Failure notThere; !resolve(v, *t, target, top, notThere) || !tree.node(top).isFolder()) {
    if (!resolveParent(v, *t, target, parent, lastName, f))
      return false;
    top = lookup(*t, parent, lastName);
  }
  std::string topName;
  if (top != kNoIndex && !tree.node(top).isFolder())
    return refuse(f, TK_ERR_NAME_EXISTS, "\"" + std::string(target) + "\" is a file in the track");
  if (top == kNoIndex && !nameForNew(*t, parent, lastName, true, nullptr, topName,
                                     "\"" + std::string(target) + "\"", f))
    return false;

  HostScan scan;
  std::string error;
  HostScanOptions scanOptions = options;
  scanOptions.hiddenFiles = t->params.LoadHiddenFiles != 0;
  if (!scanHostTree(hostFolder, scanOptions, scan, error))
    return refuse(f, scan.stopped ? TK_ERR_INTERRUPTED : TK_ERR_HOST_PATH, error);
  // Asked as the entries are planned and added: a stop is taken until the
  // first change, after which the copy completes.
  auto poll = [&options](std::size_t i) {
    return (i + 1) % kHostPollEvery == 0 && options.poll && options.poll();
  };

  // Plan every entry first: its name, where it goes and the limits, so that
  // a refusal comes before anything changed.
  const std::size_t count = scan.entries.size();
  constexpr uint32_t kNew = kNoIndex - 1;
  std::vector<uint32_t> dest(count, kNew);  // an existing folder merged into, or kNew
  std::vector<uint32_t> relDepth(count, 0);
  std::vector<std::string> names(count);
  std::map<uint32_t, NameSet> takenInNew;  // by parent entry
  std::vector<uint32_t> replaced;          // files on the disc that new files take the place of
  const uint32_t topDepth = (top != kNoIndex ? tree.depth(top) : tree.depth(parent) + 1);
  uint64_t newFolders = top == kNoIndex ? 1 : 0;
  uint32_t deepest = top == kNoIndex ? topDepth : 0;
  std::string deepestPath = hostFolder;
  for (std::size_t i = 0; i < count; ++i) {
    if (poll(i))
      return refuse(f, TK_ERR_INTERRUPTED,
                    "stopped on request while the copy of " + hostFolder + " was planned");
    const HostEntry& e = scan.entries[i];
    const bool underTop = e.parent == HostScan::kTop;
    const uint32_t parentDest = underTop ? (top != kNoIndex ? top : kNew) : dest[e.parent];
    relDepth[i] = underTop ? 1 : relDepth[e.parent] + 1;
    // Made only for a message: most entries never need it.
    const auto shownAs = [&] { return scan.folders[e.hostFolder] + "/" + e.name; };
    auto& taken = takenInNew[underTop ? kNoIndex : e.parent];
    const uint32_t lookIn = parentDest == kNew ? kNoIndex : parentDest;
    if (lookIn != kNoIndex) {
      uint32_t existing = lookup(*t, lookIn, e.name);
      if (existing != kNoIndex) {
        if (e.folder && tree.node(existing).isFolder()) {
          dest[i] = existing;
          continue;
        }
        if (replacesOnDisc(*t, existing, e.folder)) {
          names[i] = tree.node(existing).name;
          replaced.push_back(existing);
          taken.insert(names[i]);
          continue;
        }
        return refuse(f, TK_ERR_NAME_EXISTS,
                      shownAs() + ": \"" + tree.node(existing).name + "\" is already in " +
                          tree.shownPath(lookIn));
      }
    }
    std::string why;
    if (lookIn == kNoIndex) {
      if (!checkName(*t, e.name, e.folder, names[i], why))
        return refuse(f, TK_ERR_BAD_NAME, shownAs() + ": " + why);
      if (taken.count(names[i])) {
        if (!translatesNames(nameHandling(*t)))
          return refuse(f, TK_ERR_NAME_EXISTS, shownAs() + ": \"" + names[i] + "\" is taken");
        for (unsigned n = 1; taken.count(names[i]); ++n)
          names[i] = numberedName(*t, names[i], e.folder, n);
      }
    } else if (!nameForNew(*t, lookIn, e.name, e.folder, &taken, names[i], shownAs(), f)) {
      return false;
    }
    taken.insert(names[i]);
    if (e.folder) {
      ++newFolders;
      if (topDepth + relDepth[i] > deepest) {
        deepest = topDepth + relDepth[i];
        deepestPath = shownAs();
      }
    }
  }
  if (!checkFolderLimits(*t, deepest, newFolders, maxFolders, deepestPath, f))
    return false;

  for (uint32_t earlier : replaced)
    tree.remove(earlier);
  // Then add: each host folder's entries are together in the scan.
  // A folder made for the tree carries the host folder's date, as every
  // folder below it does; a folder merged into keeps its own.
  if (top == kNoIndex) {
    top = tree.addFolder(parent, topName);
    initNode(*t, top, true).mtime = scan.topMtime;
  }
  std::vector<uint32_t> made(count, kNoIndex);
  std::vector<uint32_t> sourceOf(scan.folders.size(), kNoIndex);
  std::vector<std::string> groupNames;
  std::vector<bool> groupFolders;
  std::vector<std::size_t> groupEntries;
  for (std::size_t i = 0; i < count;) {
    const uint32_t hostParent = scan.entries[i].parent;
    const uint32_t into = hostParent == HostScan::kTop
                              ? top
                              : (dest[hostParent] != kNew ? dest[hostParent] : made[hostParent]);
    groupNames.clear();
    groupFolders.clear();
    groupEntries.clear();
    std::size_t j = i;
    for (; j < count && scan.entries[j].parent == hostParent; ++j) {
      if (dest[j] != kNew)
        continue;
      groupNames.push_back(std::move(names[j]));
      groupFolders.push_back(scan.entries[j].folder);
      groupEntries.push_back(j);
    }
    std::vector<uint32_t> added = tree.addMany(into, groupNames, groupFolders);
    for (std::size_t k = 0; k < added.size(); ++k) {
      // The track changes from here on: a stop asked for now is not taken.
      poll(groupEntries[k]);
      const HostEntry& e = scan.entries[groupEntries[k]];
      made[groupEntries[k]] = added[k];
      FsNode& n = initNode(*t, added[k], e.folder);
      n.mtime = e.mtime;
      if (!e.folder) {
        n.size = e.size;
        if (e.link)
          n.flags |= kNodeHostLink;
        uint32_t& source = sourceOf[e.hostFolder];
        if (source == kNoIndex)
          source = v.vol.sourceFolder(scan.folders[e.hostFolder]);
        n.sourceDir = source;
        t->tree.setHostName(added[k], e.name);
      }
    }
    i = j;
  }
  for (const std::string& skipped : scan.skipped)
    lines.push_back("Skipped: " + skipped);
  // Following links is the rule, but what came from outside the folder the
  // user chose may be nothing the user meant to put on the disc.
  for (const std::string& link : scan.outside)
    lines.push_back("Outside the folder added: " + link + ", which was added in the link's place");
  return true;
}

bool newFolder(OpenVolume& v, std::string_view path, uint32_t maxFolders, Failure& f) {
  Track* t = nullptr;
  if (!fileTrack(v, t, f))
    return false;
  if (isAudio(*t))
    return refuse(f, TK_ERR_TRACK_KIND, "an audio track has no folders");
  uint32_t parent = 0;
  std::string_view name;
  if (!resolveParent(v, *t, path, parent, name, f))
    return false;
  if (lookup(*t, parent, name) != kNoIndex)
    return refuse(f, TK_ERR_NAME_EXISTS, "\"" + shownPath(path) + "\" is already in the track");
  std::string stored;
  const std::string shownAs = "\"" + shownPath(path) + "\"";
  if (!nameForNew(*t, parent, name, true, nullptr, stored, shownAs, f) ||
      !checkFolderLimits(*t, t->tree.depth(parent) + 1, 1, maxFolders, shownAs, f))
    return false;
  // A folder the user makes has no host folder: it is dated when it is made.
  initNode(*t, t->tree.addFolder(parent, stored), true).mtime =
      static_cast<int64_t>(std::time(nullptr));
  return true;
}

bool renameEntry(OpenVolume& v, std::string_view path, std::string_view name, Failure& f) {
  Track* t = nullptr;
  uint32_t at = 0;
  if (!entryAt(v, path, t, at, f))
    return false;
  if (at == FileTree::kRoot)
    return refuse(f, TK_ERR_BAD_NAME, "the root folder has no name");
  FsNode& n = t->tree.node(at);
  std::string stored, why;
  if (!checkName(*t, name, n.isFolder(), stored, why))
    return refuse(f, TK_ERR_BAD_NAME, "\"" + std::string(name) + "\": " + why);
  const uint32_t other = t->tree.find(n.parent, stored);
  if (other == at)
    return true;
  if (other != kNoIndex)
    return refuse(f, TK_ERR_NAME_EXISTS,
                  "\"" + stored + "\" is already in " + t->tree.shownPath(n.parent));
  // The new session finds the earlier session's files by their paths there.
  const FileTree& tree = t->tree;
  bool onDisc = false;
  tree.walk(at, [&](uint32_t i) { onDisc = onDisc || (tree.node(i).flags & kNodeOnDisc); });
  if (onDisc)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  "\"" + shownPath(path) + "\" " + (n.isFolder() ? "holds files" : "is a file") +
                      " of the disc's earlier session, which keep their names in the new one; "
                      "delete and add them again to rename them");
  t->tree.rename(at, std::move(stored));
  v.listPosition = 0;
  return true;
}

bool removeEntry(OpenVolume& v, std::string_view path, bool tree, Failure& f) {
  Track* t = nullptr;
  uint32_t at = 0;
  if (!entryAt(v, path, t, at, f))
    return false;
  if (at == FileTree::kRoot)
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "the root folder cannot be deleted");
  const FsNode& n = t->tree.node(at);
  if (n.isFolder() && !tree && !t->tree.children(at).empty())
    return refuse(
        f, TK_ERR_NOT_EMPTY,
        "\"" + shownPath(path) + "\" is a folder that holds entries (delete it as a tree)");
  t->tree.remove(at);
  if (!t->tree.alive(v.folder))
    v.folder = FileTree::kRoot;
  v.listPosition = 0;
  return true;
}

namespace {

bool readEntryInto(OpenVolume& v, std::string_view path, const keln::TreeFolder* folder,
                   const std::string& hostFile, keln::Existing existing, uint64_t& size,
                   Failure& f) {
  Track* t = nullptr;
  uint32_t at = 0;
  if (!entryAt(v, path, t, at, f))
    return false;
  if (t->tree.node(at).isFolder())
    return refuse(f, TK_ERR_TRACK_KIND, "\"" + shownPath(path) + "\" is a folder");
  if (t->tree.node(at).flags & kNodeOnDisc)
    return refuse(f, TK_ERR_TRACK_KIND,
                  "\"" + shownPath(path) +
                      "\" lies on the disc in an earlier session: only files added from the "
                      "computer can be restored");
  if (hostFile.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "no host file to write");
  return copyBytes(sourcePath(v.vol, *t, at), folder, hostFile, existing, size, f);
}

}  // namespace

bool readEntry(OpenVolume& v, std::string_view path, const std::string& hostFile,
               keln::Existing existing, uint64_t& size, Failure& f) {
  return readEntryInto(v, path, nullptr, hostFile, existing, size, f);
}

bool readEntryAt(OpenVolume& v, std::string_view path, const keln::TreeFolder& folder,
                 const std::string& name, keln::Existing existing, uint64_t& size, Failure& f) {
  return readEntryInto(v, path, &folder, name, existing, size, f);
}

bool changeAttribute(OpenVolume& v, std::string_view path, Attribute which, uint32_t value,
                     bool recursive, Failure& f) {
  Track* t = nullptr;
  uint32_t at = 0;
  if (!entryAt(v, path, t, at, f))
    return false;
  if (which == Attribute::Mode && value > 07777)
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "a mode holds at most the bits 07777");
  auto apply = [&](uint32_t i) {
    FsNode& n = t->tree.node(i);
    (which == Attribute::Mode ? n.mode : which == Attribute::Owner ? n.uid : n.gid) = value;
  };
  if (recursive)
    t->tree.walk(at, apply);
  else
    apply(at);
  return true;
}

namespace {

// Where an import into the track takes its DVD files from and which it
// takes: the same for the import and its check.
bool dvdImportSource(OpenVolume& v, const std::string& hostFolder, bool video,
                     const HostScanOptions& options, Track*& t, std::string& source,
                     HostScanOptions& dvdOnly, Failure& f) {
  if (!fileTrack(v, t, f))
    return false;
  std::string why;
  if (!dvdFilesFolder(hostFolder, video, source, why))
    return refuse(f, TK_ERR_HOST_PATH, why);
  // Only the DVD files go in: a player reads nothing else there, and a
  // folder copied whole would carry whatever else lies beside them.
  dvdOnly = options;
  dvdOnly.take = [video](const std::string& entry, bool folder) {
    return !folder && isDvdFile(entry, video);
  };
  dvdOnly.leftOutBecause = std::string("not a DVD file of ") + (video ? "VIDEO_TS" : "AUDIO_TS");
  // A DVD file that a link promises and does not give would leave the disc
  // without it.
  dvdOnly.brokenLinksFail = true;
  return true;
}

}  // namespace

bool importTsFolder(OpenVolume& v, const std::string& hostFolder, bool video,
                    const HostScanOptions& options, uint32_t maxFolders,
                    std::vector<std::string>& lines, Failure& f) {
  Track* t = nullptr;
  if (!fileTrack(v, t, f))
    return false;
  const char* name = video ? "VIDEO_TS" : "AUDIO_TS";
  const uint32_t existing = t->tree.find(FileTree::kRoot, name);
  if (existing != kNoIndex && !t->tree.children(existing).empty())
    return refuse(f, TK_ERR_NOT_EMPTY,
                  std::string("\\") + name + " of track " + std::to_string(v.current) +
                      " already holds files");
  std::string source;
  HostScanOptions dvdOnly;
  if (!dvdImportSource(v, hostFolder, video, options, t, source, dvdOnly, f))
    return false;
  if (!copyHostTree(v, source, std::string("\\") + name, dvdOnly, maxFolders, lines, f))
    return false;
  if (!video)
    v.vol.dvdAudio = true;
  return true;
}

bool checkTsFolder(OpenVolume& v, const std::string& hostFolder, bool video,
                   const HostScanOptions& options, Failure& f) {
  Track* t = nullptr;
  std::string source;
  HostScanOptions dvdOnly;
  if (!dvdImportSource(v, hostFolder, video, options, t, source, dvdOnly, f))
    return false;
  dvdOnly.hiddenFiles = t->params.LoadHiddenFiles != 0;
  HostScan scan;
  std::string error;
  if (!scanHostTree(source, dvdOnly, scan, error))
    return refuse(f, scan.stopped ? TK_ERR_INTERRUPTED : TK_ERR_HOST_PATH, error);
  return true;
}

}  // namespace keln::tk::volume

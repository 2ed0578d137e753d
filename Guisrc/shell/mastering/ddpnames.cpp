/*
 * Pure rules for DDP set names, temporary folders and the tape list, touching only the file system
 * and Qt's mount list. CheckSetName is the one name test: the dialogs call it directly, and
 * FreeDiscSetName and FreeProjectSetName probe numbered names through it in firstFree.
 * HostMountedFolders gives the raw mounts that MakeTempFolderList filters and chooses from.
 * TapeListEntries turns an engine device chain into list entries through TapeEntryKindOf, and
 * PreselectedTape picks one of them. No state is shared between calls.
 */
#include <shell/mastering/ddpnames.h>

#include <QStorageInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <app/common/apptexts.h>
#include <app/common/namerules.h>
#include <devices/deviceids.h>
#include <shell/mastering/masteringids.h>

namespace shell {

namespace fs = std::filesystem;

bool IsOneFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // The unsigned cast keeps bytes from 0x80 up, such as UTF-8 letters, from reading as negative
    // and being taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
  });
}

SetNameProblem CheckSetName(const fs::path& destination, const std::string& name,
                            std::error_code* lookupError) {
  if (name.empty())
    return SetNameProblem::Missing;
  if (!IsOneFolderName(name))
    return SetNameProblem::NotOneName;
  // Any entry of that name, a dangling link too: the engine would have to
  // write into or over it.
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still reads as an entry and yields
  // Exists.
  const fs::file_type type = fs::symlink_status(destination / name, ec).type();
  if (type == fs::file_type::not_found)
    return SetNameProblem::Fine;
  // A name too long for the file system, a folder that cannot be searched:
  // whether an entry is there is not known, and the reason says why.
  if (type == fs::file_type::none) {
    if (lookupError)
      *lookupError = ec;
    return SetNameProblem::Unreadable;
  }
  return SetNameProblem::Exists;
}

// An out-of-range value, like Fine, falls through to 0.
int SetNameProblemText(SetNameProblem problem) {
  switch (problem) {
    case SetNameProblem::Missing:
      return IDS_DDP_NAME_MISSING;
    case SetNameProblem::NotOneName:
      return IDS_DDP_NAME_NOT_ONE;
    case SetNameProblem::Exists:
      return IDS_DDP_NAME_EXISTS;
    case SetNameProblem::Unreadable:
      return IDS_DDP_NAME_UNREADABLE;
    case SetNameProblem::Fine:
      break;
  }
  return 0;
}

// Control characters are replaced after MakeValidFileName whatever that call leaves. A name of
// dots only, and an empty one since find_first_not_of finds nothing there, becomes "_": ".." gives
// "_".
std::string CleanProjectNameForSet(const std::string& projectName) {
  std::string name = projectName;
  app::MakeValidFileName(name);
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      c = '_';
  }
  if (name.find_first_not_of('.') == std::string::npos)
    name = "_";
  return name;
}

namespace {

// Past three digits the numbers go on, up to a bound a folder of sets does
// not reach.
constexpr int kSetNumbers = 100000;

// Tries make(0), make(1), ... and returns the first name CheckSetName does not report as Exists,
// so Fine and Unreadable both end the search.
template <typename MakeName>
std::string firstFree(const fs::path& destination, MakeName make) {
  for (int n = 0; n < kSetNumbers; ++n) {
    std::string name = make(n);
    // A free name ends the search, and so does a lookup that fails: it
    // would fail for the next number too, and the check says why.
    if (CheckSetName(destination, name) != SetNameProblem::Exists)
      return name;
  }
  // Every number taken: the first name, which the check shows as taken.
  return make(0);
}

}  // namespace

std::string FreeDiscSetName(const fs::path& destination) {
  return firstFree(destination, [](int n) {
    char name[32];
    // %03d pads to three digits: 7 gives "DDP007", 1234 gives "DDP1234".
    std::snprintf(name, sizeof name, "DDP%03d", n);
    return std::string(name);
  });
}

std::string FreeProjectSetName(const fs::path& destination, const std::string& projectName) {
  const std::string project = CleanProjectNameForSet(projectName);
  return firstFree(destination, [&](int n) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", n);
    // A cleaned project "Mix" gives "DDP_Mix_000", then "DDP_Mix_001" when that exists.
    return "DDP_" + project + "_" + number;
  });
}

ProjectSource ProjectSourceOf(int32_t projectType) {
  switch (projectType) {
    case 100:
      return ProjectSource::ExtImage;
    case 250:
      return ProjectSource::TrackList;
    default:
      return ProjectSource::Volume;
  }
}

// Filters in input order and tracks the largest local and largest network mount apart. Example
// with minimum 100: local A 150, network B 500, local C 100 keeps all three (C is not below 100)
// and chooses A, since a local mount wins over a larger network one. A best local of exactly 100
// free leaves chosen at -1 without trying the network one.
TempFolderList MakeTempFolderList(const std::vector<MountedFolder>& mounted, uint64_t minimumMB) {
  TempFolderList list;
  int bestLocal = -1;
  int bestNetwork = -1;
  for (const MountedFolder& m : mounted) {
    if (m.freeMB < minimumMB)
      continue;
    const int index = static_cast<int>(list.entries.size());
    list.entries.push_back(m);
    int& best = m.network ? bestNetwork : bestLocal;
    if (best < 0 || m.freeMB > list.entries[best].freeMB)
      best = index;
  }
  const int best = bestLocal >= 0 ? bestLocal : bestNetwork;
  if (best >= 0 && list.entries[best].freeMB > minimumMB)
    list.chosen = best;
  return list;
}

std::vector<MountedFolder> HostMountedFolders() {
  static const char* const kNetwork[] = {"nfs",        "nfs4", "cifs", "smb3", "smbfs",    "sshfs",
                                         "fuse.sshfs", "9p",   "afs",  "ceph", "glusterfs"};
  static const char* const kPseudo[] = {
      "proc",       "sysfs",   "devtmpfs", "devpts",    "cgroup",      "cgroup2",
      "securityfs", "debugfs", "tracefs",  "configfs",  "fusectl",     "mqueue",
      "pstore",     "bpf",     "autofs",   "hugetlbfs", "binfmt_misc", "squashfs",
      "iso9660",    "udf",     "overlay",  "nsfs"};
  std::vector<MountedFolder> folders;
  // Invalid, not-ready and read-only mounts are skipped before the type is looked at.
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady() || v.isReadOnly())
      continue;
    const std::string type = v.fileSystemType().toStdString();
    if (std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo))
      continue;
    MountedFolder m;
    m.root = v.rootPath().toStdString();
    // A negative byte count is clamped to 0 and the division truncates: 1.5 MiB free gives 1.
    m.freeMB = static_cast<uint64_t>(std::max<qint64>(v.bytesAvailable(), 0)) / (1024 * 1024);
    m.network = std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
    folders.push_back(m);
  }
  return folders;
}

FolderContents MeasureFolder(const fs::path& folder) {
  FolderContents c;
  std::error_code ec;
  // The first error of the walk itself ends it and keeps the counts so far; an entry whose type or
  // size cannot be read is skipped alone.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entry;
    if (it->is_symlink(entry) || !it->is_regular_file(entry))
      continue;
    const uintmax_t size = it->file_size(entry);
    if (entry)
      continue;
    ++c.files;
    c.bytes += size;
  }
  return c;
}

std::string MegabytesText(uint64_t bytes) {
  char text[64];
  // Mebibytes with two decimals: 1572864 bytes gives "1.50 MB".
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

TapeEntryKind TapeEntryKindOf(uint8_t engineType) {
  static const int kRecorderLabels[] = {
      IDS_DEVICE_CD_RECORDER,    IDS_DEVICE_CD_RECORDER_2,   IDS_DEVICE_DVD_RECORDER_3,
      IDS_DEVICE_DVD_RECORDER_4, devices::IDS_DEVICE_DVDRAM, IDS_DEVICE_DVD_RECORDER_6,
      IDS_DEVICE_DVD_RECORDER_5, IDS_DEVICE_DVD_RECORDER,    IDS_DEVICE_DVD_RECORDER_2};
  // Type 10 gets device class 10, type 0 and types 100 to 108 get class 11, and any other type
  // returns label text 0, which TapeListEntries skips. Type 103 takes kRecorderLabels[3].
  if (engineType == 10)
    return {devices::IDS_DEVICE_TAPE, 10};
  if (engineType == 0)
    return {devices::IDS_DEVICE_CDROM, 11};
  if (engineType >= 100 && engineType <= 108)
    return {kRecorderLabels[engineType - 100], 11};
  return {};
}

std::vector<TapeListEntry> TapeListEntries(const TKDevicePre_t* chain,
                                           const std::function<std::string(int)>& uiText) {
  // The device record's text fields are fixed-size arrays; strnlen stops at the array's end when
  // no terminator is found.
  auto field = [](const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
  };
  std::vector<TapeListEntry> entries;
  for (const TKDevicePre_t* e = chain; e; e = e->Next) {
    // A Kind above 0xFF would not fit TapeEntryKindOf's byte, so it gets the empty kind and is
    // skipped.
    const TapeEntryKind kind =
        e->Kind <= 0xFF ? TapeEntryKindOf(static_cast<uint8_t>(e->Kind)) : TapeEntryKind{};
    if (!kind.labelText || !e->Vendor[0])
      continue;
    // For a recorder (class 11) the label's UI text is filled with the record's Extra field; a
    // tape unit's label is used as it stands.
    const std::string label =
        kind.deviceClass == 11
            ? app::FillText(uiText(kind.labelText), field(e->Extra, sizeof e->Extra))
            : uiText(kind.labelText);
    entries.push_back({label + " " + field(e->Vendor, sizeof e->Vendor) + " " +
                           field(e->Product, sizeof e->Product) + " " +
                           field(e->Revision, sizeof e->Revision),
                       {kind.deviceClass, e->HostAdapter, e->Target, e->Lun}});
  }
  return entries;
}

// A null isLastUsed matches nothing, so the first entry is chosen.
int PreselectedTape(const std::vector<TapeListEntry>& entries,
                    const std::function<bool(const tagKelnDeviceInfo_t&)>& isLastUsed) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (isLastUsed && isLastUsed(entries[i].address))
      return static_cast<int>(i);
  return entries.empty() ? -1 : 0;
}

}  // namespace shell

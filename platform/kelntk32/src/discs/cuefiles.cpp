/*
 * Resolves a parsed CUE sheet against the files it names. factsOf turns one FILE or CDTEXTFILE
 * name into a resolved path and the byte range its data may use, refusing what the policy does not
 * allow. resolveCueFiles and readCueCdText both resolve the sheet's folder first, because
 * factsOf's inside-the-folder test compares resolved paths. resolveCueFiles then maps every track
 * to a file, offset, length and pregap, each checked against its file's size. readCueCdText
 * decodes the pack file and lets the sheet's own text lines fill only what the packs leave empty.
 */
#include "discs/cuefiles.h"

#include "cdtext/packs.h"
#include "discs/wavedata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace keln::tk::discs {

namespace fs = std::filesystem;

namespace {

// What factsOf learns of one file: its resolved path, and the byte range the tracks may use. That
// range is the samples for a WAVE file and the whole file from byte 0 otherwise.
struct FileFacts {
  fs::path path;
  uint64_t dataOffset = 0;  // where a WAV file's samples start
  uint64_t dataBytes = 0;   // the bytes the tracks may use
};

// realpath resolves every symbolic link, '.' and '..' of `p` and allocates the result, which the
// unique_ptr frees. False, with errno set by realpath, when any part of the path is missing.
bool realPath(const fs::path& p, std::string& out) {
  std::unique_ptr<char, decltype(&std::free)> r(::realpath(p.c_str(), nullptr), &std::free);
  if (!r)
    return false;
  out = r.get();
  return true;
}

bool factsOf(const CueFile& file, const std::string& folderReal, const fs::path& folder,
             CueFilePolicy policy, FileFacts& out, std::string& error,
             const char* command = "FILE") {
  // `command` only names the line in messages, so a CDTEXTFILE fault is reported as a CDTEXTFILE
  // line.
  const std::string quoted = std::string(command) + " \"" + file.name + "\"";
  const fs::path named(file.name);
  // Under FolderOnly a name with any directory part, or "." or "..", is refused before the file
  // system is asked.
  if (policy == CueFilePolicy::FolderOnly &&
      (named.has_parent_path() || file.name == "." || file.name == "..")) {
    error = quoted + " is not a file of the sheet's own folder";
    return false;
  }
  // An absolute name is used as it stands; only UserSheet lets one get this far.
  const fs::path path = named.is_absolute() ? named : folder / named;
  std::string real;
  if (!realPath(path, real)) {
    error = quoted + " cannot be found: " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // stat is taken of the resolved path, so a device, pipe or directory is refused even when a
  // symbolic link named it.
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = quoted + " is not a plain file";
    return false;
  }
  // Inside means the resolved path starts with the resolved folder and a '/'. With the folder
  // /m/disc, /m/disc/a.bin is inside but /m/disc2/a.bin is not, and the folder itself is not
  // either.
  const bool inside = real.size() > folderReal.size() &&
                      real.compare(0, folderReal.size(), folderReal) == 0 &&
                      real[folderReal.size()] == '/';
  if (!inside) {
    if (policy == CueFilePolicy::FolderOnly) {
      error = quoted + " leads out of the sheet's folder";
      return false;
    }
    // Under UserSheet a file outside the folder must belong to the effective user of the process.
    if (st.st_uid != ::geteuid()) {
      error = quoted + " lies outside the sheet's folder and is not a file of your own";
      return false;
    }
  }
  if (policy == CueFilePolicy::FolderOnly) {
    struct stat own {};
    // lstat of the unresolved path sees the name's own entry, so under FolderOnly a symbolic link
    // is refused even when it resolves to a plain file inside the folder.
    if (::lstat(path.c_str(), &own) != 0 || !S_ISREG(own.st_mode)) {
      error = quoted + " is not a plain file of the folder";
      return false;
    }
  }
  out.path = real;
  out.dataOffset = 0;
  out.dataBytes = static_cast<uint64_t>(st.st_size);
  if (file.type == CueFileType::Wave) {
    const int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = quoted + " cannot be read: " + std::strerror(errno);
      return false;
    }
    std::string why;
    // The file's size goes in as the bound; on success findCdWaveData replaces the offset and byte
    // count with those of the sample data.
    const bool ok = findCdWaveData(fd, out.dataBytes, out.dataOffset, out.dataBytes, why);
    ::close(fd);
    if (!ok) {
      error = quoted + ": " + why;
      return false;
    }
  }
  return true;
}

std::string trackName(const CueTrack& t) {
  return "track " + std::to_string(t.number);
}

}  // namespace

bool readCueCdText(const CueSheet& sheet, const fs::path& folder, CueFilePolicy policy,
                   cdtext::CdText& out, std::string& error) {
  // Cleared first, so no texts of an earlier call remain, not even on failure.
  out = cdtext::CdText{};
  if (!sheet.cdTextFile.empty()) {
    std::string folderReal;
    if (!realPath(folder, folderReal)) {
      error = "the sheet's folder " + folder.string() + " cannot be found";
      return false;
    }
    FileFacts facts;
    // The pack file passes the same checks as a BINARY FILE, so its bytes are the whole file.
    if (!factsOf(CueFile{sheet.cdTextFile, CueFileType::Binary}, folderReal, folder, policy, facts,
                 error, "CDTEXTFILE"))
      return false;
    // 256 packs and a header are the most a lead-in holds.
    constexpr uint64_t kMostBytes = 256 * cdtext::kPackBytes + 4;
    const std::string quoted = "CDTEXTFILE \"" + sheet.cdTextFile + "\"";
    // The size is checked before the vector is sized from it, so an oversized file is refused
    // without being read.
    if (facts.dataBytes > kMostBytes) {
      error = quoted + " is larger than the CD-Text a disc holds";
      return false;
    }
    std::vector<uint8_t> bytes(facts.dataBytes);
    const int fd = ::open(facts.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A single pread from offset 0 must return every byte; a failed open or a short read both
    // count as unreadable.
    const ssize_t got = fd < 0 ? -1 : ::pread(fd, bytes.data(), bytes.size(), 0);
    if (fd >= 0)
      ::close(fd);
    if (got != static_cast<ssize_t>(bytes.size())) {
      error = quoted + " cannot be read: " + std::strerror(errno);
      return false;
    }
    std::string why;
    if (!cdtext::decodePackFile(bytes.data(), bytes.size(), out, why)) {
      error = quoted + ": " + why;
      return false;
    }
  }
  // Track 0 is the disc. A text that both the packs and a sheet line give keeps the packs'
  // version.
  const auto fill = [&](uint32_t track, cdtext::Field field, const std::string& text) {
    if (out.text(track, field).empty() && !text.empty())
      out.set(track, field, text);
  };
  fill(0, cdtext::Field::Title, sheet.title);
  fill(0, cdtext::Field::Performer, sheet.performer);
  fill(0, cdtext::Field::Songwriter, sheet.songwriter);
  for (const CueTrack& t : sheet.tracks) {
    fill(t.number, cdtext::Field::Title, t.title);
    fill(t.number, cdtext::Field::Performer, t.performer);
    fill(t.number, cdtext::Field::Songwriter, t.songwriter);
  }
  return true;
}

bool resolveCueFiles(const CueSheet& sheet, const fs::path& folder, CueFilePolicy policy,
                     std::vector<CueTrackData>& out, std::string& error) {
  out.clear();
  std::string folderReal;
  if (!realPath(folder, folderReal)) {
    error = "the sheet's folder " + folder.string() + " cannot be found";
    return false;
  }
  // Every file is checked before any track, so a bad FILE fails the whole call even when no track
  // uses it yet.
  std::vector<FileFacts> files(sheet.files.size());
  for (std::size_t i = 0; i < sheet.files.size(); ++i)
    if (!factsOf(sheet.files[i], folderReal, folder, policy, files[i], error))
      return false;
  for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
    const CueTrack& t = sheet.tracks[i];
    const FileFacts& file = files[t.file];
    const uint64_t sector = fileSectorBytes(t.mode);
    if (sheet.files[t.file].type == CueFileType::Wave && t.mode != TrackMode::Audio) {
      error = trackName(t) + " is a data track in a WAVE file";
      return false;
    }
    // The track runs to the next track of the same file, else to its end.
    uint64_t end = file.dataBytes;
    // Both of the next track's index positions count in sectors of the next track's mode, and
    // `end` multiplies them by this track's sector size, so the two sizes must agree.
    if (i + 1 < sheet.tracks.size() && sheet.tracks[i + 1].file == t.file) {
      const CueTrack& next = sheet.tracks[i + 1];
      if (fileSectorBytes(next.mode) != sector) {
        error =
            trackName(t) + " and " + trackName(next) + " share a file but not their sector size";
        return false;
      }
      end = uint64_t{next.index0 ? *next.index0 : next.index1} * sector;
    }
    // For example, an audio track with INDEX 01 at 150 sectors starts at byte 150 × 2352 = 352800.
    const uint64_t start = uint64_t{t.index1} * sector;
    // start >= end refuses an empty or reversed track. end > dataBytes catches positions past the
    // file's end.
    if (start >= end || end > file.dataBytes) {
      error = trackName(t) + " lies outside its file (" + std::to_string(file.dataBytes) +
              " bytes of " + sheet.files[t.file].name + ")";
      return false;
    }
    const uint64_t bytes = end - start;
    // An audio track may end in a partial sector; a data track must hold whole sectors.
    if (t.mode != TrackMode::Audio && bytes % sector != 0) {
      error = trackName(t) + " does not hold whole sectors of " + std::to_string(sector) + " bytes";
      return false;
    }
    if (bytes / sector > UINT32_MAX) {
      error = trackName(t) + " is larger than a disc can hold";
      return false;
    }
    CueTrackData d;
    d.file = file.path;
    // For a WAVE file this adds the header's length, so the offset counts from the file's first
    // byte.
    d.offset = file.dataOffset + start;
    d.bytes = bytes;
    // A pregap stored in the file becomes silence (or zeros) on the disc.
    d.pregap = t.pregap + (t.index0 ? t.index1 - *t.index0 : 0);
    out.push_back(std::move(d));
  }
  return true;
}

}  // namespace keln::tk::discs

/*
 * Writes, reads and checks the SFV checksum list of a DDP image set. verifySet reads the list with
 * parseChecksums and resolves every name with plainFileUnder before any hashing. It then takes
 * each file's CRC-32 through fileCrc, which hands the file's chunks to runFileChunks and reads
 * them with positioned reads from one descriptor. Mismatches are gathered over all files and
 * reported together. When the folder holds a set, the set's own file list must also be covered by
 * the checksum list.
 */
#include "ddp/checksums.h"

#include "core/fileio.h"
#include "ddp/chunkrunner.h"
#include "ddp/crc32.h"
#include "ddp/ddpreader.h"
#include "ddp/ddpset.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/errors.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace keln::tk::ddp {

namespace fs = std::filesystem;

namespace {

// A checksum list longer than this is refused as too large.
constexpr std::size_t kMaxChecksumBytes = 1u << 20;

// A name that stays inside the set: relative, no "." or ".." part.
bool confinedName(std::string_view name) {
  // Backslashes are refused outright, so a name cannot use a second path separator.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
    return false;
  std::size_t at = 0;
  // Walks the parts between slashes; an empty part catches "a//b" and a trailing slash, since for
  // "a/" the second part runs from 2 to 2.
  while (at <= name.size()) {
    const std::size_t slash = std::min(name.find('/', at), name.size());
    const std::string_view part = name.substr(at, slash - at);
    if (part.empty() || part == "." || part == "..")
      return false;
    at = slash + 1;
  }
  // Control characters, DEL included, are refused.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
  return true;
}

// The file a confined name leads to, each part of its path a real folder or
// (the last) a regular file: no link leads out of the set.
bool plainFileUnder(const fs::path& root, const std::string& name, fs::path& out) {
  fs::path at = root;
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = name.find('/', from);
    // Appends one part at a time, so each part is checked before the next one is used.
    at /= name.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    struct stat st {};
    // lstat does not follow a symbolic link, so a link at any part is neither a folder nor a
    // regular file and is refused.
    if (::lstat(at.c_str(), &st) != 0)
      return false;
    if (slash == std::string::npos) {
      out = at;
      return S_ISREG(st.st_mode);
    }
    if (!S_ISDIR(st.st_mode))
      return false;
    from = slash + 1;
  }
}

std::string hex(uint32_t crc) {
  char buf[12];
  // Eight uppercase hexadecimal digits, the form that parseChecksums accepts.
  std::snprintf(buf, sizeof buf, "%08X", crc);
  return buf;
}

}  // namespace

std::string checksumText(const std::string& setName, const std::vector<ChecksumEntry>& entries) {
  // The first line is a ';' comment, which parseChecksums skips.
  std::string out = "; CRC-32 checksums of the DDP image set " + setName + "\n";
  for (const ChecksumEntry& e : entries)
    out += e.name + " " + hex(e.crc) + "\n";
  return out;
}

bool parseChecksums(std::string_view text, std::vector<ChecksumEntry>& out, std::string& why) {
  out.clear();
  std::size_t at = 0;
  int number = 0;
  std::set<std::string> seen;
  while (at < text.size()) {
    // A last line without a newline ends at the end of the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Blank and comment lines are counted too, so the number in an error is the file's own line
    // number.
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line.front() == ';')
      continue;
    const std::string label = "line " + std::to_string(number) + ": ";
    // The last blank splits the line, so a name may contain blanks; blanks before the CRC are then
    // trimmed from the name.
    const std::size_t space = line.find_last_of(" \t");
    if (space == std::string_view::npos) {
      why = label + "holds no blank between a file name and a CRC";
      return false;
    }
    const std::string_view crcText = line.substr(space + 1);
    std::string_view name = line.substr(0, space);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
      name.remove_suffix(1);
    const bool hexDigits =
        crcText.size() == 8 && std::all_of(crcText.begin(), crcText.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        });
    if (!hexDigits) {
      why = label + "\"" + std::string(crcText) + "\" is not a CRC of eight hexadecimal digits";
      return false;
    }
    if (!confinedName(name)) {
      why = label + "the name \"" + std::string(name) + "\" is empty or leaves the set's folder";
      return false;
    }
    if (!seen.insert(std::string(name)).second) {
      why = label + std::string(name) + " is listed twice";
      return false;
    }
    // stoul cannot fail here, because the CRC was checked to be eight hexadecimal digits.
    out.push_back(
        {std::string(name), static_cast<uint32_t>(std::stoul(std::string(crcText), nullptr, 16))});
  }
  return true;
}

bool fileCrc(const fs::path& file, uint32_t& crc, const std::function<bool(uint64_t)>& tick,
             Failure& f) {
  // O_NOFOLLOW refuses a link as the last part of the path.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return refuse(f, TK_ERR_FILE_IO, file.string() + ": " + std::strerror(errno));
  // Closes the descriptor on every return below; runFileChunks has joined its workers by then.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Checked on the opened descriptor, so the test applies to the file that is actually read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return refuse(f, TK_ERR_FILE_IO, file.string() + " is not a regular file");
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return runFileChunks(
      size,
      [&](uint64_t from, uint64_t to, uint32_t& chunkCrc, std::string& why) {
        // One buffer per worker thread, kept across chunks and calls so that a chunk's memory is
        // not allocated each time.
        thread_local std::vector<uint8_t> buffer;
        const std::size_t n = static_cast<std::size_t>(to - from);
        buffer.resize(n);
        if (!readAllAt(fd, buffer.data(), n, from)) {
          // An errno of 0 after a failed read is reported as the file having shrunk.
          why = file.string() + ": " + (errno ? std::strerror(errno) : "the file shrank");
          return false;
        }
        // Each chunk's CRC starts from 0; runFileChunks joins them into the whole file's CRC.
        chunkCrc = crc32(0, buffer.data(), n);
        return true;
      },
      tick, &crc, f);
}

bool verifySet(const fs::path& folder, JobContext& ctx, Failure& f) {
  std::vector<fs::path> layers;
  fs::path root;
  setFolders(folder, {}, layers, root);
  std::error_code ec;
  if (!fs::is_directory(root, ec))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, root.string() + " is not a folder");
  const fs::path listFile = root / kChecksumFile;
  std::string text;
  const keln::WholeRead read =
      keln::readWholeFile(listFile, kMaxChecksumBytes, text, keln::FileLinks::Refuse);
  // A missing list and a name that is not a file are both reported as a missing checksum file,
  // with TK_ERR_CHECKSUM rather than a file error.
  if (read.outcome == keln::WholeRead::Outcome::Missing ||
      read.outcome == keln::WholeRead::Outcome::NotAFile)
    return refuse(f, TK_ERR_CHECKSUM, listFile.string() + ": the checksum file is missing");
  if (read.outcome == keln::WholeRead::Outcome::TooLarge)
    return refuse(f, TK_ERR_CHECKSUM, listFile.string() + " " + read.why);
  if (!read)
    return refuse(f, TK_ERR_FILE_IO, listFile.string() + " " + read.why);
  std::vector<ChecksumEntry> entries;
  std::string why;
  if (!parseChecksums(text, entries, why))
    return refuse(f, TK_ERR_CHECKSUM, listFile.string() + ": " + why);
  if (entries.empty())
    return refuse(f, TK_ERR_CHECKSUM, listFile.string() + " lists no file");

  // Resolves every name and sums the sizes before reading any file, so a missing file fails at
  // once and progress can be measured over the whole set.
  std::vector<fs::path> files(entries.size());
  uint64_t total = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!plainFileUnder(root, entries[i].name, files[i]))
      return refuse(f, TK_ERR_CHECKSUM,
                    (root / entries[i].name).string() + " is missing or not a regular file");
    total += fs::file_size(files[i], ec);
  }
  ctx.setState(kStateVerifying);
  uint64_t before = 0;
  std::vector<std::string> wrong;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    uint32_t crc = 0;
    const bool ok = fileCrc(
        files[i], crc,
        [&](uint64_t done) {
          // Percent over all files, with before counting the files already done. With files of 100
          // and 300 bytes and 150 bytes of the second done, (100 + 150) * 100 / 400 gives 62; an
          // empty set shows 100.
          const int percent = total ? static_cast<int>((before + done) * 100 / total) : 100;
          ctx.setProgress(0, percent, percent);
          return !ctx.stopRequested();
        },
        f);
    // A read failure or a stop ends the check, with f already set by fileCrc.
    if (!ok)
      return false;
    before += fs::file_size(files[i], ec);
    if (crc != entries[i].crc)
      wrong.push_back(entries[i].name + " (" + hex(crc) + ", the list says " + hex(entries[i].crc) +
                      ")");
  }
  // The message counts every differing file but names at most ten of them.
  if (!wrong.empty()) {
    std::string list;
    for (std::size_t i = 0; i < wrong.size() && i < 10; ++i)
      list += (i ? ", " : "") + wrong[i];
    return refuse(f, TK_ERR_CHECKSUM,
                  root.string() + ": " + std::to_string(wrong.size()) + " file" +
                      (wrong.size() == 1 ? " differs" : "s differ") +
                      " from the checksum file: " + list);
  }
  // A set's own files must all be covered; a set that does not read is
  // refused for what is wrong with it.
  if (fs::exists(layers.front() / "DDPID", ec)) {
    DdpSetInfo info;
    if (!readDdpSet(root, {}, info, f))
      return false;
    // Only this direction is checked: listed files that are not part of the set are allowed.
    std::set<std::string> listed;
    for (const ChecksumEntry& e : entries)
      listed.insert(e.name);
    for (const std::string& name : info.files)
      if (!listed.count(name))
        return refuse(f, TK_ERR_CHECKSUM, (root / name).string() + " is not in the checksum file");
  }
  ctx.line("Checksums verified: " + root.string() + " (" + std::to_string(entries.size()) +
           " files)");
  return true;
}

}  // namespace keln::tk::ddp

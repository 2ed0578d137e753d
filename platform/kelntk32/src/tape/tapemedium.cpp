/*
 * Names and counts a unit's tape files and writes and reads their records. TapeWriter appends each
 * record through an AtomicFile at position_, counting only block bytes in used_ against the
 * capacity. fileComplete snapshots both counters so rollBack can truncate to them, and finish adds
 * the ending mark and commits. TapeReader walks a regular file record by record, checking each
 * length word against the bytes left.
 */
#include "tape/tapemedium.h"

#include "core/fileio.h"

#include <kelntk32/errors.h>

#include <kelnaw32/ownfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace keln::tk::tape {

namespace fs = std::filesystem;

namespace {

bool ioFailed(Failure& f, const fs::path& file) {
  return refuse(f, TK_ERR_FILE_IO, file.string() + ": " + std::strerror(errno));
}

}  // namespace

// At least two digits: 1 gives tape01.dat, and 123 gives tape123.dat.
std::string tapeName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "tape%02d.dat", number);
  return name;
}

fs::path tapeFile(const fs::path& unitFolder, int number) {
  return unitFolder / tapeName(number);
}

// Counts from tape01.dat up to the first number that is not a regular file, so a gap ends the
// count and later tapes are not seen; an error while checking counts as absent.
int tapeCount(const fs::path& unitFolder) {
  int n = 0;
  std::error_code ec;
  while (fs::is_regular_file(tapeFile(unitFolder, n + 1), ec))
    ++n;
  return n;
}

bool TapeWriter::failed(Failure& f) const {
  return refuse(f, TK_ERR_FILE_IO,
                file_.target().string() + ": " + keln::ownFileFailure(file_.error()));
}

bool TapeWriter::open(const keln::TreeFolder& unit, int number, uint64_t capacity, Failure& f) {
  capacity_ = capacity;
  return file_.open(unit, tapeName(number), 0644) || failed(f);
}

bool TapeWriter::append(const void* data, std::size_t size, Failure& f) {
  if (!file_.writeAt(position_, data, size))
    return failed(f);
  position_ += size;
  return true;
}

// A zero length is refused because its length word would read back as a file mark. Capacity counts
// block bytes only, not length words or marks: with 100 bytes of capacity and 90 used, a 20-byte
// block fails with TK_ERR_TAPE_FULL and nothing is written.
bool TapeWriter::block(const void* data, std::size_t size, Failure& f) {
  if (size == 0 || size > kMaxBlockBytes)
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "a tape block of " + std::to_string(size) + " bytes");
  if (used_ + size > capacity_)
    return refuse(f, TK_ERR_TAPE_FULL,
                  "the tape is full: it holds " + std::to_string(capacity_) + " bytes");
  const uint32_t header = static_cast<uint32_t>(size);
  if (!append(&header, sizeof header, f) || !append(data, size, f))
    return false;
  used_ += size;
  return true;
}

bool TapeWriter::mark(Failure& f) {
  const uint32_t header = 0;
  return append(&header, sizeof header, f);
}

void TapeWriter::fileComplete() {
  complete_ = position_;
  completeUsed_ = used_;
}

// After truncating, finish writes the ending file mark and commits, so the tape ends at its last
// complete file.
bool TapeWriter::rollBack(Failure& f) {
  if (!file_.resize(complete_))
    return failed(f);
  position_ = complete_;
  used_ = completeUsed_;
  return finish(f);
}

bool TapeWriter::finish(Failure& f) {
  return mark(f) && (file_.commit() || failed(f));
}

TapeReader::~TapeReader() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool TapeReader::open(const fs::path& file, Failure& f) {
  file_ = file;
  // A FIFO put at a tape's name is refused, never waited on.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0)
    return ioFailed(f, file);
  // O_NOFOLLOW makes the open fail on a link at the name; anything opened that is not a regular
  // file is refused as not a tape.
  if (!S_ISREG(st.st_mode))
    return refuse(f, TK_ERR_TAPE_FORMAT, file.string() + " is not a tape");
  size_ = static_cast<uint64_t>(st.st_size);
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

bool TapeReader::next(Record& kind, std::vector<uint8_t>& data, Failure& f) {
  data.clear();
  if (position_ == size_) {
    kind = Record::End;
    return true;
  }
  uint32_t header = 0;
  // Fewer than four bytes left where a record should start is a cut-off record, not the end.
  if (size_ - position_ < sizeof header || !readAllAt(fd_, &header, sizeof header, position_))
    return refuse(f, TK_ERR_TAPE_FORMAT,
                  file_.string() + ": a record is cut off at byte " + std::to_string(position_));
  position_ += sizeof header;
  if (header == 0) {
    kind = Record::Mark;
    return true;
  }
  // Checked before resizing, so a damaged length never sizes the buffer past the bytes left: with
  // a 10-byte file and the word at 0, a length of 8 fails since only 6 remain. position_ - 4 is
  // where the word began.
  if (header > kMaxBlockBytes || header > size_ - position_)
    return refuse(f, TK_ERR_TAPE_FORMAT,
                  file_.string() + ": the block at byte " + std::to_string(position_ - 4) +
                      " claims " + std::to_string(header) + " bytes");
  data.resize(header);
  if (!readAllAt(fd_, data.data(), header, position_))
    return ioFailed(f, file_);
  position_ += header;
  kind = Record::Block;
  return true;
}

}  // namespace keln::tk::tape

#pragma once
// A simulated tape: a file of the tape unit's folder holding what a tape
// drive records, blocks and file marks one after the other. Each record
// starts with a 32-bit little-endian word: 0 for a file mark, else the
// length of the block that follows (at most 16 MiB). The end of the file is
// the end of the recorded data.
//
// The writer holds the tape to its capacity (bytes of blocks) and keeps the
// position after the last complete file: a write that fails there (the tape
// is full, the job is stopped, a source fails) is cut back to it and ended,
// so the tape stays readable up to its last complete file. A tape is the
// engine's own file: it is written under a name of its own in the unit's
// folder and takes its name when it ends, never through a link or over
// anything but a tape.

#include "core/errorrecord.h"

#include <kelnaw32/atomicfile.h>
#include <kelnaw32/treefolder.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keln::tk::tape {

inline constexpr uint32_t kMaxBlockBytes = 16u << 20;

class TapeWriter {
 public:
  TapeWriter() = default;
  TapeWriter(const TapeWriter&) = delete;
  TapeWriter& operator=(const TapeWriter&) = delete;

  // Starts the tape `number` of the unit's folder `unit` anew, of `capacity`
  // bytes; what the tape held is replaced when it ends. A tape that is not
  // ended is dropped.
  [[nodiscard]] bool open(const keln::TreeFolder& unit, int number, uint64_t capacity, Failure& f);
  // One block; TK_ERR_TAPE_FULL when the tape has no room for it.
  [[nodiscard]] bool block(const void* data, std::size_t size, Failure& f);
  [[nodiscard]] bool mark(Failure& f);
  // The tape holds a complete file up to here.
  void fileComplete();
  // Cuts the tape back to its last complete file and ends it there.
  [[nodiscard]] bool rollBack(Failure& f);
  // Ends the tape after its last file (a second file mark), flushes it and
  // puts it under its name.
  [[nodiscard]] bool finish(Failure& f);

  uint64_t used() const { return used_; }
  uint64_t capacity() const { return capacity_; }

 private:
  [[nodiscard]] bool append(const void* data, std::size_t size, Failure& f);
  [[nodiscard]] bool failed(Failure& f) const;

  keln::AtomicFile file_;
  uint64_t capacity_ = 0;
  uint64_t used_ = 0;      // bytes of blocks recorded
  uint64_t position_ = 0;  // bytes of the file
  uint64_t complete_ = 0;  // the file's size after the last complete file
  uint64_t completeUsed_ = 0;
};

class TapeReader {
 public:
  enum class Record { Block, Mark, End };

  TapeReader() = default;
  TapeReader(const TapeReader&) = delete;
  TapeReader& operator=(const TapeReader&) = delete;
  ~TapeReader();

  [[nodiscard]] bool open(const std::filesystem::path& file, Failure& f);
  // The next record; `data` holds a block's bytes. A record that runs past
  // the end or claims more than kMaxBlockBytes fails with TK_ERR_TAPE_FORMAT.
  [[nodiscard]] bool next(Record& kind, std::vector<uint8_t>& data, Failure& f);

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  uint64_t position_ = 0;
  uint64_t size_ = 0;
};

// The tapes of a unit's folder: tape01.dat, tape02.dat, ...
std::string tapeName(int number);
std::filesystem::path tapeFile(const std::filesystem::path& unitFolder, int number);
// How many tapes the folder holds, one after the other from tape01.dat.
int tapeCount(const std::filesystem::path& unitFolder);

}  // namespace keln::tk::tape

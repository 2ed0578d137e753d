#pragma once
// Shared pieces of the tests of the disc jobs: a world of recorders with
// discs of every state, a state folder of each test's own (the discs written
// by one test are not the next one's), volumes built through command lines,
// and the independent programs that read what the engine wrote.

#include "enginetest.h"

#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keln::test {

inline const char* const kDiscWorld = R"([engine]
timescale = 0

[disc cdr]
medium = cd
type = r
capacity = 359847

[disc cdrw]
medium = cd
type = rw
capacity = 359847

[disc cdr2]
medium = cd
type = r
capacity = 359847

[disc dvdr]
medium = dvd
type = r
capacity = 2295104

[disc closedcd]
medium = cd
type = r
state = closed
content = data
capacity = 359847
used = 1000

[disc tiny]
medium = cd
type = r
capacity = 400

[disc pressed]
medium = dvd
type = rom
state = closed
content = data
capacity = 2295104
used = 5000

[disc cdrw2]
medium = cd
type = rw
capacity = 359847

[disc floppy]
capacity = 2880
image = floppy.img

[device removable]
kind = 2
vendor = DISK
product = Removable
address = 0:9:0
drive = H:
disc = floppy

[device burner]
kind = 102
vendor = ACME
product = Burner
address = 0:1:0
drive = E:
disc = cdr
testwrite = 1
writemethods = 0x7b11007f
readtracks = 0x17f00018f
erase = 15
speeds.cdr-write = 4 8 16
speeds.cdrw-write = 4 10
speeds.cd-read = 8 24

[device copier]
kind = 102
vendor = ACME
product = Copier
address = 0:2:0
drive = F:
disc = cdrw
writemethods = 0x7b11007f
readtracks = 0x17f00018f
erase = 15

[device dvd]
kind = 102
vendor = ACME
product = DVD Burner
address = 0:3:0
disc = dvdr
writemethods = 0x7b11007f

[device closed]
kind = 102
vendor = ACME
product = Full House
address = 0:4:0
disc = closedcd
writemethods = 0x7b11007f
erase = 15

[device small]
kind = 102
vendor = ACME
product = Small
address = 0:5:0
disc = tiny
writemethods = 0x7b11007f

[device reader]
kind = 20
vendor = READ
product = Reader
address = 0:6:0
drive = G:
disc = pressed
readtracks = 0x17f00018f

[device spare]
kind = 102
vendor = ACME
product = Spare
address = 0:7:0
disc = cdr2
writemethods = 0x7b11007f
erase = 15

[device flaky]
kind = 102
vendor = ACME
product = Flaky
address = 0:8:0
disc = cdrw2
writemethods = 0x7b11007f
erase = 15

[fault burn]
op = job
target = flaky
code = 777
text = Laser power calibration failed
percent = 50
times = 1
)";

// Addresses of the world's devices (bus 0, target n).
enum Target : uint8_t {
  kBurner = 1,
  kCopier = 2,
  kDvd = 3,
  kClosed = 4,
  kSmall = 5,
  kReader = 6,
  kSpare = 7,
  kFlaky = 8,
};

class DiscJobs : public EngineInWorld {
 protected:
  DiscJobs() : EngineInWorld(kDiscWorld) {}
  explicit DiscJobs(std::string world) : EngineInWorld(std::move(world)) {}
  void SetUp() override;
  void TearDown() override;

  TKHandle open(uint8_t target);
  // Runs command lines (one a line) through ParseCommand; the failing line
  // and the engine's text on failure.
  ::testing::AssertionResult run(const std::string& lines);
  // A disc's information with ISRC codes and CD-Text.
  std::unique_ptr<TKDiscInfoEx_t> disc(TKHandle device);
  // The folder of a disc of the world.
  std::filesystem::path discFolder(const std::string& id) const;
  // A host tree of a few files of known content, and its root.
  std::filesystem::path hostTree(const std::string& name);
  // A WAV file of CD audio of `sectors` sectors.
  std::filesystem::path cdWave(const std::string& name, uint32_t sectors, int seed);
  std::filesystem::path work() const { return dir_; }
  // Stops the engine and starts it again with `callbacks`, in the working
  // folder.
  void restartEngine(const SUserFunc& callbacks);

  RecParamsEx_t* rec = nullptr;

 private:
  std::filesystem::path dir_;
  std::optional<ScopedEnv> state_;
};

// A sparse image of `bytes` bytes (zeros after a short start): a track of
// several blocks of the drive's work that takes no space.
std::filesystem::path sparseImage(uint64_t bytes);

// The seam that stands for a process killed while a track is written: the
// contents of one file (a disc's state, a medium's table) as they stand at
// the first progress report of the track, once data flows. `callback` goes
// in as the engine's DisplayPercentage.
class FileWhileWriting {
 public:
  // Forgets what was taken and watches `file` from now on.
  static void watch(const std::filesystem::path& file);
  // The contents taken; empty before the report, or when there was no file.
  static std::string taken();
  static int32_t callback(void*, int32_t percent, int32_t type);
};

// Sectors as a CUE sheet writes them.
inline std::string cueAt(uint32_t sectors) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
  return buf;
}

// The output of an independent program; its exit code must be 0.
::testing::AssertionResult tool(const std::vector<std::string>& argv, std::string& out);
// The bytes of a file from byte `from`, `count` of them (all without).
std::string bytesOf(const std::filesystem::path& file, uint64_t from = 0,
                    uint64_t count = UINT64_MAX);

}  // namespace keln::test

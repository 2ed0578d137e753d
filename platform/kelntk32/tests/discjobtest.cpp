/*
 * Gives each disc-job test its own engine state folder and working folder. SetUp sets
 * KELN_ENGINE_STATE before the base SetUp runs, and TearDown frees the recorder parameters before
 * stopping the engine, then drops the variable. The helpers open recorders by rewriting the
 * engine's defaults, run command lines one at a time, and build host trees and CD audio of known
 * content. FileWhileWriting keeps one process-wide record, guarded by a mutex, that its progress
 * callback fills once per watch.
 */
#include "discjobtest.h"

#include <testsupport/cdwave.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace keln::test {

namespace fs = std::filesystem;

// The state variable is set before the base SetUp runs; discFolder reads it back.
void DiscJobs::SetUp() {
  state_.emplace("KELN_ENGINE_STATE", freshFolder("state").string());
  EngineInWorld::SetUp();
  dir_ = freshFolder("work");
  ASSERT_NE(tk_setworkingdir(1, &err, dir_.c_str()), 0) << err.ErrorText;
  ASSERT_NE(tk_allocate_recparams_ex(&rec), 0);
}

// Works in the reverse order of SetUp: rec is freed while the engine is still up, and the variable
// is restored only after it stops.
void DiscJobs::TearDown() {
  tk_free_recparams_ex(rec);
  EngineInWorld::TearDown();
  state_.reset();
}

// The working folder is set again after the restart so later relative file names still resolve
// under work().
void DiscJobs::restartEngine(const SUserFunc& callbacks) {
  ExitKelnToolkit();
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  ASSERT_NE(tk_setworkingdir(1, &err, dir_.c_str()), 0) << err.ErrorText;
}

// Writes five bytes, then resize_file pads the file with zeros up to bytes.
fs::path sparseImage(uint64_t bytes) {
  const fs::path file = freshFolder("sparse") / "big.iso";
  writeFile(file, "start");
  fs::resize_file(file, bytes);
  return file;
}

namespace {

// The progress report may come from the job's thread.
struct Watched {
  std::mutex mutex;
  fs::path file;
  std::string taken;
  bool done = false;
};

Watched& watched() {
  static Watched w;
  return w;
}

}  // namespace

void FileWhileWriting::watch(const fs::path& file) {
  std::lock_guard lock(watched().mutex);
  watched().file = file;
  watched().taken.clear();
  watched().done = false;
}

std::string FileWhileWriting::taken() {
  std::lock_guard lock(watched().mutex);
  return watched().taken;
}

// Only type 12 reports with a positive percent count. The file is read at the first such report
// after watch, and later reports leave taken alone until watch is called again.
int32_t FileWhileWriting::callback(void*, int32_t percent, int32_t type) {
  if (type != 12 || percent <= 0)
    return 0;
  std::lock_guard lock(watched().mutex);
  if (!watched().done) {
    watched().taken = readFile(watched().file);
    watched().done = true;
  }
  return 0;
}

// Rewrites the engine's recorder defaults, so the next INITCDR also opens this target. Failures
// are EXPECTs, so a 0 handle can be returned while the test goes on.
TKHandle DiscJobs::open(uint8_t target) {
  EXPECT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0);
  rec->Interface->BusID = 0;
  rec->Interface->TargetID = target;
  EXPECT_NE(tk_setcdrdefaults_ex(1, &err, rec), 0);
  TKHandle h = tk_initcdr(1, &err, 0);
  EXPECT_NE(h, 0u) << err.ErrorText;
  return h;
}

::testing::AssertionResult DiscJobs::run(const std::string& lines) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    if (line.empty())
      continue;
    // err is cleared before each line so the text reported on failure is that line's own. Blank
    // lines are skipped, and the first failing line ends the run.
    err = TKError_t{};
    if (!ParseCommand(line.c_str(), 1, &err, nullptr))
      return ::testing::AssertionFailure() << line << ": " << err.ErrorText;
  }
  return ::testing::AssertionSuccess();
}

std::unique_ptr<TKDiscInfoEx_t> DiscJobs::disc(TKHandle device) {
  auto info = std::make_unique<TKDiscInfoEx_t>();
  EXPECT_NE(tk_discinfo_ex(1, &err, info.get(), 2 | 16, device), 0) << err.ErrorText;
  return info;
}

fs::path DiscJobs::discFolder(const std::string& id) const {
  // The disc ids are the [disc ...] names of the world text; cdr2, for example, maps to
  // discs/cdr2.
  return fs::path(std::getenv("KELN_ENGINE_STATE")) / "discs" / id;
}

// data.bin depends on the name's length only: byte i is (i*131 + name.size()) % 251. For "first"
// (length 5), byte 0 is 5 and byte 1 is 136.
fs::path DiscJobs::hostTree(const std::string& name) {
  const fs::path root = freshFolder(name);
  fs::create_directories(root / "docs");
  writeFile(root / "readme.txt", "read me first\n");
  writeFile(root / "docs" / "notes.txt", std::string(5000, 'n'));
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>((i * 131 + name.size()) % 251);
  writeFile(root / "docs" / "data.bin", big);
  return root;
}

fs::path DiscJobs::cdWave(const std::string& name, uint32_t sectors, int seed) {
  const fs::path file = freshFolder("audio") / name;
  // A CD audio sector holds 2352 bytes, so 300 sectors give 705600 bytes, or 352800 16-bit
  // samples.
  const uint32_t data = sectors * 2352;
  std::string w = cdWaveHeader(data);
  // Stored in place: appended a byte at a time, the sanitizer builds spent
  // seconds on an album's samples.
  const size_t head = w.size();
  w.resize(head + data);
  char* at = w.data() + head;
  // Each sample stays below 20000, so it never reaches the sign bit; it is stored low byte first.
  for (uint32_t i = 0; i < data / 2; ++i) {
    const auto sample = static_cast<uint16_t>((i * (seed + 3)) % 20000);
    *at++ = static_cast<char>(sample);
    *at++ = static_cast<char>(sample >> 8);
  }
  writeFile(file, w);
  return file;
}

::testing::AssertionResult tool(const std::vector<std::string>& argv, std::string& out) {
  // out is filled even on failure, and the failure message carries stderr followed by stdout.
  const ToolResult r = runTool(argv);
  out = r.out;
  if (r.exitCode != 0)
    return ::testing::AssertionFailure()
           << argv[0] << " exited " << r.exitCode << ": " << r.err << r.out;
  return ::testing::AssertionSuccess();
}

// A missing file, or a from at or past the end, gives an empty string. Otherwise count is clipped
// to what is left: from 32768 with count 2048 reads 2048 bytes of a 40000-byte file but 232 of a
// 33000-byte one.
std::string bytesOf(const fs::path& file, uint64_t from, uint64_t count) {
  std::error_code ec;
  const uint64_t size = fs::file_size(file, ec);
  if (ec || from >= size)
    return {};
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::string out(std::min(count, size - from), '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

}  // namespace keln::test

// A 700 MB audio CD project (ten WAV files) written as a DDP image set,
// beside `cp` of its WAV files; the set read back by tk_getddpinfo and
// checked against its checksum file, beside `md5sum` of the same files.
// The sides take turns over five rounds under one flush policy
// (fairpairs.h), both from a warm cache, and the median of the rounds'
// ratios counts. Goals: at least 0.9 of cp's and of md5sum's speed, and
// memory flat in the size of the set (the peak after a 70 MB set and after
// the 700 MB one). The WAV files are made once in KELN_BENCH_DIR (default: a
// folder in /tmp) and kept for later runs. A plain program: it times other
// programs.
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fairpairs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTracks = 10;
constexpr uint32_t kSectorsPerTrack = 29762;  // ten of them: 700 MB of audio
constexpr int kRuns = 5;

fs::path benchRoot() {
  const char* dir = std::getenv("KELN_BENCH_DIR");
  return dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "keln-ddp-bench";
}

void put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    s += static_cast<char>(v >> (8 * i));
}

// A WAV file of CD audio that is not silence (holes would be no work), once.
fs::path wave(int track, uint32_t sectors) {
  const fs::path file =
      benchRoot() / ("track" + std::to_string(track) + "-" + std::to_string(sectors) + ".wav");
  const uint32_t data = sectors * 2352;
  if (fs::exists(file) && fs::file_size(file) == data + 44u)
    return file;
  fs::create_directories(benchRoot());
  std::string header = "RIFF";
  put(header, 36 + data, 4);
  header += "WAVEfmt ";
  put(header, 16, 4);
  put(header, 1, 2);
  put(header, 2, 2);
  put(header, 44100, 4);
  put(header, 44100 * 4, 4);
  put(header, 4, 2);
  put(header, 16, 2);
  header += "data";
  put(header, data, 4);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << header;
  std::vector<char> block(2352 * 64);
  for (uint32_t at = 0; at < data; at += static_cast<uint32_t>(block.size())) {
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<char>(((at + i) * 131 + track) % 251 + 1);
    out.write(block.data(),
              static_cast<std::streamsize>(std::min<std::size_t>(block.size(), data - at)));
  }
  return file;
}

void run(const std::string& line) {
  TKError_t err{};
  if (!ParseCommand(line.c_str(), 1, &err, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", line.c_str(), err.ErrorText);
    std::exit(1);
  }
}

// A volume of ten audio tracks of `sectors` sectors each.
std::vector<fs::path> project(const std::string& name, uint32_t sectors) {
  std::vector<fs::path> files;
  run("NEWVOL " + name);
  for (int t = 0; t < kTracks; ++t) {
    files.push_back(wave(t, sectors));
    run("NEWTRK 200");
    run("COPY \"" + files.back().string() + "\"");
  }
  run("CLOSEVOL");
  return files;
}

double seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double shell(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "%s failed\n", command.c_str());
    std::exit(1);
  }
  return seconds(start);
}

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Writes the set `name` of the volume `name` into `out`.
bool writeSet(const std::string& name, const fs::path& out, std::string& error) {
  TKError_t err{};
  if (!tk_writeddpdir_vol(1, &err, name.c_str(), out.c_str(), name.c_str(), 0)) {
    error = std::string("tk_writeddpdir_vol: ") + err.ErrorText;
    return false;
  }
  return true;
}

// Reads the set's description and checks its files against its checksums.
bool readSet(const fs::path& set, std::string& error) {
  TKError_t err{};
  uint32_t flags = 0;
  if (!tk_getddpinfo(1, &err, &flags, set.c_str(), "") ||
      !tk_verifyfilecrc(1, &err, 1, set.c_str(), "")) {
    error = std::string("reading the set: ") + err.ErrorText;
    return false;
  }
  return true;
}

bool shellRun(const std::string& command, std::string& error) {
  if (std::system(command.c_str()) != 0) {
    error = command + " failed";
    return false;
  }
  return true;
}

}  // namespace

int main() {
  const fs::path root = benchRoot();
  const fs::path state = root / "state";
  const fs::path work = root / "work";
  const fs::path out = root / "out";
  const fs::path copies = root / "copies";
  for (const fs::path& p : {state, work, out, copies}) {
    fs::remove_all(p);
    fs::create_directories(p);
  }
  const fs::path world = root / "world.ini";
  std::ofstream(world) << "[engine]\ntimescale = 0\nrealdrives = 0\n";
  setenv("KELN_ENGINE_WORLD", world.c_str(), 1);
  setenv("KELN_ENGINE_STATE", state.c_str(), 1);
  TKError_t err{};
  if (!InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err) ||
      !tk_setworkingdir(1, &err, work.c_str())) {
    std::fprintf(stderr, "the engine: %s\n", err.ErrorText);
    return 1;
  }

  // A tenth of the project first: the peak memory it leaves.
  std::string error;
  project("Small", kSectorsPerTrack / 10);
  if (!writeSet("Small", out, error) || !readSet(out / "Small", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double smallPeak = peakMiB();

  const std::vector<fs::path> files = project("Album", kSectorsPerTrack);
  std::string waves;
  uint64_t waveBytes = 0;
  for (const fs::path& f : files) {
    waves += " " + quoted(f);
    waveBytes += fs::file_size(f);
  }
  const std::string copy = "cp --reflink=never" + waves + " " + quoted(copies);
  const fs::path set = out / "Album";
  shell(copy);  // a warm cache for both
  const bench::Side cp{[&] {
                         fs::remove_all(copies);
                         fs::create_directories(copies);
                       },
                       [&](std::string& e) { return shellRun(copy, e); }, copies};
  const bench::Side ddp{[&] { fs::remove_all(set); },
                        [&](std::string& e) { return writeSet("Album", out, e); }, out};
  bench::PairTimes writes;
  std::printf("writing: cp, then the DDP set\n");
  if (!bench::runPairs(root, kRuns, cp, ddp, writes, error) || !writeSet("Album", out, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  std::string setFiles;
  uint64_t setBytes = 0;
  for (const auto& e : fs::directory_iterator(set)) {
    setFiles += " " + quoted(e.path());
    setBytes += fs::file_size(e.path());
  }
  const std::string md5 = "md5sum" + setFiles + " > /dev/null";
  shell(md5);
  const bench::Side md5sum{[] {}, [&](std::string& e) { return shellRun(md5, e); }, set};
  const bench::Side verify{[] {}, [&](std::string& e) { return readSet(set, e); }, set};
  bench::PairTimes reads;
  std::printf("reading back: md5sum, then the engine\n");
  if (!bench::runPairs(root, kRuns, md5sum, verify, reads, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double bigPeak = peakMiB();
  ExitKelnToolkit();

  const double mib = 1024.0 * 1024.0;
  std::printf(
      "DDP set of a %.0f MB audio CD project: median %.0f MiB/s; cp of its WAV files: median "
      "%.0f MiB/s; median ratio %.2f (goal >= 0.90)\n",
      static_cast<double>(waveBytes) / 1e6, waveBytes / mib / bench::median(writes.ours),
      waveBytes / mib / bench::median(writes.reference), writes.speedRatio());
  std::printf(
      "Read back (tk_getddpinfo and tk_verifyfilecrc): median %.0f MiB/s; md5sum of the set's "
      "files: median %.0f MiB/s; median ratio %.2f (goal >= 0.90)\n",
      setBytes / mib / bench::median(reads.ours), setBytes / mib / bench::median(reads.reference),
      reads.speedRatio());
  std::printf(
      "Peak memory: %.1f MiB after a 70 MB set, %.1f MiB after the 700 MB set "
      "(goal: flat)\n",
      smallPeak, bigPeak);
  return 0;
}

// Volumes at scale over the real engine:
// - a generated tree of 100,000 small files added to a data track: files per
//   second and the engine memory the volume holds (goal: added in under 3 s,
//   held in under 100 MiB; once it is closed, within 20 MiB of before);
// - a tree of 2 GiB in 2,000 files converted to an ISO image: MiB/s beside
//   `cp -r --reflink=never` of the same tree on the same disk, in turns over
//   three rounds with one flush policy, both with a warm cache (goal: a
//   median ratio of at least 0.8 of the copy's rate); the conversion's peak
//   memory and what stays once its volume is closed;
// - the most memory a conversion holds beside xorriso's for the same tree.
// The trees are made once in KELN_BENCH_DIR (default: a folder in /tmp) and
// kept for later runs.
#include <bench/benchsupport.h>
#include <benchmark/benchmark.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fairpairs.h"

namespace fs = std::filesystem;

namespace {

// Each round converts into the image the round before made.
constexpr int kReplaceImage = static_cast<int>(TK_WRITE_REPLACE);

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-volume-bench");
}

// A figure of /proc/self/status in bytes: VmRSS (resident now) or VmHWM
// (the most resident since the last resetPeak).
uint64_t statusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0)
      return std::stoull(line.substr(key.size())) * 1024;
  return 0;
}
uint64_t peakBytes() {
  return statusBytes("VmHWM:");
}
void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}
double mib(uint64_t bytes) {
  return static_cast<double>(bytes) / (1 << 20);
}

// Makes `files` files of `bytes` bytes each, 100 to a folder, once.
fs::path makeTree(const std::string& name, int files, std::size_t bytes) {
  const fs::path top = benchRoot() / name;
  const fs::path done = benchRoot() / (name + ".done");
  if (fs::exists(done))
    return top;
  fs::remove_all(top);
  std::string data(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i)
    data[i] = static_cast<char>((i * 131 + 7) % 251);
  for (int i = 0; i < files; ++i) {
    const fs::path folder = top / ("dir" + std::to_string(i / 100));
    if (i % 100 == 0)
      fs::create_directories(folder);
    std::ofstream(folder / ("file" + std::to_string(i) + ".dat"), std::ios::binary) << data;
  }
  std::ofstream(done) << "made\n";
  return top;
}

void startEngine() {
  static bool started = false;
  if (started)
    return;
  const fs::path state = benchRoot() / "state";
  fs::create_directories(state);
  setenv("KELN_ENGINE_STATE", state.c_str(), 1);
  unsetenv("KELN_ENGINE_WORLD");
  TKError_t err{};
  if (!InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err))
    std::abort();
  const fs::path work = benchRoot() / "work";
  fs::create_directories(work);
  tk_setworkingdir(1, &err, work.c_str());
  started = true;
}

// A new volume with one data track; any volume of that name goes first.
TKHandle freshVolume(const char* name) {
  TKError_t err{};
  tk_delvol_byname(1, &err, name, 0);
  TKHandle v = tk_newvol(1, &err, name, 0, 1);
  if (!v || !tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0))
    return 0;
  return v;
}

void BM_Add100000Files(benchmark::State& state) {
  const fs::path tree = makeTree("small", 100000, 512);
  startEngine();
  uint64_t held = 0;
  int64_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const uint64_t before = keln::bench::ResidentBytes();
    TKHandle v = freshVolume("Small");
    state.ResumeTiming();
    TKError_t err{};
    if (!tk_copytree(1, &err, v, tree.c_str(), "tree")) {
      state.SkipWithError(err.ErrorText);
      break;
    }
    state.PauseTiming();
    held = keln::bench::ResidentBytes() - before;
    tk_closevol(1, &err, v);
    // What the engine gave back by itself: no trim of the benchmark's own.
    kept = static_cast<int64_t>(keln::bench::ResidentBytes()) - static_cast<int64_t>(before);
    state.ResumeTiming();
  }
  state.counters["files/s"] = benchmark::Counter(100000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["held MiB"] = mib(held);
  // Goal: 20 MiB at most once the volume is closed.
  state.counters["kept after close MiB"] = static_cast<double>(kept) / (1 << 20);
}
BENCHMARK(BM_Add100000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same 100,000 files in one folder, beside the BM_Add100000Files run of
// 1,000 folders of 100: a big folder costs about what many small ones do
// (goal: within 1.2 times).
fs::path makeFlatTree(int files) {
  const fs::path top = benchRoot() / "flat";
  const fs::path done = benchRoot() / "flat.done";
  if (fs::exists(done))
    return top;
  fs::remove_all(top);
  fs::create_directories(top);
  for (int i = 0; i < files; ++i)
    std::ofstream(top / ("file" + std::to_string(i) + ".dat"), std::ios::binary) << "x";
  std::ofstream(done) << "made\n";
  return top;
}

void BM_AddOneFolderOf100000Files(benchmark::State& state) {
  const fs::path tree = makeFlatTree(100000);
  startEngine();
  for (auto _ : state) {
    state.PauseTiming();
    TKHandle v = freshVolume("Flat");
    state.ResumeTiming();
    TKError_t err{};
    if (!tk_copytree(1, &err, v, tree.c_str(), "flat")) {
      state.SkipWithError(err.ErrorText);
      break;
    }
    state.PauseTiming();
    tk_closevol(1, &err, v);
    state.ResumeTiming();
  }
  state.counters["files/s"] = benchmark::Counter(100000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddOneFolderOf100000Files)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// 20,000 files copied one call each into one folder (as a batch of COPY
// lines does), in an order that is not their sorted one: per file about
// what a tree copy costs (goal: flat files/s as the count grows).
void BM_Copy20000FilesOneByOne(benchmark::State& state) {
  const fs::path tree = makeFlatTree(100000);
  startEngine();
  std::vector<std::string> files;
  for (int i = 0; i < 20000; ++i)
    files.push_back((tree / ("file" + std::to_string((i * 7919) % 100000) + ".dat")).string());
  for (auto _ : state) {
    state.PauseTiming();
    TKHandle v = freshVolume("OneByOne");
    state.ResumeTiming();
    TKError_t err{};
    for (const std::string& file : files) {
      if (!tk_copy(1, &err, v, file.c_str())) {
        state.SkipWithError(err.ErrorText);
        break;
      }
    }
    state.PauseTiming();
    tk_closevol(1, &err, v);
    state.ResumeTiming();
  }
  state.counters["files/s"] = benchmark::Counter(20000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Copy20000FilesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Closing a volume of 100,000 files that was opened and only read: nothing
// to write (goal: a few milliseconds, not the save's time).
void BM_CloseUnchanged100000Files(benchmark::State& state) {
  const fs::path tree = makeTree("small", 100000, 512);
  startEngine();
  TKHandle v = freshVolume("Unchanged");
  TKError_t err{};
  if (!v || !tk_copytree(1, &err, v, tree.c_str(), "tree") || !tk_closevol(1, &err, v)) {
    state.SkipWithError(err.ErrorText);
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    v = tk_openvol(1, &err, "Unchanged", 0);
    CurVolumeInfo_t info{};
    tk_getvolinfo(1, &err, v, &info);
    state.ResumeTiming();
    if (!tk_closevol(1, &err, v)) {
      state.SkipWithError(err.ErrorText);
      break;
    }
  }
}
BENCHMARK(BM_CloseUnchanged100000Files)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The tree converted to an ISO image beside `cp -r --reflink=never` of it
// into a fresh folder, in turns for three rounds with one flush policy for
// both (fairpairs.h), both from a warm cache.
void convertTree(benchmark::State& state, const fs::path& tree, uint64_t bytes, const char* name) {
  startEngine();
  malloc_trim(0);
  const uint64_t base = keln::bench::ResidentBytes();
  resetPeak();
  TKHandle v = freshVolume(name);
  TKError_t err{};
  if (!v || !tk_copytree(1, &err, v, tree.c_str(), "tree")) {
    state.SkipWithError(err.ErrorText);
    return;
  }
  const fs::path copy = benchRoot() / "copy";
  const std::string command =
      "cp -r --reflink=never '" + tree.string() + "' '" + copy.string() + "'";
  const bench::Side cp{[&] { fs::remove_all(copy); },
                       [&](std::string& error) {
                         error = "cp -r failed";
                         return std::system(command.c_str()) == 0;
                       },
                       copy};
  const bench::Side convert{[] {},
                            [&](std::string& error) {
                              const bool ok =
                                  tk_phystrk(1, &err, v, "", kReplaceImage, 0, 0, 0, 0, 0) != 0;
                              error = err.ErrorText;
                              return ok;
                            },
                            benchRoot() / "work"};  // where the image goes
  bench::PairTimes times;
  std::string error;
  cp.run(error);  // a warm cache for both
  const bool ran = bench::runPairs(benchRoot(), 3, cp, convert, times, error);
  const uint64_t peak = peakBytes();
  tk_closevol(1, &err, v);
  const int64_t kept =
      static_cast<int64_t>(keln::bench::ResidentBytes()) - static_cast<int64_t>(base);
  if (!ran) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state)
    state.SetIterationTime(bench::median(times.ours));
  const double size = mib(bytes);
  state.counters["MiB/s"] = size / bench::median(times.ours);
  state.counters["cp MiB/s"] = size / bench::median(times.reference);
  // Goal for the large tree: 0.8 or more.
  state.counters["median ratio"] = times.speedRatio();
  // The volume and its conversion at their largest, and what stays once the
  // volume is closed (goal: 20 MiB at most).
  state.counters["peak MiB"] = mib(peak > base ? peak - base : 0);
  state.counters["kept after close MiB"] = static_cast<double>(kept) / (1 << 20);
}

void BM_Convert2GiBIn2000Files(benchmark::State& state) {
  convertTree(state, makeTree("large", 2000, 1 << 20), uint64_t{2000} << 20, "Large");
}
BENCHMARK(BM_Convert2GiBIn2000Files)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_Convert100000Files(benchmark::State& state) {
  convertTree(state, makeTree("small", 100000, 512), uint64_t{100000} * 512, "SmallImage");
}
BENCHMARK(BM_Convert100000Files)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The most memory a conversion holds, beside xorriso making an ISO image of
// the same tree: the tree added to a volume and converted, against
// `xorriso -as mkisofs` of it, each counted above what its process held
// before it began (xorriso's own start measured by `-version`). GNU time
// reads xorriso's peak, so no memory of ours is counted with it. The tree
// has KELN_BENCH_PEAK_FILES files of 512 bytes (default 100,000; the goal is
// set for 1,000,000): goal, a peak at most xorriso's, and within 20 MiB of
// the start once the volume is closed.
int peakFiles() {
  const char* text = std::getenv("KELN_BENCH_PEAK_FILES");
  const int files = text ? std::atoi(text) : 0;
  return files > 0 ? files : 100000;
}

// xorriso's peak resident memory in bytes for `arguments`, or 0 when it
// failed (with `error` set).
uint64_t xorrisoPeak(const std::string& arguments, std::string& error) {
  const fs::path report = benchRoot() / "xorriso-peak.txt";
  const std::string command =
      "/usr/bin/time -o '" + report.string() + "' -f %M xorriso " + arguments + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    error = "xorriso failed: " + command;
    return 0;
  }
  std::ifstream in(report);
  uint64_t kib = 0;
  in >> kib;
  return kib * 1024;
}

void BM_PeakBesideXorriso(benchmark::State& state) {
  const int files = peakFiles();
  const fs::path tree = files == 100000 ? makeTree("small", files, 512)
                                        : makeTree("peak" + std::to_string(files), files, 512);
  const fs::path image = benchRoot() / "xorriso.iso";
  std::string error;
  const uint64_t xorrisoStart = xorrisoPeak("-version", error);
  const uint64_t xorrisoJob = xorrisoPeak(
      "-as mkisofs -quiet -J -o '" + image.string() + "' '" + tree.string() + "'", error);
  fs::remove(image);
  if (!xorrisoJob) {
    state.SkipWithError(error.c_str());
    return;
  }

  startEngine();
  malloc_trim(0);
  const uint64_t base = keln::bench::ResidentBytes();
  resetPeak();
  TKHandle v = freshVolume("Peak");
  TKError_t err{};
  if (!v || !tk_copytree(1, &err, v, tree.c_str(), "tree") ||
      !tk_phystrk(1, &err, v, "", kReplaceImage, 0, 0, 0, 0, 0)) {
    state.SkipWithError(err.ErrorText);
    return;
  }
  const uint64_t peak = peakBytes();
  tk_closevol(1, &err, v);
  tk_delvol_byname(1, &err, "Peak", 0);
  const int64_t kept =
      static_cast<int64_t>(keln::bench::ResidentBytes()) - static_cast<int64_t>(base);
  for (auto _ : state) {
  }
  const double ours = mib(peak > base ? peak - base : 0);
  const double theirs = mib(xorrisoJob > xorrisoStart ? xorrisoJob - xorrisoStart : 0);
  state.counters["files"] = files;
  state.counters["peak MiB"] = ours;
  state.counters["xorriso peak MiB"] = theirs;
  // Goal: 1 or less.
  state.counters["peak / xorriso"] = theirs > 0 ? ours / theirs : 0;
  // Goal: 20 MiB at most.
  state.counters["kept after close MiB"] = static_cast<double>(kept) / (1 << 20);
}
BENCHMARK(BM_PeakBesideXorriso)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

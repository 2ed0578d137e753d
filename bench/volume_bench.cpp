// Volumes at scale over the real engine:
// - a generated tree of 100,000 small files added to a data track: files per
//   second and the engine memory the volume holds (goal: added in under 3 s,
//   held in under 100 MiB);
// - a tree of 2 GiB in 2,000 files converted to an ISO image: MiB/s beside
//   `cp -r --reflink=never` of the same tree on the same disk, both with a
//   warm cache (goal: at least 0.8 of the copy's rate).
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

namespace fs = std::filesystem;

namespace {

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-volume-bench");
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
    state.ResumeTiming();
  }
  state.counters["files/s"] = benchmark::Counter(100000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["held MiB"] = static_cast<double>(held) / (1 << 20);
}
BENCHMARK(BM_Add100000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Seconds of `cp -r --reflink=never` of the tree into a fresh folder.
double copySeconds(const fs::path& tree) {
  const fs::path target = benchRoot() / "copy";
  fs::remove_all(target);
  const std::string command =
      "cp -r --reflink=never '" + tree.string() + "' '" + target.string() + "' && sync";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0)
    return 0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(target);
  return seconds;
}

void convertTree(benchmark::State& state, const fs::path& tree, uint64_t bytes, const char* name) {
  startEngine();
  TKHandle v = freshVolume(name);
  TKError_t err{};
  if (!v || !tk_copytree(1, &err, v, tree.c_str(), "tree")) {
    state.SkipWithError(err.ErrorText);
    return;
  }
  // Both read from a warm cache: one copy before measuring.
  copySeconds(tree);
  const double copy = copySeconds(tree);
  for (auto _ : state) {
    if (!tk_phystrk(1, &err, v, "", 0, 0, 0, 0, 0, 0)) {
      state.SkipWithError(err.ErrorText);
      break;
    }
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
  }
  tk_closevol(1, &err, v);
  const double mib = static_cast<double>(bytes) / (1 << 20);
  state.counters["MiB/s"] = benchmark::Counter(mib * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.counters["cp MiB/s"] = copy > 0 ? mib / copy : 0;
}

void BM_Convert2GiBIn2000Files(benchmark::State& state) {
  convertTree(state, makeTree("large", 2000, 1 << 20), uint64_t{2000} << 20, "Large");
}
BENCHMARK(BM_Convert2GiBIn2000Files)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Convert100000Files(benchmark::State& state) {
  convertTree(state, makeTree("small", 100000, 512), uint64_t{100000} * 512, "SmallImage");
}
BENCHMARK(BM_Convert100000Files)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Writing a 2 GiB volume's image to a simulated recorder at time scale 0:
// MiB/s beside `cp --reflink=never` of the same bytes on the same disk, both
// flushed to disk and both from a warm cache (goal: at least 0.9 of the
// copy's rate). The image is made once in KELN_BENCH_DIR (default: a folder
// in /tmp) and kept for later runs.
#include <benchmark/benchmark.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kImageBytes = uint64_t{2} << 30;

fs::path benchRoot() {
  const char* dir = std::getenv("KELN_BENCH_DIR");
  return dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "keln-discwrite-bench";
}

// A 2 GiB image of data that is not zeros (holes would be no work), once.
fs::path makeImage() {
  const fs::path image = benchRoot() / "volume.iso";
  if (fs::exists(image) && fs::file_size(image) == kImageBytes)
    return image;
  fs::create_directories(benchRoot());
  std::ofstream out(image, std::ios::binary | std::ios::trunc);
  std::vector<char> block(1 << 20);
  for (uint64_t at = 0; at < kImageBytes; at += block.size()) {
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<char>(((at + i) * 131 + 7) % 251 + 1);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  return image;
}

// The engine over a world of one Blu-ray recorder with a rewritable disc,
// and a volume whose one track is the image.
TKHandle startEngine(const fs::path& image) {
  static TKHandle recorder = 0;
  if (recorder)
    return recorder;
  const fs::path world = benchRoot() / "world.ini";
  std::ofstream(world) << "[engine]\ntimescale = 0\n\n"
                          "[disc bdre]\nmedium = bd\ntype = rw\ncapacity = 12219392\n\n"
                          "[device bd]\nkind = 140\nvendor = BENCH\naddress = 0:1:0\ndisc = bdre\n"
                          "writemethods = 0x30007b11007f\nerase = 15\n";
  const fs::path state = benchRoot() / "state";
  fs::remove_all(state);
  fs::create_directories(state);
  setenv("KELN_ENGINE_WORLD", world.c_str(), 1);
  setenv("KELN_ENGINE_STATE", state.c_str(), 1);
  TKError_t err{};
  if (!InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err))
    std::abort();
  const fs::path work = benchRoot() / "work";
  fs::remove_all(work);
  fs::create_directories(work);
  tk_setworkingdir(1, &err, work.c_str());
  const std::string lines[] = {"NEWVOL Big 0 4096", "NEWTRKEXT \"" + image.string() + "\" 1 2048",
                               "CLOSEVOL"};
  for (const std::string& line : lines)
    if (!ParseCommand(line.c_str(), 1, &err, nullptr))
      std::abort();
  RecParamsEx_t* rec = nullptr;
  tk_allocate_recparams_ex(&rec);
  tk_getcdrdefaults_ex(1, &err, rec);
  rec->Interface->BusID = 0;
  rec->Interface->TargetID = 1;
  tk_setcdrdefaults_ex(1, &err, rec);
  tk_free_recparams_ex(rec);
  recorder = tk_initcdr(1, &err, 0);
  if (!recorder)
    std::abort();
  return recorder;
}

// Seconds of `cp --reflink=never` of the image and a sync.
double copySeconds(const fs::path& image) {
  const fs::path target = benchRoot() / "copy.iso";
  fs::remove(target);
  const std::string command =
      "cp --reflink=never '" + image.string() + "' '" + target.string() + "' && sync";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0)
    return 0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove(target);
  return seconds;
}

void BM_Write2GiBImageToARecorder(benchmark::State& state) {
  const fs::path image = makeImage();
  const TKHandle recorder = startEngine(image);
  copySeconds(image);  // a warm cache for both
  const double copy = copySeconds(image);
  TKError_t err{};
  for (auto _ : state) {
    if (!tk_writecd_vol(1, &err, 0, "Big", 16, recorder, 0, 0)) {
      state.SkipWithError(err.ErrorText);
      break;
    }
    state.PauseTiming();
    ::sync();
    tk_erasecd(1, &err, 1, 0, 0, recorder);
    ::sync();
    state.ResumeTiming();
  }
  const double mib = static_cast<double>(kImageBytes) / (1 << 20);
  state.counters["MiB/s"] = benchmark::Counter(mib * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.counters["cp MiB/s"] = copy > 0 ? mib / copy : 0;
}
BENCHMARK(BM_Write2GiBImageToARecorder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

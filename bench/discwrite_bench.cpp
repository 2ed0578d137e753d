// Writing a 2 GiB volume's image to a simulated recorder at time scale 0:
// MiB/s beside `cp --reflink=never` of the same bytes on the same disk, in
// turns over three rounds, both flushed the same way and both from a warm
// cache (goal: a median ratio of at least 0.9 of the copy's rate). The image is made once in
// KELN_BENCH_DIR (default: a folder in /tmp) and kept for later runs.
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

#include "fairpairs.h"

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

// The image written to the recorder beside `cp --reflink=never` of it, in
// turns over three rounds with one flush policy for both (fairpairs.h); the
// disc is erased between writes, untimed.
void BM_Write2GiBImageToARecorder(benchmark::State& state) {
  const fs::path image = makeImage();
  const TKHandle recorder = startEngine(image);
  const fs::path copy = benchRoot() / "copy.iso";
  const std::string command = "cp --reflink=never '" + image.string() + "' '" + copy.string() + "'";
  TKError_t err{};
  const bench::Side cp{[&] { fs::remove(copy); },
                       [&](std::string& error) {
                         error = "cp failed";
                         return std::system(command.c_str()) == 0;
                       },
                       copy};
  const bench::Side write{[&] { tk_erasecd(1, &err, 1, 0, 0, recorder); },
                          [&](std::string& error) {
                            const bool ok = tk_writecd_vol(1, &err, 0, "Big", 16, recorder, 0, 0);
                            error = err.ErrorText;
                            return ok;
                          },
                          benchRoot() / "state"};  // the simulated disc
  bench::PairTimes times;
  std::string error;
  cp.run(error);  // a warm cache for both
  if (!bench::runPairs(benchRoot(), 3, cp, write, times, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state)
    state.SetIterationTime(bench::median(times.ours));
  const double mib = static_cast<double>(kImageBytes) / (1 << 20);
  state.counters["MiB/s"] = mib / bench::median(times.ours);
  state.counters["cp MiB/s"] = mib / bench::median(times.reference);
  state.counters["median ratio"] = times.speedRatio();  // goal: 0.9 or more
}
BENCHMARK(BM_Write2GiBImageToARecorder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();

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

#include "benchengine.h"
#include "benchsupport.h"
#include "fairpairs.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kImageBytes = uint64_t{2} << 30;

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-discwrite-bench");
}

// A 2 GiB image of data that is not zeros (holes would be no work), once.
fs::path makeImage() {
  return keln::bench::MakeImage(benchRoot() / "volume.iso", kImageBytes);
}

// The engine over a world of one Blu-ray recorder with a rewritable disc,
// and a volume whose one track is the image.
TKHandle startEngine(const fs::path& image) {
  static TKHandle recorder = 0;
  if (recorder)
    return recorder;
  keln::bench::StartEngine(benchRoot(),
                           "[engine]\ntimescale = 0\n\n"
                           "[disc bdre]\nmedium = bd\ntype = rw\ncapacity = 12219392\n\n"
                           "[device bd]\nkind = 140\nvendor = BENCH\naddress = 0:1:0\ndisc = bdre\n"
                           "writemethods = 0x30007b11007f\nerase = 15\n");
  keln::bench::RunCommands(
      {"NEWVOL Big 0 4096", "NEWTRKEXT \"" + image.string() + "\" 1 2048", "CLOSEVOL"});
  recorder = keln::bench::OpenRecorder(1);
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

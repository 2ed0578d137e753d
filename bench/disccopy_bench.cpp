// Disc copies between simulated DVD recorders at time scale 0, in turns with
// `cp --reflink=never` over three rounds under one flush policy
// (fairpairs.h), median ratios:
// - a 4 GiB DVD copied on the fly to a second recorder, beside cp of its
//   image (goal: at least 0.8 of cp's speed);
// - the same disc copied to four recorders at once, as the several-recorders
//   copy does it (read once, then four writes side by side), beside four cp
//   runs side by side (goal: at least 0.8).
// Each copy is read back and compared with the source. KELN_BENCH_DIR picks
// the folder (default: one in /tmp; about 45 GiB free are needed);
// KELN_BENCH_COPY_MIB shrinks the disc for a quick run.
#include <benchmark/benchmark.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "benchengine.h"
#include "benchsupport.h"
#include "fairpairs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTargets = 4;

fs::path benchRoot() {
  return keln::bench::BenchRoot("keln-disccopy-bench");
}

uint64_t imageBytes() {
  const char* mib = std::getenv("KELN_BENCH_COPY_MIB");
  const uint64_t size = mib && *mib ? std::strtoull(mib, nullptr, 10) : 4096;
  return std::max<uint64_t>(size, 1) << 20;
}

// Data that is not zeros (holes would be no work), made once.
fs::path makeImage() {
  return keln::bench::MakeImage(benchRoot() / "disc.iso", imageBytes());
}

struct World {
  TKHandle source = 0;
  TKHandle targets[kTargets] = {};
};

// The engine over five DVD recorders with rewritable discs; the first disc
// holds the image as one data track (written once, untimed).
const World& startEngine(const fs::path& image) {
  static World world;
  if (world.source)
    return world;
  std::ostringstream ini;
  ini << "[engine]\ntimescale = 0\n";
  for (int i = 0; i <= kTargets; ++i)
    ini << "\n[disc dvd" << i << "]\nmedium = dvd\ntype = rw\ncapacity = 2298496\n"
        << "\n[device rec" << i << "]\nkind = 102\nvendor = BENCH\naddress = 0:" << i + 1
        << ":0\ndisc = dvd" << i << "\nwritemethods = 0x7b11007f\nerase = 15\n";
  keln::bench::StartEngine(benchRoot(), ini.str());
  keln::bench::RunCommands(
      {"NEWVOL Disc 0 1", "NEWTRKEXT \"" + image.string() + "\" 1 2048", "CLOSEVOL"});
  world.source = keln::bench::OpenRecorder(1);
  for (int i = 0; i < kTargets; ++i)
    world.targets[i] = keln::bench::OpenRecorder(i + 2);
  TKError_t err{};
  if (!tk_writecd_vol(1, &err, 0, "Disc", 16, world.source, 0, 0))
    keln::bench::FailWith("writing the source disc", err);
  return world;
}

// Waits for the recorder's background job; false with `error` when it failed.
bool waitForJob(TKHandle recorder, std::string& error) {
  TKDeviceStatusEx_t s{};
  TKError_t err{};
  do {
    usleep(2000);
    if (!tk_getcdrstatus_ex(&err, recorder, &s)) {
      error = err.ErrorText;
      return false;
    }
  } while (s.State != 0);
  if (s.Error.ErrorCode != 0)
    error = s.Error.ErrorText;
  return s.Error.ErrorCode == 0;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> p(1 << 20), q(1 << 20);
  while (x && y) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
      return false;
  }
  return x.eof() && y.eof();
}

// Each named recorder's disc read back into one image and compared.
bool copiesEqual(const fs::path& image, const std::vector<TKHandle>& recorders,
                 std::string& error) {
  const fs::path back = benchRoot() / "readback.iso";
  for (TKHandle h : recorders) {
    TKError_t err{};
    fs::remove(back);
    if (!tk_readcd(1, &err, back.c_str(), nullptr, TK_WM_DAO, 0, nullptr, h, 0)) {
      error = std::string("reading a copy back: ") + err.ErrorText;
      return false;
    }
    const bool same = sameBytes(back, image);
    fs::remove(back);
    if (!same) {
      error = "a copy differs from the source disc";
      return false;
    }
  }
  return true;
}

// `count` cp runs side by side, each to its own file.
bool parallelCp(const fs::path& image, int count, std::string& error) {
  std::string command;
  for (int i = 0; i < count; ++i)
    command += "cp --reflink=never '" + image.string() + "' '" +
               (benchRoot() / ("copy" + std::to_string(i) + ".iso")).string() + "' & ";
  command += "wait";
  error = "cp failed";
  const int status = std::system(command.c_str());
  if (status != 0 || !WIFEXITED(status))
    return false;
  for (int i = 0; i < count; ++i)
    if (!fs::exists(benchRoot() / ("copy" + std::to_string(i) + ".iso")) ||
        fs::file_size(benchRoot() / ("copy" + std::to_string(i) + ".iso")) != imageBytes())
      return false;
  return true;
}

// The first round's copies, read back and compared before they are erased
// (runPairs clears both sides after the last round).
struct CopyCheck {
  int copies = 0;  // set once ours has written
  bool done = false;
  std::string error;
};

// Both sides' outputs gone and the target discs blank, so the disk never
// holds two rounds' copies; ours are checked first, once.
void clearOutputs(const World& w, const fs::path& image, CopyCheck& check) {
  if (check.copies && !check.done) {
    check.done = true;
    copiesEqual(image, std::vector<TKHandle>(w.targets, w.targets + check.copies), check.error);
  }
  for (int i = 0; i < kTargets; ++i) {
    fs::remove(benchRoot() / ("copy" + std::to_string(i) + ".iso"));
    TKError_t err{};
    tk_erasecd(1, &err, 1, 0, 0, w.targets[i]);
  }
}

void report(benchmark::State& state, const bench::PairTimes& times, int copies) {
  for (auto _ : state)
    state.SetIterationTime(bench::median(times.ours));
  const double mib = static_cast<double>(imageBytes()) * copies / (1 << 20);
  state.counters["MiB/s"] = mib / bench::median(times.ours);
  state.counters["cp MiB/s"] = mib / bench::median(times.reference);
  state.counters["median ratio"] = times.speedRatio();  // goal: 0.8 or more
}

void BM_CopyOnTheFlyBesideCp(benchmark::State& state) {
  const fs::path image = makeImage();
  const World& w = startEngine(image);
  CopyCheck check;
  const bench::Side cp{[&] { clearOutputs(w, image, check); },
                       [&](std::string& error) { return parallelCp(image, 1, error); },
                       benchRoot()};
  const bench::Side copy{[&] { clearOutputs(w, image, check); },
                         [&](std::string& error) {
                           TKError_t err{};
                           const bool ok =
                               tk_copycddirect(1, &err, 0, w.source, w.targets[0], 0) != 0;
                           error = err.ErrorText;
                           check.copies = 1;
                           return ok;
                         },
                         benchRoot() / "state"};
  bench::PairTimes times;
  std::string error;
  parallelCp(image, 1, error);  // a warm cache for both
  const bool ran = bench::runPairs(benchRoot(), 3, cp, copy, times, error);
  if (!ran || !check.error.empty()) {
    state.SkipWithError((ran ? check.error : error).c_str());
    return;
  }
  report(state, times, 1);
}
BENCHMARK(BM_CopyOnTheFlyBesideCp)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Starts `start` on every target recorder at once and waits for them all.
bool writeToEveryTarget(const World& w, const std::function<int(TKHandle, TKError_t&)>& start,
                        std::string& error) {
  for (TKHandle target : w.targets) {
    TKError_t err{};
    if (!start(target, err)) {
      error = std::string("starting a write: ") + err.ErrorText;
      return false;
    }
  }
  bool ok = true;
  for (TKHandle target : w.targets)
    ok = waitForJob(target, error) && ok;
  return ok;
}

// Four recorders written at once beside four cp runs at once; `run` makes
// the copies, `clear` readies a round (both sides' outputs gone first).
void fourAtOnce(
    benchmark::State& state, const fs::path& image, const World& w,
    const std::function<bool(std::string&)>& run, const std::function<void()>& clear = [] {}) {
  CopyCheck check;
  const bench::Side cp{[&] { clearOutputs(w, image, check); },
                       [&](std::string& error) { return parallelCp(image, kTargets, error); },
                       benchRoot()};
  const bench::Side copy{[&] {
                           clearOutputs(w, image, check);
                           clear();
                         },
                         [&](std::string& error) {
                           check.copies = kTargets;
                           return run(error);
                         },
                         benchRoot() / "state"};
  bench::PairTimes times;
  std::string error;
  const bool ran = bench::runPairs(benchRoot(), 3, cp, copy, times, error);
  if (!ran || !check.error.empty()) {
    state.SkipWithError((ran ? check.error : error).c_str());
    return;
  }
  report(state, times, kTargets);
}

// Copy Disc Image to several recorders: the image's volume, held open, is
// written to every recorder at once (goal: 0.8 of four cp runs).
void BM_ImageToFourRecordersBesideFourCp(benchmark::State& state) {
  const fs::path image = makeImage();
  const World& w = startEngine(image);
  TKError_t err{};
  const TKHandle volume = tk_openvol(1, &err, "Disc", 0);
  if (!volume) {
    state.SkipWithError(err.ErrorText);
    return;
  }
  fourAtOnce(state, image, w, [&](std::string& error) {
    return writeToEveryTarget(
        w,
        [](TKHandle target, TKError_t& e) {
          return tk_writecd_vol(1, &e, 0, "Disc", 16, target, 1, 0);
        },
        error);
  });
  tk_closevol(1, &err, volume);
}
BENCHMARK(BM_ImageToFourRecordersBesideFourCp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// Copy Disc to several recorders: the disc read once into a track list in
// a temporary folder, then written to every recorder at once. It writes the
// disc's bytes once more than the cp runs do (the read), so on a machine
// whose disk sets the pace its ratio stays under 4/5.
void BM_DiscToFourRecordersBesideFourCp(benchmark::State& state) {
  const fs::path image = makeImage();
  const World& w = startEngine(image);
  const fs::path staging = benchRoot() / "staging";
  fourAtOnce(
      state, image, w,
      [&](std::string& error) {
        TKError_t err{};
        TKCDDescr_t* trackList = nullptr;
        if (!tk_readcd(1, &err, "_DUMMY.TLF", staging.c_str(), TK_WM_DAO, 0, &trackList, w.source,
                       0)) {
          error = std::string("reading the source: ") + err.ErrorText;
          return false;
        }
        const bool ok = writeToEveryTarget(
            w,
            [trackList](TKHandle target, TKError_t& e) {
              return tk_writecd_descr(1, &e, 0, trackList, 0, target, 1, 0);
            },
            error);
        fs::remove_all(staging);  // the dialog's temporary track list goes too
        return ok;
      },
      [&] {
        fs::remove_all(staging);
        fs::create_directories(staging);
      });
}
BENCHMARK(BM_DiscToFourRecordersBesideFourCp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();

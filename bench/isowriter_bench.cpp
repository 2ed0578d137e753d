// Writing a 2 GiB tree of 2,000 files as an ISO image, beside copying the
// same tree with `cp -r --reflink=never` into the same folder. Both start
// from a warm cache; the image must come out at 0.8 of cp's speed or better.
//
// The tree, the copy and the image go to $KELN_BENCH_DIR, else to the
// current folder, and are removed at the end.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "iso/isowriter.h"

namespace fs = std::filesystem;
using namespace keln::tk::image;

extern char** environ;

namespace {

constexpr int kFiles = 2000;
constexpr uint64_t kTreeBytes = 2ull << 30;
constexpr uint64_t kFileBytes = kTreeBytes / kFiles;
constexpr int kFilesPerFolder = 100;

// The fastest run of each, so a write-back of the machine's other work in
// one run does not decide the ratio.
double g_copySeconds = 0;
double g_imageSeconds = 0;

void keepFastest(double& best, double seconds) {
  if (best == 0 || seconds < best)
    best = seconds;
}

fs::path benchFolder() {
  const char* chosen = std::getenv("KELN_BENCH_DIR");
  return fs::path(chosen && *chosen ? chosen : fs::current_path().c_str()) /
         ("keln-iso-bench-" + std::to_string(getpid()));
}

// Files of random bytes, so that neither the image writer's hole detection
// nor a file system's compression has anything to skip.
void makeTree(const fs::path& tree, ImageNode& root) {
  std::mt19937_64 random(1);
  std::vector<uint64_t> data(kFileBytes / sizeof(uint64_t));
  root.kind = NodeKind::Directory;
  root.mode = 040755;
  ImageNode* folder = nullptr;
  for (int i = 0; i < kFiles; ++i) {
    if (i % kFilesPerFolder == 0) {
      auto dir = std::make_unique<ImageNode>();
      dir->kind = NodeKind::Directory;
      dir->name = "folder" + std::to_string(i / kFilesPerFolder);
      dir->mode = 040755;
      fs::create_directories(tree / dir->name);
      folder = dir.get();
      root.children.push_back(std::move(dir));
    }
    for (auto& word : data)
      word = random();
    auto file = std::make_unique<ImageNode>();
    file->name = "file" + std::to_string(i) + ".bin";
    file->source = tree / folder->name / file->name;
    file->size = kFileBytes;
    file->mode = 0100644;
    std::ofstream(file->source, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(kFileBytes));
    folder->children.push_back(std::move(file));
  }
}

// Reads every file once so both runs start from the page cache.
void warm(const fs::path& tree) {
  std::vector<char> buffer(1 << 20);
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    if (!entry.is_regular_file())
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
      ;
  }
}

bool runCopy(const fs::path& from, const fs::path& to) {
  std::string src = from.string(), dst = to.string();
  char cp[] = "cp", recursive[] = "-r", noReflink[] = "--reflink=never";
  char* argv[] = {cp, recursive, noReflink, src.data(), dst.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0)
    return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Fixture {
  fs::path folder = benchFolder();
  fs::path tree = folder / "tree";
  ImageNode root;
  Fixture() {
    fs::create_directories(tree);
    makeTree(tree, root);
  }
  ~Fixture() { fs::remove_all(folder); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double mibPerSecond(double seconds) {
  return seconds > 0 ? static_cast<double>(kTreeBytes) / (1 << 20) / seconds : 0;
}

// Times `run` once per iteration, after `clear` has removed what the last
// one made; `run` fills `error` and answers false on failure.
template <typename Clear, typename Run>
void timeRuns(benchmark::State& state, double& fastest, Clear clear, Run run) {
  Fixture& f = fixture();
  warm(f.tree);
  for (auto _ : state) {
    clear();
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (!run(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    keepFastest(fastest, took.count());
  }
  clear();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTreeBytes));
}

void BM_CopyTreeWithCp(benchmark::State& state) {
  const fs::path copy = fixture().folder / "copy";
  timeRuns(
      state, g_copySeconds, [&] { fs::remove_all(copy); },
      [&](std::string& error) {
        error = "cp -r failed";
        return runCopy(fixture().tree, copy);
      });
}

void BM_WriteIsoImage(benchmark::State& state) {
  const fs::path image = fixture().folder / "tree.iso";
  ImageOptions options;
  options.volumeId = "BENCH";
  timeRuns(
      state, g_imageSeconds, [&] { fs::remove(image); },
      [&](std::string& error) { return writeIsoImage(fixture().root, options, image, {}, error); });
}

BENCHMARK(BM_CopyTreeWithCp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteIsoImage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_copySeconds > 0 && g_imageSeconds > 0)
    std::printf(
        "cp -r --reflink=never: %.0f MiB/s, ISO image: %.0f MiB/s, ratio %.2f (goal 0.80)\n",
        mibPerSecond(g_copySeconds), mibPerSecond(g_imageSeconds), g_copySeconds / g_imageSeconds);
  return 0;
}

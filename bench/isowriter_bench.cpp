// Writing a 2 GiB tree of 2,000 files as an ISO image, beside copying the
// same tree with `cp -r --reflink=never` into the same folder, in turns for
// three rounds with one flush policy for both (fairpairs.h): the image must
// come out at 0.8 of cp's speed or better (the median of the rounds' ratios).
// Both start from a warm cache. The image is read back once and every file's
// bytes compared with its source, and the copy's files counted and sized.
//
// The tree, the copy and the image go to $KELN_BENCH_DIR, else to the
// current folder, and are removed at the end. A plain program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "fairpairs.h"
#include "iso/isoreader.h"
#include "iso/isowriter.h"

namespace fs = std::filesystem;
using namespace keln::tk::image;

extern char** environ;

namespace {

constexpr int kFiles = 2000;
// 2 GiB unless KELN_BENCH_TREE_MIB asks for less (a disk without room for
// the tree, its copy and its image).
uint64_t treeBytes() {
  const char* mib = std::getenv("KELN_BENCH_TREE_MIB");
  return mib && std::atoi(mib) > 0 ? uint64_t(std::atoi(mib)) << 20 : 2ull << 30;
}
const uint64_t kTreeBytes = treeBytes();
const uint64_t kFileBytes = kTreeBytes / kFiles / 8 * 8;
constexpr int kFilesPerFolder = 100;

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

// Every file of the image holds its source's bytes.
bool imageMatchesTree(const fs::path& image, const fs::path& tree, std::string& error) {
  std::vector<IsoFileExtents> files;
  if (!readIsoExtents(image, {}, files, error))
    return false;
  if (files.size() != kFiles) {
    error = "the image holds " + std::to_string(files.size()) + " files";
    return false;
  }
  std::ifstream in(image, std::ios::binary);
  std::vector<char> got, want;
  for (const IsoFileExtents& file : files) {
    std::ifstream source(tree / file.path.substr(1), std::ios::binary);
    want.assign(file.size, 0);
    source.read(want.data(), static_cast<std::streamsize>(want.size()));
    got.clear();
    for (const IsoExtent& e : file.extents) {
      const std::size_t at = got.size();
      got.resize(at + e.bytes);
      in.seekg(static_cast<std::streamoff>(e.sector) * 2048);
      in.read(got.data() + at, e.bytes);
    }
    if (!source || !in || got != want) {
      error = file.path + " differs from its source";
      return false;
    }
  }
  return true;
}

// The copy holds every file at its size.
bool copyMatchesTree(const fs::path& copy, std::string& error) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(copy))
    if (entry.is_regular_file() && entry.file_size() == kFileBytes)
      ++count;
  if (count == kFiles)
    return true;
  error = "the copy holds " + std::to_string(count) + " whole files";
  return false;
}

double mibPerSecond(double seconds) {
  return seconds > 0 ? static_cast<double>(kTreeBytes) / (1 << 20) / seconds : 0;
}

}  // namespace

int main() {
  constexpr int kRounds = 3;
  constexpr double kGoal = 0.8;
  const fs::path folder = benchFolder();
  const fs::path tree = folder / "tree", copy = folder / "copy", image = folder / "tree.iso";
  ImageNode root;
  fs::create_directories(tree);
  makeTree(tree, root);
  warm(tree);
  ImageOptions options;
  options.volumeId = "BENCH";
  // Each round writes the bench's own image again.
  options.existing = keln::Existing::Replace;

  const bench::Side cp{[&] { fs::remove_all(copy); },
                       [&](std::string& error) {
                         error = "cp -r failed";
                         return runCopy(tree, copy);
                       },
                       copy};
  const bench::Side iso{
      [&] { fs::remove(image); },
      [&](std::string& error) { return writeIsoImage(root, options, image, {}, error); }, image};
  bench::PairTimes times;
  std::string error;
  bool ok = bench::runPairs(folder, kRounds, cp, iso, times, error);
  // Once more each, untimed, with the outputs checked.
  ok = ok && cp.run(error) && copyMatchesTree(copy, error) && iso.run(error) &&
       imageMatchesTree(image, tree, error);
  fs::remove_all(folder);
  if (!ok) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double ratio = times.speedRatio();
  std::printf(
      "cp -r --reflink=never: median %.0f MiB/s, ISO image: median %.0f MiB/s, median ratio %.2f "
      "(goal %.2f: %s); both outputs checked\n",
      mibPerSecond(bench::median(times.reference)), mibPerSecond(bench::median(times.ours)), ratio,
      kGoal, ratio >= kGoal ? "met" : "NOT met");
  return ratio >= kGoal ? 0 : 1;
}

#pragma once
// What several benchmarks share: the folder their inputs are kept in, the
// memory the process holds and a stop when a step fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace keln::bench {

// KELN_BENCH_DIR when set, else a folder of `name` in the temporary folder.
inline std::filesystem::path BenchRoot(const char* name) {
  const char* dir = std::getenv("KELN_BENCH_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / name;
}

// Resident memory of the process in bytes (VmRSS).
inline uint64_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stoull(line.substr(6)) * 1024;
  return 0;
}

// A step the figures depend on: the benchmark stops when it fails.
inline void Need(bool done, const char* what) {
  if (done)
    return;
  std::fprintf(stderr, "%s failed\n", what);
  std::exit(1);
}

}  // namespace keln::bench

#pragma once
// What several benchmarks share: the folder their inputs are kept in and
// the memory the process holds.
#include <cstdint>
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

}  // namespace keln::bench

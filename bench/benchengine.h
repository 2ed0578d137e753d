#pragma once
// The engine as the disc benchmarks start it: over a world of simulated
// devices of their own, with fresh state and working folders.
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace keln::bench {

// Ends the benchmark with what failed and the engine's reason.
[[noreturn]] inline void FailWith(const std::string& what, const TKError_t& err) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), err.ErrorText);
  std::exit(1);
}

// The engine over `world` (the text of its world file, kept in `root`),
// its state and working folders made fresh under `root`.
inline void StartEngine(const std::filesystem::path& root, const std::string& world) {
  namespace fs = std::filesystem;
  fs::create_directories(root);
  std::ofstream(root / "world.ini") << world;
  const fs::path state = root / "state";
  const fs::path work = root / "work";
  for (const fs::path& p : {state, work}) {
    fs::remove_all(p);
    fs::create_directories(p);
  }
  setenv("KELN_ENGINE_WORLD", (root / "world.ini").c_str(), 1);
  setenv("KELN_ENGINE_STATE", state.c_str(), 1);
  TKError_t err{};
  if (!InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err) ||
      !tk_setworkingdir(1, &err, work.c_str()))
    FailWith("the engine", err);
}

// Engine command lines, in turn.
inline void RunCommands(const std::vector<std::string>& lines) {
  TKError_t err{};
  for (const std::string& line : lines)
    if (!ParseCommand(line.c_str(), 1, &err, nullptr))
      FailWith(line, err);
}

// An image of `bytes` bytes of data that is not zeros (holes would be no
// work for a copy), made once and kept for later runs.
inline std::filesystem::path MakeImage(const std::filesystem::path& image, uint64_t bytes) {
  namespace fs = std::filesystem;
  if (fs::exists(image) && fs::file_size(image) == bytes)
    return image;
  fs::create_directories(image.parent_path());
  std::ofstream out(image, std::ios::binary | std::ios::trunc);
  std::vector<char> block(1 << 20);
  for (uint64_t at = 0; at < bytes; at += block.size()) {
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<char>(((at + i) * 131 + 7) % 251 + 1);
    out.write(block.data(),
              static_cast<std::streamsize>(std::min<uint64_t>(block.size(), bytes - at)));
  }
  return image;
}

// The recorder at the address 0:`target`:0 of the world.
inline TKHandle OpenRecorder(int target) {
  TKError_t err{};
  RecParamsEx_t* rec = nullptr;
  tk_allocate_recparams_ex(&rec);
  tk_getcdrdefaults_ex(1, &err, rec);
  rec->Interface->BusID = 0;
  rec->Interface->TargetID = static_cast<uint8_t>(target);
  tk_setcdrdefaults_ex(1, &err, rec);
  tk_free_recparams_ex(rec);
  const TKHandle h = tk_initcdr(1, &err, 0);
  if (!h)
    FailWith("the recorder at 0:" + std::to_string(target) + ":0", err);
  return h;
}

}  // namespace keln::bench

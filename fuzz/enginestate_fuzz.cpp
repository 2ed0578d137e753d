// Any bytes as the engine's own state records, which live in the user's
// state folder and survive a restart: a simulated disc's disc.state (its
// medium, state and capacity, the job status of a write that stopped
// half-way, and its CUE sheet) over a folder of track files, and the trays'
// file (which disc each drive holds, what waits in its stack). Refused or
// read, never a crash: a disc read lies inside its capacity, and a tray file
// never gives a drive discs the world did not give it.
#include "discs/discfolder.h"
#include "scratch.h"
#include "world/traystate.h"
#include "world/worldfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A disc's folder with one track file of each kind, made once: 16 data
// sectors, 10 sectors of CD audio behind a WAV header, 10 raw mode 2
// sectors.
const fs::path& discFolder() {
  static const fs::path folder = [] {
    const fs::path f = fuzz::ScratchFolder("enginestate") / "disc";
    fs::create_directories(f);
    const std::string data(16 * 2048, '\0'), raw(10 * 2352, '\0');
    fuzz::WriteInput(f / "track01.iso", reinterpret_cast<const uint8_t*>(data.data()), data.size());
    fuzz::WriteInput(f / "track03.bin", reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    std::string wave = "RIFF";
    auto put = [&](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i)
        wave += static_cast<char>(v >> (8 * i));
    };
    put(36 + raw.size(), 4);
    wave += "WAVEfmt ";
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    wave += "data";
    put(raw.size(), 4);
    wave += raw;
    fuzz::WriteInput(f / "track02.wav", reinterpret_cast<const uint8_t*>(wave.data()), wave.size());
    return f;
  }();
  return folder;
}

const keln::tk::World& builtInWorld() {
  static const keln::tk::World world = [] {
    keln::tk::World w;
    std::string error;
    if (!keln::tk::WorldFile::builtIn(w, error))
      __builtin_trap();
    return w;
  }();
  return world;
}

std::vector<std::string> discsOf(const keln::tk::Device& d) {
  std::vector<std::string> all = d.stack;
  if (!d.disc.empty())
    all.push_back(d.disc);
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk;
  const fs::path& folder = discFolder();
  std::error_code ec;
  fs::remove(folder / discs::kCueFileName, ec);
  fuzz::WriteInput(folder / discs::kStateFileName, data, size);
  discs::DiscLayout disc;
  std::string origin, error;
  if (discs::loadDiscFolder(folder, disc, origin, error)) {
    if (disc.next > disc.capacity || disc.used() > disc.capacity)
      __builtin_trap();
    for (const discs::DiscTrack& t : disc.tracks)
      if (uint64_t{t.start} + t.length > disc.capacity)
        __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }

  World world = builtInWorld();
  const fs::path trays = folder.parent_path() / kTrayStateFileName;
  fuzz::WriteInput(trays, data, size);
  std::vector<std::string> lines;
  restoreTrayState(world, trays, lines);
  for (std::size_t i = 0; i < world.devices.size(); ++i)
    if (discsOf(world.devices[i]) != discsOf(builtInWorld().devices[i]))
      __builtin_trap();
  return 0;
}

// Any bytes as a settings file: loaded, every section, key and value read
// means the same after a save without edits, and the program's settings
// loaders take the file without a crash.
#include <kelntk32/records.h>
#include <unistd.h>
#include <win/profilefile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <app/settings/devicesettings.h>
#include <app/settings/gensettings.h>
#include <app/settings/guisettings.h>
#include <app/settings/tapesettings.h>

namespace {

namespace fs = std::filesystem;

const fs::path& scratchFile() {
  static const fs::path file = [] {
    fs::path dir = fs::temp_directory_path() / ("keln-fuzz-profile-" + std::to_string(getpid()));
    fs::create_directories(dir);
    static const fs::path removed = dir;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removed, ec);
    });
    return dir / "KELN.INI";
  }();
  return file;
}

std::vector<std::string> meaning(const keln::win::ProfileFile& f) {
  std::vector<std::string> out;
  for (const std::string& section : f.sectionNames()) {
    for (const std::string& key : f.keyNames(section))
      out.push_back(section + '\n' + key + '\n' + f.find(section, key).value_or("\n"));
  }
  return out;
}

void runLoaders(const keln::win::ProfileFile& profile) {
  SCSIParams_t interface {};
  MediumChangerParams_t changer{};
  RecParamsEx_t rec{};
  rec.Interface = &interface;
  rec.MediumChanger = &changer;
  app::LoadRecorderParams(profile, "Fuzz Recorder", &rec);
  SCSIParams_t tapeInterface{};
  TKTapeParams_t tape{};
  tape.Interface = &tapeInterface;
  app::LoadTapeParams(profile, &tape);
  app::LoadCustomerInfo(profile, &tape);
  GenParams_t gen{};
  app::LoadGenParams(profile, &gen);
  app::SGuiSettings gui{};
  app::LoadGuiSettings(profile, &gui, scratchFile().parent_path());
  int32_t appendMode = 0;
  app::LoadAppendMode(profile, &appendMode);
  SCSIParams_t disk{};
  app::LoadDiskParams(profile, &disk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  keln::win::ProfileFile profile(scratchFile());
  if (!profile.load())
    std::abort();
  const std::vector<std::string> before = meaning(profile);
  runLoaders(profile);
  if (!profile.save() || !profile.load() || meaning(profile) != before)
    std::abort();
  return 0;
}

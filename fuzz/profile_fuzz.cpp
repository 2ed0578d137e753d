// Any bytes as a settings file: loaded, every section, key and value read
// means the same after a save without edits, and the program's settings
// loaders take the file without a crash.
#include <kelntk32/records.h>
#include <win/profilefile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <app/settings/devicesettings.h>
#include <app/settings/gensettings.h>
#include <app/settings/guisettings.h>
#include <app/settings/tapesettings.h>

#include "scratch.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratchFile() {
  static const fs::path file = fuzz::ScratchFolder("profile") / "KELN.INI";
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
  // Whatever the file holds, each load ends; what it read is not looked at.
  (void)app::LoadRecorderParams(profile, "Fuzz Recorder", &rec);
  SCSIParams_t tapeInterface{};
  TKTapeParams_t tape{};
  tape.Interface = &tapeInterface;
  (void)app::LoadTapeParams(profile, &tape);
  (void)app::LoadCustomerInfo(profile, &tape);
  GenParams_t gen{};
  (void)app::LoadGenParams(profile, &gen);
  app::SGuiSettings gui{};
  (void)app::LoadGuiSettings(profile, &gui);
  int32_t appendMode = 0;
  (void)app::LoadAppendMode(profile, &appendMode);
  SCSIParams_t disk{};
  (void)app::LoadDiskParams(profile, &disk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput(scratchFile(), data, size);
  keln::win::ProfileFile profile(scratchFile());
  if (!profile.load())
    std::abort();
  const std::vector<std::string> before = meaning(profile);
  runLoaders(profile);
  if (!profile.save() || !profile.load() || meaning(profile) != before)
    std::abort();
  return 0;
}

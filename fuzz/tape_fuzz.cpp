// Any bytes as a simulated tape: refused or read, never a crash, and a
// restore never writes outside the folder it is given.
#include "devices/devicebackend.h"
#include "scratch.h"
#include "tape/tapefiles.h"
#include "tape/tapemedium.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace {

class QuietContext : public keln::tk::JobContext {
 public:
  bool stopRequested() override { return false; }
  void setState(uint32_t) override {}
  void setSpeed(uint16_t) override {}
  void setProgress(uint32_t, int, int) override {}
  void setBuffer(int) override {}
  void line(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk;
  namespace fs = std::filesystem;
  const fs::path root = fuzz::ScratchFolder("tape");
  const fs::path unit = root / "unit";
  const fs::path restored = root / "restored";
  std::error_code ec;
  fs::remove_all(unit, ec);
  fs::remove_all(restored, ec);
  fs::create_directories(unit, ec);
  fs::create_directories(restored, ec);
  fuzz::WriteInput(tape::tapeFile(unit, 1), data, size);
  std::vector<tape::TapeFileInfo> files;
  Failure f;
  // Refused or read, the tape's readers must only return and keep to the
  // folders checked below.
  (void)tape::listTapes(unit, files, f);
  QuietContext ctx;
  tape::TapeRestore restore;  // the folder is empty: nothing to agree to
  (void)tape::restoreTapes(unit, restored, restore, ctx, f);
  // Nothing but the unit's folder and the restore folder is in the scratch.
  for (const auto& e : fs::directory_iterator(root))
    if (e.path() != unit && e.path() != restored)
      __builtin_trap();
  return 0;
}

// Any bytes as a view file of the driver installer's registry: reads and a
// change either work or fail cleanly, and a file that was refused is left as
// it was.
#include <drvsetup/registrystore.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using keln::drvsetup::RegistryStore;
  using keln::drvsetup::RegistryValue;
  using keln::drvsetup::RegistryView;
  static RegistryStore registry(fuzz::ScratchFolder("registry"));
  const auto file = registry.viewFile(RegistryView::Native64);
  fuzz::WriteInput(file, data, size);
  const bool readable = registry.keyExists(RegistryView::Native64, "A") ||
                        registry.createKey(RegistryView::Wow32, "A");
  (void)readable;
  registry.value(RegistryView::Native64, "SOFTWARE\\Keln Software\\DIFx\\{A}", "Path");
  if (!registry.setValue(RegistryView::Native64, "A\\B", "v", RegistryValue::dword(1))) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    if (kept.str() != std::string(reinterpret_cast<const char*>(data), size))
      __builtin_trap();
  }
  (void)registry.deleteKey(RegistryView::Native64, "a");  // it only has to end cleanly
  return 0;
}

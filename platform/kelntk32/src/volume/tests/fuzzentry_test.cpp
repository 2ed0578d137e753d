// The fuzzer's entry point takes any bytes: texts near a valid volume file
// are read or refused without a fault.
#include "volume/volumefile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

TEST(FuzzEntry, TakesEveryCutAndEveryByteFlipOfAVolumeFile) {
  using namespace keln::tk::volume;
  Volume v;
  v.name = "F";
  Track& t = v.tracks.emplace_back();
  uint32_t d = t.tree.addFolder(FileTree::kRoot, "d");
  uint32_t f = t.tree.addFile(d, "f");
  t.tree.node(f).sourceDir = v.sourceFolder("/src");
  const std::string text = writeVolumeText(v);
  for (std::size_t cut = 0; cut <= text.size(); ++cut)
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), cut);
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (char c : {'\0', '\n', ' ', '%', '9', '-', '='}) {
      std::string mutated = text;
      mutated[i] = c;
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
    }
  }
}

}  // namespace

// Any bytes as the data track of an earlier session that a new session takes
// over: refused or read, never a crash nor a hang, whatever its folders
// point at (a loop of folders is refused before libisofs follows it).
#include "iso/isoreader.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::image;
  const std::filesystem::path image = fuzz::ScratchFolder("isoimport") / "track.iso";
  fuzz::WriteInput(image, data, size);
  std::string error;
  importIsoTree(image, IsoReadOptions{}, error);
  return 0;
}

// Any bytes as the table of contents kept beside a pseudo-drive's medium:
// refused with its line or read, never a crash; what is read saves a table
// that reads back the same.
#include "devices/burn/pseudomedium.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk;
  const std::filesystem::path medium = fuzz::ScratchFolder("pseudotoc") / "medium.iso";
  const std::filesystem::path toc = burnbackend::pseudoTocFile(medium);
  fuzz::WriteInput(toc, data, size);
  discs::DiscLayout layout;
  Failure f;
  if (!burnbackend::loadPseudoMedium(medium, 0, layout, f))
    return 0;
  if (!burnbackend::savePseudoMedium(medium, layout, f))
    __builtin_trap();
  const std::string written = contents(toc);
  discs::DiscLayout again;
  if (!burnbackend::loadPseudoMedium(medium, 0, again, f) ||
      !burnbackend::savePseudoMedium(medium, again, f) || contents(toc) != written)
    __builtin_trap();
  return 0;
}

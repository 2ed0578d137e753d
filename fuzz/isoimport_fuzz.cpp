// Any bytes as the data track of an earlier session that a new session takes
// over: refused or read, never a crash nor a hang, whatever its folders
// point at (a loop of folders is refused before libisofs follows it) and
// wherever its files' records say their data lies (checked against the
// track's sectors, as a new session checks them against the disc's).
#include "iso/isoreader.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::image;
  const std::filesystem::path image = fuzz::ScratchFolder("isoimport") / "track.iso";
  fuzz::WriteInput(image, data, size);
  std::string error;
  importIsoTree(image, IsoReadOptions{}, error);

  IsoReadOptions session;
  session.dataWithin = {{0, static_cast<uint32_t>(size / 2048)}};
  const IsoSectorReader read = [data, size](uint32_t sector, uint8_t* into, std::string& why) {
    const uint64_t at = uint64_t{sector} * 2048;
    if (at + 2048 > size)
      return (why = "past the end of the track", false);
    std::memcpy(into, data + at, 2048);
    return true;
  };
  std::vector<IsoFileExtents> files;
  readSessionFiles(read, session, "The track", files, error);
  return 0;
}

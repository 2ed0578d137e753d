#pragma once
// Volume files ("NAME.VOL") in a folder, in the engine's own format: a text
// file whose first line is "KELNVOL 1", followed by "key=value" lines. The
// header keys are name, flags, size and session; lines with other keys
// belong to later parts of the volume and are skipped here.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk {

struct VolumeHeader {
  std::string name;    // the volume's name; the file stem when not given
  uint32_t flags = 0;  // medium flags: 8 BD, 4 HD DVD, 0x10 DVD, else CD; 0x800 two layers
  uint32_t size = 0;   // sectors
  uint16_t session = 1;
};

class VolumeFile {
 public:
  static constexpr const char* kMagic = "KELNVOL 1";

  // The volume files of `folder`, sorted by file name. The extension ".VOL"
  // is compared without regard to case.
  static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
  // The volume file of the volume `name` (without extension) in `folder`:
  // the file named exactly name + ".VOL" in any case of the extension, else
  // the first whose whole name matches without regard to case.
  static std::optional<std::filesystem::path> find(const std::filesystem::path& folder,
                                                   const std::string& name);
  // Reads the header; false with `error` when the file is not a volume file.
  static bool readHeader(const std::filesystem::path& file, VolumeHeader& out, std::string& error);
};

}  // namespace keln::tk

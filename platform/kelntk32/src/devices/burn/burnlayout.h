#pragma once
// What is in a drive that libburn drives, as the engine's disc layout: a real
// drive's medium profile, state and table of contents; a pseudo-drive's
// medium file and the table kept beside it (pseudomedium.h).

#include "core/errorrecord.h"
#include "devices/burn/burnlibrary.h"
#include "discs/disclayout.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::tk::burnbackend {

// A device of the world that libburn drives.
struct BurnDevice {
  std::string id;         // the world's device id
  std::string name;       // drive and model ("D: VENDOR PRODUCT"), for texts
  std::string address;    // libburn's address: "/dev/sr0", "stdio:/path"
  uint32_t capacity = 0;  // a pseudo-drive's medium; 0 for a DVD's

  [[nodiscard]] bool pseudo() const { return address.rfind("stdio:", 0) == 0; }
  // A pseudo-drive's medium file.
  std::filesystem::path mediumFile() const { return address.substr(6); }
};

// The loaded disc's layout; false with `f` (TK_ERR_NO_DISC without a disc).
[[nodiscard]] bool driveLayout(const GrabbedDrive& drive, const BurnDevice& device,
                               discs::DiscLayout& out, Failure& f);

// Fills the file systems of the layout's data tracks of 2048-byte sectors
// from what the drive reads of them (discs/filesystems.h); a track it cannot
// read holds none.
void readTrackFileSystems(const GrabbedDrive& drive, discs::DiscLayout& layout);

// The medium of an MMC profile (libburn's profile numbers); false for a
// profile the engine has no medium for.
[[nodiscard]] bool mediumOfProfile(int profile, discs::Medium& medium,
                                   discs::DiscMaterial& material);

}  // namespace keln::tk::burnbackend

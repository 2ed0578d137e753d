/*
 * Builds a sysfs-like tree under a given root for tests that read SCSI devices. The constructor
 * makes class/scsi_device at once, so even a fixture with no devices has that folder. Each add
 * then writes one device's type, vendor, model and revision files and, when they are named, its
 * generic and block node folders.
 */
#include <storage/testing/sysfsfixture.h>

#include <fstream>

namespace keln::storage {
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

SysfsFixture::SysfsFixture(fs::path root) : m_root(std::move(root)) {
  fs::create_directories(m_root / "class" / "scsi_device");
}

void SysfsFixture::add(const FixtureDevice& d) {
  // The kernel pads vendor and model with blanks and ends each attribute
  // with a line feed.
  const fs::path device = m_root / "class" / "scsi_device" / d.address / "device";
  write(device / "type", d.type + "\n");
  write(device / "vendor", d.vendor + "  \n");
  write(device / "model", d.model + "  \n");
  write(device / "rev", d.revision + "\n");
  if (!d.genericNode.empty())
    fs::create_directories(device / "scsi_generic" / d.genericNode);
  if (!d.blockNode.empty()) {
    fs::create_directories(device / "block" / d.blockNode / "queue");
    // An empty limit writes no max_sectors_kb file at all, rather than an empty one.
    if (!d.maxSectorsKb.empty())
      write(device / "block" / d.blockNode / "queue" / "max_sectors_kb", d.maxSectorsKb + "\n");
  }
}

}  // namespace keln::storage

/*
 * Provides the device-kind tests, id lookups and the device name shown to users.
 */
#include "world/world.h"

namespace keln::tk {

const std::array<const char*, TK_SPEED_LIST_COUNT> kSpeedListNames = {
    "cdr-write", "cdrw-write", "cd-read",      "cdrw-read",     "dvdr-write", "dvdrw-write",
    "dvd-read",  "dvdrw-read", "hddvdr-write", "hddvdrw-write", "hddvd-read", "hddvdrw-read",
    "bdr-write", "bdre-write", "bd-read",      "bdre-read"};

bool isWriterKind(uint32_t kind) {
  return (kind >= 100 && kind <= 112) || kind == 130 || kind == 140 || kind == 200 || kind == 201;
}

bool isRecorderScanKind(uint32_t kind) {
  return kind == kKindCdRom || kind == kKindDvdRom || isWriterKind(kind);
}

bool isKnownKind(uint32_t kind) {
  return isRecorderScanKind(kind) || kind == kKindDisk || kind == kKindJukebox || kind == kKindTape;
}

// Returns the first device with that id. The pointer holds only while devices is unchanged.
const Device* World::findDevice(const std::string& id) const {
  for (const Device& d : devices)
    if (d.id == id)
      return &d;
  return nullptr;
}

// Joins drive, vendor and product with single spaces and skips empty parts: "E:", "KELN" and "DVD
// Writer" give "E: KELN DVD Writer", and all empty gives "the device".
std::string deviceText(const Device& d) {
  std::string text = d.drive;
  for (const std::string* part : {&d.vendor, &d.product}) {
    if (part->empty())
      continue;
    if (!text.empty())
      text += ' ';
    text += *part;
  }
  return text.empty() ? std::string("the device") : text;
}

const Disc* World::findDisc(const std::string& id) const {
  for (const Disc& d : discs)
    if (d.id == id)
      return &d;
  return nullptr;
}

}  // namespace keln::tk

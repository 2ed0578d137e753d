/*
 * Checks that gate a write before anything reaches the disc. checkWriter looks at the device's
 * kind, its recorder capabilities for the disc's medium and its WriteEnable setting. The session
 * checks hand over to the discs session rule with a text naming the disc, and checkMedium compares
 * the disc's medium with the one the data is for. Each refusal fills the Failure with an engine
 * code and returns false, so callers chain the checks with && and stop at the first.
 */
#include "jobs/writechecks.h"

#include <kelntk32/errors.h>

namespace keln::tk::jobs {

using discs::DiscLayout;
using discs::Medium;

namespace {

const char* mediumName(Medium m) {
  return m == Medium::CD      ? "CD"
         : m == Medium::DVD   ? "DVD"
         : m == Medium::HDDVD ? "HD DVD"
                              : "Blu-ray";
}

// Tests the recorder's write-method bitmask against one bit range per medium. CD and DVD ranges
// lie in the low 32 bits and HD DVD and BD ranges in the high 32 bits; any set bit in the range
// answers true.
bool writesMedium(const RecorderCaps& caps, Medium m) {
  const uint64_t w = caps.writeMethodFlags;
  const uint32_t high = static_cast<uint32_t>(w >> 32);
  switch (m) {
    case Medium::CD:
      return (w & 0xFFFF) != 0;
    case Medium::DVD:
      return (w & 0x7FFF0000) != 0 || (w & (1u << 20)) != 0;
    case Medium::HDDVD:
      return (high & 0xFF0) != 0;
    case Medium::BD:
      return (high & 0x3000) != 0;
  }
  // Reached only for a Medium value that none of the cases names.
  return false;
}

}  // namespace

std::string discText(const JobDevice& device, const DiscLayout& disc) {
  return "the " + discs::mediumText(disc.medium, disc.material) + " in " + device.name;
}

// A reader is refused as a reader before its capabilities are looked at, and the WriteEnable
// switch is tested last.
bool checkWriter(const JobDevice& device, const DiscLayout& disc, Failure& f) {
  if (!isWriterKind(device.kind))
    return refuse(f, TK_ERR_CANNOT_WRITE, device.name + " is a reader; it writes no disc");
  if (!writesMedium(device.caps, disc.medium))
    return refuse(f, TK_ERR_CANNOT_WRITE,
                  device.name + " cannot write " + mediumName(disc.medium) + " discs");
  if (!device.params.WriteEnable)
    return refuse(f, TK_ERR_CANNOT_WRITE,
                  "writing is switched off for " + device.name + " (WriteEnable)");
  return true;
}

bool checkSessionWritable(const JobDevice& device, const DiscLayout& disc, Failure& f) {
  return discs::checkTakesSession(disc, discText(device, disc), f);
}

bool checkSessionSpace(const JobDevice& device, const DiscLayout& disc, uint32_t first,
                       uint32_t start, uint64_t sectors, const std::string& what, Failure& f) {
  const std::string name = discText(device, disc);
  // Placement is checked before room, so a session at the wrong sector is reported as such even
  // when it would also not fit.
  return discs::checkSessionStart(first, start, device.drive->sessionPlacement(), what, name, f) &&
         discs::checkSessionRoom(disc, start, sectors, what, name, f);
}

bool checkMedium(const JobDevice& device, const DiscLayout& disc, Medium medium,
                 const std::string& what, Failure& f) {
  if (disc.medium == medium)
    return true;
  return refuse(
      f, TK_ERR_WRONG_MEDIUM,
      what + " is for a " + mediumName(medium) + " disc; " + discText(device, disc) + " is not");
}

// Only bit 0 of the medium's multi-session setting counts. Example: Fixation 1 with
// MultiSessionDVD 0 closes a DVD, MultiSessionDVD 1 leaves it open, and Fixation 0 never closes.
bool closesDisc(const RecParamsEx_t& params, Medium medium) {
  const uint32_t multi = medium == Medium::CD      ? params.MultiSessionCD
                         : medium == Medium::DVD   ? params.MultiSessionDVD
                         : medium == Medium::HDDVD ? params.MultiSessionHDDVD
                                                   : params.MultiSessionBD;
  return params.Fixation != 0 && (multi & 1) == 0;
}

// Bits are tested in the order BD, HD DVD, DVD, and flags with none of them give CD. Example: 0x18
// has both 0x8 and 0x10 and gives BD.
Medium mediumOfVolumeFlags(uint32_t flags) {
  return (flags & 0x8)    ? Medium::BD
         : (flags & 0x4)  ? Medium::HDDVD
         : (flags & 0x10) ? Medium::DVD
                          : Medium::CD;
}

}  // namespace keln::tk::jobs

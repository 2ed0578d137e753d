/*
 * Turns the drives found by libburn's scan into devices of the world. `deviceOf` maps one scanned
 * drive to a Device: its texts, its kind and write flags by the farthest medium it writes, the
 * fixed writer flags, and its speed lists from `addSpeeds`. `addMachineDrives` runs the scan and
 * places each drive on kMachineBus at the first target no device holds. It gives the drive the
 * next free letter from D: on, renames an id that clashes, and logs each drive in `lines`.
 */
#include "devices/burn/machinedrives.h"

#include "devices/burn/burnlayout.h"
#include "devices/burn/burnlibrary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace keln::tk::burnbackend {

namespace {

// The speed list of a medium kind, by index of kSpeedListNames: CD-R
// write 0, CD read 2, DVD-R write 4, DVD read 6, BD-R write 12, BD read 14.
void addSpeeds(const ScannedDrive& s, RecorderCaps& caps) {
  discs::Medium medium = discs::Medium::CD;
  discs::DiscMaterial material = discs::DiscMaterial::R;
  // A loaded profile that maps to no medium leaves every speed list empty.
  if (!mediumOfProfile(s.loadedProfile, medium, material))
    return;
  // Each scanned speed is divided by this per-medium rate to give a factor, e.g. a CD speed of
  // 7040 gives 7040 / 176 = 40.
  const int oneX = medium == discs::Medium::CD ? 176 : medium == discs::Medium::BD ? 4495 : 1385;
  const std::size_t base = medium == discs::Medium::CD ? 0 : medium == discs::Medium::BD ? 12 : 4;
  auto fill = [&](const std::vector<int>& kbs, std::vector<uint16_t>& list) {
    // The set sorts the factors ascending and merges speeds that round to the same factor.
    std::set<uint16_t> factors;
    for (int v : kbs)
      factors.insert(static_cast<uint16_t>(std::clamp(v / oneX, 1, 0xFFFF)));
    list.assign(factors.begin(), factors.end());
    // At most 63 factors are kept; being sorted, the highest are dropped.
    if (list.size() > 63)
      list.resize(63);
  };
  fill(s.writeSpeeds, caps.speeds[base]);
  // A medium's read list sits two indexes after its write list.
  fill(s.readSpeeds, caps.speeds[base + 2]);
}

Device deviceOf(const ScannedDrive& s) {
  Device d;
  // The id is the address's last path component, e.g. "/dev/sr0" gives "sr0".
  d.id = std::filesystem::path(s.address).filename().string();
  d.vendor = s.vendor.substr(0, 8);
  d.product = s.product.substr(0, 16);
  d.revision = s.revision.substr(0, 4);
  d.burnAddress = s.address;
  RecorderCaps& c = d.caps;
  // The same flags as the built-in world's recorders of each reach.
  if (s.writesBd)
    d.kind = 140, c.writeMethodFlags = 0x30007b11007f;
  else if (s.writesDvd)
    d.kind = 102, c.writeMethodFlags = 0x7b11007f;
  else if (s.writesCd)
    d.kind = 100, c.writeMethodFlags = 0x7f;
  else
    d.kind = s.readsDvd ? kKindDvdRom : kKindCdRom;
  // Only writer kinds get write capabilities; readers keep the defaults except for the read flags
  // below.
  if (isWriterKind(d.kind)) {
    c.mediaCapacityFlags = c.writeMethodFlags;
    c.testWrite = s.testWrite ? 1 : 0;
    c.taoTrackFlags = c.daoTrackFlags = 7;
    c.multiSessionFlags = 0xf1d;
    c.manualFixationFlags = 0x303;
    c.eraseFlags = 0x3;  // whole discs, fully or quickly
    c.burnProof = 1;
  }
  // Read flags and speeds are set for every drive, writer or not.
  c.readTrackFlags = 0x18f;
  addSpeeds(s, c);
  return d;
}

}  // namespace

bool realDrivesWanted(const World& world, const char* environment) {
  // Only an environment value of exactly "0" turns scanning off; null or any other text leaves the
  // world's choice.
  return world.realDrives && !(environment && std::strcmp(environment, "0") == 0);
}

void addMachineDrives(World& world, std::vector<std::string>& lines) {
  std::vector<ScannedDrive> found;
  Failure f;
  // A failed scan adds no device and leaves only its reason in `lines`.
  if (!BurnLibrary::instance().scanMachine(found, f)) {
    lines.push_back("Drive scan: " + f.text);
    return;
  }
  // Letters the world's own devices hold; the letter never moves back, so no two scanned drives
  // share one either.
  std::set<std::string> letters;
  for (const Device& d : world.devices)
    letters.insert(d.drive);
  uint8_t target = 0;
  char letter = 'D';
  for (const ScannedDrive& s : found) {
    Device d = deviceOf(s);
    // Skips every target already taken on kMachineBus, whether by the world or by an earlier
    // scanned drive.
    while (std::any_of(world.devices.begin(), world.devices.end(), [&](const Device& o) {
      return o.address == Address{kMachineBus, target, 0};
    }))
      ++target;
    // Moves to the next letter no world device holds.
    while (letter <= 'Z' && letters.count(std::string(1, letter) + ":"))
      ++letter;
    d.address = Address{kMachineBus, target++, 0};
    // Once the letters pass Z, later drives get no drive letter.
    if (letter <= 'Z')
      d.drive = std::string(1, letter++) + ":";
    // An id already in the world is prefixed once, e.g. "sr0" becomes "drive-sr0".
    if (world.findDevice(d.id))
      d.id = "drive-" + d.id;
    lines.push_back("Drive found: " + deviceText(d) + " at " + s.address);
    world.devices.push_back(std::move(d));
  }
}

}  // namespace keln::tk::burnbackend

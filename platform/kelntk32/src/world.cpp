/*
 * Builds the built-in simulated world and provides the device-kind tests and id lookups used on
 * it. builtInWorld makes six devices and five discs. Devices refer to discs, and the jukebox to
 * devices, only by id strings that must match entries of w.discs or w.devices. makeDevice and
 * makeDisc fill the common fields. setWriterCaps fills the capability flags and speed lists shared
 * by both writers and adds the BD parts only when asked.
 */
#include "world.h"

namespace keln::tk {

const std::array<const char*, TK_SPEED_LIST_COUNT> kSpeedListNames = {
    "cdr-write",     "cdrw-write",     "cd-read",     "cdrw-read",
    "dvdr-write",    "dvdrw-write",    "dvd-read",    "dvdrw-read",
    "hddvdr-write",  "hddvdrw-write",  "hddvd-read",  "hddvdrw-read",
    "bdr-write",     "bdre-write",     "bd-read",     "bdre-read"};

// Example: the built-in writers use 102 and 140, and both are accepted. kKindDvdRom (20) is not a
// writer kind.
bool isWriterKind(uint32_t kind) {
  return (kind >= 100 && kind <= 112) || kind == 130 || kind == 140 || kind == 200 ||
         kind == 201;
}

bool isRecorderScanKind(uint32_t kind) {
  // Accepts readers (kKindCdRom, kKindDvdRom) and every writer kind; disk, jukebox and tape units
  // are accepted only by isKnownKind.
  return kind == kKindCdRom || kind == kKindDvdRom || isWriterKind(kind);
}

bool isKnownKind(uint32_t kind) {
  return isRecorderScanKind(kind) || kind == kKindDisk || kind == kKindJukebox ||
         kind == kKindTape;
}

// Linear search. The pointer addresses an element of devices and holds only while that vector is
// not resized or reassigned.
const Device* World::findDevice(const std::string& id) const {
  for (const Device& d : devices)
    if (d.id == id) return &d;
  return nullptr;
}

const Disc* World::findDisc(const std::string& id) const {
  for (const Disc& d : discs)
    if (d.id == id) return &d;
  return nullptr;
}

namespace {

constexpr uint64_t bit(int n) { return uint64_t{1} << n; }

// Write methods: disc at once, track at once, fixed and variable packets,
// raw disc at once, CD-Text and 96-byte subchannel audio.
constexpr uint64_t kCdWrite = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40;
constexpr uint64_t kDvdWrite = 0x10000 | bit(20) | bit(24) | bit(25) | bit(27) | bit(28) |
                               bit(29) | bit(30);
constexpr uint64_t kBdWrite = bit(44) | bit(45);
constexpr uint64_t kCdRead = 0xF | bit(7) | bit(8);
constexpr uint64_t kDvdRead = bit(24) | bit(25) | bit(26) | bit(27) | bit(28) | bit(29) |
                              bit(30) | bit(32);
constexpr uint64_t kBdRead = bit(44) | bit(45) | bit(46);

constexpr uint32_t kCdCapacity = 359847;     // 80 minutes
constexpr uint32_t kDvdCapacity = 2295104;   // single layer

// Without BD, the four BD speed lists stay empty and no BD write or read bits are set. Every list
// here is ascending, as RecorderCaps requires.
void setWriterCaps(RecorderCaps& caps, bool withBd) {
  caps.testWrite = 1;
  caps.burnProof = 1;
  caps.writeMethodFlags = kCdWrite | kDvdWrite | (withBd ? kBdWrite : 0);
  caps.readTrackFlags = kCdRead | kDvdRead | (withBd ? kBdRead : 0);
  // Uses the same bit set as the write methods.
  caps.mediaCapacityFlags = caps.writeMethodFlags;
  caps.taoTrackFlags = 0x7;
  caps.daoTrackFlags = 0x7;
  caps.rawDaoTrackFlags = 0x7;
  caps.fpwTrackFlags = 0x1;
  caps.vpwTrackFlags = 0x1;
  caps.multiSessionFlags = 0x1 | 0x4 | 0x8 | 0x10 | 0x100 | 0x200 | 0x400 | 0x800;
  caps.manualFixationFlags = 0x1 | 0x2 | 0x100 | 0x200;
  caps.eraseFlags = 0x3;
  caps.speeds[TK_SPEEDS_CDR_WRITE] = {4, 8, 16, 24, 32, 48};
  caps.speeds[TK_SPEEDS_CDRW_WRITE] = {4, 10, 16, 24};
  caps.speeds[TK_SPEEDS_CD_READ] = {8, 16, 24, 32, 40, 48};
  caps.speeds[TK_SPEEDS_CDRW_READ] = {8, 16, 24, 32};
  caps.speeds[TK_SPEEDS_DVDR_WRITE] = {2, 4, 8, 16};
  caps.speeds[TK_SPEEDS_DVDRW_WRITE] = {2, 4, 6};
  caps.speeds[TK_SPEEDS_DVD_READ] = {4, 8, 12, 16};
  caps.speeds[TK_SPEEDS_DVDRW_READ] = {4, 8};
  if (withBd) {
    caps.speeds[TK_SPEEDS_BDR_WRITE] = {2, 4, 6, 12};
    caps.speeds[TK_SPEEDS_BDRE_WRITE] = {2};
    caps.speeds[TK_SPEEDS_BD_READ] = {2, 4, 6, 8, 12};
    caps.speeds[TK_SPEEDS_BDRE_READ] = {2, 4};
  }
}

// Vendor and revision are fixed. Every product and drive string passed below fits the 16- and
// 2-byte limits of Device.
Device makeDevice(const char* id, uint32_t kind, const char* product, Address address,
                  const char* drive) {
  Device d;
  d.id = id;
  d.kind = kind;
  d.vendor = "KELN";
  d.product = product;
  d.revision = "1.00";
  d.drive = drive;
  d.address = address;
  return d;
}

Disc makeDisc(const char* id, Medium medium, DiscMaterial material, DiscState state,
              DiscContent content, uint32_t capacity, uint32_t used) {
  Disc d;
  d.id = id;
  d.medium = medium;
  d.material = material;
  d.state = state;
  d.content = content;
  d.capacity = capacity;
  d.used = used;
  // The image file name comes from the id, e.g. blank-cdr.img.
  d.image = std::string(id) + ".img";
  return d;
}

}  // namespace

World builtInWorld() {
  World w;
  w.source = "built-in";

  // Listed first in w.devices, so defaultRecorderParams takes this writer's address for the
  // recorder interface.
  Device dvdWriter = makeDevice("dvdwriter", 102, "DVD Writer", {0, 1, 0}, "E:");
  setWriterCaps(dvdWriter.caps, false);
  // Every disc id used in this function must name an entry of w.discs below.
  dvdWriter.disc = "blank-cdr";

  Device bdWriter = makeDevice("bdwriter", 140, "BD Writer", {0, 2, 0}, "F:");
  setWriterCaps(bdWriter.caps, true);

  Device reader = makeDevice("dvdreader", kKindDvdRom, "DVD-ROM Reader", {0, 3, 0}, "G:");
  // Gets read flags and read speeds only; its write-method bits stay zero.
  reader.caps.readTrackFlags = kCdRead | kDvdRead;
  reader.caps.speeds[TK_SPEEDS_CD_READ] = {8, 16, 24, 32, 48};
  reader.caps.speeds[TK_SPEEDS_DVD_READ] = {4, 8, 16};
  reader.disc = "data-dvd";

  Device jukebox = makeDevice("jukebox", kKindJukebox, "Disc Jukebox", {1, 0, 0}, "");
  jukebox.jukebox.writer = "dvdwriter";
  // slots and the size of slotDiscs must agree, one entry per slot, with empty strings for empty
  // slots (seven of ten here).
  jukebox.jukebox.slots = 10;
  jukebox.jukebox.slotDiscs.assign(10, "");
  jukebox.jukebox.slotDiscs[0] = "juke-dvdr-1";
  jukebox.jukebox.slotDiscs[1] = "juke-dvdr-2";
  jukebox.jukebox.slotDiscs[2] = "juke-cdrw";
  // Drive 1 of the jukebox is its writer, the same id as jukebox.writer.
  jukebox.jukebox.drives = {"dvdwriter"};

  Device tape = makeDevice("tape", kKindTape, "DDP Tape Unit", {1, 4, 0}, "");
  // DDP 1 and 2, the four file strategies for CD and DVD.
  tape.tape.capabilityFlags = 0x1 | 0xF0 | 0x10000 | 0xF00000;
  tape.tape.sectorSizeFlags = 0xB | (0xB << 16);
  tape.tape.blockFactorFlags = 0x3F | (0x3F << 16);

  Device removable = makeDevice("removable", kKindDisk, "Removable Drive", {0, 5, 0}, "H:");

  // The vector holds copies, so later changes to the local devices would not reach the world.
  w.devices = {dvdWriter, bdWriter, reader, jukebox, tape, removable};
  // Used sectors stay below capacity: 1048576 of 2295104 for data-dvd and 20000 of 359847 for
  // juke-cdrw.
  w.discs = {
      makeDisc("blank-cdr", Medium::CD, DiscMaterial::R, DiscState::Blank, DiscContent::None,
               kCdCapacity, 0),
      makeDisc("data-dvd", Medium::DVD, DiscMaterial::ROM, DiscState::Closed,
               DiscContent::Data, kDvdCapacity, 1048576),
      makeDisc("juke-dvdr-1", Medium::DVD, DiscMaterial::R, DiscState::Blank,
               DiscContent::None, kDvdCapacity, 0),
      makeDisc("juke-dvdr-2", Medium::DVD, DiscMaterial::R, DiscState::Blank,
               DiscContent::None, kDvdCapacity, 0),
      makeDisc("juke-cdrw", Medium::CD, DiscMaterial::RW, DiscState::Appendable,
               DiscContent::Data, kCdCapacity, 20000),
  };
  return w;
}

}  // namespace keln::tk

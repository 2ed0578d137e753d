/*
 * Builds the default parameter records for the engine. The recorder and tape defaults copy the
 * SCSI address of the first matching device in the world into their interface block.
 */
#include "world/paramdefaults.h"

#include "core/textfield.h"

namespace keln::tk {

namespace {

SCSIParams_t interfaceAt(const World& world, bool (*wanted)(uint32_t)) {
  // When no device matches, bus, target and LUN stay zero from value-initialisation. The LUN goes
  // into Reserved4.
  SCSIParams_t p{};
  p.InterfaceKind = 1;
  p.SCSIBufferSize = 65536;
  p.NrOfCyclicBuffers = 4;
  for (const Device& d : world.devices) {
    if (!wanted(d.kind))
      continue;
    p.BusID = d.address.bus;
    p.TargetID = d.address.target;
    p.Reserved4 = d.address.lun;
    break;
  }
  return p;
}

}  // namespace

GenParamsEx_t defaultGenParams() {
  GenParamsEx_t g{};
  GenParams_t& b = g.Base;
  copyField(b.SystemIdf, "LINUX");
  copyField(b.ApplicationIdf, "KELN");
  b.MaxNrDirsInVolume = 0xFFFF;
  b.MaxDirNestingLevel = 8;
  b.IsoJolietHandling = 1;
  b.AddRockRidgeInfo = 1;
  b.LoadHiddenFiles = 1;
  // Octal literals: 0755 and 0644 mean rwxr-xr-x and rw-r--r--.
  b.DefaultDirMode = 0755;
  b.DefaultFileMode = 0644;
  b.UDFVersion = 0x102;
  b.DVDPart1Version = 1;
  g.JolietLongNames = 1;
  return g;
}

SCSIParams_t defaultDiskParams() {
  SCSIParams_t p{};
  p.InterfaceKind = 1;
  p.SCSIBufferSize = 65536;
  p.NrOfCyclicBuffers = 4;
  return p;
}

StoredRecParams defaultRecorderParams(const World& world) {
  StoredRecParams s;
  RecParamsEx_t& r = s.rec;
  // 4 << 20 is 4194304 bytes, 4 MiB, for each buffer.
  r.WriteBufferSize = 4 << 20;
  r.ReadBufferSize = 4 << 20;
  r.NrOfWriters = 1;
  r.WriteEnable = 1;
  r.WriteMethodCD = TK_WM_DAO;
  r.WriteMethodDVD = TK_WM_DAO;
  r.Fixation = 1;
  r.WriteBurnProof = 1;
  r.DiscInfoRetries = 3;
  r.C2ReadErrorRetries = 3;
  r.EraseConfirmation = 1;
  r.NrOfCopies = 1;
  s.interface = interfaceAt(world, isWriterKind);
  return s;
}

StoredTapeParams defaultTapeParams(const World& world) {
  StoredTapeParams s;
  TKTapeParams_t& t = s.rec;
  t.DDP1FormatTapeForCD = 1;
  t.DDP2FormatTapeForDVD = 1;
  t.AddDDPChecksum = 1;
  t.FileOptionForCD = 1;
  t.FileOptionForDVD = 1;
  t.DVDMode1TrackSectorSize = 2048;
  t.DVDMode1TrackBlockingFactor = 16;
  t.CDMode1TrackSectorSize = 2048;
  t.CDMode1TrackBlockingFactor = 4;
  t.CDMode2TrackSectorSize = 2352;
  t.CDMode2TrackBlockingFactor = 4;
  t.SSCRSTForCSS = 3;
  // A captureless lambda converts to the bool(*)(uint32_t) that interfaceAt takes.
  s.interface = interfaceAt(world, [](uint32_t kind) { return kind == kKindTape; });
  return s;
}

}  // namespace keln::tk

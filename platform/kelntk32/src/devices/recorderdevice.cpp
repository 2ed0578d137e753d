/*
 * Finds the devices of the world behind handles and opens them by bus and target or by drive text,
 * keeping one parameter record for each device in the engine state. openRecorderNamed resolves a
 * name to an address and hands it to openRecorderAt, which checks the device's kind and the
 * world's open faults before it adds a handle and logs a line. closeRecorder checks the handle
 * through openRecorder first. The remaining functions copy parameters and capabilities between
 * stored records and the caller's records.
 */
#include "devices/recorderdevice.h"

#include "core/errorrecord.h"
#include "core/handlewords.h"
#include "core/textfield.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace keln::tk {

Device* openRecorder(EngineState& s, TKHandle handle, const char* function, TKError_t* err) {
  uint64_t index = 0;
  // Handle 0 is refused before any lookup, and the index is checked against the device list so a
  // handle whose index lies past it is refused too.
  if (handle == 0 || !s.handles.find(handle, HandleKind::Device, index) ||
      index >= s.world.devices.size()) {
    logRefusedHandle(function, handle);
    fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
         format("%s: needs an open recorder: %s", function, recorderRefusal(s, handle).c_str()));
    return nullptr;
  }
  return &s.world.devices[index];
}

TKHandle openRecorderAt(EngineState& s, uint8_t bus, uint8_t target, const char* function,
                        TKError_t* err) {
  // The first device in world order at this bus and target decides: if it is not a recorder kind
  // the open fails, and no later device at the same address is tried.
  for (std::size_t i = 0; i < s.world.devices.size(); ++i) {
    const Device& d = s.world.devices[i];
    if (d.address.bus != bus || d.address.target != target)
      continue;
    if (!isRecorderScanKind(d.kind)) {
      fail(err, TK_CLASS_ENGINE, TK_ERR_NO_RECORDER,
           format("%s: the device at %u:%u (%s) is not a recorder or reader", function, bus, target,
                  deviceText(d).c_str()));
      return 0;
    }
    // The fault is checked only after the kind; when it fires, its own class and code are reported
    // and no handle is added.
    if (const Fault* f = s.fireFault(FaultOp::Open, d.id)) {
      fail(err, f->errorClass, f->code, format("%s: %s", function, f->text.c_str()));
      return 0;
    }
    TKHandle h = s.handles.add(HandleKind::Device, i);
    s.lines.push_back(format("Recorder opened: %s at %u:%u:%u", deviceText(d).c_str(),
                             d.address.bus, d.address.target, d.address.lun));
    return h;
  }
  fail(err, TK_CLASS_ENGINE, TK_ERR_NO_RECORDER,
       format("%s: no recorder or reader at %u:%u", function, bus, target));
  return 0;
}

TKHandle openRecorderNamed(EngineState& s, const std::string& name, const char* function,
                           TKError_t* err) {
  unsigned bus = 0, target = 0;
  char colon = 0, rest = 0;
  // The trailing %c makes any text after the target count a fourth field, so "1:2" converts 3
  // fields and opens, while "1:2x" converts 4 and falls to the drive text; bus and target must
  // each fit in a byte.
  if (std::sscanf(name.c_str(), "%u%c%u%c", &bus, &colon, &target, &rest) == 3 && colon == ':' &&
      bus < 256 && target < 256)
    return openRecorderAt(s, static_cast<uint8_t>(bus), static_cast<uint8_t>(target), function,
                          err);
  // Drops one trailing colon and upper-cases, so "e:", "E:" and "e" all compare as "E".
  auto key = [](std::string text) {
    if (!text.empty() && text.back() == ':')
      text.pop_back();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
  };
  // Opens by the matched device's address, so openRecorderAt may land on an earlier device sharing
  // that bus and target.
  for (const Device& d : s.world.devices)
    if (isRecorderScanKind(d.kind) && !d.drive.empty() && key(d.drive) == key(name))
      return openRecorderAt(s, d.address.bus, d.address.target, function, err);
  fail(
      err, TK_CLASS_ENGINE, TK_ERR_NO_RECORDER,
      format("%s: no recorder \"%s\" (give bus:target or its drive text)", function, name.c_str()));
  return 0;
}

int closeRecorder(EngineState& s, TKHandle handle, const char* function, TKError_t* err) {
  if (!openRecorder(s, handle, function, err))
    return 0;
  (void)s.handles.remove(handle);  // open: checked just above
  // A command device that was this handle is cleared so it does not keep naming a closed handle.
  if (s.commandDevice == handle)
    s.commandDevice = 0;
  return 1;
}

StoredRecParams& recorderParams(EngineState& s, const Device& d) {
  auto it = s.deviceParams.find(d.id);
  if (it == s.deviceParams.end()) {
    StoredRecParams p = s.recorderDefaults;
    // The changer block is zeroed instead of taken from the defaults; only a drive listed in a
    // jukebox gets one, numbered from 1, so the jukebox's first drive gets 1. When several
    // jukeboxes list the drive, the last one wins.
    p.changer = MediumChangerParams_t{};
    // A drive of a jukebox knows its place in the changer.
    for (const Device& j : s.world.devices) {
      if (j.kind != kKindJukebox)
        continue;
      for (std::size_t n = 0; n < j.jukebox.drives.size(); ++n) {
        if (j.jukebox.drives[n] != d.id)
          continue;
        p.changer.DriveNrInMediumChanger = static_cast<uint16_t>(n + 1);
        p.changer.FirstSlotNumber = 1;
        p.changer.NrOfSlotsInitialized = j.jukebox.slots;
      }
    }
    it = s.deviceParams.emplace(d.id, p).first;
  }
  StoredRecParams& p = it->second;
  // Set on every call, not only the first, so the stored interface block always carries the
  // device's current address.
  p.interface.BusID = d.address.bus;
  p.interface.TargetID = d.address.target;
  p.interface.Reserved4 = d.address.lun;
  return p;
}

bool infoFault(EngineState& s, const Device& d, const char* function, TKError_t* err) {
  const Fault* f = s.fireFault(FaultOp::Info, d.id);
  if (!f)
    return false;
  fail(err, f->errorClass, f->code, format("%s: %s", function, f->text.c_str()));
  return true;
}

void readRecParams(const StoredRecParams& from, RecParamsEx_t& to) {
  // The whole-record assignment below would overwrite the caller's pointers with the stored nulls,
  // so they are saved first and put back; Interface must point to a block, while the changer block
  // is filled only when one is given.
  SCSIParams_t* interface = to.Interface;
  MediumChangerParams_t* changer = to.MediumChanger;
  to = from.rec;
  to.Interface = interface;
  to.MediumChanger = changer;
  *interface = from.interface;
  if (changer)
    *changer = from.changer;
}

void writeRecParams(const RecParamsEx_t& from, StoredRecParams& to) {
  to.rec = from;
  // The stored record keeps no caller pointers; the blocks are copied by value instead, and
  // from.Interface must point to a block.
  to.rec.Interface = nullptr;
  to.rec.MediumChanger = nullptr;
  to.interface = *from.Interface;
  if (from.MediumChanger)
    to.changer = *from.MediumChanger;
}

void describeRecorder(const Device& d, RecorderInfoEx_t& info) {
  // Zeroed first, so every field not set below, and every speed-list entry past a list's end,
  // reads as zero.
  info = RecorderInfoEx_t{};
  copyField(info.Vendor, d.vendor);
  copyField(info.Product, d.product);
  copyField(info.Revision, d.revision);
  copyField(info.DriveLetter, d.drive);
  const RecorderCaps& c = d.caps;
  info.TestWrite = c.testWrite;
  info.MediaCapacityFlags = c.mediaCapacityFlags;
  info.WriteMethodFlags = c.writeMethodFlags;
  info.TAOWriteTrackFlags = c.taoTrackFlags;
  info.DAOWriteTrackFlags = c.daoTrackFlags;
  info.RawDAOWriteTrackFlags = c.rawDaoTrackFlags;
  info.FPWWriteTrackFlags = c.fpwTrackFlags;
  info.VPWWriteTrackFlags = c.vpwTrackFlags;
  info.BurnProofCapability = c.burnProof;
  info.ReadTrackFlags = c.readTrackFlags;
  // The world keeps at most 63 speeds a list, so each list stays zero-ended.
  for (std::size_t n = 0; n < c.speeds.size(); ++n)
    std::copy(c.speeds[n].begin(), c.speeds[n].end(), info.SpeedLists[n]);
  info.MultiSessionFlags = c.multiSessionFlags;
  info.ManualFixationFlags = c.manualFixationFlags;
  info.EraseFlags = c.eraseFlags;
}

}  // namespace keln::tk

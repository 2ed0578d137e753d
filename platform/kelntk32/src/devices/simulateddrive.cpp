#include "devices/simulateddrive.h"

#include "core/enginecore.h"
#include "core/textfield.h"
#include "devices/discinfo.h"

#include <algorithm>
#include <cstring>

namespace keln::tk {

std::unique_ptr<DeviceBackend> backendFor(EngineState& s, Device& d) {
  return std::make_unique<SimulatedDrive>(s, d);
}

void SimulatedDrive::recorderInfo(RecorderInfoEx_t& info) const {
  const Device& d = device_;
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

bool SimulatedDrive::discInfo(uint32_t flags, TKDiscInfoEx_t& out) const {
  const Disc* disc =
      device_.trayOpen || device_.disc.empty() ? nullptr : state_.world.findDisc(device_.disc);
  if (!disc) {
    // An empty drive is an answer: nothing of an earlier disc stays.
    std::memset(&out, 0, sizeof out);
    return false;
  }
  describeDisc(*disc, flags, out);
  return true;
}

bool SimulatedDrive::trayOpen() const {
  return device_.trayOpen;
}

void SimulatedDrive::moveTray(bool open) {
  device_.trayOpen = open;
}

std::filesystem::path SimulatedDrive::discFolder() const {
  const Disc* disc = device_.disc.empty() ? nullptr : state_.world.findDisc(device_.disc);
  return disc ? state_.stateFolder / "discs" / disc->id : std::filesystem::path();
}

}  // namespace keln::tk

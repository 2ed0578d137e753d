#include "devices/burn/burndrive.h"

#include "devices/burn/burndrivejob.h"
#include "devices/recorderdevice.h"

#include <libburn/libburn.h>

#include <cstring>

namespace keln::tk {

namespace burnbackend {

BurnDrive::BurnDrive(Device& d) : device_(d) {
  burn_.id = d.id;
  burn_.name = deviceText(d);
  burn_.address = d.burnAddress;
  burn_.capacity = d.burnCapacity;
}

void BurnDrive::recorderInfo(RecorderInfoEx_t& out) const {
  describeRecorder(device_, out);
}

bool BurnDrive::discLayout(discs::DiscLayout& out) const {
  // A pseudo-drive's tray is the world's; a real drive's open tray reads as
  // no disc to libburn.
  if (burn_.pseudo() && device_.trayOpen)
    return false;
  Failure f;
  std::shared_ptr<HeldDrive> held = BurnLibrary::instance().hold(burn_.address, f);
  if (!held)
    return false;
  std::unique_lock use(held->use, std::try_to_lock);
  if (!use)
    return held->recall(out);
  if (!driveLayout(held->grabbed, burn_, out, f))
    return false;
  readTrackFileSystems(held->grabbed, out);
  held->remember(out);
  return true;
}

bool BurnDrive::trayOpen() const {
  return device_.trayOpen;
}

void BurnDrive::moveTray(bool open) {
  device_.trayOpen = open;
  if (burn_.pseudo())
    return;
  // libburn moves a real tray when it grabs (closing it) and releases
  // (opening it on request).
  GrabbedDrive drive;
  Failure f;
  if (drive.grab(burn_.address, !open, f))
    drive.release(open);
}

std::unique_ptr<DriveJob> BurnDrive::startJob(const RecParamsEx_t& params, Failure& f) {
  if (burn_.pseudo() && device_.trayOpen) {
    refuse(f, TK_ERR_NO_DISC, "no disc in " + burn_.name + ": its tray is open");
    return nullptr;
  }
  std::shared_ptr<HeldDrive> held = BurnLibrary::instance().hold(burn_.address, f);
  if (!held)
    return nullptr;
  return std::make_unique<BurnDriveJob>(burn_, std::move(held), params, device_.caps);
}

}  // namespace burnbackend
}  // namespace keln::tk

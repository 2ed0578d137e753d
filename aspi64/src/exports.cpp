// The exported functions: one context for the process, made by the first
// call (listing the devices does I/O, which a library does not do while it
// is being loaded) and gone when the library is unloaded.

#include <kelnaspi64/kelnaspi64.h>
#include <syslog.h>

#include "aspicontext.h"

namespace {

keln::aspi::AspiContext& context() {
  static keln::aspi::AspiContext instance([] {
    keln::aspi::AspiOptions options;
    // Without openlog: the host program's own log name stays as it is.
    options.log = [](const std::string& line) {
      syslog(LOG_USER | LOG_WARNING, "kelnaspi64: %s", line.c_str());
    };
    return options;
  }());
  return instance;
}

}  // namespace

extern "C" {

uint32_t GetASPI32SupportInfo(void) {
  return context().supportInfo();
}

uint32_t SendASPI32Command(void* srb) {
  return context().sendCommand(srb);
}

uint32_t KASPIGetDriveLetter(int adapter, int target, int lun) {
  return context().driveLetter(adapter, target, lun);
}

uint32_t KASPIGetMaxTransferSize(int adapter, int target, int lun) {
  return context().maxTransferSize(adapter, target, lun);
}

uint32_t KASPINotifyMediaChange(int adapter, int target, int lun) {
  return context().notifyMediaChange(adapter, target, lun);
}

uint32_t KASPIBlockDevice(int adapter, int target, int lun, int block) {
  return context().blockDevice(adapter, target, lun, block);
}

uint32_t KASPISetTimeout(int adapter, int target, int lun, uint32_t seconds) {
  return context().setTimeout(adapter, target, lun, seconds);
}

uint32_t InstallDevices(void) {
  return context().installDevices();
}

}  // extern "C"

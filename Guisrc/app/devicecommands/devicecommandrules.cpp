/*
 * Decides which device commands the main frame enables, from a DeviceCommandState snapshot alone.
 * IsDeviceCommand names the twelve command ids these rules own. IsDeviceCommandEnabled gives each
 * of them a rule built from freeRecorder and readerOrRecorder, and returns false for any id it has
 * no case for, so an id listed in the first switch but not the second is always disabled.
 */
#include <app/devicecommands/devicecommandrules.h>

#include <devices/deviceentry.h>
#include <resource/commands.h>

namespace app {

namespace {

bool readerOrRecorder(uint8_t cls) {
  return cls == devices::DEVCLASS_RECORDER || cls == devices::DEVCLASS_CDROM ||
         cls == devices::DEVCLASS_DVDROM;
}

// A free recorder selected while the devices are ready.
bool freeRecorder(const DeviceCommandState& s) {
  return s.devicesReady && s.hasSelection && !s.rowLocked &&
         s.deviceClass == devices::DEVCLASS_RECORDER;
}

}  // namespace

bool IsDeviceCommand(int commandId) {
  switch (commandId) {
    case res::ID_RECORDER_WRITE_PROJECT:
    case res::ID_RECORDER_TEST_WRITE_PROJECT:
    case res::ID_RECORDER_WRITE_VOLUME:
    case res::ID_RECORDER_TEST_WRITE_VOLUME:
    case res::ID_RECORDER_WRITE_BINCUE:
    case res::ID_RECORDER_OPEN_TRAY:
    case res::ID_RECORDER_CLOSE_TRAY:
    case res::ID_RECORDER_ERASE_DISC:
    case res::ID_RECORDER_FORMAT_DISC:
    case res::ID_RECORDER_CLOSE_SESSION:
    case res::ID_JUKEBOX_MEDIA_SCAN:
    case res::ID_JUKEBOX_CONTROL:
      return true;
    default:
      return false;
  }
}

bool IsDeviceCommandEnabled(int commandId, const DeviceCommandState& s) {
  switch (commandId) {
    case res::ID_RECORDER_WRITE_PROJECT:
    case res::ID_RECORDER_TEST_WRITE_PROJECT:
      // Project writes also need an open project whose track is not written in packets. Volume,
      // image and disc-upkeep commands need only the free recorder.
      return freeRecorder(s) && s.projectOpen && !s.packetTrack;
    case res::ID_RECORDER_WRITE_VOLUME:
    case res::ID_RECORDER_TEST_WRITE_VOLUME:
    case res::ID_RECORDER_WRITE_BINCUE:
    case res::ID_RECORDER_ERASE_DISC:
    case res::ID_RECORDER_FORMAT_DISC:
    case res::ID_RECORDER_CLOSE_SESSION:
      return freeRecorder(s);
    case res::ID_RECORDER_OPEN_TRAY:
    case res::ID_RECORDER_CLOSE_TRAY:
      // Trays work for a recorder or a reader class, never for a jukebox row.
      return s.devicesReady && s.hasSelection && !s.rowLocked && readerOrRecorder(s.deviceClass);
    case res::ID_JUKEBOX_MEDIA_SCAN:
    case res::ID_JUKEBOX_CONTROL:
      // Jukebox commands ignore devicesReady and rowLocked; they need the scan to have found a
      // jukebox and a jukebox row to be selected.
      return s.jukeboxFound && s.hasSelection && s.deviceClass == devices::DEVCLASS_JUKEBOX;
    default:
      return false;
  }
}

}  // namespace app

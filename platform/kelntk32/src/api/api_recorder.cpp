// Entry points: opening and closing recorders and readers, their
// information and parameters, and the tray.

#include "cdtext/block.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/textfield.h"
#include "devices/devicebackend.h"
#include "devices/recorderdevice.h"

#include <kelntk32/engine.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace keln::tk;

namespace {

// Every entry point in this file reaches the single engine through this accessor.
EngineCore& core() {
  return EngineCore::instance();
}

// Information makes onRecorder consult the device's `info` faults before running the body.
enum class Read { Plain, Information };

// Runs body(state, device) under the lock for the open recorder behind
// `device`, once the caller's record is there (`haveRecord`). Information
// reads honour the device's `info` faults first.
template <typename Body>
int onRecorder(const char* function, TKError_t* err, TKHandle device, bool haveRecord, Read read,
               Body body) {
  // The checks run in a fixed order: open recorder, then the caller's record, then info faults,
  // then the body. A bad handle with a null record therefore reports the handle.
  return core().run(function, err, [&](EngineState& s) {
    Device* d = openRecorder(s, device, function, err);
    if (!d)
      return 0;
    if (!haveRecord)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("%s: the record or a block it points to is missing", function));
    if (read == Read::Information && infoFault(s, *d, function, err))
      return 0;
    return body(s, *d);
  });
}

// Opens or closes the tray of an open recorder.
int moveTray(const char* function, TKError_t* err, TKHandle device, bool open) {
  // A tray move takes no record, so `haveRecord` is passed as true.
  return onRecorder(function, err, device, true, Read::Plain, [&](EngineState& s, Device& d) {
    // A device with a running job refuses both eject and retract.
    if (core().jobs().working(d.id))
      return fail(
          err, TK_CLASS_ENGINE, TK_ERR_DEVICE_BUSY,
          format("%s: %s works on its disc; the tray stays shut", function, deviceText(d).c_str()));
    // Before the move: what closing the tray loads is told after it.
    s.lines.push_back(format("%s: tray %s", deviceText(d).c_str(), open ? "opened" : "closed"));
    // The backend is built for this call and makes the actual move once the line has been logged.
    backendFor(s, d)->moveTray(open);
    return 1;
  });
}

}  // namespace

extern "C" {

TKHandle tk_initcdr(uint16_t mode, TKError_t* err, int reserved) {
  TK_TRACE(TA(mode), TA(reserved));
  // The handle stays 0 when openRecorderAt fails, and that 0 is what the caller receives. The
  // result of run is ignored.
  TKHandle handle = 0;
  core().run(__func__, err, [&](EngineState& s) {
    // The recorder is opened at the bus and target held in the recorder defaults' interface block.
    const SCSIParams_t& named = s.recorderDefaults.interface;
    handle = openRecorderAt(s, named.BusID, named.TargetID, "tk_initcdr", err);
    return handle != 0 ? 1 : 0;
  });
  return handle;
}

int tk_setcommandrecorder(uint16_t mode, TKError_t* err, const tagKelnDeviceInfo_t* device) {
  TK_TRACE(TA(mode), TA(device));
  return core().run(__func__, err, [&](EngineState& s) {
    // A null device still counts as a choice: it is marked chosen with no address.
    if (!device) {
      s.commandRecorder.chosen = true;
      s.commandRecorder.address.reset();
      return 1;
    }
    // The first device at the given host adapter and target whose kind is a recorder-scan kind
    // wins.
    for (const Device& d : s.world.devices)
      if (d.address.bus == device->HostAdapter && d.address.target == device->Target &&
          isRecorderScanKind(d.kind)) {
        s.commandRecorder.chosen = true;
        s.commandRecorder.address = d.address;
        return 1;
      }
    return fail(
        err, TK_CLASS_ENGINE, TK_ERR_NO_RECORDER,
        format("tk_setcommandrecorder: no recorder or reader at %u:%u",
               static_cast<unsigned>(device->HostAdapter), static_cast<unsigned>(device->Target)));
  });
}

int tk_exitcdr(uint16_t mode, TKError_t* err, TKHandle device) {
  TK_TRACE(TA(mode), TA(device));
  // closeRecorder does the work and fills `err` itself.
  return core().run(__func__, err,
                    [&](EngineState& s) { return closeRecorder(s, device, "tk_exitcdr", err); });
}

int tk_recorderinfo_ex(uint16_t mode, TKError_t* err, int reserved, RecorderInfoEx_t* info,
                       TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved), TA(info), TA(device));
  return onRecorder(__func__, err, device, info != nullptr, Read::Information,
                    [&](EngineState& s, Device& d) {
                      backendFor(s, d)->recorderInfo(*info);
                      return 1;
                    });
}

int tk_getcdrparms_ex(uint16_t mode, TKError_t* err, RecParamsEx_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  // A record whose Interface pointer is null is refused as missing a block.
  return onRecorder(__func__, err, device, rec && rec->Interface, Read::Plain,
                    [&](EngineState& s, Device& d) {
                      // The device's parameters are read into the caller's record.
                      readRecParams(recorderParams(s, d), *rec);
                      return 1;
                    });
}

int tk_setcdrparms_ex(uint16_t mode, TKError_t* err, const RecParamsEx_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  return onRecorder(__func__, err, device, rec && rec->Interface, Read::Plain,
                    [&](EngineState& s, Device& d) {
                      // The caller's record is written into the device's parameters.
                      writeRecParams(*rec, recorderParams(s, d));
                      return 1;
                    });
}

int tk_eject(uint16_t mode, TKError_t* err, TKHandle device) {
  TK_TRACE(TA(mode), TA(device));
  return moveTray(__func__, err, device, true);
}

int tk_retract(uint16_t mode, TKError_t* err, TKHandle device) {
  TK_TRACE(TA(mode), TA(device));
  return moveTray(__func__, err, device, false);
}

int tk_setwanteddisc(uint16_t mode, TKError_t* err, uint32_t medium, uint32_t sectors,
                     TKHandle device) {
  TK_TRACE(TA(mode), TA(medium), TA(sectors), TA(device));
  return onRecorder(__func__, err, device, true, Read::Plain, [&](EngineState&, Device& d) {
    // Medium 0 clears the wish, and 1 to 4 index this table, so medium 2 picks DVD. Medium 5 or
    // more fails.
    static const Medium kMedia[] = {Medium::CD, Medium::DVD, Medium::HDDVD, Medium::BD};
    if (medium > std::size(kMedia))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("tk_setwanteddisc: %u names no medium", medium));
    if (medium == 0)
      d.wish.reset();
    else
      d.wish = DiscWish{kMedia[medium - 1], sectors};
    return 1;
  });
}

int tk_discinfo_ex(uint16_t mode, TKError_t* err, TKDiscInfoEx_t* info, uint32_t flags,
                   TKHandle device) {
  TK_TRACE(TA(mode), TA(info), TA(flags), TA(device));
  return onRecorder(
      __func__, err, device, info != nullptr, Read::Information, [&](EngineState& s, Device& d) {
        // A fresh backend is made for each call.
        std::unique_ptr<DeviceBackend> drive = backendFor(s, d);
        // A false result means no disc is present. The text then tells an open tray apart from an
        // empty closed drive.
        if (!drive->discInfo(flags, *info))
          return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_DISC,
                      format(drive->trayOpen() ? "tk_discinfo_ex: no disc: the tray of %s is open"
                                               : "tk_discinfo_ex: no disc in %s",
                             deviceText(d).c_str()));
        return 1;
      });
}

int tk_getdisccdtext(uint16_t mode, TKError_t* err, TKCDTextDiscInfo_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  return onRecorder(
      __func__, err, device, rec != nullptr, Read::Information, [&](EngineState& s, Device& d) {
        // The record is zeroed first, so a no-disc failure leaves it all zero.
        std::memset(rec, 0, sizeof *rec);
        std::unique_ptr<DeviceBackend> drive = backendFor(s, d);
        discs::DiscLayout layout;
        if (!drive->discLayout(layout))
          return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_DISC,
                      format(drive->trayOpen() ? "tk_getdisccdtext: no disc: the tray of %s is open"
                                               : "tk_getdisccdtext: no disc in %s",
                             deviceText(d).c_str()));
        // The disc layout's CD-Text is converted into the caller's block.
        cdtext::toBlock(layout.cdText, *rec);
        return 1;
      });
}

}  // extern "C"

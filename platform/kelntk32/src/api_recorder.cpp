// Entry points: opening and closing recorders and readers, their
// information and parameters, and the tray.

#include "calltrace.h"
#include "discinfo.h"
#include "enginecore.h"
#include "errorrecord.h"
#include "recorderdevice.h"
#include "textfield.h"

#include <kelntk32/engine.h>

#include <algorithm>
#include <cstring>

using namespace keln::tk;

namespace {

// Every entry point in this file goes through this instance's `run`.
EngineCore& core() {
  return EngineCore::instance();
}

// Resets the whole record first, so every field not copied below is zero.
void fillInfo(const Device& d, RecorderInfoEx_t& info) {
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

// `Information` makes `onRecorder` check the device's info faults before the body runs.
enum class Read { Plain, Information };

// Runs body(state, device) under the lock for the open recorder behind
// `device`, once the caller's record is there (`haveRecord`). Information
// reads honour the device's `info` faults first.
template <typename Body>
int onRecorder(const char* function, TKError_t* err, TKHandle device, bool haveRecord, Read read,
               Body body) {
  // The handle is checked before the record, so a bad handle is reported even when the record is
  // also missing.
  return core().run(function, err, [&](EngineState& s) {
    Device* d = openRecorder(s, device, function, err);
    if (!d)
      return 0;
    if (!haveRecord)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("%s: the record or a block it points to is missing", function));
    // A true result means `infoFault` has already filled `err`, so only 0 is returned here.
    if (read == Read::Information && infoFault(s, *d, function, err))
      return 0;
    // The body's result becomes the entry point's result.
    return body(s, *d);
  });
}

// Opens or closes the tray of an open recorder.
int moveTray(const char* function, TKError_t* err, TKHandle device, bool open) {
  // No caller record is involved, so `haveRecord` is passed as true.
  return onRecorder(function, err, device, true, Read::Plain, [&](EngineState& s, Device& d) {
    d.trayOpen = open;
    // Each tray move is logged in the engine's lines under the device id.
    s.lines.push_back(format("%s: tray %s", d.id.c_str(), open ? "opened" : "closed"));
    return 1;
  });
}

}  // namespace

extern "C" {

// Opens the recorder at the bus and target of the engine's default interface parameters.
TKHandle tk_initcdr(uint16_t mode, TKError_t* err, int reserved) {
  TK_TRACE(TA(mode), TA(reserved));
  TKHandle handle = 0;
  core().run(__func__, err, [&](EngineState& s) {
    const SCSIParams_t& named = s.recorderDefaults.interface;
    handle = openRecorderAt(s, named.BusID, named.TargetID, "tk_initcdr", err);
    return handle != 0 ? 1 : 0;
  });
  // The handle stays 0 when the open fails, whatever `err` says.
  return handle;
}

int tk_exitcdr(uint16_t mode, TKError_t* err, TKHandle device) {
  TK_TRACE(TA(mode), TA(device));
  return core().run(__func__, err,
                    [&](EngineState& s) { return closeRecorder(s, device, "tk_exitcdr", err); });
}

int tk_recorderinfo_ex(uint16_t mode, TKError_t* err, int reserved, RecorderInfoEx_t* info,
                       TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved), TA(info), TA(device));
  // A null `info` fails with `TK_ERR_INVALID_ARGUMENT` once the handle has been checked.
  return onRecorder(__func__, err, device, info != nullptr, Read::Information,
                    [&](EngineState&, Device& d) {
                      fillInfo(d, *info);
                      return 1;
                    });
}

int tk_getcdrparms_ex(uint16_t mode, TKError_t* err, RecParamsEx_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  // Both the record and its `Interface` block must be present, or the call fails before anything
  // is read.
  return onRecorder(__func__, err, device, rec && rec->Interface, Read::Plain,
                    [&](EngineState& s, Device& d) {
                      // Copies the recorder's stored parameters out into the caller's record.
                      readRecParams(recorderParams(s, d), *rec);
                      return 1;
                    });
}

int tk_setcdrparms_ex(uint16_t mode, TKError_t* err, const RecParamsEx_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  return onRecorder(__func__, err, device, rec && rec->Interface, Read::Plain,
                    [&](EngineState& s, Device& d) {
                      // Copies the caller's record into the recorder's stored parameters, the
                      // reverse of `tk_getcdrparms_ex`.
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

int tk_discinfo_ex(uint16_t mode, TKError_t* err, TKDiscInfoEx_t* info, uint32_t flags,
                   TKHandle device) {
  TK_TRACE(TA(mode), TA(info), TA(flags), TA(device));
  return onRecorder(
      __func__, err, device, info != nullptr, Read::Information, [&](EngineState& s, Device& d) {
        // An open tray or an empty disc id skips the lookup; `findDisc` can still return null for
        // an id it does not hold.
        const Disc* disc = d.trayOpen || d.disc.empty() ? nullptr : s.world.findDisc(d.disc);
        if (!disc) {
          // An empty drive is an answer: nothing of an earlier disc stays.
          std::memset(info, 0, sizeof *info);
          // Tells the two cases apart: an open tray names the tray, and otherwise the drive is
          // simply empty.
          return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_DISC,
                      format(d.trayOpen ? "tk_discinfo_ex: no disc: the tray of %s is open"
                                        : "tk_discinfo_ex: no disc in %s",
                             d.id.c_str()));
        }
        // `flags` is passed through to `describeDisc` unchanged.
        describeDisc(*disc, flags, *info);
        return 1;
      });
}

}  // extern "C"

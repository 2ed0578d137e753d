// Entry points: the device jobs that write, read, copy, erase, format and
// close discs, and the polled status and stop of a running job.

#include "core/barrier.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/userfiles.h"
#include "devices/recorderdevice.h"
#include "jobs/discops.h"
#include "jobs/readjobs.h"
#include "jobs/tracklists.h"
#include "jobs/writejobs.h"

#include <kelntk32/engine.h>

#include <cstring>

using namespace keln::tk;

namespace {

// Every entry point in this file reaches the single engine through this accessor.
EngineCore& core() {
  return EngineCore::instance();
}

// The id of the open recorder behind `device`, under the engine lock, and
// its drive and model for texts.
bool deviceId(const char* function, TKError_t* err, TKHandle device, std::string& id,
              std::string* shown = nullptr) {
  // The lambda answers 1 or 0, so a nonzero result from run means an open recorder was found. When
  // openRecorder returns null it has already filled `err`, so nothing more is reported here.
  return core().run(function, err, [&](EngineState& s) {
    Device* d = openRecorder(s, device, function, err);
    if (!d)
      return 0;
    // The id is copied out so the caller can name the device's job slot once the lock is released.
    id = d->id;
    if (shown)
      *shown = deviceText(*d);
    return 1;
  }) != 0;
}

// The polled status of the device behind `device`.
bool readStatus(const char* function, TKError_t* err, TKHandle device, const void* rec,
                TKDeviceStatusEx_t& out) {
  std::string id;
  // The handle is checked before the record, so a bad handle is reported even when `rec` is also
  // null.
  if (!deviceId(function, err, device, id))
    return false;
  if (!rec)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                format("%s: the record is missing", function)) != 0;
  // The job slot of the device id is read after deviceId's locked run has returned.
  core().jobs().slot(id)->status.snapshot(out);
  return true;
}

}  // namespace

extern "C" {

int tk_readtrack(uint16_t mode, TKError_t* err, const char* file, uint16_t track, int flags,
                 int kind, int reserved2, TKHandle device, int nw, int reserved3) {
  TK_TRACE(TA(mode), TA(file), TA(track), TA(flags), TA(kind), TA(reserved2), TA(device), TA(nw),
           TA(reserved3));
  // `mode`, `reserved2` and `reserved3` are only traced. A nonzero `nw` becomes true, and the
  // flags are reinterpreted as unsigned for existingFrom.
  return jobs::readTrackJob(__func__, err, device, file, track, kind, nw != 0,
                            existingFrom(static_cast<uint32_t>(flags)));
}

int tk_readsector(uint16_t mode, TKError_t* err, TKSectorReadInfo_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  return jobs::readSectorJob(__func__, err, device, rec);
}

int tk_readcd(uint16_t mode, TKError_t* err, const char* file, const char* folder,
              TKWriteMethod method, int reserved, TKCDDescr_t** out, TKHandle device, int nw) {
  TK_TRACE(TA(mode), TA(file), TA(folder), TA(method), TA(reserved), TA(out), TA(device), TA(nw));
  // The method must lie from TK_WM_DAO to TK_WM_RAW_DAO, which the text gives as 1 to 5. Method 0,
  // for example, fails with "0 is not a write method" before the device is looked at. The method
  // is not passed on to readDiscJob.
  if (method < TK_WM_DAO || method > TK_WM_RAW_DAO)
    return core().run(__func__, err, [&](EngineState&) {
      // The failure goes through run so that it is recorded like every other engine error.
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("tk_readcd: %d is not a write method (1 to 5)", static_cast<int>(method)));
    });
  return jobs::readDiscJob(__func__, err, device, file, folder, out, nw != 0);
}

int tk_copycd(uint16_t mode, TKError_t* err, int a, int b, TKHandle device) {
  TK_TRACE(TA(mode), TA(a), TA(b), TA(device));
  // `a` becomes a flag and `b` is passed unchanged.
  return jobs::copySingleJob(__func__, err, device, a != 0, b);
}

int tk_copycddirect(uint16_t mode, TKError_t* err, int a, TKHandle source, TKHandle device,
                    int nw) {
  TK_TRACE(TA(mode), TA(a), TA(source), TA(device), TA(nw));
  // Two device handles are involved: `source` is the one read from and `device` the one written
  // to.
  return jobs::copyDirectJob(__func__, err, source, device, a != 0, nw != 0);
}

int tk_writecd_vol(uint16_t mode, TKError_t* err, int estimate, const char* name, uint32_t flags,
                   TKHandle device, int nw, int reserved) {
  TK_TRACE(TA(mode), TA(estimate), TA(name), TA(flags), TA(device), TA(nw), TA(reserved));
  // An estimate writes nothing: its failures say what it measured.
  if (estimate)
    return jobs::estimateVolumeJob("tk_writecd_vol_estimate", err, device, name);
  // A volume is named here with handle 0, while tk_writecd_handle passes a handle with no name.
  return jobs::writeVolume(__func__, err, device, name, 0, flags, nw != 0);
}

int tk_writecd_handle(uint16_t mode, TKError_t* err, int reserved, TKHandle volume, uint32_t flags,
                      TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved), TA(volume), TA(flags), TA(device));
  // A zero volume handle fails before the device is checked.
  if (!volume)
    return core().run(__func__, err, [&](EngineState&) {
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  "tk_writecd_handle: needs an open volume: none was given");
    });
  // `nw` is always false for a handle write.
  return jobs::writeVolume(__func__, err, device, nullptr, volume, flags, false);
}

int tk_writecd_ext(uint16_t mode, TKError_t* err, int reserved1, const char* file, uint16_t kind,
                   uint32_t flags, int nw, TKHandle device, int reserved2) {
  TK_TRACE(TA(mode), TA(reserved1), TA(file), TA(kind), TA(flags), TA(nw), TA(device),
           TA(reserved2));
  // A null file becomes an empty string, so writeImage never receives null.
  return jobs::writeImage(__func__, err, device, file ? file : "", kind, flags, nw != 0);
}

int tk_writecd_descr(uint16_t mode, TKError_t* err, int reserved1, TKCDDescr_t* descr,
                     uint32_t flags, TKHandle device, int nw, int reserved2) {
  TK_TRACE(TA(mode), TA(reserved1), TA(descr), TA(flags), TA(device), TA(nw), TA(reserved2));
  // An empty optional means `descr` is not a track-list description that the engine recognises, so
  // no file is written.
  const std::optional<std::filesystem::path> sheet = jobs::describedFile(descr);
  if (!sheet)
    return core().run(__func__, err, [&](EngineState&) {
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_writecd_descr: the record is not a track-list description of the engine's");
    });
  // The kind is fixed at 12 here, whatever the caller wanted. The description's DescrFlags travel
  // as an extra argument beside `flags`.
  return jobs::writeImage(__func__, err, device, sheet->string(), 12, flags, nw != 0,
                          uint32_t{descr->DescrFlags});
}

int tk_fixation(uint16_t mode, TKError_t* err, TKHandle device, int reserved1, int reserved2) {
  TK_TRACE(TA(mode), TA(device), TA(reserved1), TA(reserved2));
  return jobs::fixateJob(__func__, err, device);
}

int tk_erasecd(uint16_t mode, TKError_t* err, int kind, int b, int nw, TKHandle device) {
  TK_TRACE(TA(mode), TA(kind), TA(b), TA(nw), TA(device));
  // `b` is only traced.
  return jobs::eraseJob(__func__, err, device, kind, nw != 0);
}

int tk_format(uint16_t mode, TKError_t* err, int reserved, int nw, TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved), TA(nw), TA(device));
  return jobs::formatJob(__func__, err, device, nw != 0);
}

int tk_getcdrstatus(TKError_t* err, TKHandle device, TKDeviceStatus* rec) {
  TK_TRACE(TA(device), TA(rec));
  // The extended status is read in full and only its first four fields are handed back.
  TKDeviceStatusEx_t full{};
  if (!readStatus(__func__, err, device, rec, full))
    return 0;
  // Fields of the short record that are not copied below are left at zero.
  std::memset(rec, 0, sizeof *rec);
  rec->State = full.State;
  rec->Error = full.Error;
  rec->TotalProgress = full.TotalProgress;
  rec->TrackProgress = full.TrackProgress;
  return 1;
}

int tk_getcdrstatus_ex(TKError_t* err, TKHandle device, TKDeviceStatusEx_t* rec) {
  TK_TRACE(TA(device), TA(rec));
  TKDeviceStatusEx_t snapshot{};
  // readStatus has already refused a null `rec`, so the copy below is allowed.
  if (!readStatus(__func__, err, device, rec, snapshot))
    return 0;
  *rec = snapshot;
  return 1;
}

int tk_setcdrstatus(TKError_t* err, TKHandle device, int value) {
  TK_TRACE(TA(device), TA(value));
  std::string id, shown;
  // `shown` holds the device's text, used in the no-job message.
  if (!deviceId(__func__, err, device, id, &shown))
    return 0;
  // Only the value 1 is accepted. Any other value fails, but only after the handle has been
  // checked.
  if (value != 1)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                format("tk_setcdrstatus: %d is not a request (1 stops the running job)", value));
  // A false result means the device has no running job to stop.
  if (!core().jobs().requestStop(id))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_JOB,
                format("tk_setcdrstatus: %s runs no job", shown.c_str()));
  return 1;
}

}  // extern "C"

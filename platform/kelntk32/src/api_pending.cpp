// Entry points whose simulation comes with the recorders, discs, jukeboxes,
// tape unit, volumes, tracks and conversions. Each fails with a text that
// names it, so no caller mistakes it for work done.

#include "calltrace.h"
#include "enginecore.h"
#include "errorrecord.h"

#include <kelntk32/engine.h>

using namespace keln::tk;

namespace {

// Runs under the engine like a real call, so the refusal goes through the same error path; the
// lambda ignores the state and fails with TK_ERR_NOT_SIMULATED and a text such as "tk_copycd: not
// simulated yet". Its result is whatever run returns.
int pending(TKError_t* err, const char* function) {
  return EngineCore::instance().run(function, err, [&](EngineState&) {
    return fail(err, TK_CLASS_ENGINE, TK_ERR_NOT_SIMULATED,
                format("%s: not simulated yet", function));
  });
}

}  // namespace

extern "C" {

// Only the trace and pending run: the files named by src and dst are neither opened nor checked.
int tk_ConvertMpegtoBmp(uint16_t mode, TKError_t* err, const char* src, const char* dst) {
  TK_TRACE(TA(mode), TA(src), TA(dst));
  return pending(err, __func__);
}

// The four numbers are traced under the generic names a to d, and none of them reaches pending.
int tk_ConvertBmptoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst, uint32_t a,
                        int b, uint32_t c, int d) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c), TA(d));
  return pending(err, __func__);
}

int tk_ConvertJpegtoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                         uint32_t a, int b, uint32_t c, int d) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c), TA(d));
  return pending(err, __func__);
}

int tk_ConvertJpegToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst, int a,
                           int b, int c) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c));
  return pending(err, __func__);
}

int tk_ConvertBmpToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst, int a,
                          int b, int c) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TA(a), TA(b), TA(c));
  return pending(err, __func__);
}

// info is traced as a pointer but left as the caller passed it; no field of the record is written.
int tk_getmmfileinfo(uint16_t mode, TKError_t* err, const char* file, TKVideoDiscType discType,
                     TKVideoStandard standard, TKMMFileInfo* info) {
  TK_TRACE(TA(mode), TA(file), TA(discType), TA(standard), TA(info));
  return pending(err, __func__);
}

// Neither the drive text nor the output file is read, so a null or empty name fails the same way
// as a valid one.
int tk_createbootimage(uint16_t mode, TKError_t* err, const char* driveText,
                       const char* outputFile) {
  TK_TRACE(TA(mode), TA(driveText), TA(outputFile));
  return pending(err, __func__);
}

// kind, file and extra only go to the trace; no checksum is computed.
int tk_verifyfilecrc(uint16_t mode, TKError_t* err, int kind, const char* file, const char* extra) {
  TK_TRACE(TA(mode), TA(kind), TA(file), TA(extra));
  return pending(err, __func__);
}

int tk_mp3towave(uint16_t mode, TKError_t* err, const char* mp3File, const char* waveFile) {
  TK_TRACE(TA(mode), TA(mp3File), TA(waveFile));
  return pending(err, __func__);
}

// The device is not looked up, so an unknown or closed handle gets the same refusal as an open
// recorder.
int tk_readtrack(uint16_t mode, TKError_t* err, const char* file, uint16_t track, int reserved1,
                 int kind, int reserved2, TKHandle device, int nw, int reserved3) {
  TK_TRACE(TA(mode), TA(file), TA(track), TA(reserved1), TA(kind), TA(reserved2), TA(device),
           TA(nw), TA(reserved3));
  return pending(err, __func__);
}

// rec is neither read nor filled.
int tk_readsector(uint16_t mode, TKError_t* err, TKSectorReadInfo_t* rec, TKHandle device) {
  TK_TRACE(TA(mode), TA(rec), TA(device));
  return pending(err, __func__);
}

// *out is never written, so the caller's pointer keeps whatever it held before the call.
int tk_readcd(uint16_t mode, TKError_t* err, const char* file, int b, TKWriteMethod method,
              int reserved, TKCDDescr_t** out, TKHandle device, int nw) {
  TK_TRACE(TA(mode), TA(file), TA(b), TA(method), TA(reserved), TA(out), TA(device), TA(nw));
  return pending(err, __func__);
}

// a, b and the device are traced only; no disc is read.
int tk_copycd(uint16_t mode, TKError_t* err, int a, int b, TKHandle device) {
  TK_TRACE(TA(mode), TA(a), TA(b), TA(device));
  return pending(err, __func__);
}

// Both the source and the target handle go only to the trace.
int tk_copycddirect(uint16_t mode, TKError_t* err, int a, TKHandle source, TKHandle device,
                    int nw) {
  TK_TRACE(TA(mode), TA(a), TA(source), TA(device), TA(nw));
  return pending(err, __func__);
}

// estimate is traced, but no size estimate is produced for any value.
int tk_writecd_vol(uint16_t mode, TKError_t* err, int estimate, const char* name, uint32_t flags,
                   TKHandle device, int nw, int reserved) {
  TK_TRACE(TA(mode), TA(estimate), TA(name), TA(flags), TA(device), TA(nw), TA(reserved));
  return pending(err, __func__);
}

// The volume handle is not looked up in the registry, so an unknown handle fails with the same
// code as an open one.
int tk_writecd_handle(uint16_t mode, TKError_t* err, int reserved, TKHandle volume, uint32_t flags,
                      TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved), TA(volume), TA(flags), TA(device));
  return pending(err, __func__);
}

// kind and flags are traced only; the file is not opened.
int tk_writecd_ext(uint16_t mode, TKError_t* err, int reserved1, const char* file, uint16_t kind,
                   uint32_t flags, int nw, TKHandle device, int reserved2) {
  TK_TRACE(TA(mode), TA(reserved1), TA(file), TA(kind), TA(flags), TA(nw), TA(device),
           TA(reserved2));
  return pending(err, __func__);
}

// descr is taken as a non-const pointer, but nothing is changed through it.
int tk_writecd_descr(uint16_t mode, TKError_t* err, int reserved1, TKCDDescr_t* descr,
                     uint32_t flags, TKHandle device, int nw, int reserved2) {
  TK_TRACE(TA(mode), TA(reserved1), TA(descr), TA(flags), TA(device), TA(nw), TA(reserved2));
  return pending(err, __func__);
}

// The folder and file are traced only; no DDP set is read.
int tk_writecd_ddp(uint16_t mode, TKError_t* err, int reserved1, const char* folder,
                   const char* file, uint32_t flags, TKHandle device, int nw, int reserved2) {
  TK_TRACE(TA(mode), TA(reserved1), TA(folder), TA(file), TA(flags), TA(device), TA(nw),
           TA(reserved2));
  return pending(err, __func__);
}

// The recorder handle and both reserved values go only to the trace.
int tk_fixation(uint16_t mode, TKError_t* err, TKHandle device, int reserved1, int reserved2) {
  TK_TRACE(TA(mode), TA(device), TA(reserved1), TA(reserved2));
  return pending(err, __func__);
}

// kind and b are traced; no disc is erased.
int tk_erasecd(uint16_t mode, TKError_t* err, int kind, int b, int nw, TKHandle device) {
  TK_TRACE(TA(mode), TA(kind), TA(b), TA(nw), TA(device));
  return pending(err, __func__);
}

// Nothing is formatted, whatever the device handle.
int tk_format(uint16_t mode, TKError_t* err, int reserved, int nw, TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved), TA(nw), TA(device));
  return pending(err, __func__);
}

// Takes no mode, so the trace starts with the device; rec keeps its contents.
int tk_getcdrstatus(TKError_t* err, TKHandle device, TKDeviceStatus* rec) {
  TK_TRACE(TA(device), TA(rec));
  return pending(err, __func__);
}

// The extended status record is left as the caller passed it.
int tk_getcdrstatus_ex(TKError_t* err, TKHandle device, TKDeviceStatusEx_t* rec) {
  TK_TRACE(TA(device), TA(rec));
  return pending(err, __func__);
}

// value is traced and applied to no device.
int tk_setcdrstatus(TKError_t* err, TKHandle device, int value) {
  TK_TRACE(TA(device), TA(value));
  return pending(err, __func__);
}

// *flags is not written, so the caller cannot read a DDP description from it.
int tk_getddpinfo(uint16_t mode, TKError_t* err, uint32_t* flags, const char* folder,
                  const char* file) {
  TK_TRACE(TA(mode), TA(flags), TA(folder), TA(file));
  return pending(err, __func__);
}

// The tape writers below take no device handle; each one only traces its arguments.
int tk_writetape_handle(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_writetape_vol(uint16_t mode, TKError_t* err, const char* name) {
  TK_TRACE(TA(mode), TA(name));
  return pending(err, __func__);
}

// kind is traced only; the file is not opened.
int tk_writetape_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind) {
  TK_TRACE(TA(mode), TA(file), TA(kind));
  return pending(err, __func__);
}

// descr is non-const here too and is left unchanged.
int tk_writetape_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr) {
  TK_TRACE(TA(mode), TA(descr));
  return pending(err, __func__);
}

// rwSubcode and the source handle are traced only.
int tk_cdtotape(uint16_t mode, TKError_t* err, int fromDrive, const char* name, int rwSubcode,
                TKHandle source) {
  TK_TRACE(TA(mode), TA(fromDrive), TA(name), TA(rwSubcode), TA(source));
  return pending(err, __func__);
}

// The folder is traced; nothing is read from tape or written to the folder.
int tk_readtape(uint16_t mode, TKError_t* err, const char* folder) {
  TK_TRACE(TA(mode), TA(folder));
  return pending(err, __func__);
}

// The DDP folder writers trace destination and setName as given; no folder is made.
int tk_writeddpdir_handle(uint16_t mode, TKError_t* err, TKHandle volume, const char* destination,
                          const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(destination), TA(setName), TA(reserved));
  return pending(err, __func__);
}

int tk_writeddpdir_vol(uint16_t mode, TKError_t* err, const char* name, const char* destination,
                       const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(name), TA(destination), TA(setName), TA(reserved));
  return pending(err, __func__);
}

int tk_writeddpdir_ext(uint16_t mode, TKError_t* err, const char* file, uint16_t kind,
                       const char* destination, const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(file), TA(kind), TA(destination), TA(setName), TA(reserved));
  return pending(err, __func__);
}

int tk_writeddpdir_descr(uint16_t mode, TKError_t* err, TKCDDescr_t* descr, const char* destination,
                         const char* setName, uint32_t reserved) {
  TK_TRACE(TA(mode), TA(descr), TA(destination), TA(setName), TA(reserved));
  return pending(err, __func__);
}

// rwSubcode and the source handle go only to the trace.
int tk_cdtoddpdir(uint16_t mode, TKError_t* err, const char* destination, const char* setName,
                  int reserved, int rwSubcode, TKHandle source) {
  TK_TRACE(TA(mode), TA(destination), TA(setName), TA(reserved), TA(rwSubcode), TA(source));
  return pending(err, __func__);
}

// The int from pending is returned as a TKHandle, so the caller gets whatever failure value
// pending gives; no volume is made or registered.
TKHandle tk_newvol(uint16_t mode, TKError_t* err, const char* name, uint32_t size,
                   uint32_t options) {
  TK_TRACE(TA(mode), TA(name), TA(size), TA(options));
  return pending(err, __func__);
}

// No volume file is looked up and the device is not checked.
TKHandle tk_openvol(uint16_t mode, TKError_t* err, const char* name, TKHandle device) {
  TK_TRACE(TA(mode), TA(name), TA(device));
  return pending(err, __func__);
}

// The disc in the device is not read, and no session volume is made.
TKHandle tk_session(uint16_t mode, TKError_t* err, int reserved1, int reserved2, uint16_t a,
                    int reserved3, uint16_t b, TKTrackType type, const char* name,
                    TKHandle device) {
  TK_TRACE(TA(mode), TA(reserved1), TA(reserved2), TA(a), TA(reserved3), TA(b), TA(type), TA(name),
           TA(device));
  return pending(err, __func__);
}

// The handle is not forgotten by the registry, so a volume open elsewhere stays open.
int tk_closevol(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_verifyvol(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

// a to e are traced only; no images are written.
int tk_physvol(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, int a, int b,
               int c, int d, int e) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(a), TA(b), TA(c), TA(d), TA(e));
  return pending(err, __func__);
}

// No track's incremental writing is ended.
int tk_endipw(uint16_t mode, TKError_t* err, TKHandle volume, int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(reserved));
  return pending(err, __func__);
}

// Nothing is deleted and the handle stays as it was.
int tk_delvol(uint16_t mode, TKError_t* err, TKHandle volume, int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(reserved));
  return pending(err, __func__);
}

// rec is not filled.
int tk_getvolparms_ex(uint16_t mode, TKError_t* err, TKHandle volume, CurVolumeParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

int tk_setvolparms_ex(uint16_t mode, TKError_t* err, TKHandle volume,
                      const CurVolumeParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

// info is not filled.
int tk_getvolinfo(uint16_t mode, TKError_t* err, TKHandle volume, CurVolumeInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return pending(err, __func__);
}

// rec is not filled with a track directory.
int tk_tdir(uint16_t mode, TKError_t* err, TKHandle volume, TKTDirInfo_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

// The CD-Text record is not read or kept.
int tk_addcdtext(uint16_t mode, TKError_t* err, TKHandle volume, const TKCDTextDiscInfo_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

// rec is left as the caller passed it, not zeroed.
int tk_getcdtext(uint16_t mode, TKError_t* err, TKHandle volume, TKCDTextDiscInfo_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

// b, d and e are non-const char pointers, but nothing is written through them.
int tk_createvideotrack(uint16_t mode, TKError_t* err, TKHandle volume, int a, char* b, uint32_t c,
                        char* d, char* e, int f) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f));
  return pending(err, __func__);
}

int tk_closevideotrack(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_addchapter(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                  int reserved, uint32_t c, uint32_t d) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(reserved), TA(c), TA(d));
  return pending(err, __func__);
}

// info is traced as a pointer; the chapter record is not read.
int tk_addchapterex(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                    int reserved, TKDVDChapterInfo* info) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(reserved), TA(info));
  return pending(err, __func__);
}

int tk_adddvdstill(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, uint32_t a,
                   uint32_t b, uint32_t c) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(a), TA(b), TA(c));
  return pending(err, __func__);
}

int tk_adddvdfile(uint16_t mode, TKError_t* err, TKHandle volume, const char* file) {
  TK_TRACE(TA(mode), TA(volume), TA(file));
  return pending(err, __func__);
}

int tk_closevideosession(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_denyregion(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t regions) {
  TK_TRACE(TA(mode), TA(volume), TA(regions));
  return pending(err, __func__);
}

// *out is not written.
int tk_AddStreamingDevice(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t* out) {
  TK_TRACE(TA(mode), TA(volume), TA(out));
  return pending(err, __func__);
}

// The nine arguments after the volume are traced in order as a to i.
int tk_StartVCDCreation(uint16_t mode, TKError_t* err, TKHandle volume, const char* a,
                        const char* b, uint16_t c, uint16_t d, int e, int f, int g, int h,
                        const char* i) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f), TA(g), TA(h), TA(i));
  return pending(err, __func__);
}

int tk_AddVCDItem(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t kind, char* file,
                  int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(kind), TA(file), TA(reserved));
  return pending(err, __func__);
}

// Seven uint32_t and two uint8_t values are traced; none is stored.
int tk_SetVCDItemProp(uint16_t mode, TKError_t* err, TKHandle volume, uint32_t a, uint32_t b,
                      uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g, uint8_t h,
                      uint8_t i) {
  TK_TRACE(TA(mode), TA(volume), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f), TA(g), TA(h), TA(i));
  return pending(err, __func__);
}

int tk_StopVCDCreation(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_ResetVCDEntries(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

// No track is added, whatever writeKind, type or count.
int tk_newtrk(uint16_t mode, TKError_t* err, TKHandle volume, int writeKind, uint32_t flags,
              TKTrackType type, uint16_t count, TKHandle device) {
  TK_TRACE(TA(mode), TA(volume), TA(writeKind), TA(flags), TA(type), TA(count), TA(device));
  return pending(err, __func__);
}

// range is traced as a pointer; the values it points at are not read.
int tk_newtrkext(uint16_t mode, TKError_t* err, TKHandle volume, const char* name, TKTrackType type,
                 int a, uint16_t b, uint16_t unit, int c, uint16_t d, const uint32_t* range,
                 int pregap, int e, uint64_t length, uint64_t offset, const char* extra) {
  TK_TRACE(TA(mode), TA(volume), TA(name), TA(type), TA(a), TA(b), TA(unit), TA(c), TA(d),
           TA(range), TA(pregap), TA(e), TA(length), TA(offset), TA(extra));
  return pending(err, __func__);
}

// The selection does not move.
int tk_seltrk(uint16_t mode, TKError_t* err, TKHandle volume, uint16_t track, int reserved) {
  TK_TRACE(TA(mode), TA(volume), TA(track), TA(reserved));
  return pending(err, __func__);
}

int tk_verifytrk(uint16_t mode, TKError_t* err, TKHandle volume) {
  TK_TRACE(TA(mode), TA(volume));
  return pending(err, __func__);
}

int tk_phystrk(uint16_t mode, TKError_t* err, TKHandle volume, const char* file, int a, uint16_t b,
               uint16_t c, uint16_t d, int e, int f) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(a), TA(b), TA(c), TA(d), TA(e), TA(f));
  return pending(err, __func__);
}

// rec is not filled.
int tk_gettrackparms(uint16_t mode, TKError_t* err, TKHandle volume, TrackParams_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

int tk_settrackparms(uint16_t mode, TKError_t* err, TKHandle volume, const TrackParams_t* rec) {
  TK_TRACE(TA(mode), TA(volume), TA(rec));
  return pending(err, __func__);
}

int tk_importvideots(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder) {
  TK_TRACE(TA(mode), TA(volume), TA(folder));
  return pending(err, __func__);
}

int tk_importaudiots(uint16_t mode, TKError_t* err, TKHandle volume, const char* folder) {
  TK_TRACE(TA(mode), TA(volume), TA(folder));
  return pending(err, __func__);
}

int tk_deltrk(uint16_t mode, TKError_t* err, TKHandle volume, uint16_t track, int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(track), TA(flag));
  return pending(err, __func__);
}

// info is not filled.
int tk_gettrackinfo(uint16_t mode, TKError_t* err, TKHandle volume, CurTrackInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return pending(err, __func__);
}

int tk_cd(uint16_t mode, TKError_t* err, TKHandle volume, const char* path) {
  TK_TRACE(TA(mode), TA(volume), TA(path));
  return pending(err, __func__);
}

// Nothing lists files here, so tk_getnextfile fails the same way whether or not tk_getfirstfile
// was called first.
int tk_getfirstfile(uint16_t mode, TKError_t* err, TKHandle volume, FileInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return pending(err, __func__);
}

int tk_getnextfile(uint16_t mode, TKError_t* err, TKHandle volume, FileInfo_t* info) {
  TK_TRACE(TA(mode), TA(volume), TA(info));
  return pending(err, __func__);
}

int tk_copytree(uint16_t mode, TKError_t* err, TKHandle volume, const char* source,
                const char* target) {
  TK_TRACE(TA(mode), TA(volume), TA(source), TA(target));
  return pending(err, __func__);
}

int tk_copy(uint16_t mode, TKError_t* err, TKHandle volume, const char* file) {
  TK_TRACE(TA(mode), TA(volume), TA(file));
  return pending(err, __func__);
}

int tk_newdir(uint16_t mode, TKError_t* err, TKHandle volume, const char* name) {
  TK_TRACE(TA(mode), TA(volume), TA(name));
  return pending(err, __func__);
}

int tk_rename(uint16_t mode, TKError_t* err, TKHandle volume, const char* oldName,
              const char* newName) {
  TK_TRACE(TA(mode), TA(volume), TA(oldName), TA(newName));
  return pending(err, __func__);
}

int tk_delete(uint16_t mode, TKError_t* err, TKHandle volume, const char* path) {
  TK_TRACE(TA(mode), TA(volume), TA(path));
  return pending(err, __func__);
}

int tk_deltree(uint16_t mode, TKError_t* err, TKHandle volume, const char* path) {
  TK_TRACE(TA(mode), TA(volume), TA(path));
  return pending(err, __func__);
}

// *size is not written.
int tk_readfile(uint16_t mode, TKError_t* err, TKHandle volume, const char* path,
                const char* hostFile, int reserved, uint32_t* size) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(hostFile), TA(reserved), TA(size));
  return pending(err, __func__);
}

// mode is the call's mode, while modeText is the permission text; both are traced only.
int tk_chmod(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, const char* modeText,
             int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(modeText), TA(flag));
  return pending(err, __func__);
}

int tk_chown(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int uid, int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(uid), TA(flag));
  return pending(err, __func__);
}

int tk_chgrp(uint16_t mode, TKError_t* err, TKHandle volume, const char* path, int gid, int flag) {
  TK_TRACE(TA(mode), TA(volume), TA(path), TA(gid), TA(flag));
  return pending(err, __func__);
}

int tk_importbootimage(uint16_t mode, TKError_t* err, TKHandle volume, const char* file,
                       TKBootCDMediaType_t mediaType) {
  TK_TRACE(TA(mode), TA(volume), TA(file), TA(mediaType));
  return pending(err, __func__);
}

// Takes no mode, so the trace starts with the volume; a, b and c are traced only.
int tk_setactivefilesystems(TKError_t* err, TKHandle volume, int a, int b, int c) {
  TK_TRACE(TA(volume), TA(a), TA(b), TA(c));
  return pending(err, __func__);
}

}  // extern "C"

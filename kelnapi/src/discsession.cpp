/*
 * Wraps one engine volume handle, m_hVolume, and forwards volume operations to the engine with the
 * object's command mode and that handle. mf_New, mf_AppendCustom and mf_Open store the handle the
 * engine returns, after first closing any volume still held and discarding that close's error.
 * mf_Close always clears the handle, while mf_Delete clears it only when the deletion succeeds. A
 * recorder, when given, contributes its device handle and a null one passes 0. Calls made while no
 * volume is held pass handle 0 to the engine.
 */
#include <kelnapi/discsession.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelntk32/engine.h>

#include "errorinfo.h"

namespace {

// A null recorder gives 0, which the session calls then pass to the engine as their device
// argument.
TKHandle deviceOf(CRecorder* rec) {
  return rec ? rec->mf_GetDeviceHandle() : 0;
}

}  // namespace

// Starts holding no volume; handle 0 is what mf_CloseQuietly treats as nothing to close.
CDiscSession::CDiscSession(CKELNApi* api) : m_hVolume(0) {
  m_pApi = api;
}

CDiscSession::~CDiscSession() = default;

// Returns 0 without any engine call, as mf_DeInitialize does.
int CDiscSession::mf_Initialize() {
  return 0;
}

int CDiscSession::mf_DeInitialize() {
  return 0;
}

// Closes a held volume and forgets its handle. The close's error goes into a scratch record, so
// the caller's err only carries the error of the call that follows. With no volume held it does
// nothing.
void CDiscSession::mf_CloseQuietly() {
  if (!m_hVolume)
    return;
  TKError_t scratch{};
  tk_closevol(m_CommandMode, &scratch, m_hVolume);
  m_hVolume = 0;
}

int CDiscSession::mf_New(const char* path, uint32_t size, uint32_t options, TKError_t* err) {
  // The path's file part, with its extension removed, becomes the volume name handed to tk_newvol.
  char folder[KELN_PATH_SIZE];
  char file[KELN_PATH_SIZE];
  char name[KELN_PATH_SIZE];
  if (!CKELNApi::mf_SplitPath(path, folder, sizeof folder, file, sizeof file) ||
      !CKELNApi::mf_RemoveFileExtension(file, name, sizeof name)) {
    // When splitting fails, a non-empty path is reported as text too long and a null or empty path
    // as an empty file name. No engine call is made and the held volume stays open.
    kelnapi::setClassLayerError(err, path && *path ? ERR_TEXT_TOO_LONG : ERR_EMPTY_FILE_NAME, 0);
    return 0;
  }
  // When there is a folder part, the engine's working folder moves there before the volume is
  // created. A failure here returns before the held volume is closed.
  if (folder[0] != '\0' && !tk_setworkingdir(m_CommandMode, err, folder))
    return 0;
  // The old volume is closed only at this point, so a failing split or folder change leaves it
  // held.
  mf_CloseQuietly();
  m_hVolume = tk_newvol(m_CommandMode, err, name, size, options);
  // The engine returns 0 on failure, which also leaves the object holding no volume.
  return m_hVolume != 0;
}

int CDiscSession::mf_AppendCustom(int a, int b, const char* name, TKTrackType type, CRecorder* rec,
                                  TKError_t* err) {
  mf_CloseQuietly();
  // a and b are narrowed to 16 bits; b sits in the position where mf_AppendNew passes a fixed 1.
  m_hVolume = tk_session(m_CommandMode, err, 0, 0, static_cast<uint16_t>(a), 0,
                         static_cast<uint16_t>(b), type, name, deviceOf(rec));
  return m_hVolume != 0;
}

int CDiscSession::mf_AppendNew(const char* name, TKTrackType type, CRecorder* rec, TKError_t* err) {
  // Same engine call as mf_AppendCustom with both of its 16-bit arguments fixed, at 0 and 1.
  m_hVolume = tk_session(m_CommandMode, err, 0, 0, 0, 0, 1, type, name, deviceOf(rec));
  return m_hVolume != 0;
}

int CDiscSession::mf_Open(const char* name, CRecorder* rec, TKError_t* err) {
  mf_CloseQuietly();
  // On failure the handle is 0, so the object holds nothing; the previous volume was already
  // closed.
  m_hVolume = tk_openvol(m_CommandMode, err, name, deviceOf(rec));
  return m_hVolume != 0;
}

// Valid means the engine can report the volume's info in the object's own mode. Both the info and
// the error are scratch and are dropped.
int CDiscSession::mf_IsValid() {
  CurVolumeInfo_t info{};
  TKError_t err{};
  return mf_GetInfo(&info, &err, KELN_MODE_OWN);
}

int CDiscSession::mf_Verify(TKError_t* err) {
  return tk_verifyvol(m_CommandMode, err, m_hVolume);
}

int CDiscSession::mf_ConvertToPhysical(TKError_t* err, uint32_t flags) {
  // An empty string and four zero arguments are passed as fixed values; flags is reinterpreted as
  // int.
  return tk_physvol(m_CommandMode, err, m_hVolume, "", static_cast<int>(flags), 0, 0, 0, 0);
}

int CDiscSession::mf_Close(TKError_t* err) {
  // The handle is dropped whether or not the close succeeds, so a failed close cannot be retried
  // through this object.
  const int closed = tk_closevol(m_CommandMode, err, m_hVolume);
  m_hVolume = 0;
  return closed;
}

int CDiscSession::mf_EndIPW(TKError_t* err) {
  return tk_endipw(m_CommandMode, err, m_hVolume, 0);
}

int CDiscSession::mf_Delete(TKError_t* err) {
  // On failure the handle is kept, so the volume can still be used or deleted again.
  const int deleted = tk_delvol(m_CommandMode, err, m_hVolume, 0);
  if (deleted)
    m_hVolume = 0;
  return deleted;
}

int CDiscSession::mf_GetParams(CurVolumeParamsEx_t* rec, TKError_t* err) {
  return tk_getvolparms_ex(m_CommandMode, err, m_hVolume, rec);
}

int CDiscSession::mf_SetParams(const CurVolumeParamsEx_t& rec, TKError_t* err) {
  return tk_setvolparms_ex(m_CommandMode, err, m_hVolume, &rec);
}

int CDiscSession::mf_GetInfo(CurVolumeInfo_t* info, TKError_t* err, uint16_t mode) {
  // KELN_MODE_OWN maps to the object's mode through mf_EffectiveMode; any other mode is passed on
  // as given.
  return tk_getvolinfo(mf_EffectiveMode(mode), err, m_hVolume, info);
}

int CDiscSession::mf_GetTDirInfo(TKTDirInfo_t* rec, TKError_t* err) {
  return tk_tdir(m_CommandMode, err, m_hVolume, rec);
}

int CDiscSession::mf_CreateVideoTrack(TKError_t* err, int a, char* b, uint32_t c, char* d, char* e,
                                      int f) {
  return tk_createvideotrack(m_CommandMode, err, m_hVolume, a, b, c, d, e, f);
}

int CDiscSession::mf_CloseVideoTrack(TKError_t* err) {
  return tk_closevideotrack(m_CommandMode, err, m_hVolume);
}

int CDiscSession::mf_AddChapter(TKError_t* err, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // A fixed 0 is passed between b and c; mf_AddChapterEx does the same between b and its info
  // record.
  return tk_addchapter(m_CommandMode, err, m_hVolume, a, b, 0, c, d);
}

int CDiscSession::mf_AddChapterEx(TKError_t* err, uint32_t a, uint32_t b, TKDVDChapterInfo* info) {
  return tk_addchapterex(m_CommandMode, err, m_hVolume, a, b, 0, info);
}

int CDiscSession::mf_AddDVDStill(TKError_t* err, const char* a, uint32_t b, uint32_t c,
                                 uint32_t d) {
  return tk_adddvdstill(m_CommandMode, err, m_hVolume, a, b, c, d);
}

int CDiscSession::mf_AddDVDFile(TKError_t* err, const char* file) {
  return tk_adddvdfile(m_CommandMode, err, m_hVolume, file);
}

int CDiscSession::mf_CloseVideoSession(TKError_t* err) {
  return tk_closevideosession(m_CommandMode, err, m_hVolume);
}

int CDiscSession::mf_DenyRegion(TKError_t* err, uint32_t regions) {
  return tk_denyregion(m_CommandMode, err, m_hVolume, regions);
}

int CDiscSession::mf_AddStreamingDevice(TKError_t* err, uint32_t* out) {
  return tk_AddStreamingDevice(m_CommandMode, err, m_hVolume, out);
}

int CDiscSession::mf_StartVCDCreation(TKError_t* err, const char* a, const char* b, uint16_t c,
                                      uint16_t d, int e, int f, int g, int h, const char* i) {
  return tk_StartVCDCreation(m_CommandMode, err, m_hVolume, a, b, c, d, e, f, g, h, i);
}

int CDiscSession::mf_AddVCDItem(TKError_t* err, uint32_t kind, char* file) {
  // The engine's last argument is fixed at 1.
  return tk_AddVCDItem(m_CommandMode, err, m_hVolume, kind, file, 1);
}

int CDiscSession::mf_SetVCDItemProp(TKError_t* err, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                    uint32_t e, uint32_t f, uint32_t g, uint8_t h, uint8_t i) {
  return tk_SetVCDItemProp(m_CommandMode, err, m_hVolume, a, b, c, d, e, f, g, h, i);
}

int CDiscSession::mf_StopVCDCreation(TKError_t* err) {
  return tk_StopVCDCreation(m_CommandMode, err, m_hVolume);
}

int CDiscSession::mf_ResetVCDEntries(TKError_t* err) {
  return tk_ResetVCDEntries(m_CommandMode, err, m_hVolume);
}

int CDiscSession::mf_AddCDText(TKError_t* err, TKCDTextDiscInfo_t* rec) {
  return tk_addcdtext(m_CommandMode, err, m_hVolume, rec);
}

int CDiscSession::mf_GetCDText(TKError_t* err, TKCDTextDiscInfo_t* rec) {
  return tk_getcdtext(m_CommandMode, err, m_hVolume, rec);
}

// CRecorder: the disc operations that run as the engine's device jobs, the
// device-bound command line and the polled status.
#include <kelnapi/recorder.h>

#include <kelnapi/discsession.h>
#include <kelnapi/kelnapi.h>
#include <kelntk32/engine.h>

namespace {

// A name the engine needs is missing: class 3, code 260.
bool missingName(const char* name, TKError_t* err) {
  // A null pointer and an empty string both count as missing. Only a name with at least one
  // character passes.
  if (name && *name)
    return false;
  // The error goes into err and the caller returns 0 without calling the engine.
  CToolkitObject::mf_SetErrorInfo(err, ERR_EMPTY_FILE_NAME, 0);
  return true;
}

// The engine's no-wait argument of a method's wait flag.
int noWait(int wait) {
  // For example, wait = 1 gives 0, so the engine call waits; wait = 0 gives 1.
  return wait ? 0 : 1;
}

// Passed to tk_writecd_ext in the same slot that mf_WriteExtImage fills from its kind argument.
constexpr uint16_t kTrackListFile = 12;

}  // namespace

int CRecorder::mf_ReadTrack(int track, const char* file, int option, int wait, TKError_t* err,
                            uint32_t flags) {
  // Every method here returns 0 without touching err when no device is open.
  if (!m_hDevice)
    return 0;
  // track is cut to 16 bits, and any nonzero option becomes 3.
  return tk_readtrack(m_CommandMode, err, file, static_cast<uint16_t>(track),
                      static_cast<int>(flags), option ? 3 : 0, 0, m_hDevice, noWait(wait), 0);
}

int CRecorder::mf_ReadSector(TKSectorReadInfo_t* rec, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_readsector(m_CommandMode, err, rec, m_hDevice);
}

int CRecorder::mf_ReadCD(const char* file, const char* folder, TKWriteMethod method, int wait,
                         TKError_t* err) {
  if (!m_hDevice)
    return 0;
  // Only file is checked; folder goes to the engine as given.
  if (missingName(file, err))
    return 0;
  return tk_readcd(m_CommandMode, err, file, folder, method, 0, nullptr, m_hDevice, noWait(wait));
}

int CRecorder::mf_ReadCD(TKCDDescr_t** out, const char* folder, TKWriteMethod method, int wait,
                         TKError_t* err) {
  if (!m_hDevice)
    return 0;
  // Passes a fixed file name and the out pointer where the other overload passes nullptr. The
  // descriptor comes back through out.
  return tk_readcd(m_CommandMode, err, "_DUMMY.TLF", folder, method, 0, out, m_hDevice,
                   noWait(wait));
}

int CRecorder::mf_CopyCD(int a, int b, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_copycd(m_CommandMode, err, a, b, m_hDevice);
}

int CRecorder::mf_CopyCDDirect(int a, CRecorder* source, int wait, TKError_t* err) {
  if (!m_hDevice || !source)
    return 0;
  // The source's device handle goes before this recorder's.
  return tk_copycddirect(m_CommandMode, err, a, source->m_hDevice, m_hDevice, noWait(wait));
}

int CRecorder::mf_EstimateVolume(const char* name, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  // Same engine call as mf_WriteVolume, but with 1 in the third slot, no flags and a zero no-wait
  // argument.
  return tk_writecd_vol(m_CommandMode, err, 1, name, 0, m_hDevice, 0, 0);
}

int CRecorder::mf_WriteVolume(CDiscSession* session, TKError_t* err, uint32_t flags) {
  if (!m_hDevice || !session)
    return 0;
  return tk_writecd_handle(m_CommandMode, err, 0, session->mf_GetHandle(), flags, m_hDevice);
}

int CRecorder::mf_WriteVolume(int wait, const char* name, TKError_t* err, uint32_t flags) {
  if (!m_hDevice)
    return 0;
  return tk_writecd_vol(m_CommandMode, err, 0, name, flags, m_hDevice, noWait(wait), 0);
}

int CRecorder::mf_WriteExtImage(const char* file, int kind, int wait, TKError_t* err,
                                uint32_t flags) {
  if (!m_hDevice)
    return 0;
  if (missingName(file, err))
    return 0;
  return tk_writecd_ext(m_CommandMode, err, 0, file, static_cast<uint16_t>(kind), flags,
                        noWait(wait), m_hDevice, 0);
}

int CRecorder::mf_WriteTrackListFile(const char* file, TKError_t* err, uint32_t flags) {
  if (!m_hDevice)
    return 0;
  if (missingName(file, err))
    return 0;
  // Takes no wait argument and always passes 0 as no-wait, so the call waits.
  return tk_writecd_ext(m_CommandMode, err, 0, file, kTrackListFile, flags, 0, m_hDevice, 0);
}

int CRecorder::mf_WriteTrackList(TKCDDescr_t* descr, int wait, TKError_t* err, uint32_t flags) {
  if (!m_hDevice)
    return 0;
  return tk_writecd_descr(m_CommandMode, err, 0, descr, flags, m_hDevice, noWait(wait), 0);
}

int CRecorder::mf_WriteDDPDir(const char* folder, const char* file, int wait, TKError_t* err,
                              uint32_t flags) {
  if (!m_hDevice)
    return 0;
  // Only the folder is required; file may be null or empty.
  if (missingName(folder, err))
    return 0;
  return tk_writecd_ddp(m_CommandMode, err, 0, folder, file, flags, m_hDevice, noWait(wait), 0);
}

int CRecorder::mf_FixateDisc(TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_fixation(m_CommandMode, err, m_hDevice, 0, 0);
}

int CRecorder::mf_EraseDisc(int kind, int wait, TKError_t* err, int b) {
  if (!m_hDevice)
    return 0;
  // b goes before the no-wait argument.
  return tk_erasecd(m_CommandMode, err, kind, b, noWait(wait), m_hDevice);
}

int CRecorder::mf_FormatDisc(int wait, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_format(m_CommandMode, err, 0, noWait(wait), m_hDevice);
}

int CRecorder::mf_ParseCommand(const char* line, uint16_t mode, TKError_t* err) {
  // Also needs the API object. The mode goes through mf_EffectiveMode, where the other calls use
  // m_CommandMode.
  if (!m_hDevice || !m_pApi)
    return 0;
  return m_pApi->mf_ParseCommandHandle(line, mf_EffectiveMode(mode), err, m_hDevice);
}

int CRecorder::mf_GetCDRStatus(TKDeviceStatus* rec, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  // The status calls take no command mode.
  return tk_getcdrstatus(err, m_hDevice, rec);
}

int CRecorder::mf_GetCDRStatusEx(TKDeviceStatusEx_t* rec, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_getcdrstatus_ex(err, m_hDevice, rec);
}

int CRecorder::mf_SetCDRStatus(int value, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_setcdrstatus(err, m_hDevice, value);
}

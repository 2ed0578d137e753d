// The jukebox: every call goes through the device handle of its recorder.
#include <kelnapi/jukebox.h>
#include <kelnapi/recorder.h>
#include <kelntk32/engine.h>

CJukebox::CJukebox(CRecorder* recorder) : m_pRecorder(recorder) {}

CJukebox::~CJukebox() = default;

// A null recorder gives handle 0. The handle is read on every call, so the jukebox follows
// whatever device its recorder holds at that moment.
TKHandle CJukebox::mf_DeviceHandle() const {
  return m_pRecorder ? m_pRecorder->mf_GetDeviceHandle() : 0;
}

int CJukebox::mf_GetMediaInfo(JukeInfo_t* info, TKError_t* err) {
  return tk_jukeinfo(m_CommandMode, err, info, mf_DeviceHandle());
}

int CJukebox::mf_MoveMedium(uint16_t from, uint16_t to, TKError_t* err) {
  return tk_movemedium(m_CommandMode, err, from, to, mf_DeviceHandle());
}

int CJukebox::mf_MediaScan(TKError_t* err) {
  return tk_jukemediascan(m_CommandMode, err, mf_DeviceHandle());
}

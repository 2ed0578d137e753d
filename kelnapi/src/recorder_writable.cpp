// CRecorder: whether a project can go to the loaded disc and to the drive.
#include <kelnapi/recorder.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/engine.h>

#include <cstdio>

namespace {

constexpr uint32_t kDualLayer = 0x10000;
constexpr uint32_t kDvd9Warning = 0x20000;
constexpr uint32_t kEncrypted = 0x80000;

// The checks shared by the three forms. `volumeSize` is checked against the
// free room only when given.
int checkDisc(PrjMediaType_t project, const TKDiscInfoEx_t& disc, const uint32_t* volumeSize,
              TKError_t* err) {
  const int32_t state = disc.firstWritable;
  // A rewritable disc that holds data is erased before a first session, so
  // all of it is room, closed or not; only its contents stand in the way.
  const bool rewritable = (disc.mediaFlags & TK_MEDIA_LO_ERASABLE) != 0;
  if (state < 0 && !rewritable) {
    CToolkitObject::mf_SetErrorInfo(err, ERR_DISC_NOT_WRITABLE, 0);
    return 0;
  }
  if (project != PRJ_MEDIA_NOT_SET &&
      project != CKELNApi::mf_DiscInfoFlagsToPrjMediaType(disc.mediaFlags)) {
    CToolkitObject::mf_SetErrorInfo(err, ERR_DISC_TYPE_DIFFERS, 0);
    return 0;
  }
  const uint32_t used = rewritable || state < 0 ? 0 : static_cast<uint32_t>(state);
  // A written disc's lead-out is where its data ends, not the medium's end.
  const uint32_t capacity = disc.mediumCapacity;
  const uint32_t room = capacity > used ? capacity - used : 0;
  if (volumeSize && room < *volumeSize) {
    CToolkitObject::mf_SetErrorInfo(err, ERR_DISC_TOO_SMALL, room);
    if (err)
      std::snprintf(err->ErrorText, sizeof err->ErrorText,
                    "The project takes %u sectors; the disc has %u sectors free.", *volumeSize,
                    room);
    return 0;
  }
  if (state != 0) {
    CToolkitObject::mf_SetErrorInfo(err, ERR_DISC_NOT_BLANK, 0);
    return 0;
  }
  return 1;
}

void give(PrjMediaType_t media, uint32_t bits, PrjMediaType_t* mediaOut, uint32_t* extraOut) {
  if (mediaOut)
    *mediaOut = media;
  if (extraOut)
    *extraOut = bits;
}

}  // namespace

int CRecorder::mf_IsWritableToDisc(const _TKVDirVolumeInfo_t* volume, const TKDiscInfoEx_t* disc,
                                   PrjMediaType_t* media, uint32_t* extra, TKError_t* err) {
  if (!volume || !disc)
    return 0;
  const uint32_t flags = volume->VolumeFlags;
  uint32_t bits = 0;
  tc_flag_to_flag(&bits, kDualLayer, flags, 0x800);
  tc_flag_to_flag(&bits, kDvd9Warning, flags, 0x8000);
  const PrjMediaType_t project = CKELNApi::mf_VolFlagsToPrjMediaType(flags);
  give(project, bits, media, extra);
  const uint32_t size = volume->VolumeSize;
  return checkDisc(project, *disc, &size, err);
}

int CRecorder::mf_IsWritableToDisc(const TKCDDescr_t* descr, const TKDiscInfoEx_t* disc,
                                   PrjMediaType_t* media, uint32_t* extra, TKError_t* err) {
  if (!descr || !disc)
    return 0;
  const uint32_t flags = descr->DescrFlags;
  const PrjMediaType_t project = CKELNApi::mf_CDDescrFlagsToPrjMediaType(flags);
  give(project, flags & (kDualLayer | kDvd9Warning), media, extra);
  return checkDisc(project, *disc, nullptr, err);
}

int CRecorder::mf_IsWritableToDisc(const char* ddpFolder, const char* ddpFile,
                                   const TKDiscInfoEx_t* disc, PrjMediaType_t* media,
                                   uint32_t* extra, TKError_t* err) {
  // The engine reads the set through the open recorder: a closed one asks nothing.
  if (!disc || !m_hDevice)
    return 0;
  if (extra)
    *extra = 0;
  uint32_t flags = 0;
  if (!tk_getddpinfo(m_CommandMode, err, &flags, ddpFolder, ddpFile))
    return 0;
  const PrjMediaType_t project = CKELNApi::mf_CDDescrFlagsToPrjMediaType(flags);
  give(project, flags & (kDualLayer | kDvd9Warning | kEncrypted), media, extra);
  return checkDisc(project, *disc, nullptr, err);
}

int CRecorder::mf_IsWritableToDrive(PrjMediaType_t media, TKError_t* err) const {
  uint32_t code = 0;
  if (media == PRJ_MEDIA_CD && !mf_CanWriteCD())
    code = ERR_DRIVE_CANNOT_WRITE_CD;
  if (media == PRJ_MEDIA_DVD && !mf_CanWriteDVD())
    code = ERR_DRIVE_CANNOT_WRITE_DVD;
  if (media == PRJ_MEDIA_HDDVD && !mf_CanWriteHDDVDAny())
    code = ERR_DRIVE_CANNOT_WRITE_HDDVD;
  if (media == PRJ_MEDIA_BD && !mf_CanWriteBDAny())
    code = ERR_DRIVE_CANNOT_WRITE_BD;
  if (code == 0)
    return 1;
  mf_SetErrorInfo(err, code, 0);
  return 0;
}

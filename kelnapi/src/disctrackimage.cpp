/*
 * Forwards track-level work to the engine: creating, selecting, verifying and deleting tracks, and
 * handling files and folders inside the selected track. The object keeps no handle of its own.
 * Every call reads the handle of the volume held by its CDiscSession at call time through
 * mf_Volume, so whatever volume the session holds at that moment is the one affected. With a null
 * session the handle is 0. CDiscTrack only sets its reserved fields to 0.
 */
#include <kelnapi/discsession.h>
#include <kelnapi/disctrackimage.h>
#include <kelnapi/recorder.h>
#include <kelntk32/engine.h>

#include <cstdio>

CDiscTrack::CDiscTrack() : m_Reserved1(0), m_Reserved2(0) {}

CDiscTrack::~CDiscTrack() = default;

CDiscTrackImage::CDiscTrackImage(CDiscSession* session) : m_pSession(session) {}

CDiscTrackImage::~CDiscTrackImage() = default;

// Returns 1 without any engine call, as mf_DeInitialize does.
int CDiscTrackImage::mf_Initialize() {
  return 1;
}

int CDiscTrackImage::mf_DeInitialize() {
  return 1;
}

// The handle is read again on every call, so opening or closing the session's volume takes effect
// here without any refresh of the track object.
TKHandle CDiscTrackImage::mf_Volume() const {
  return m_pSession ? m_pSession->mf_GetHandle() : 0;
}

int CDiscTrackImage::mf_NewVirt(TKTrackType type, uint16_t n, int kind, uint32_t flags,
                                CRecorder* rec, TKError_t* err) {
  // Maps the caller's kind to the engine's write kind. Kind 1 stays 1, kinds 2 and 3 become 2, and
  // kind 2 also sets the value 4 in flags. Any other kind gives 0. Example: kind 2 with flags 1
  // gives write kind 2 and flags 5.
  int writeKind = 0;
  switch (kind) {
    case 1:
      writeKind = 1;
      break;
    case 2:
      writeKind = 2;
      flags |= 4;
      break;
    case 3:
      writeKind = 2;
      break;
    default:
      break;
  }
  // A null recorder passes device handle 0.
  return tk_newtrk(m_CommandMode, err, mf_Volume(), writeKind, flags, type, n,
                   rec ? rec->mf_GetDeviceHandle() : 0);
}

int CDiscTrackImage::mf_NewExt(const char* name, TKTrackType type, int a, int unit, int c,
                               uint32_t d, uint32_t e, uint16_t f, TKError_t* err) {
  // |INT_MIN| has no int; as an unsigned value it is exact.
  const uint32_t magnitude = c < 0 ? 0u - static_cast<uint32_t>(c) : static_cast<uint32_t>(c);
  // range pairs the magnitude of c with e, the same count that gives length below; the sign of c
  // is dropped.
  const uint32_t range[2] = {magnitude, e};
  // Sizes of 4 GiB and more: the products are taken in 64 bits.
  const uint64_t length = uint64_t{e} * static_cast<uint64_t>(static_cast<uint16_t>(unit));
  // unit is first cut to 16 bits, so a unit of 65538 counts as 2. Example: d = 100 and unit 2352
  // give offset 235200, and e = 2000000 gives length 4704000000, which needs more than 32 bits.
  const uint64_t offset = uint64_t{d} * static_cast<uint64_t>(static_cast<uint16_t>(unit));
  // a and unit are narrowed to 16 bits. The values 1, 0, 150, 1 and the empty string are fixed
  // engine arguments around the caller's ones.
  return tk_newtrkext(m_CommandMode, err, mf_Volume(), name, type, 1, static_cast<uint16_t>(a),
                      static_cast<uint16_t>(unit), 0, f, range, 150, 1, length, offset, "");
}

int CDiscTrackImage::mf_Open(int track, TKError_t* err) {
  // The track number is narrowed to 16 bits, so 65537 selects track 1.
  return tk_seltrk(m_CommandMode, err, mf_Volume(), static_cast<uint16_t>(track), 0);
}

// Valid means the engine can report the selected track's info in the object's own mode. The info
// and the error are scratch and are dropped.
int CDiscTrackImage::mf_IsValid() {
  CurTrackInfo_t info{};
  TKError_t err{};
  return mf_GetInfo(&info, &err, KELN_MODE_OWN);
}

int CDiscTrackImage::mf_Verify(TKError_t* err) {
  return tk_verifytrk(m_CommandMode, err, mf_Volume());
}

int CDiscTrackImage::mf_ConvertToPhysical(TKError_t* err, const char* file, int a, uint16_t b,
                                          uint16_t c, uint16_t d, int e, int f) {
  return tk_phystrk(m_CommandMode, err, mf_Volume(), file, a, b, c, d, e, f);
}

int CDiscTrackImage::mf_GetParams(TrackParams_t* rec, TKError_t* err) {
  return tk_gettrackparms(m_CommandMode, err, mf_Volume(), rec);
}

int CDiscTrackImage::mf_SetParams(const TrackParams_t& rec, TKError_t* err) {
  return tk_settrackparms(m_CommandMode, err, mf_Volume(), &rec);
}

int CDiscTrackImage::mf_ImportTSDir(const char* folder, int video, TKError_t* err) {
  // A nonzero video imports through the video call and zero through the audio call; mf_CheckTSDir
  // instead passes video on to a single engine call.
  return video ? tk_importvideots(m_CommandMode, err, mf_Volume(), folder)
               : tk_importaudiots(m_CommandMode, err, mf_Volume(), folder);
}

int CDiscTrackImage::mf_CheckTSDir(const char* folder, int video, TKError_t* err) {
  return tk_checkimportts(m_CommandMode, err, mf_Volume(), folder, video);
}

int CDiscTrackImage::mf_Delete(int track, TKError_t* err, int flag) {
  // flag is inverted for the engine: nonzero passes 0 and zero passes 1.
  return tk_deltrk(m_CommandMode, err, mf_Volume(), static_cast<uint16_t>(track), flag ? 0 : 1);
}

int CDiscTrackImage::mf_GetInfo(CurTrackInfo_t* info, TKError_t* err, uint16_t mode) {
  // KELN_MODE_OWN maps to the object's mode; any other mode is passed on as given.
  return tk_gettrackinfo(mf_EffectiveMode(mode), err, mf_Volume(), info);
}

int CDiscTrackImage::mf_ChangeDir(const char* path, TKError_t* err) {
  return tk_cd(m_CommandMode, err, mf_Volume(), path);
}

int CDiscTrackImage::mf_GetFirstFile(FileInfo_t* info, TKError_t* err) {
  // mf_GetNextFile passes the very same arguments, so no listing position between the two calls is
  // held by this object.
  return tk_getfirstfile(m_CommandMode, err, mf_Volume(), info);
}

int CDiscTrackImage::mf_GetNextFile(FileInfo_t* info, TKError_t* err) {
  return tk_getnextfile(m_CommandMode, err, mf_Volume(), info);
}

int CDiscTrackImage::mf_CopyTree(const char* source, const char* target, TKError_t* err) {
  return tk_copytree(m_CommandMode, err, mf_Volume(), source, target);
}

int CDiscTrackImage::mf_Copy(const char* file, TKError_t* err) {
  return tk_copy(m_CommandMode, err, mf_Volume(), file);
}

int CDiscTrackImage::mf_NewDir(const char* name, TKError_t* err) {
  return tk_newdir(m_CommandMode, err, mf_Volume(), name);
}

int CDiscTrackImage::mf_Rename(const char* oldName, const char* newName, TKError_t* err) {
  return tk_rename(m_CommandMode, err, mf_Volume(), oldName, newName);
}

int CDiscTrackImage::mf_DelFile(const char* path, TKError_t* err) {
  return tk_delete(m_CommandMode, err, mf_Volume(), path);
}

int CDiscTrackImage::mf_DelTree(const char* path, TKError_t* err) {
  return tk_deltree(m_CommandMode, err, mf_Volume(), path);
}

int CDiscTrackImage::mf_ReadFile(const char* path, const char* hostFile, uint32_t* size,
                                 TKError_t* err, uint32_t flags) {
  // flags is reinterpreted as int and the size pointer moves to the engine's last argument;
  // mf_ReadFileAt does the same.
  return tk_readfile(m_CommandMode, err, mf_Volume(), path, hostFile, static_cast<int>(flags),
                     size);
}

int CDiscTrackImage::mf_ReadFileAt(const char* path, int hostFolder, const char* name,
                                   uint32_t* size, TKError_t* err, uint32_t flags) {
  return tk_readfileat(m_CommandMode, err, mf_Volume(), path, hostFolder, name,
                       static_cast<int>(flags), size);
}

int CDiscTrackImage::mf_ChangeFileMode(uint32_t mode, const char* path, int flag, TKError_t* err) {
  // The mode is passed as octal text: 0755 (493 decimal) becomes "755". 16 bytes hold any 32-bit
  // value, which needs at most 11 octal digits plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%o", mode);
  return tk_chmod(m_CommandMode, err, mf_Volume(), path, text, flag);
}

int CDiscTrackImage::mf_ChangeFileOwner(int uid, const char* path, int flag, TKError_t* err) {
  return tk_chown(m_CommandMode, err, mf_Volume(), path, uid, flag);
}

int CDiscTrackImage::mf_ChangeFileGroup(int gid, const char* path, int flag, TKError_t* err) {
  return tk_chgrp(m_CommandMode, err, mf_Volume(), path, gid, flag);
}

int CDiscTrackImage::mf_ImportBootImage(uint16_t mode, TKError_t* err, const char* file,
                                        TKBootCDMediaType_t mediaType) {
  // The mode argument goes through mf_EffectiveMode, unlike the object's other file calls, which
  // use m_CommandMode directly.
  return tk_importbootimage(mf_EffectiveMode(mode), err, mf_Volume(), file, mediaType);
}

int CDiscTrackImage::mf_SetActiveFileSystems(int a, int b, int c, TKError_t* err) {
  // This engine call takes no command mode argument.
  return tk_setactivefilesystems(err, mf_Volume(), a, b, c);
}

int CDiscTrackImage::mf_ConvertMP3ToWav(const char* mp3File, const char* waveFile, TKError_t* err) {
  // Uses no volume; the session's handle is not passed.
  return tk_mp3towave(m_CommandMode, err, mp3File, waveFile);
}

#pragma once
// The tracks of a CDiscSession's volume and the file system of the selected
// data track. The object holds no handle of its own: every call uses the
// handle its session holds at that moment, so it follows the session through
// close and reopen (and passes 0, which the engine refuses, without one).

#include <kelnapi/toolkitobject.h>
#include <kelntk32/records.h>

#include <cstdint>

class CDiscSession;
class CRecorder;

// The base of track objects: two values, both 0 after construction.
class KELNAPI_EXPORT CDiscTrack : public CToolkitObject {
 public:
  CDiscTrack();
  ~CDiscTrack();
  CDiscTrack(const CDiscTrack&) = default;
  CDiscTrack& operator=(const CDiscTrack&) = default;

 private:
  [[maybe_unused]] int32_t m_Reserved1;
  [[maybe_unused]] int32_t m_Reserved2;
};

// Conventions as for every toolkit class; calls pass the object's mode, err
// and the session's volume handle first unless noted.
class KELNAPI_EXPORT CDiscTrackImage : public CDiscTrack {
 public:
  explicit CDiscTrackImage(CDiscSession* session);
  ~CDiscTrackImage();
  CDiscTrackImage(const CDiscTrackImage&) = default;
  CDiscTrackImage& operator=(const CDiscTrackImage&) = default;

  // --- tracks
  // A new virtual track at position n. kind 1 → write kind 1 (variable
  // packets), 2 → write kind 2 with flag 4 (fixed packets, formatted), 3 →
  // write kind 2, anything else → 0.
  [[nodiscard]] int mf_NewVirt(TKTrackType type, uint16_t n, int kind, uint32_t flags,
                               CRecorder* rec, TKError_t* err);
  // A track over an external image file; sizes are unit × count in 64 bits.
  [[nodiscard]] int mf_NewExt(const char* name, TKTrackType type, int a, int unit, int c,
                              uint32_t d, uint32_t e, uint16_t f, TKError_t* err);
  [[nodiscard]] int mf_Open(int track, TKError_t* err);
  [[nodiscard]] int mf_IsValid();
  [[nodiscard]] int mf_Verify(TKError_t* err);
  [[nodiscard]] int mf_ConvertToPhysical(TKError_t* err, const char* file, int a, uint16_t b,
                                         uint16_t c, uint16_t d, int e, int f);
  [[nodiscard]] int mf_GetParams(TrackParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetParams(const TrackParams_t& rec, TKError_t* err);
  [[nodiscard]] int mf_ImportTSDir(const char* folder, int video, TKError_t* err);
  // Whether mf_ImportTSDir would find and read the folder's DVD files,
  // changing nothing (the track's own folder may still hold files).
  [[nodiscard]] int mf_CheckTSDir(const char* folder, int video, TKError_t* err);
  // Deletes track `track`; flag is the track's virtual flag (the engine gets
  // 1 for a physical track).
  [[nodiscard]] int mf_Delete(int track, TKError_t* err, int flag);
  [[nodiscard]] int mf_GetInfo(CurTrackInfo_t* info, TKError_t* err, uint16_t mode);

  // --- the selected data track's files
  [[nodiscard]] int mf_ChangeDir(const char* path, TKError_t* err);
  [[nodiscard]] int mf_GetFirstFile(FileInfo_t* info, TKError_t* err);
  [[nodiscard]] int mf_GetNextFile(FileInfo_t* info, TKError_t* err);
  [[nodiscard]] int mf_CopyTree(const char* source, const char* target, TKError_t* err);
  [[nodiscard]] int mf_Copy(const char* file, TKError_t* err);
  [[nodiscard]] int mf_NewDir(const char* name, TKError_t* err);
  [[nodiscard]] int mf_Rename(const char* oldName, const char* newName, TKError_t* err);
  [[nodiscard]] int mf_DelFile(const char* path, TKError_t* err);
  [[nodiscard]] int mf_DelTree(const char* path, TKError_t* err);
  // Copies an entry to a host file; with TK_WRITE_REPLACE in `flags` (the
  // user agreed) a file of that name is replaced, else it stays and the call
  // fails with TK_ERR_FILE_EXISTS.
  [[nodiscard]] int mf_ReadFile(const char* path, const char* hostFile, uint32_t* size,
                                TKError_t* err, uint32_t flags = 0);
  // The same into the file `name` of the host folder held open as
  // `hostFolder`, made through that descriptor.
  [[nodiscard]] int mf_ReadFileAt(const char* path, int hostFolder, const char* name,
                                  uint32_t* size, TKError_t* err, uint32_t flags = 0);
  // The mode goes to the engine as octal text (493 → "755").
  [[nodiscard]] int mf_ChangeFileMode(uint32_t mode, const char* path, int flag, TKError_t* err);
  [[nodiscard]] int mf_ChangeFileOwner(int uid, const char* path, int flag, TKError_t* err);
  [[nodiscard]] int mf_ChangeFileGroup(int gid, const char* path, int flag, TKError_t* err);
  // The mode as given (KELN_MODE_OWN: the object's).
  [[nodiscard]] int mf_ImportBootImage(uint16_t mode, TKError_t* err, const char* file,
                                       TKBootCDMediaType_t mediaType);
  // No mode is passed.
  [[nodiscard]] int mf_SetActiveFileSystems(int a, int b, int c, TKError_t* err);
  // No volume is passed.
  [[nodiscard]] int mf_ConvertMP3ToWav(const char* mp3File, const char* waveFile, TKError_t* err);

 private:
  int mf_Initialize();
  int mf_DeInitialize();
  TKHandle mf_Volume() const;

  CDiscSession* m_pSession;
};

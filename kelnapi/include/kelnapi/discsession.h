#pragma once
// One engine volume: an image project in the working folder, or a session
// appended to a disc in a recorder. The project document keeps one for the
// open volume.

#include <kelnapi/toolkitobject.h>
#include <kelntk32/records.h>

#include <cstdint>

class CRecorder;

// Conventions as for every toolkit class: results are nonzero on success and
// the engine fills err on failure. Calls pass the object's mode, err and the
// volume handle first. The object never closes its volume by itself: its
// owner closes it before deleting the object (the destructor does not).
class KELNAPI_EXPORT CDiscSession : public CToolkitObject {
 public:
  explicit CDiscSession(CKELNApi* api);
  ~CDiscSession();
  // Copies share the volume handle; closing through one leaves the other
  // with a handle the engine no longer knows, which then fails cleanly.
  CDiscSession(const CDiscSession&) = default;
  CDiscSession& operator=(const CDiscSession&) = default;

  // The engine's volume handle; 0 when no volume is open.
  TKHandle mf_GetHandle() const { return m_hVolume; }

  // --- making, opening and closing. Each closes an open volume first
  // (except mf_AppendNew); a failure leaves no volume.
  // Creates the volume of a host path ("folder/NAME.VOL"): the folder, when
  // given, becomes the working folder; the name loses its extension.
  [[nodiscard]] int mf_New(const char* path, uint32_t size, uint32_t options, TKError_t* err);
  [[nodiscard]] int mf_AppendCustom(int a, int b, const char* name, TKTrackType type,
                                    CRecorder* rec, TKError_t* err);
  [[nodiscard]] int mf_AppendNew(const char* name, TKTrackType type, CRecorder* rec,
                                 TKError_t* err);
  [[nodiscard]] int mf_Open(const char* name, CRecorder* rec, TKError_t* err);
  // TRUE when the engine gives the volume's information.
  [[nodiscard]] int mf_IsValid();
  [[nodiscard]] int mf_Verify(TKError_t* err);
  // The volume's images into its folder NAME.images; `flags`: TK_WRITE_REPLACE
  // when files at their names may be replaced.
  [[nodiscard]] int mf_ConvertToPhysical(TKError_t* err, uint32_t flags);
  // Saves and closes; the object has no volume afterwards whatever the result.
  [[nodiscard]] int mf_Close(TKError_t* err);
  [[nodiscard]] int mf_EndIPW(TKError_t* err);
  [[nodiscard]] int mf_Delete(TKError_t* err);

  // --- parameters and information
  [[nodiscard]] int mf_GetParams(CurVolumeParamsEx_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetParams(const CurVolumeParamsEx_t& rec, TKError_t* err);
  [[nodiscard]] int mf_GetInfo(CurVolumeInfo_t* info, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_GetTDirInfo(TKTDirInfo_t* rec, TKError_t* err);

  // --- DVD-Video and Video CD content (kept in the volume as given)
  [[nodiscard]] int mf_CreateVideoTrack(TKError_t* err, int a, char* b, uint32_t c, char* d,
                                        char* e, int f);
  [[nodiscard]] int mf_CloseVideoTrack(TKError_t* err);
  [[nodiscard]] int mf_AddChapter(TKError_t* err, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  [[nodiscard]] int mf_AddChapterEx(TKError_t* err, uint32_t a, uint32_t b, TKDVDChapterInfo* info);
  [[nodiscard]] int mf_AddDVDStill(TKError_t* err, const char* a, uint32_t b, uint32_t c,
                                   uint32_t d);
  [[nodiscard]] int mf_AddDVDFile(TKError_t* err, const char* file);
  [[nodiscard]] int mf_CloseVideoSession(TKError_t* err);
  [[nodiscard]] int mf_DenyRegion(TKError_t* err, uint32_t regions);
  [[nodiscard]] int mf_AddStreamingDevice(TKError_t* err, uint32_t* out);
  [[nodiscard]] int mf_StartVCDCreation(TKError_t* err, const char* a, const char* b, uint16_t c,
                                        uint16_t d, int e, int f, int g, int h, const char* i);
  [[nodiscard]] int mf_AddVCDItem(TKError_t* err, uint32_t kind, char* file);
  [[nodiscard]] int mf_SetVCDItemProp(TKError_t* err, uint32_t a, uint32_t b, uint32_t c,
                                      uint32_t d, uint32_t e, uint32_t f, uint32_t g, uint8_t h,
                                      uint8_t i);
  [[nodiscard]] int mf_StopVCDCreation(TKError_t* err);
  [[nodiscard]] int mf_ResetVCDEntries(TKError_t* err);

  // --- CD-Text of the session, the whole block
  [[nodiscard]] int mf_AddCDText(TKError_t* err, TKCDTextDiscInfo_t* rec);
  [[nodiscard]] int mf_GetCDText(TKError_t* err, TKCDTextDiscInfo_t* rec);

 private:
  int mf_Initialize();
  int mf_DeInitialize();
  // Closes an open volume, its result not reported.
  void mf_CloseQuietly();

  TKHandle m_hVolume;
};

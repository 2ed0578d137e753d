#pragma once
// The toolkit session: one per process. Starts and stops the engine and
// offers the session-wide engine operations and the toolkit helpers.

#include <kelnapi/toolkitobject.h>
#include <kelntk32/engine.h>
#include <kelntk32/records.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Shows a start-failure message: no owner window, error icon. The program
// installs one that opens a message box; the default writes to standard error.
typedef void (*KelnApiMessageHook)(const char* title, const char* text);

// Host paths handled by the helpers hold at most this many bytes with their
// terminator; a longer path is refused.
inline constexpr size_t KELN_PATH_SIZE = 4096;

// Conventions of every method: the result is an int, nonzero = success, and
// on failure the caller's TKError_t is filled (by the engine, or by the class
// layer with class 3). Methods with a mode argument pass it to the engine;
// KELN_MODE_OWN means the session's mode. Methods without one pass the
// session's mode. Every method runs on the caller's thread; no lock is taken.
// A method that fills a caller's text buffer takes its size, fails when the
// text does not fit, and leaves the buffer untouched then. A result that
// says whether the call succeeded is [[nodiscard]]: every caller acts on a
// failure, or says beside the call why it need not (the same holds for the
// device, volume and track classes).
//
// A copy shares the started engine with its source: the engine stops when the
// last object that holds it goes (or fails a later start), whichever copy
// that is.
class KELNAPI_EXPORT CKELNApi {
 public:
  CKELNApi();
  ~CKELNApi();
  CKELNApi(const CKELNApi&) = default;
  CKELNApi& operator=(const CKELNApi&) = default;

  // --- start and stop
  // Sets the session mode to 1; TRUE.
  int mf_LoadLib();
  // Checks the engine version (3.56.44) and starts the engine with the
  // callbacks and the language. A failure is shown through the message hook
  // and leaves the session not initialised.
  [[nodiscard]] int mf_Initialize(const SUserFunc* callbacks, ELanguageType language,
                                  TKError_t* err);
  // Stops the engine now for every holder (jobs stopped, open volumes saved,
  // closed and unlocked) and leaves this session not initialised; TRUE.
  // Copies that still hold the engine then fail as before a start. Without
  // it the engine stops when its last holder is destroyed.
  int mf_DeInitialize();
  int mf_IsInitialized() const;
  int mf_SetCommandMode(uint16_t mode);
  uint16_t mf_GetCommandMode() const;
  static void mf_SetErrorInfo(TKError_t* err, uint32_t code, uint32_t extra);
  // Replaces the start-failure message hook; null restores the default.
  static void mf_SetMessageHook(KelnApiMessageHook hook);

  // --- working folder and defaults. Not started: code 100, FALSE.
  [[nodiscard]] int mf_SetCurrentWorkingDirectory(const char* path, TKError_t* err);
  // Returns buf on success; null on failure (buf untouched then).
  [[nodiscard]] char* mf_GetCurrentWorkingDirectory(char* buf, size_t size, TKError_t* err);
  [[nodiscard]] int mf_GetGenDefaults(GenParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetGenDefaults(GenParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_GetGenDefaultsEx(GenParamsEx_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetGenDefaultsEx(GenParamsEx_t* rec, TKError_t* err);
  [[nodiscard]] int mf_GetGenParams(GenParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetGenParams(GenParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_GetGenParamsEx(GenParamsEx_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetGenParamsEx(GenParamsEx_t* rec, TKError_t* err);
  [[nodiscard]] int mf_GetDiskDefaults(SCSIParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetDiskDefaults(SCSIParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_InitGen(TKError_t* err);
  [[nodiscard]] int mf_ExitGen(TKError_t* err);
  // Rock Ridge switch of the generator parameters; FALSE when they cannot be read.
  int mf_HasRockRidge();
  [[nodiscard]] int mf_SetRockRidge(int on);

  // --- volumes of the working folder
  // Deletes the volume file named by a host path: a bare name in the working
  // folder, otherwise in the path's folder, the working folder put back after.
  [[nodiscard]] int mf_DeleteVolPath(const char* path, TKError_t* err);
  [[nodiscard]] int mf_DeleteVolName(const char* name, TKError_t* err);
  // The engine's chain of volumes; it belongs to the engine.
  [[nodiscard]] int mf_VDir(_TKVDirVolumeInfo_t** out, TKError_t* err);
  // Opens the named volume, converts it to physical image files and closes
  // it; the conversion's result. `flags`: TK_WRITE_REPLACE when files at the
  // names of the images and their sheet may be replaced.
  [[nodiscard]] int mf_ConvertVolumeToPhysical(const char* name, TKError_t* err, uint32_t flags);
  // The entries of the named volume whose names the disc shows shortened
  // (Joliet holds 64 characters), of track `track` (from 1) or of every
  // track (0): a line each, "<path> (Joliet: <name>)", as many as a few KiB
  // hold, and their number in `*count`; the engine's result.
  [[nodiscard]] int mf_ShortenedNames(const char* name, std::string* lines, uint32_t* count,
                                      TKError_t* err, int track = 0);
  // The engine handles of every volume the engine holds open (tk_openvolumes);
  // the engine's result.
  [[nodiscard]] int mf_GetOpenVolumes(std::vector<TKHandle>* out, TKError_t* err);
  // Saves and closes the open volume of engine handle `volume`; the engine's
  // result (a volume that cannot be saved is closed all the same).
  [[nodiscard]] int mf_CloseVolume(TKHandle volume, TKError_t* err);

  // --- batch runs and the engine log
  [[nodiscard]] int mf_RunBatch(const char* file, int automatic, TKError_t* err);
  int mf_IsLoggingActive();
  // A new log file of that name; with TK_WRITE_REPLACE in `flags` (the user
  // agreed) it replaces a file of that name, else such a file stays and the
  // call fails with TK_ERR_FILE_EXISTS.
  [[nodiscard]] int mf_StartLogging(const char* file, TKError_t* err, uint32_t flags = 0);
  [[nodiscard]] int mf_StopLogging(TKError_t* err);

  // --- devices. The scan chains belong to the engine.
  [[nodiscard]] int mf_ScanCDR(TKDevicePre_t** out, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_ScanDisk(TKDevicePre_t** out, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_ScanJuke(TKDevicePre_t** out, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_ScanTape(TKDevicePre_t** out, TKError_t* err, uint16_t mode);
  // The mount folder of the device whose drive text is `drive` into
  // `folder` of `size` bytes (tk_getmountfolder): empty when not mounted.
  [[nodiscard]] int mf_GetMountFolder(const char* drive, char* folder, uint32_t size,
                                      TKError_t* err, uint16_t mode);
  // Copies the devices of the asked kinds into the caller's own chain (its
  // entries linked by Next), in the order recorders, disks, jukeboxes, tapes;
  // devices beyond the chain's end are dropped. TRUE when at least one entry
  // was filled. The entries' Next links are kept.
  [[nodiscard]] int mf_ScanSCSIDevices(TKDevicePre_t* list, TKError_t* err, int recorders,
                                       int jukeboxes, int tapes, int disks, uint16_t mode);

  // --- command language
  [[nodiscard]] int mf_GetCommandEngine(const char* line, TKEngine_t* out);
  // How a batch reads the line (TK_LINE_NONE, _UNKNOWN, _COMMAND or
  // _CHANGES) and its first word (GetCommandLineKind).
  [[nodiscard]] static int mf_GetCommandLineKind(const char* line, char* word, int size);
  [[nodiscard]] int mf_ParseCommand(const char* line, uint16_t mode, TKError_t* err, void* context);
  [[nodiscard]] int mf_ParseCommandHandle(const char* line, uint16_t mode, TKError_t* err,
                                          TKHandle device);
  // The recorder INITCDR opens when a command line or batch names none: the
  // device at `device` (the one the user selected), or none when null
  // (tk_setcommandrecorder).
  [[nodiscard]] int mf_SetCommandRecorder(const tagKelnDeviceInfo_t* device, TKError_t* err);

  // --- parameter records, allocated and freed by the engine
  [[nodiscard]] int mf_AllocateRecParams(RecParamsEx_t** out);
  int mf_DeAllocateRecParams(RecParamsEx_t* rec);
  [[nodiscard]] int mf_AllocateTapeParams(TKTapeParams_t** out);
  int mf_DeAllocateTapeParams(TKTapeParams_t* rec);

  // --- pictures, multimedia files, boot images, checksums
  [[nodiscard]] int mf_ConvertMpegtoBmp(TKError_t* err, const char* src, const char* dst);
  [[nodiscard]] int mf_ConvertBmptoMpeg(TKError_t* err, const char* src, const char* dst,
                                        uint32_t a, int b, uint32_t c, int d);
  [[nodiscard]] int mf_ConvertJpegtoMpeg(TKError_t* err, const char* src, const char* dst,
                                         uint32_t a, int b, uint32_t c, int d);
  [[nodiscard]] int mf_ConvertJpegToVCDPic(TKError_t* err, const char* src, const char* dst, int a,
                                           int b, int c);
  [[nodiscard]] int mf_ConvertBmpToVCDPic(TKError_t* err, const char* src, const char* dst, int a,
                                          int b, int c);
  [[nodiscard]] int mf_GetMMFileInfo(const char* file, TKVideoDiscType discType,
                                     TKVideoStandard standard, TKMMFileInfo* info, TKError_t* err);
  // `flags` as for mf_StartLogging.
  [[nodiscard]] int mf_CreateBootImage(uint16_t mode, TKError_t* err, const char* driveText,
                                       const char* outputFile, uint32_t flags = 0);
  [[nodiscard]] int mf_VerifyFileChecksum(const char* file, TKError_t* err);

  // --- helpers: no engine call, usable on a session that never started.
  // Host paths: "/" separates folders; an extension is searched for in the
  // last path component only.

  // folder = text before the last "/" ("/" for a file in the root, "" when
  // there is none), name = text after it.
  [[nodiscard]] static int mf_SplitPath(const char* path, char* folder, size_t folderSize,
                                        char* name, size_t nameSize);
  // ext = the last component's text from its last "." on; "" and FALSE when
  // it has none.
  [[nodiscard]] static int mf_GetFileExtension(const char* path, char* ext, size_t extSize);
  // out = path without the last component's extension.
  [[nodiscard]] static int mf_RemoveFileExtension(const char* path, char* out, size_t outSize);
  // Length of the file in bytes; -1 when it cannot be opened or is a named
  // pipe (which is never opened: that would wait for a writer).
  static int64_t mf_GetFileLength(const char* path);
  // Free bytes of the file system that holds the folder and its block size;
  // the out-parameters are untouched on failure.
  [[nodiscard]] static int mf_GetDiskFreeSpace(const char* folder, uint64_t* freeBytes,
                                               uint32_t* extra);
  [[nodiscard]] static int mf_MakeFullPath(char* out, size_t outSize, const char* in);
  // Unix mode from its text: four octal digits ("0755") or nine symbolic
  // permission characters ("rwsr-x--T"). FALSE for a text that does not parse;
  // *mode then holds what the valid characters gave.
  [[nodiscard]] static int mf_StringToFileMode(const char* text, uint32_t* mode);
  [[nodiscard]] static int mf_OctalStringToFileMode(const char* text, uint32_t* mode);
  // The nine permission characters of a mode; out holds at least 10 bytes.
  [[nodiscard]] static int mf_FileModeToString(uint32_t mode, char* out, size_t outSize);
  // Sectors as minutes, seconds and frames; with absolute zero the two-second
  // lead-in (150 sectors) is added first. FALSE, outputs untouched, when the
  // minutes do not fit 16 bits.
  [[nodiscard]] static int mf_SectorsToATime(uint32_t sectors, int absolute, uint16_t* min,
                                             uint8_t* sec, uint8_t* frame);
  [[nodiscard]] static int mf_TrackModeToTrackType(TKTrackType* out, TKTrackMode mode);
  static PrjMediaType_t mf_VolFlagsToPrjMediaType(uint32_t flags);
  static PrjMediaType_t mf_CDDescrFlagsToPrjMediaType(uint32_t flags);
  static PrjMediaType_t mf_DiscInfoFlagsToPrjMediaType(uint64_t flags);
  // Next token of a command line from *pos on, double quotes grouping words;
  // *pos ends after the token. TRUE when the token is not empty. FALSE, with
  // out empty and *pos unchanged, when the token does not fit out.
  [[nodiscard]] static int mf_SpyToken(const char* line, uint16_t* pos, char* out, size_t outSize,
                                       int upper);
  // Guesses a foreign image file's track type, sector size and medium flags
  // from its extension and length.
  [[nodiscard]] static int mf_AutoDetectForeignTrackImageFile(const char* path, TKTrackType* type,
                                                              int32_t* sectorSize,
                                                              uint32_t* mediaFlags);

 private:
  uint16_t mf_EffectiveMode(uint16_t mode) const;
  // Fills err with code 100 and returns FALSE when the engine is not started.
  [[nodiscard]] bool mf_RequireStarted(TKError_t* err) const;

  // The started engine, stopped when the last holder lets it go.
  struct EngineSession;

  int m_Initialized;
  uint16_t m_CommandMode;
  std::shared_ptr<EngineSession> m_Session;
};

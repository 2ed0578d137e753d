// Start and stop of the toolkit session, and the session's engine calls that
// pass their arguments straight through.
#include <kelnapi/kelnapi.h>

#include "errorinfo.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The engine version this layer accepts; mf_Initialize refuses any other and shows these numbers
// in its message.
constexpr int kEngineMajor = 3;
constexpr int kEngineMinor = 56;
constexpr int kEngineBuild = 44;
// Passed unchanged to InitKelnToolkitEx as its options.
constexpr uint32_t kEngineOptions = 0x4000000;

// The default message hook, and also the one that a null hook restores.
void writeToStandardError(const char* title, const char* text) {
  std::fprintf(stderr, "%s: %s\n", title, text);
}

// Atomic, so a hook stored on one thread is loaded whole by a start failure on another.
std::atomic<KelnApiMessageHook> g_messageHook{&writeToStandardError};

void showStartFailure(const char* text) {
  g_messageHook.load()("KELN API Error", text);
}

}  // namespace

// Held through shared ownership. ExitKelnToolkit runs the first time stop is called or when the
// last owner is destroyed, whichever happens first, and never twice.
struct CKELNApi::EngineSession {
  EngineSession() = default;
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;
  ~EngineSession() { stop(); }
  // Stops the engine once, for every holder.
  void stop() {
    // exchange returns the old flag, so only the first caller, from any thread, sees false and
    // shuts the engine down.
    if (!stopped.exchange(true))
      ExitKelnToolkit();
  }
  std::atomic<bool> stopped{false};
};

// Not started, with command mode 0 until mf_LoadLib sets it to 1.
CKELNApi::CKELNApi() : m_Initialized(0), m_CommandMode(0) {}

CKELNApi::~CKELNApi() = default;

// Loads nothing; it only sets command mode 1 and reports success.
int CKELNApi::mf_LoadLib() {
  m_CommandMode = 1;
  return 1;
}

int CKELNApi::mf_Initialize(const SUserFunc* callbacks, ELanguageType language, TKError_t* err) {
  char text[256];
  // The version check comes first, so a mismatched engine is never initialised. m_Initialized
  // holds the check's result until the second step overwrites it.
  m_Initialized = CheckToolkitVersion(kEngineMajor, kEngineMinor, kEngineBuild);
  if (!m_Initialized) {
    std::snprintf(text, sizeof text, "KELN Toolkit DLL wrong version (expected %d.%d.%d)",
                  kEngineMajor, kEngineMinor, kEngineBuild);
    showStartFailure(text);
    // Not initialised: an engine this object started before is no longer
    // its to hold (it runs on while a copy still holds it).
    m_Session.reset();
    return 0;
  }
  m_Initialized = InitKelnToolkitEx(callbacks, language, kEngineOptions, err);
  if (!m_Initialized) {
    // With a null err the codes print as 0; %.4x prints the extra value as at least four hex
    // digits.
    std::snprintf(text, sizeof text, "Cannot initialize KELN Toolkit (%u, %u, %.4xh)",
                  err ? err->ErrorClass : 0u, err ? err->ErrorCode : 0u,
                  err ? err->ErrorExtra : 0u);
    // The codes alone do not say why: the engine's reason in words follows
    // ("<world file> line 3: ...", or why the file could not be read).
    std::string shown = text;
    if (err && err->ErrorText[0])
      shown += "\n" + std::string(err->ErrorText, strnlen(err->ErrorText, sizeof err->ErrorText));
    showStartFailure(shown.c_str());
    // Not initialised: an engine this object started before is no longer
    // its to hold (it runs on while a copy still holds it).
    m_Session.reset();
    return 0;
  }
  // A new session is made only when none is held or the held one was stopped, for example through
  // another holder's mf_DeInitialize. Starting twice therefore keeps a single session.
  if (!m_Session || m_Session->stopped)
    m_Session = std::make_shared<EngineSession>();
  return 1;
}

int CKELNApi::mf_DeInitialize() {
  // The program's end: its open volumes are saved and unlocked and its jobs
  // stopped now, not when the last copy goes (which may be never, when the
  // process ends by exit).
  if (m_Session)
    m_Session->stop();
  // Dropped after stop, so this object no longer counts as a holder; a later mf_Initialize makes a
  // fresh session.
  m_Session.reset();
  m_Initialized = 0;
  return 1;
}

int CKELNApi::mf_IsInitialized() const {
  return m_Initialized;
}

// Sets the mode used by every call below that passes m_CommandMode; returns TRUE.
int CKELNApi::mf_SetCommandMode(uint16_t mode) {
  m_CommandMode = mode;
  return 1;
}

uint16_t CKELNApi::mf_GetCommandMode() const {
  return m_CommandMode;
}

void CKELNApi::mf_SetErrorInfo(TKError_t* err, uint32_t code, uint32_t extra) {
  kelnapi::setClassLayerError(err, code, extra);
}

void CKELNApi::mf_SetMessageHook(KelnApiMessageHook hook) {
  // A null hook restores the standard-error writer, so showStartFailure always has a hook to call.
  g_messageHook.store(hook ? hook : &writeToStandardError);
}

// Example: mode 0x1000 with an object mode of 1 passes 1, while mode 2 passes 2.
uint16_t CKELNApi::mf_EffectiveMode(uint16_t mode) const {
  return mode == KELN_MODE_OWN ? m_CommandMode : mode;
}

// Only the working-folder and logging calls use this guard; the other pass-through calls reach the
// engine without it.
bool CKELNApi::mf_RequireStarted(TKError_t* err) const {
  if (m_Initialized)
    return true;
  kelnapi::setNotStarted(err);
  return false;
}

// --- working folder and defaults

int CKELNApi::mf_SetCurrentWorkingDirectory(const char* path, TKError_t* err) {
  if (!mf_RequireStarted(err))
    return 0;
  return tk_setworkingdir(m_CommandMode, err, path);
}

char* CKELNApi::mf_GetCurrentWorkingDirectory(char* buf, size_t size, TKError_t* err) {
  if (!mf_RequireStarted(err))
    return nullptr;
  // Read into a full-size buffer first, so a failure or a folder too long for
  // the caller leaves the caller's buffer as it was.
  char folder[KELN_PATH_SIZE];
  // On failure err holds the engine's error and the caller's buffer is left untouched.
  if (!tk_getworkingdir(m_CommandMode, err, folder, static_cast<int>(sizeof folder))) {
    return nullptr;
  }
  // Example: a folder of 300 characters does not fit a 256-byte buffer and is reported as text too
  // long, while 255 characters fit.
  if (!kelnapi::copyText(folder, buf, size)) {
    kelnapi::setClassLayerError(err, ERR_TEXT_TOO_LONG, 0);
    return nullptr;
  }
  return buf;
}

int CKELNApi::mf_GetGenDefaults(GenParams_t* rec, TKError_t* err) {
  return tk_getgendefaults(m_CommandMode, err, rec);
}
int CKELNApi::mf_SetGenDefaults(GenParams_t* rec, TKError_t* err) {
  return tk_setgendefaults(m_CommandMode, err, rec);
}
int CKELNApi::mf_GetGenDefaultsEx(GenParamsEx_t* rec, TKError_t* err) {
  return tk_getgendefaults_ex(m_CommandMode, err, rec);
}
int CKELNApi::mf_SetGenDefaultsEx(GenParamsEx_t* rec, TKError_t* err) {
  return tk_setgendefaults_ex(m_CommandMode, err, rec);
}
int CKELNApi::mf_GetGenParams(GenParams_t* rec, TKError_t* err) {
  return tk_getgenparms(m_CommandMode, err, rec);
}
int CKELNApi::mf_SetGenParams(GenParams_t* rec, TKError_t* err) {
  return tk_setgenparms(m_CommandMode, err, rec);
}
int CKELNApi::mf_GetGenParamsEx(GenParamsEx_t* rec, TKError_t* err) {
  return tk_getgenparms_ex(m_CommandMode, err, rec);
}
int CKELNApi::mf_SetGenParamsEx(GenParamsEx_t* rec, TKError_t* err) {
  return tk_setgenparms_ex(m_CommandMode, err, rec);
}
int CKELNApi::mf_GetDiskDefaults(SCSIParams_t* rec, TKError_t* err) {
  return tk_getdiskdefaults(m_CommandMode, err, rec);
}
int CKELNApi::mf_SetDiskDefaults(SCSIParams_t* rec, TKError_t* err) {
  return tk_setdiskdefaults(m_CommandMode, err, rec);
}
int CKELNApi::mf_InitGen(TKError_t* err) {
  return tk_initgen(m_CommandMode, err, 0);
}
int CKELNApi::mf_ExitGen(TKError_t* err) {
  return tk_exitgen(m_CommandMode, err);
}

// Reads the current general parameters. An engine failure also reads as no Rock Ridge, and its
// error is discarded.
int CKELNApi::mf_HasRockRidge() {
  TKError_t err{};
  GenParams_t rec{};
  if (!tk_getgenparms(m_CommandMode, &err, &rec))
    return 0;
  return rec.AddRockRidgeInfo ? 1 : 0;
}

// Read, change, write, so the other general parameters keep their values. The error record is
// local, so a failure shows only as 0.
int CKELNApi::mf_SetRockRidge(int on) {
  TKError_t err{};
  GenParams_t rec{};
  if (!tk_getgenparms(m_CommandMode, &err, &rec))
    return 0;
  rec.AddRockRidgeInfo = on ? 1 : 0;
  return tk_setgenparms(m_CommandMode, &err, &rec);
}

// --- batch runs and the engine log

int CKELNApi::mf_RunBatch(const char* file, int automatic, TKError_t* err) {
  return tk_batch(m_CommandMode, err, file, automatic);
}

int CKELNApi::mf_IsLoggingActive() {
  // Not started counts as not logging and makes no engine call; an engine failure also reads as 0.
  if (!m_Initialized)
    return 0;
  TKError_t err{};
  int active = 0;
  // && binds tighter than ?:, so the result is 1 only when the call succeeds and reports logging
  // as active.
  return tk_getloginfo(m_CommandMode, &err, &active) && active ? 1 : 0;
}

int CKELNApi::mf_StartLogging(const char* file, TKError_t* err, uint32_t flags) {
  if (!mf_RequireStarted(err))
    return 0;
  return tk_startlogging(m_CommandMode, err, file, static_cast<int>(flags));
}

int CKELNApi::mf_StopLogging(TKError_t* err) {
  if (!mf_RequireStarted(err))
    return 0;
  return tk_stoplogging(m_CommandMode, err);
}

// --- command language

int CKELNApi::mf_GetCommandEngine(const char* line, TKEngine_t* out) {
  return GetCommandEngine(line, out);
}

int CKELNApi::mf_GetCommandLineKind(const char* line, char* word, int size) {
  return GetCommandLineKind(line, word, size);
}

int CKELNApi::mf_ParseCommand(const char* line, uint16_t mode, TKError_t* err, void* context) {
  return ParseCommand(line, mf_EffectiveMode(mode), err, context);
}

int CKELNApi::mf_ParseCommandHandle(const char* line, uint16_t mode, TKError_t* err,
                                    TKHandle device) {
  // ParseCommandHandle gets 0 where mf_ParseCommand passes its context, followed by the device
  // handle.
  return ParseCommandHandle(line, mf_EffectiveMode(mode), err, 0, device);
}

int CKELNApi::mf_SetCommandRecorder(const tagKelnDeviceInfo_t* device, TKError_t* err) {
  // mf_GetCommandMode reads the same m_CommandMode that the other calls pass directly.
  return tk_setcommandrecorder(mf_GetCommandMode(), err, device);
}

// --- parameter records

int CKELNApi::mf_AllocateRecParams(RecParamsEx_t** out) {
  return tk_allocate_recparams_ex(out);
}

int CKELNApi::mf_DeAllocateRecParams(RecParamsEx_t* rec) {
  // Always 1; the result of freeing is not reported. mf_DeAllocateTapeParams does the same.
  tk_free_recparams_ex(rec);
  return 1;
}

int CKELNApi::mf_AllocateTapeParams(TKTapeParams_t** out) {
  return tk_allocate_tapeparams(out);
}

int CKELNApi::mf_DeAllocateTapeParams(TKTapeParams_t* rec) {
  tk_free_tapeparams(rec);
  return 1;
}

// --- pictures, multimedia files, boot images, checksums

int CKELNApi::mf_ConvertMpegtoBmp(TKError_t* err, const char* src, const char* dst) {
  return tk_ConvertMpegtoBmp(m_CommandMode, err, src, dst);
}
int CKELNApi::mf_ConvertBmptoMpeg(TKError_t* err, const char* src, const char* dst, uint32_t a,
                                  int b, uint32_t c, int d) {
  return tk_ConvertBmptoMpeg(m_CommandMode, err, src, dst, a, b, c, d);
}
int CKELNApi::mf_ConvertJpegtoMpeg(TKError_t* err, const char* src, const char* dst, uint32_t a,
                                   int b, uint32_t c, int d) {
  return tk_ConvertJpegtoMpeg(m_CommandMode, err, src, dst, a, b, c, d);
}
int CKELNApi::mf_ConvertJpegToVCDPic(TKError_t* err, const char* src, const char* dst, int a, int b,
                                     int c) {
  return tk_ConvertJpegToVCDPic(m_CommandMode, err, src, dst, a, b, c);
}
int CKELNApi::mf_ConvertBmpToVCDPic(TKError_t* err, const char* src, const char* dst, int a, int b,
                                    int c) {
  return tk_ConvertBmpToVCDPic(m_CommandMode, err, src, dst, a, b, c);
}
int CKELNApi::mf_GetMMFileInfo(const char* file, TKVideoDiscType discType, TKVideoStandard standard,
                               TKMMFileInfo* info, TKError_t* err) {
  return tk_getmmfileinfo(m_CommandMode, err, file, discType, standard, info);
}
int CKELNApi::mf_CreateBootImage(uint16_t mode, TKError_t* err, const char* driveText,
                                 const char* outputFile, uint32_t flags) {
  // flags 0 uses the plain engine call, and any other value uses the extended one with flags. Both
  // take their mode through mf_EffectiveMode.
  if (flags == 0)
    return tk_createbootimage(mf_EffectiveMode(mode), err, driveText, outputFile);
  return tk_createbootimage_ex(mf_EffectiveMode(mode), err, driveText, outputFile, flags);
}
int CKELNApi::mf_VerifyFileChecksum(const char* file, TKError_t* err) {
  // The 1 and the empty string are fixed engine arguments on either side of the file.
  return tk_verifyfilecrc(m_CommandMode, err, 1, file, "");
}

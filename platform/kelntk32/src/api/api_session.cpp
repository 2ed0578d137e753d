// Entry points: start and stop, working folder, generator and disk defaults,
// engine log.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/leftovers.h"
#include "core/recordcalls.h"
#include "core/textfield.h"
#include "core/userfiles.h"
#include "world/worldfile.h"

#include <kelntk32/engine.h>

#include <cctype>
#include <cstring>
#include <system_error>

using namespace keln::tk;
namespace fs = std::filesystem;

namespace {

// Every entry point in this file reaches the single engine through this accessor.
EngineCore& core() {
  return EngineCore::instance();
}

// A path the caller gave, taken relative to the working folder.
fs::path inWorkingFolder(const EngineState& s, const char* path) {
  // An absolute path is kept as it is, and a relative one is joined to the working folder. With
  // folder /w, "a.log" becomes /w/a.log.
  fs::path p(path);
  return p.is_absolute() ? p : s.workingFolder / p;
}

void storeGen(GenParamsEx_t& target, const GenParams_t& base) {
  target.Base = base;
  // Only the low 16 bits of the directory count are kept.
  target.Base.MaxNrDirsInVolume &= 0xFFFF;
}

void storeGenEx(GenParamsEx_t& target, const GenParamsEx_t& source) {
  // The whole extended record is copied, then Base is stored again through storeGen so the
  // directory-count mask still applies.
  target = source;
  storeGen(target, source.Base);
}

}  // namespace

extern "C" {

int CheckToolkitVersion(int major, int minor, int build) {
  TK_TRACE(TA(major), TA(minor), TA(build));
  // A fallback chain runs: the configured world file, then the built-in world, then an empty World
  // whose version fields keep their defaults.
  World world;
  std::string error;
  // A world file that does not parse answers for the built-in version; the
  // start then reports what is wrong with the file.
  if (!loadConfiguredWorld(world, error) && !WorldFile::builtIn(world, error))
    world = World{};
  // The result is 1 only when all three of major, minor and build match the world's version.
  return major == world.versionMajor && minor == world.versionMinor && build == world.versionBuild
             ? 1
             : 0;
}

int InitKelnToolkitEx(const SUserFunc* callbacks, ELanguageType language, uint32_t options,
                      TKError_t* err) {
  TK_TRACE(TA(callbacks), TA(language), TA(options));
  // `options` is only traced, and is not passed to start.
  return core().start(callbacks, language, err);
}

void ExitKelnToolkit(void) {
  TK_TRACE();
  core().stop();
}

int tk_setworkingdir(uint16_t mode, TKError_t* err, const char* path) {
  TK_TRACE(TA(mode), TA(path));
  return core().run(__func__, err, [&](EngineState& s) {
    // Both a null and an empty path fail before any file-system call.
    if (!path || !*path)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  "tk_setworkingdir: the folder name is empty");
    std::error_code ec;
    // A relative name is resolved against the current working folder, then made absolute and
    // normalised. The error code is set if absolute fails.
    fs::path folder = fs::absolute(inWorkingFolder(s, path), ec).lexically_normal();
    // The same error code is reused, so an error from either absolute or is_directory gives the
    // not-a-folder failure.
    if (ec || !fs::is_directory(folder, ec))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_FOLDER_NOT_FOUND,
                  format("tk_setworkingdir: %s is not a folder", path));
    std::string text = folder.string();
    // Keep no trailing separator except for the root.
    while (text.size() > 1 && text.back() == '/')
      text.pop_back();
    s.workingFolder = text;
    // Volumes are opened here: the lock files a killed program left go
    // before anything new is made (its part files go through their notes).
    removeStaleVolumeLocks(s.workingFolder, s.lines);
    return 1;
  });
}

int tk_getworkingdir(uint16_t mode, TKError_t* err, char* buffer, int size) {
  TK_TRACE(TA(mode), TA(buffer), TA(size));
  return core().run(__func__, err, [&](EngineState& s) {
    std::string text = s.workingFolder.string();
    // The buffer needs room for the terminator, so a folder "/w" needs a size of at least 3.
    if (!buffer || size <= 0 || text.size() + 1 > static_cast<std::size_t>(size))
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BUFFER_TOO_SMALL,
                  format("tk_getworkingdir: the folder name needs %zu bytes", text.size() + 1));
    // The copy includes the terminating null.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
  });
}

int tk_getgendefaults(uint16_t mode, TKError_t* err, GenParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec,
                    [](EngineState& s, GenParams_t& r) { r = s.genDefaults.Base; });
}

int tk_setgendefaults(uint16_t mode, TKError_t* err, const GenParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec,
                     [](EngineState& s, const GenParams_t& r) { storeGen(s.genDefaults, r); });
}

int tk_getgendefaults_ex(uint16_t mode, TKError_t* err, GenParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec,
                    [](EngineState& s, GenParamsEx_t& r) { r = s.genDefaults; });
}

int tk_setgendefaults_ex(uint16_t mode, TKError_t* err, const GenParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec,
                     [](EngineState& s, const GenParamsEx_t& r) { storeGenEx(s.genDefaults, r); });
}

int tk_getgenparms(uint16_t mode, TKError_t* err, GenParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec,
                    [](EngineState& s, GenParams_t& r) { r = s.genParams.Base; });
}

int tk_setgenparms(uint16_t mode, TKError_t* err, const GenParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec,
                     [](EngineState& s, const GenParams_t& r) { storeGen(s.genParams, r); });
}

int tk_getgenparms_ex(uint16_t mode, TKError_t* err, GenParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec, [](EngineState& s, GenParamsEx_t& r) { r = s.genParams; });
}

int tk_setgenparms_ex(uint16_t mode, TKError_t* err, const GenParamsEx_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec,
                     [](EngineState& s, const GenParamsEx_t& r) { storeGenEx(s.genParams, r); });
}

int tk_getdiskdefaults(uint16_t mode, TKError_t* err, SCSIParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return readRecord(__func__, err, rec,
                    [](EngineState& s, SCSIParams_t& r) { r = s.diskDefaults; });
}

int tk_setdiskdefaults(uint16_t mode, TKError_t* err, const SCSIParams_t* rec) {
  TK_TRACE(TA(mode), TA(rec));
  return writeRecord(__func__, err, rec,
                     [](EngineState& s, const SCSIParams_t& r) { s.diskDefaults = r; });
}

int tk_initgen(uint16_t mode, TKError_t* err, int reserved) {
  TK_TRACE(TA(mode), TA(reserved));
  return core().run(__func__, err, [&](EngineState& s) {
    // The generator starts from the defaults set so far.
    s.genParams = s.genDefaults;
    s.generatorOn = true;
    return 1;
  });
}

int tk_exitgen(uint16_t mode, TKError_t* err) {
  TK_TRACE(TA(mode));
  return core().run(__func__, err, [&](EngineState& s) {
    // The generator parameters are kept as they are. Only the flag is cleared.
    s.generatorOn = false;
    return 1;
  });
}

int tk_getloginfo(uint16_t mode, TKError_t* err, int* active) {
  TK_TRACE(TA(mode), TA(active));
  return core().run(__func__, err, [&](EngineState&) {
    // A null `active` fails as a missing record.
    if (!active)
      return missingRecord(err, "tk_getloginfo");
    *active = core().log().active() ? 1 : 0;
    return 1;
  });
}

int tk_startlogging(uint16_t mode, TKError_t* err, const char* file, int flags) {
  TK_TRACE(TA(mode), TA(file), TA(flags));
  return core().run(__func__, err, [&](EngineState& s) {
    if (core().log().active())
      return fail(
          err, TK_CLASS_ENGINE, TK_ERR_LOG_ACTIVE,
          format("tk_startlogging: the engine log %s is already on", core().log().path().c_str()));
    // With no file name, engine.log in the working folder is used.
    fs::path target = inWorkingFolder(s, file && *file ? file : "engine.log");
    // The log is always a *.log file.
    std::string ext = target.extension().string();
    // The extension is lowercased only for the comparison. "x.LOG" is kept as it is, while "x.txt"
    // becomes "x.txt.log".
    for (char& c : ext)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".log")
      target += ".log";
    Failure f;
    // The flags choose, through existingFrom, how an existing file is treated. A start failure
    // passes on its own class and code.
    if (!core().log().start(target, existingFrom(static_cast<uint32_t>(flags)), f))
      return fail(err, f.errorClass, f.code, "tk_startlogging: the log file " + f.text);
    s.lines.push_back("Engine log started: " + target.string());
    return 1;
  });
}

int tk_stoplogging(uint16_t mode, TKError_t* err) {
  TK_TRACE(TA(mode));
  return core().run(__func__, err, [&](EngineState&) {
    if (!core().log().active())
      return fail(err, TK_CLASS_ENGINE, TK_ERR_LOG_INACTIVE,
                  "tk_stoplogging: the engine log is off");
    // The path is copied first because the log is stopped before the text that names it is
    // written.
    const std::string path = core().log().path().string();
    // The last line says whether the file holds every line before it.
    if (const uint64_t missing = core().log().losses().lines)
      core().log().write(format("Engine log stopped; %llu earlier line%s could not be written",
                                static_cast<unsigned long long>(missing), missing == 1 ? "" : "s"));
    else
      core().log().write("Engine log stopped");
    // `lost` receives the losses counted by stop, which can include the closing line written just
    // above.
    EngineLog::Losses lost;
    (void)core().log().stop(lost);    // it was on: checked above under the same lock
    (void)core().log().takeNotice();  // the failure below says it all
    // The log is already stopped when this failure is returned, so the caller learns that it is
    // off and incomplete.
    if (lost.lines > 0)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_LOG_INCOMPLETE,
                  format("tk_stoplogging: the engine log %s is incomplete: %llu line%s could not "
                         "be written to it (%s)",
                         path.c_str(), static_cast<unsigned long long>(lost.lines),
                         lost.lines == 1 ? "" : "s", keln::userFileFailure(lost.error).c_str()));
    return 1;
  });
}

}  // extern "C"

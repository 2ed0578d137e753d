#include "core/enginecore.h"

#include <kelnaw32/remover.h>

#include "core/barrier.h"
#include "core/handlewords.h"
#include "core/leftovers.h"
#include "core/usertext.h"
#include "devices/burn/burnlibrary.h"
#include "devices/burn/machinedrives.h"
#include "volume/volumestore.h"
#include "world/paramdefaults.h"
#include "world/traystate.h"
#include "world/worldfile.h"

#include <kelnaw32/leftovernote.h>

#include <cstdlib>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

const Fault* EngineState::fireFault(FaultOp op, const std::string& target) {
  faultHits.resize(world.faults.size(), 0);
  for (std::size_t i = 0; i < world.faults.size(); ++i) {
    const Fault& f = world.faults[i];
    if (f.op != op || f.target != target)
      continue;
    if (f.times != 0 && faultHits[i] >= f.times)
      continue;
    ++faultHits[i];
    return &f;
  }
  return nullptr;
}

bool loadConfiguredWorld(World& out, std::string& error) {
  const char* file = std::getenv("KELN_ENGINE_WORLD");
  if (!file || !*file)
    return WorldFile::builtIn(out, error);
  return WorldFile::load(file, out, error);
}

fs::path configuredStateFolder() {
  if (const char* state = std::getenv("KELN_ENGINE_STATE"); state && *state)
    return state;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return fs::path(data) / "keln" / "engine";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local" / "share" / "keln" / "engine";
}

EngineCore& EngineCore::instance() {
  static EngineCore core;
  return core;
}

int EngineCore::start(const SUserFunc* callbacks, ELanguageType language, TKError_t* err) {
  std::lock_guard once(lifecycle_);
  SUserFunc given = callbacks ? *callbacks : SUserFunc{};
  if (given.TemporaryLine)
    given.TemporaryLine(nullptr, "Starting the disc-toolkit engine");

  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    if (state_.started)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_ALREADY_STARTED,
                  "InitKelnToolkitEx: the engine is already started");
    if (language < LANG_ENGLISH || language > LANG_SWEDISH)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                  format("InitKelnToolkitEx: %d is not a language", static_cast<int>(language)));
    World world;
    std::string error;
    if (!loadConfiguredWorld(world, error))
      return fail(err, TK_CLASS_WORLD, TK_ERR_WORLD_FILE, error);
    std::vector<std::string> driveLines;
    if (burnbackend::realDrivesWanted(world, std::getenv("KELN_ENGINE_REAL_DRIVES")))
      burnbackend::addMachineDrives(world, driveLines);
    fs::path stateFolder = configuredStateFolder();
    std::error_code ec;
    fs::create_directories(stateFolder / "discs", ec);
    if (!ec)
      fs::create_directories(stateFolder / "volumes", ec);
    if (ec)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_STATE_FOLDER,
                  format("InitKelnToolkitEx: the state folder %s cannot be made: %s",
                         stateFolder.c_str(), ec.message().c_str()));
    // These folders of the state are the engine's alone: what lies in them
    // (the simulated discs, the job folders, the mounts of the simulated
    // drives) the engine made. Not the volumes' folder, a working folder
    // like any other.
    for (const char* own : {"discs", "jobs", "mounts"})
      keln::noteMade(stateFolder / own);

    EngineState fresh;
    fresh.callbacks = given;
    fresh.language = language;
    fresh.world = std::move(world);
    fresh.stateFolder = stateFolder;
    fresh.workingFolder = stateFolder / "volumes";
    fresh.genDefaults = defaultGenParams();
    fresh.genParams = fresh.genDefaults;
    fresh.diskDefaults = defaultDiskParams();
    fresh.recorderDefaults = defaultRecorderParams(fresh.world);
    fresh.tapeDefaults = defaultTapeParams(fresh.world);
    fresh.discs = std::make_shared<discs::DiscStore>(stateFolder / "discs");
    std::vector<std::string> discLines;
    // What killed processes left of their jobs, and of their saves, DDP
    // sets, disc writes and track copies where they noted them.
    removeStagingFolders(stateFolder / "jobs", discLines);
    removeStaleVolumeLocks(fresh.workingFolder, discLines);
    keln::sweepLeftoverNotes(discLines);
    restoreTrayState(fresh.world, stateFolder / kTrayStateFileName, discLines);
    fresh.discs->open(fresh.world, discLines);
    fresh.started = true;
    state_ = std::move(fresh);
    lines.push_back(format("KELN toolkit engine %d.%d.%d", state_.world.versionMajor,
                           state_.world.versionMinor, state_.world.versionBuild));
    lines.push_back(format("Simulated world: %s, %zu devices", state_.world.source.c_str(),
                           state_.world.devices.size()));
    lines.insert(lines.end(), driveLines.begin(), driveLines.end());
    lines.insert(lines.end(), discLines.begin(), discLines.end());
  }
  deliver(lines, given);
  return 1;
}

void EngineCore::stop() {
  std::lock_guard once(lifecycle_);
  SUserFunc callbacks{};
  {
    std::lock_guard lock(mutex_);
    if (!state_.started)
      return;
    // From here no call starts; the ones running finish below.
    state_.started = false;
    callbacks = state_.callbacks;
  }
  // Jobs are asked to stop and waited for before what they work on goes.
  jobs_.stopAll();
  // Open volumes are saved and closed, each once the call running on it has
  // ended. A volume whose call is the one stopping the engine (a callback
  // calling back) is given up unsaved rather than changed under that call.
  std::vector<std::string> lines;
  for (const std::shared_ptr<volume::OpenVolume>& v : volumes_.takeAll()) {
    if (!v->enter()) {
      v->closed = true;
      continue;
    }
    Failure f;
    if (!v->closed && !volume::closeVolume(*v, f))
      lines.push_back(std::string(operationWords("ExitKelnToolkit")) + ": " + f.text);
    v->leave();
  }
  deliver(lines, callbacks);
  {
    std::lock_guard lock(mutex_);
    state_ = EngineState{};
  }
  // Every job has ended, so libburn holds no drive of the engine's.
  burnbackend::BurnLibrary::instance().finish();
  // A log left on until the engine stops ends with it; its callbacks are
  // gone, so what it lost stays in the file's own last lines.
  EngineLog::Losses lost;
  (void)log_.stop(lost);  // false only when logging was off
}

int EngineCore::run(const char* function, TKError_t* err,
                    const std::function<int(EngineState&)>& body) {
  std::vector<std::string> lines;
  SUserFunc callbacks{};
  int result = 0;
  bool ran = guarded(function, err, false, [&] {
    std::lock_guard lock(mutex_);
    if (!state_.started) {
      fail(err, TK_CLASS_ENGINE, TK_ERR_NOT_INITIALIZED,
           format("%s: the engine is not started", function));
      return false;
    }
    // What a failing body wrote is still delivered; a body that threw
    // leaves its lines behind with its changes.
    struct Collect {
      EngineState& s;
      std::vector<std::string>& lines;
      SUserFunc& callbacks;
      ~Collect() {
        lines.swap(s.lines);
        s.lines.clear();
        callbacks = s.callbacks;
      }
    } collect{state_, lines, callbacks};
    result = body(state_);
    return true;
  });
  if (!ran)
    return 0;
  guardedVoid(function, [&] { deliver(lines, callbacks); });
  return result;
}

bool EngineCore::startVolumeCall(const char* function, TKError_t* err, volume::VolumeCall& call) {
  std::lock_guard lock(mutex_);
  if (!state_.started) {
    fail(err, TK_CLASS_ENGINE, TK_ERR_NOT_INITIALIZED,
         format("%s: the engine is not started", function));
    return false;
  }
  call.function = function;
  call.err = err;
  call.gen = state_.genParams;
  call.workingFolder = state_.workingFolder;
  const SUserFunc callbacks = state_.callbacks;
  call.progress = [callbacks](int percent) {
    if (callbacks.DisplayPercentage)
      callbacks.DisplayPercentage(nullptr, percent, kPercentTrack);
    return !(callbacks.GetUserInterrupt && callbacks.GetUserInterrupt(nullptr));
  };
  return true;
}

void EngineCore::endVolumeCall(volume::VolumeCall& call) {
  SUserFunc callbacks{};
  {
    std::lock_guard lock(mutex_);
    callbacks = state_.callbacks;
  }
  deliver(call.lines, callbacks);
  call.lines.clear();
}

int EngineCore::runVolume(const char* function, TKError_t* err, TKHandle handle,
                          const std::function<int(volume::OpenVolume&, volume::VolumeCall&)>& body,
                          bool reads) {
  volume::VolumeCall call;
  int result = guarded(function, err, 0, [&] {
    if (!startVolumeCall(function, err, call))
      return 0;
    std::shared_ptr<volume::OpenVolume> v = volumes_.find(handle);
    if (!v) {
      logRefusedHandle(function, handle);
      std::string why;
      {
        // Held by no caller here: startVolumeCall has just taken it.
        std::lock_guard lock(mutex_);
        why = volumeRefusal(&state_, handle);
      }
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  format("%s: needs an open volume: %s", function, why.c_str()));
    }
    if (!v->enter())
      return fail(err, TK_CLASS_ENGINE, TK_ERR_VOLUME_BUSY,
                  format("%s: called from inside a call on the same volume", function));
    struct Leave {
      volume::OpenVolume& v;
      ~Leave() { v.leave(); }
    } leave{*v};
    if (v->closed)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                  format("%s: the volume was closed", function));
    // Before the body: a call that fails half-way may have changed something.
    if (!reads)
      v->unsaved = true;
    return body(*v, call);
  });
  guardedVoid(function, [&] { endVolumeCall(call); });
  return result;
}

void EngineCore::writeLine(const std::string& line) {
  std::vector<std::string> lines{line};
  SUserFunc callbacks{};
  {
    std::lock_guard lock(mutex_);
    callbacks = state_.callbacks;
  }
  deliver(lines, callbacks);
}

void EngineCore::displayStatus(int32_t item, const std::string& text) {
  TKDisplayStatusFn show = nullptr;
  {
    std::lock_guard lock(mutex_);
    show = state_.callbacks.DisplayStatus;
  }
  if (show)
    show(nullptr, text.c_str(), nullptr, item);
}

int EngineCore::userInterrupt() {
  TKGetUserInterruptFn ask = nullptr;
  {
    std::lock_guard lock(mutex_);
    ask = state_.callbacks.GetUserInterrupt;
  }
  return ask ? ask(nullptr) : 0;
}

void EngineCore::deliver(std::vector<std::string>& lines, const SUserFunc& callbacks) {
  for (const std::string& line : lines) {
    log_.write(line);
    if (callbacks.WriteLine)
      callbacks.WriteLine(nullptr, line.c_str());
    // Lines the log could not take, also those written under the lock.
    if (const std::string notice = log_.takeNotice(); !notice.empty() && callbacks.WriteLine)
      callbacks.WriteLine(nullptr, notice.c_str());
  }
}

}  // namespace keln::tk

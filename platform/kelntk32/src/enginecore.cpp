/*
 * Keeps the engine's one state behind one mutex: start builds a fresh EngineState from the
 * configured world and state folder and moves it in, run lends it to an entry point's body, and
 * stop resets it. Lines gathered under the lock go through deliver to the log and the WriteLine
 * callback only once the lock is released. run refuses until start has succeeded.
 */
#include "enginecore.h"

#include "paramdefaults.h"
#include "worldfile.h"

#include <cstdlib>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

// Scans the world's faults in order; the first match on op and target whose count is not used up
// fires. With times 2 it fires on the first two calls, and the third passes on to a later match or
// returns null; times 0 never runs out.
const Fault* EngineState::fireFault(FaultOp op, const std::string& target) {
  // Grows the counts to the fault list while keeping those already made; a fresh state starts with
  // none, so counting starts at zero.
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
  // An empty value counts as unset.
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
  // Without HOME the path is taken relative to the current folder.
  return fs::path(home ? home : ".") / ".local" / "share" / "keln" / "engine";
}

EngineCore& EngineCore::instance() {
  static EngineCore core;
  return core;
}

int EngineCore::start(const SUserFunc* callbacks, ELanguageType language, TKError_t* err) {
  // A copy, so the caller's record need not outlive the call; a null pointer leaves every callback
  // empty.
  SUserFunc given = callbacks ? *callbacks : SUserFunc{};
  // Sent before the lock and the checks, so it shows even when start then fails.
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
    fs::path stateFolder = configuredStateFolder();
    std::error_code ec;
    // volumes is made only when discs was, and the first error is the one reported.
    fs::create_directories(stateFolder / "discs", ec);
    if (!ec)
      fs::create_directories(stateFolder / "volumes", ec);
    if (ec)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_STATE_FOLDER,
                  format("InitKelnToolkitEx: the state folder %s cannot be made: %s",
                         stateFolder.c_str(), ec.message().c_str()));

    // Built in a local and moved in only at the end, so any failure above leaves the engine not
    // started.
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
    fresh.started = true;
    state_ = std::move(fresh);
    lines.push_back(format("KELN toolkit engine %d.%d.%d", state_.world.versionMajor,
                           state_.world.versionMinor, state_.world.versionBuild));
    lines.push_back(format("Simulated world: %s, %zu devices", state_.world.source.c_str(),
                           state_.world.devices.size()));
  }
  // Outside the block, so the mutex is already unlocked.
  deliver(lines, given);
  return 1;
}

void EngineCore::stop() {
  {
    std::lock_guard lock(mutex_);
    if (!state_.started)
      return;
    // No engine thread runs yet; background jobs are joined here once they
    // exist, before the state they touch goes away.
    state_ = EngineState{};
  }
  log_.stop();
}

int EngineCore::run(const char* function, TKError_t* err,
                    const std::function<int(EngineState&)>& body) {
  std::vector<std::string> lines;
  SUserFunc callbacks{};
  int result = 0;
  {
    std::lock_guard lock(mutex_);
    if (!state_.started)
      return fail(err, TK_CLASS_ENGINE, TK_ERR_NOT_INITIALIZED,
                  format("%s: the engine is not started", function));
    // The lines the body appended are swapped out, leaving an empty list for the next call.
    result = body(state_);
    lines.swap(state_.lines);
    // Copied under the lock, so a stop during delivery cannot change which callbacks get the
    // lines.
    callbacks = state_.callbacks;
  }
  deliver(lines, callbacks);
  return result;
}

void EngineCore::writeLine(const std::string& line) {
  std::vector<std::string> lines{line};
  SUserFunc callbacks{};
  {
    std::lock_guard lock(mutex_);
    // After stop the state's callbacks are empty again, so only the log gets the line.
    callbacks = state_.callbacks;
  }
  deliver(lines, callbacks);
}

int EngineCore::userInterrupt() {
  TKGetUserInterruptFn ask = nullptr;
  {
    std::lock_guard lock(mutex_);
    ask = state_.callbacks.GetUserInterrupt;
  }
  // Called outside the lock, since the callback may call the engine again.
  return ask ? ask(nullptr) : 0;
}

void EngineCore::deliver(std::vector<std::string>& lines, const SUserFunc& callbacks) {
  // Each line goes to the log first, then to the callback, in the order written.
  for (const std::string& line : lines) {
    log_.write(line);
    if (callbacks.WriteLine)
      callbacks.WriteLine(nullptr, line.c_str());
  }
}

}  // namespace keln::tk

#pragma once
// The engine's state and the one lock around it. Entry points reach the
// state through EngineCore::run, which takes the lock, refuses when the
// engine is not started, and hands the lines the call wrote to the log and
// to the WriteLine callback only after the lock is released, so a callback
// may call the engine again.

#include "enginelog.h"
#include "errorrecord.h"
#include "handletable.h"
#include "world.h"

#include <kelntk32/engine.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace keln::tk {

enum class ScanKind { Recorders = 0, Disks = 1, Jukeboxes = 2, Tapes = 3 };

// Stored parameter records: the blocks that the callers' records point to
// are kept by value, the pointer fields of the stored copies stay null.
struct StoredRecParams {
  RecParamsEx_t rec{};
  SCSIParams_t interface {};
  MediumChangerParams_t changer{};
};
struct StoredTapeParams {
  TKTapeParams_t rec{};
  SCSIParams_t interface {};
};

// The one tape unit that may be open; its parameters start from the tape
// defaults at each open. Interface kind 0 opens the null device: a DDP writer
// without a tape unit behind it.
struct OpenTape {
  bool open = false;
  bool nullDevice = false;
  std::string deviceId;  // "" for the null device
  StoredTapeParams params;
};

struct EngineState {
  bool started = false;
  SUserFunc callbacks{};
  ELanguageType language = LANG_ENGLISH;
  World world;
  std::vector<uint32_t> faultHits;  // per world fault: times it fired
  std::filesystem::path stateFolder;
  std::filesystem::path workingFolder;
  GenParamsEx_t genDefaults{};
  GenParamsEx_t genParams{};
  bool generatorOn = false;
  SCSIParams_t diskDefaults{};
  StoredRecParams recorderDefaults;
  // Parameters of each recorder and reader, by device id (recorderdevice.h).
  std::map<std::string, StoredRecParams> deviceParams;
  // The recorder that INITCDR opened for the device commands of command
  // lines and batches that pass no handle; 0 when none.
  TKHandle commandDevice = 0;
  StoredTapeParams tapeDefaults;
  OpenTape tape;
  HandleTable handles;
  std::array<std::vector<TKDevicePre_t>, 4> scanChains;
  std::vector<_TKVDirVolumeInfo_t> volumeChain;
  // Lines written during the current call; delivered after the lock is
  // released.
  std::vector<std::string> lines;

  // The injected fault of `op` on `target` that fires now, if any.
  const Fault* fireFault(FaultOp op, const std::string& target);
};

class EngineCore {
 public:
  static EngineCore& instance();

  // Starts the engine: reads the world, makes the state folder.
  int start(const SUserFunc* callbacks, ELanguageType language, TKError_t* err);
  // Stops it; does nothing when it is not started.
  void stop();

  // Runs `body` under the lock when the engine is started; else fills `err`
  // with TK_ERR_NOT_INITIALIZED naming `function` and returns 0.
  int run(const char* function, TKError_t* err, const std::function<int(EngineState&)>& body);

  // Writes a line to the log and the WriteLine callback. Must be called
  // without the lock held.
  void writeLine(const std::string& line);
  // The GetUserInterrupt callback's answer (0 without one); without the lock.
  int userInterrupt();

  EngineLog& log() { return log_; }

 private:
  void deliver(std::vector<std::string>& lines, const SUserFunc& callbacks);

  std::mutex mutex_;
  EngineState state_;
  EngineLog log_;
};

// The world the environment names: the file of KELN_ENGINE_WORLD, or the
// built-in world when the variable is unset or empty.
bool loadConfiguredWorld(World& out, std::string& error);
// The engine's state folder: KELN_ENGINE_STATE, else
// $XDG_DATA_HOME/keln/engine, else ~/.local/share/keln/engine.
std::filesystem::path configuredStateFolder();

}  // namespace keln::tk

#pragma once
// The engine's state, split by concern so that a long call holds only what
// it works on. The session, device and tape state sits behind the engine
// lock: entry points reach it through EngineCore::run, which takes the lock,
// refuses when the engine is not started, and hands the lines the call wrote
// to the log and to the WriteLine callback only after the lock is released,
// so a callback may call the engine again. Open volumes sit in the volume
// registry, each behind its own lock: EngineCore::runVolume holds the engine
// lock only to take the values the call needs, then that volume's lock alone
// (so converting one volume holds neither the devices nor another volume).
// No C++ exception leaves either: it becomes a filled error record.

#include "core/enginelog.h"
#include "core/errorrecord.h"
#include "core/handletable.h"
#include "discs/discstore.h"
#include "jobs/jobtable.h"
#include "volume/volumecall.h"
#include "volume/volumeregistry.h"
#include "world/world.h"

#include <kelntk32/engine.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk {

enum class ScanKind { Recorders = 0, Disks = 1, Jukeboxes = 2, Tapes = 3 };

// DisplayPercentage types the engine reports with.
enum : int32_t {
  kPercentTrack = 11,  // the track progress of a conversion or verification
};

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
  // The discs of the world, as their folders hold them; shared with the
  // jobs that change them outside the engine lock.
  std::shared_ptr<discs::DiscStore> discs;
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
  // The recorder an INITCDR without an argument or record opens, as the
  // host chose it (tk_setcommandrecorder): until the host chooses, the
  // recorder defaults' address; chosen without an address, none (its user
  // chose no recorder).
  struct {
    bool chosen = false;
    std::optional<Address> address;
  } commandRecorder;
  // The volume that NEWVOL, OPENVOL or SELVOL chose for the volume commands
  // of command lines and batches that pass no volume handle; 0 when none.
  TKHandle commandVolume = 0;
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
  // Runs `body` on the open volume behind `handle` with that volume's lock
  // held (and not the engine lock). Fails with TK_ERR_BAD_HANDLE for a
  // handle that is not an open volume's, TK_ERR_VOLUME_BUSY when called from
  // inside a call on the same volume. Unless `reads` says the body leaves
  // the saved content alone, the volume counts as unsaved from then on.
  int runVolume(const char* function, TKError_t* err, TKHandle handle,
                const std::function<int(volume::OpenVolume&, volume::VolumeCall&)>& body,
                bool reads = false);
  // The values a volume call starts from, taken under the engine lock; false
  // (with `err` filled) when the engine is not started.
  [[nodiscard]] bool startVolumeCall(const char* function, TKError_t* err,
                                     volume::VolumeCall& call);
  // Ends a volume call: delivers its lines.
  void endVolumeCall(volume::VolumeCall& call);

  volume::VolumeRegistry& volumes() { return volumes_; }
  jobs::JobTable& jobs() { return jobs_; }

  // Writes a line to the log and the WriteLine callback. Must be called
  // without the lock held.
  void writeLine(const std::string& line);
  // Hands `text` to the DisplayStatus callback as status item `item` (4:
  // the action); without the lock.
  void displayStatus(int32_t item, const std::string& text);
  // The GetUserInterrupt callback's answer (0 without one); without the lock.
  int userInterrupt();

  EngineLog& log() { return log_; }

 private:
  void deliver(std::vector<std::string>& lines, const SUserFunc& callbacks);

  std::mutex lifecycle_;  // one start or stop at a time
  std::mutex mutex_;
  EngineState state_;
  EngineLog log_;
  volume::VolumeRegistry volumes_;
  jobs::JobTable jobs_;
};

// The world the environment names: the file of KELN_ENGINE_WORLD, or the
// built-in world when the variable is unset or empty.
[[nodiscard]] bool loadConfiguredWorld(World& out, std::string& error);
// The engine's state folder: KELN_ENGINE_STATE, else
// $XDG_DATA_HOME/keln/engine, else ~/.local/share/keln/engine.
std::filesystem::path configuredStateFolder();

}  // namespace keln::tk

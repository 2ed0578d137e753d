// Entry points: the command parser and batch files. Commands only ever run
// the engine's own handlers: nothing reaches a shell, starts a process or
// loads a library.

#include "commands/batchfile.h"
#include "commands/commandargs.h"
#include "commands/commandtable.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "volume/openvolume.h"
#include "volume/volumecall.h"

#include <kelntk32/engine.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

using namespace keln::tk;
namespace fs = std::filesystem;

namespace {

// Whether the open volume `handle` holds something of the user's: a file
// added from the computer, an image or a boot image. Folders alone, and the
// files a session carries from the disc (which stay there), do not count.
bool holdsUsersFiles(TKHandle handle) {
  bool holds = true;  // a volume that cannot be looked at is kept
  TKError_t scratch{};
  EngineCore::instance().runVolume(
      "tk_batch", &scratch, handle,
      [&holds](volume::OpenVolume& v, volume::VolumeCall&) {
        holds = false;
        for (const volume::Track& t : v.vol.tracks) {
          holds = holds || t.external || t.boot;
          t.tree.walk(volume::FileTree::kRoot, [&](uint32_t i) {
            const volume::FsNode& n = t.tree.node(i);
            holds = holds || (!n.isFolder() && !(n.flags & volume::kNodeOnDisc));
          });
        }
        return 1;
      },
      true);
  return holds;
}

// The volumes a batch makes (NEWVOL, SESSION) and has not closed. When the
// batch fails or is stopped, one that holds nothing of the user's yet is
// deleted: left at its name, it made the next run of the same batch fail at
// the line that makes it. Volumes the batch opened, made and closed, or put
// files in, stay with what it put there.
class MadeVolumes {
 public:
  explicit MadeVolumes(uint16_t mode) : mode_(mode) {}

  // Before the line `text` runs.
  void before(const std::string& text) {
    const std::vector<std::string> words = CommandTable::split(text);
    makes_ =
        !words.empty() && (upperEquals(words[0], "NEWVOL") || upperEquals(words[0], "SESSION"));
    if (makes_)
      open_ = EngineCore::instance().volumes().handles();
  }
  // After it succeeded.
  void after() {
    if (!makes_)
      return;
    for (TKHandle h : EngineCore::instance().volumes().handles())
      if (std::find(open_.begin(), open_.end(), h) == open_.end())
        made_.push_back(h);
  }
  // The batch ended at `line` of `file` without finishing.
  void discard(const fs::path& file, int line) {
    const std::vector<TKHandle> open = EngineCore::instance().volumes().handles();
    for (TKHandle h : made_) {
      if (std::find(open.begin(), open.end(), h) == open.end() || holdsUsersFiles(h))
        continue;
      EngineCore::instance().writeLine(
          format("%s line %d: the batch did not finish, and the volume it made holds no file "
                 "yet: it is not kept",
                 file.c_str(), line));
      TKError_t kept{};
      if (!tk_delvol(mode_, &kept, h, 0))
        EngineCore::instance().writeLine(kept.ErrorText);
    }
  }

 private:
  uint16_t mode_;
  bool makes_ = false;
  std::vector<TKHandle> open_;  // before a line that makes a volume
  std::vector<TKHandle> made_;
};

}  // namespace

extern "C" {

int ParseCommand(const char* line, uint16_t mode, TKError_t* err, void* context) {
  TK_TRACE(TA(line), TA(mode), TA(context));
  return runCommandLine(__func__, line ? line : "", mode, err, context, 0, false);
}

int ParseCommandHandle(const char* line, uint16_t mode, TKError_t* err, int reserved,
                       TKHandle device) {
  TK_TRACE(TA(line), TA(mode), TA(reserved), TA(device));
  return runCommandLine(__func__, line ? line : "", mode, err, nullptr, device, false, true);
}

int GetCommandEngine(const char* line, TKEngine_t* out) {
  TK_TRACE(TA(line), TA(out));
  if (!line || !out)
    return 0;
  std::vector<std::string> words = CommandTable::split(line);
  if (words.empty())
    return 0;
  const CommandWord* word = CommandTable::instance().find(words[0]);
  if (!word)
    return 0;
  *out = word->engine;
  return 1;
}

int tk_batch(uint16_t mode, TKError_t* err, const char* file, int automatic) {
  TK_TRACE(TA(mode), TA(file), TA(automatic));
  EngineCore& core = EngineCore::instance();
  fs::path path;
  if (!core.run(__func__, err, [&](EngineState& s) {
        if (!file || !*file)
          return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                      "tk_batch: the batch file name is empty");
        path = fs::path(file).is_absolute() ? fs::path(file) : s.workingFolder / file;
        return 1;
      }))
    return 0;

  std::vector<BatchLine> lines;
  std::string unknown;
  std::string error;
  bool unknownWord = false;
  if (!readBatch(path, lines, unknown, error, &unknownWord))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_BATCH_FILE, "tk_batch: " + error);
  // Every line is checked before the first command runs.
  if (!unknown.empty())
    return fail(err, TK_CLASS_ENGINE, unknownWord ? TK_ERR_UNKNOWN_COMMAND : TK_ERR_COMMAND_SYNTAX,
                unknown);

  core.writeLine("Batch started: " + path.string());
  MadeVolumes made(mode);
  for (const BatchLine& l : lines) {
    if (core.userInterrupt()) {
      made.discard(path, l.number);
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INTERRUPTED,
                  format("%s line %d: the batch was stopped by the user", path.c_str(), l.number));
    }
    core.writeLine(format("%d: %s", l.number, l.text.c_str()));
    TKError_t inner{};
    made.before(l.text);
    if (!runCommandLine(__func__, l.text, mode, &inner, nullptr, 0, automatic != 0)) {
      made.discard(path, l.number);
      return fail(err, inner.ErrorClass, inner.ErrorCode,
                  format("%s line %d: %s", path.c_str(), l.number, inner.ErrorText));
    }
    made.after();
  }
  core.writeLine(format("Batch done: %s, %zu commands", path.c_str(), lines.size()));
  return 1;
}

}  // extern "C"

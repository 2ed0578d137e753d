// Entry points: the command parser and batch files. Commands only ever run
// the engine's own handlers: nothing reaches a shell, starts a process or
// loads a library.

#include "commands/batchfile.h"
#include "commands/commandtable.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <kelntk32/engine.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

using namespace keln::tk;
namespace fs = std::filesystem;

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

int GetCommandLineKind(const char* line, char* word, int size) {
  TK_TRACE(TA(line), TA(size));
  if (word && size > 0)
    word[0] = '\0';
  std::vector<std::string> words = CommandTable::split(line ? line : "");
  if (words.empty())
    return TK_LINE_NONE;
  const CommandWord* known = CommandTable::instance().find(words[0]);
  const std::string first = known ? std::string(known->word) : words[0];
  if (word && size > 0) {
    const std::size_t kept = std::min(first.size(), static_cast<std::size_t>(size - 1));
    first.copy(word, kept);
    word[kept] = '\0';
  }
  if (!known)
    return TK_LINE_UNKNOWN;
  return known->changes ? TK_LINE_CHANGES : TK_LINE_COMMAND;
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
  for (const BatchLine& l : lines) {
    if (core.userInterrupt())
      return fail(err, TK_CLASS_ENGINE, TK_ERR_INTERRUPTED,
                  format("%s line %d: the batch was stopped by the user", path.c_str(), l.number));
    core.writeLine(format("%d: %s", l.number, l.text.c_str()));
    TKError_t inner{};
    if (!runCommandLine(__func__, l.text, mode, &inner, nullptr, 0, automatic != 0))
      return fail(err, inner.ErrorClass, inner.ErrorCode,
                  format("%s line %d: %s", path.c_str(), l.number, inner.ErrorText));
  }
  core.writeLine(format("Batch done: %s, %zu commands", path.c_str(), lines.size()));
  return 1;
}

}  // extern "C"

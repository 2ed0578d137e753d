// Entry points: the command parser and batch files. Commands only ever run
// the engine's own handlers: nothing reaches a shell, starts a process or
// loads a library.

#include "commands/commandtable.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"

#include <kelntk32/engine.h>

#include <fstream>
#include <sstream>
#include <system_error>

using namespace keln::tk;
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxBatchBytes = 16u << 20;

struct BatchLine {
  int number;
  std::string text;
};

// Every unknown word of a batch, reported at once in an error record of a
// few KiB: lines are added while they fit, the rest are only counted.
class UnknownWords {
 public:
  explicit UnknownWords(const fs::path& file) : file_(file) {}

  void add(int line, const std::string& word) {
    ++count_;
    if (text_.size() >= kRoom)
      return;
    if (!text_.empty())
      text_ += '\n';
    text_ += format("%s line %d: unknown command word \"%s\"", file_.c_str(), line, word.c_str());
  }
  bool any() const { return count_ > 0; }
  std::string text() const {
    if (text_.size() < kRoom)
      return text_;
    // The record keeps the start of the list; the count says how long it was.
    return format("%zu unknown command words\n", count_) + text_;
  }

 private:
  // The record's text field less the line that counts the words.
  static constexpr std::size_t kRoom = sizeof(TKError_t::ErrorText) - 64;
  const fs::path& file_;
  std::string text_;
  std::size_t count_ = 0;
};

// Reads the batch's command lines and checks each first word. Once a word
// is unknown the batch will not run, so no further line is kept.
bool readBatch(const fs::path& file, std::vector<BatchLine>& out, UnknownWords& unknown,
               std::string& error) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(file, ec)) {
    error = file.string() + ": the batch file cannot be read";
    return false;
  }
  if (size > kMaxBatchBytes) {
    error = file.string() + ": the batch file is larger than 16 MiB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": the batch file cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const std::vector<std::string> words = CommandTable::split(line);
    if (words.empty())
      continue;
    if (!CommandTable::instance().find(words[0]))
      unknown.add(number, words[0]);
    else if (!unknown.any())
      out.push_back({number, line});
  }
  return true;
}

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
  UnknownWords unknown(path);
  std::string error;
  if (!readBatch(path, lines, unknown, error))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_BATCH_FILE, "tk_batch: " + error);
  // Every word is checked before the first command runs.
  if (unknown.any())
    return fail(err, TK_CLASS_ENGINE, TK_ERR_UNKNOWN_COMMAND, unknown.text());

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

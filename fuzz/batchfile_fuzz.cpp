// Any bytes as a batch file as the engine reads it before running it: its
// lines split into words and every first word looked up, nothing run (a
// batch's commands act on the host's files and devices). Refused or read,
// never a crash: every line kept starts with a known word, in the file's
// order, and a batch with an unknown word says which.
#include "commands/batchfile.h"
#include "commands/commandtable.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk;
  const std::filesystem::path file = fuzz::ScratchFolder("batchfile") / "input.kbf";
  fuzz::WriteInput(file, data, size);
  std::vector<BatchLine> lines;
  std::string unknown, error;
  if (!readBatch(file, lines, unknown, error)) {
    if (error.empty())
      __builtin_trap();
    return 0;
  }
  int last = 0;
  for (const BatchLine& l : lines) {
    const std::vector<std::string> words = CommandTable::split(l.text);
    if (l.number <= last || words.empty() || !CommandTable::instance().find(words[0]))
      __builtin_trap();
    last = l.number;
  }
  return 0;
}

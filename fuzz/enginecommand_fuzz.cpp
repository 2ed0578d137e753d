// Any bytes as an engine command line, as a batch's lines and ParseCommand
// take them: the line is split into words and its first word looked up
// without a crash, and the same line behind a comment mark names nothing.
// How a batch reads the line agrees with the word's lookup: a command (one
// that changes what is stored or not) exactly when the word is known, and
// the word given back fits its buffer.
#include <kelntk32/engine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  TKEngine_t engine{};
  const bool known = GetCommandEngine(line.c_str(), &engine) != 0;
  if (GetCommandEngine(("# " + line).c_str(), &engine))
    std::abort();
  char word[8];
  std::memset(word, 'x', sizeof word);
  const int kind = GetCommandLineKind(line.c_str(), word, sizeof word);
  if (known != (kind == TK_LINE_COMMAND || kind == TK_LINE_CHANGES))
    std::abort();
  if (std::memchr(word, '\0', sizeof word) == nullptr)
    std::abort();
  if (GetCommandLineKind(("# " + line).c_str(), nullptr, 0) != TK_LINE_NONE)
    std::abort();
  return 0;
}

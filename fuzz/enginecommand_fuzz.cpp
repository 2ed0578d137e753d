// Any bytes as an engine command line, as a batch's lines and ParseCommand
// take them: the line is split into words and its first word looked up
// without a crash, and the same line behind a comment mark names nothing.
#include <kelntk32/engine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  TKEngine_t engine{};
  GetCommandEngine(line.c_str(), &engine);
  if (GetCommandEngine(("# " + line).c_str(), &engine))
    std::abort();
  return 0;
}

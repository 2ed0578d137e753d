// Any bytes as an engine command line (a batch's lines and ParseCommand
// take the same): split into words without a crash. Quotes only delimit
// words, and a line of words splits the same when written back joined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/commandtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using keln::tk::CommandTable;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto words = CommandTable::split(line);
  std::string joined;
  for (const std::string& w : words) {
    if (w.find('"') != std::string::npos)
      std::abort();
    joined += '"' + w + "\" ";
  }
  if (CommandTable::split(joined) != words)
    std::abort();
  if (!words.empty())
    (void)CommandTable::instance().find(words[0]);
  return 0;
}

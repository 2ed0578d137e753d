// The program's command line: the input's lines are the arguments. Any
// arguments give switches, never a crash; a batch, volume or image named
// comes with its full path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <app/startup/commandline.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty() && args.size() < 64) {
    const size_t end = rest.find('\n');
    args.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  const app::CommandLineSwitches s = app::ReadCommandLineSwitches(args, "/launch");
  if ((s.batch || s.volume || s.image) && !s.path.empty() && s.path.front() != '/')
    std::abort();
  return 0;
}

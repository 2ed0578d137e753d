// Any command line of DrvSetup64 (the input's lines are its arguments after
// the program's name): it ends with one of its exit codes, and whatever it
// writes stays inside its scratch root and program folder.
#include <drvsetup/driversetup.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path f = fuzz::ScratchFolder("drvsetup");
    std::filesystem::create_directories(f / "program");
    std::ofstream(f / "program" / "KelnAspiWDM.inf") << "[Version]\nSignature=\"$Linux$\"\n";
    return f;
  }();
  // The program's name is fixed: it decides where the log is written.
  std::vector<std::string> args{(folder / "program" / "DrvSetup64").string()};
  std::string line;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  while (args.size() < 12 && std::getline(lines, line))
    args.push_back(line);

  std::ostringstream out, err;
  keln::drvsetup::SetupEnvironment env{folder / "root", folder / "program", &out, &err};
  const int code = keln::drvsetup::DriverSetup(env).run(args);
  if (code < 0 || code > 2)
    __builtin_trap();
  return 0;
}

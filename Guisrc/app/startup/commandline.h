#pragma once
// The program's command line: which project, image or batch to act on once
// the main window is up.
//
//   keln /V <volume>          open a project volume
//   keln /I <image>           open a physical image
//   keln /B [/A] [/X] <batch> run a command batch, /A in automatic mode,
//                             /X ending the program afterwards
//
// Switches compare without regard to case. Relative file names are taken
// from the folder the program was started from, which the caller captures
// before anything changes the current folder.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct CommandLineSwitches {
  std::string path;        // full path of the volume, image or batch; empty when none
  bool automatic = false;  // /A
  bool exitAfter = false;  // /X
  bool volume = false;     // /V
  bool image = false;      // /I
  bool batch = false;      // /B with a batch file
  // The message to show, empty when the command line is fine; start-up goes
  // on either way.
  std::string message;
};

// `args` are the arguments after the program name.
CommandLineSwitches ReadCommandLineSwitches(const std::vector<std::string>& args,
                                            const std::filesystem::path& launchFolder);

// The full, normalised path of a command-line file name.
std::string CommandLineFullPath(const std::string& name, const std::filesystem::path& launchFolder);

}  // namespace app

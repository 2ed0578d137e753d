#pragma once
// The program's command line: which project, image or batch to act on once
// the main window is up.
//
//   keln /V <volume>          open a project volume
//   keln /I <image>           open a physical image
//   keln /B [/A] [/X] [/D] <batch>
//                             run a command batch, /A in automatic mode,
//                             /X ending the program afterwards; /D says the
//                             file was opened from the desktop, and the batch
//                             then runs only once the user has confirmed it
//   keln --help | -h          print the usage
//   keln --version            print the version and the usage
//
// A switch is "/" and one letter; any other word is a file name, so an
// absolute path is never taken for a switch. One file is named: a second
// one makes a command line that cannot be used.
//
// Switches compare without regard to case. Relative file names are taken
// from the folder the program was started from, which the caller captures
// before anything changes the current folder.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct CommandLineSwitches {
  std::string path;          // full path of the volume, image or batch; empty when none
  bool automatic = false;    // /A
  bool exitAfter = false;    // /X
  bool volume = false;       // /V
  bool image = false;        // /I
  bool batch = false;        // /B with a batch file
  bool fromDesktop = false;  // /D: opened from the desktop, asks before it runs
  bool help = false;         // --help or -h: the usage is printed and nothing else done
  bool version = false;      // --version: the version and the usage
  // Why the command line cannot be used (a switch without its file, an
  // unknown switch); empty when it is fine. The program then prints it with
  // the usage on standard error and ends.
  std::string message;
};

// What is printed on standard error for a command line that cannot be used:
// the reason and the usage.
std::string CommandLineRefusal(const CommandLineSwitches& switches);

// What --help (the usage) and --version (the version first) print on
// standard output.
std::string CommandLineHelp(const CommandLineSwitches& switches);

// What is printed on standard error when a batch opened from the desktop
// cannot be confirmed because there is no display to ask on.
std::string DesktopBatchRefusal(const std::string& path);

// `args` are the arguments after the program name.
CommandLineSwitches ReadCommandLineSwitches(const std::vector<std::string>& args,
                                            const std::filesystem::path& launchFolder);

// The full, normalised path of a command-line file name.
std::string CommandLineFullPath(const std::string& name, const std::filesystem::path& launchFolder);

}  // namespace app

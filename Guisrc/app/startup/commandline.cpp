/*
 * Turns the program's argument list into a CommandLineSwitches record and builds the texts printed
 * for help, version and refused command lines. ReadCommandLineSwitches lets the first word choose
 * the mode, reads the remaining words as that mode allows, and records a problem in message
 * instead of failing. Relative file names are joined to the launch folder and normalised by
 * CommandLineFullPath. A caller checks help, version and message before acting on the path.
 */
#include <app/startup/commandline.h>
#include <kelnaw32/kelnaw32.h>

#include <app/common/product.h>

#include <cctype>

namespace app {

namespace {

// A case-insensitive comparison of the whole token, so "/v" matches "/V" but "/vx" does not.
bool is(const std::string& token, const char* word) {
  return st_stricmp(token.c_str(), word) == 0;
}

// Only a slash followed by exactly one letter counts as a switch; "/home/x" is longer, so it is
// read as a file name.
bool isSwitch(const std::string& token) {
  return token.size() == 2 && token[0] == '/' && std::isalpha(static_cast<unsigned char>(token[1]));
}

}  // namespace

// Normalisation is only lexical: "." and ".." are folded without touching the filesystem and links
// are not followed, so "../b" from the launch folder "/w/a" gives "/w/b".
std::string CommandLineFullPath(const std::string& name,
                                const std::filesystem::path& launchFolder) {
  std::filesystem::path path(name);
  if (path.is_relative())
    path = launchFolder / path;
  return path.lexically_normal().string();
}

CommandLineSwitches ReadCommandLineSwitches(const std::vector<std::string>& args,
                                            const std::filesystem::path& launchFolder) {
  CommandLineSwitches s;
  if (args.empty())
    return s;
  const std::string& first = args[0];
  // Asked for alone, as other programs take them; beside other words they
  // are a command line that cannot be used.
  if (args.size() == 1 && (first == "--help" || first == "-h")) {
    s.help = true;
    return s;
  }
  if (args.size() == 1 && first == "--version") {
    s.version = true;
    return s;
  }
  // Any other first word, including "--help" beside further words, falls to the final branch and
  // its generic message.
  if (is(first, "/V") || is(first, "/I")) {
    bool volume = is(first, "/V");
    (volume ? s.volume : s.image) = true;
    // The file must directly follow /V or /I; without it the volume or image flag is still set,
    // and message explains what is missing.
    if (args.size() > 1)
      s.path = CommandLineFullPath(args[1], launchFolder);
    else
      s.message = volume ? "volume path missing" : "iso image path missing";
    // One file is opened: a word after it would be left out without a word.
    if (args.size() > 2)
      s.message = "a second file: " + args[2];
  } else if (is(first, "/B")) {
    // /A, /X and /D may come before or after the batch file, so "/B x.bat /A" sets automatic as
    // well.
    for (size_t i = 1; i < args.size(); ++i) {
      if (is(args[i], "/A")) {
        s.automatic = true;
      } else if (is(args[i], "/X")) {
        s.exitAfter = true;
      } else if (is(args[i], "/D")) {
        s.fromDesktop = true;
      } else if (isSwitch(args[i])) {
        // An unknown one-letter switch ends the reading at once, so the words after it are never
        // looked at.
        s.message = "unknown switch " + args[i];
        return s;
      } else if (s.batch) {
        // One batch runs: a second file would be run in the first's place,
        // or left out, without a word.
        s.message = "a second batch file: " + args[i];
        return s;
      } else {
        s.batch = true;
        s.path = CommandLineFullPath(args[i], launchFolder);
      }
    }
    // "/B /A" alone sets automatic but names no file, so the line is refused.
    if (!s.batch)
      s.message = "batch file missing";
  } else {
    s.message = "Wrong commandline arguments";
  }
  return s;
}

namespace {

// The usage text follows every refusal and every help or version output.
std::string usage() {
  return "Usage: keln [/V <project volume> | /I <image> | /B [/A] [/X] [/D] <batch file>]\n"
         "       keln --help | -h | --version\n"
         "  /V  open a project volume\n"
         "  /I  open a physical image\n"
         "  /B  run a command batch; /A in automatic mode, /X ending the program afterwards,\n"
         "      /D for a file opened from the desktop: it runs once you have confirmed it\n"
         "Exit codes with /B ... /X: 0 the batch ran, 1 it failed or was not run,\n"
         "  2 the command line cannot be used.\n";
}

}  // namespace

std::string CommandLineRefusal(const CommandLineSwitches& switches) {
  return "keln: " + switches.message + "\n" + usage();
}

std::string CommandLineHelp(const CommandLineSwitches& switches) {
  std::string out;
  // --version puts the product name and version on their own line before the usage; --help gets
  // the usage alone.
  if (switches.version)
    out = std::string(kProductName) + " " + kVersionText + "\n";
  return out + usage();
}

std::string DesktopBatchRefusal(const std::string& path) {
  return "keln: the batch file " + path +
         " was opened from the desktop and runs only once you have confirmed it, which needs a "
         "display: it was not run.\n";
}

}  // namespace app

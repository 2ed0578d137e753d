// The command-line table: switches, missing files, unknown switches, and
// relative names taken from the folder the program was started from.
#include <app/startup/commandline.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {

namespace {

// The flags a command line set, as the letters of their switches.
std::string flags(const CommandLineSwitches& s) {
  // Letters are added in a fixed order, so each row's expected string must follow A, X, V, I, B,
  // D, H, N.
  std::string out;
  if (s.automatic)
    out += 'A';
  if (s.exitAfter)
    out += 'X';
  if (s.volume)
    out += 'V';
  if (s.image)
    out += 'I';
  if (s.batch)
    out += 'B';
  if (s.fromDesktop)
    out += 'D';
  if (s.help)
    out += 'H';
  if (s.version)
    out += 'N';
  return out;
}

// One case of the table: arguments in, then the expected flags, path and message.
struct Row {
  const char* name;
  std::vector<std::string> args;
  const char* flags;
  // An expected path is absolute and normalised. A relative name is resolved against the launch
  // folder, not the current one.
  std::string path;  // the launch folder is "/home/u/start"
  // An empty message means the command line was accepted.
  const char* message;
};

}  // namespace

TEST(CommandLine, Table) {
  const std::filesystem::path launch = "/home/u/start";
  const Row rows[] = {
      {"empty command line", {}, "", "", ""},
      {"/B /A /X with a batch file sets all three",
       {"/B", "/A", "/X", "job.txt"},
       "AXB",
       "/home/u/start/job.txt",
       ""},
      {"/B /A alone runs no batch", {"/B", "/A"}, "A", "", "batch file missing"},
      {"/B alone", {"/B"}, "", "", "batch file missing"},
      {"an unknown switch after /B", {"/B", "/Q", "job.txt"}, "", "", "unknown switch /Q"},
      {"an absolute batch path is a file, not a switch",
       {"/B", "/X", "/jobs/a.kbf"},
       "XB",
       "/jobs/a.kbf",
       ""},
      {"a second batch file cannot be used",
       {"/B", "/X", "a.kbf", "b.kbf"},
       "XB",
       "/home/u/start/a.kbf",
       "a second batch file: b.kbf"},
      {"a second batch file after a switch cannot be used",
       {"/b", "first.txt", "/x", "../second.txt"},
       "XB",
       "/home/u/start/first.txt",
       "a second batch file: ../second.txt"},
      {"a second project cannot be used",
       {"/V", "a.vol", "b.vol"},
       "V",
       "/home/u/start/a.vol",
       "a second file: b.vol"},
      {"lower-case /v is /V", {"/v", "disc.VOL"}, "V", "/home/u/start/disc.VOL", ""},
      {"/I with an absolute image", {"/I", "/data/./img/../disc.iso"}, "I", "/data/disc.iso", ""},
      {"/V without a file", {"/V"}, "V", "", "volume path missing"},
      {"/I without a file", {"/i"}, "I", "", "iso image path missing"},
      {"/D marks a batch opened from the desktop",
       {"/B", "/d", "job.kbf"},
       "BD",
       "/home/u/start/job.kbf",
       ""},
      {"--help alone", {"--help"}, "H", "", ""},
      {"-h alone", {"-h"}, "H", "", ""},
      {"--version alone", {"--version"}, "N", "", ""},
      {"--help beside other words", {"--help", "job.kbf"}, "", "", "Wrong commandline arguments"},
      {"unknown first switch", {"/Q", "x"}, "", "", "Wrong commandline arguments"},
      {"a file without a switch", {"disc.vol"}, "", "", "Wrong commandline arguments"},
  };
  // SCOPED_TRACE puts the row's name on every failure inside the loop.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Every row reads against the same fixed launch folder, so the expected paths do not depend on
    // where the test runs.
    CommandLineSwitches s = ReadCommandLineSwitches(r.args, launch);
    EXPECT_EQ(flags(s), r.flags);
    EXPECT_EQ(s.path, r.path);
    EXPECT_EQ(s.message, r.message);
  }
}

TEST(CommandLine, RelativeNameIgnoresTheCurrentFolder) {
  // Start-up makes the program folder current before the command line is
  // read; a name typed in a shell still means the shell's folder.
  std::filesystem::path current = std::filesystem::current_path();
  // The launch folder is made a sibling of the current folder, so it can never equal the current
  // folder and a resolution against the current folder would fail the check.
  std::filesystem::path launch = current.parent_path() / "elsewhere";
  CommandLineSwitches s = ReadCommandLineSwitches({"/V", "p.vol"}, launch);
  // The path must be the launch folder joined with the typed name, here
  // "<parent>/elsewhere/p.vol".
  EXPECT_EQ(s.path, (launch / "p.vol").string());
}

}  // namespace app

/*
 * Test helpers: profileWith writes the given text as KELN.INI in a fresh folder and loads it, and
 * readFile and linesOf read a file back whole or by lines. The record constructors fill every byte
 * of each block with one pattern, end its strings, then point the record's pointer fields at the
 * object's own blocks. That self-pointing is why copying is deleted: a copy would still point into
 * the original.
 */
#include <app/settings/tests/settings_fixture.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace app {

namespace settings_test {

keln::win::ProfileFile profileWith(const std::string& text) {
  auto path = keln::test::freshFolder("settings") / "KELN.INI";
  // Binary mode writes the text's bytes as given; the temporary stream is flushed and closed at
  // the end of this statement, before the profile reads the file.
  std::ofstream(path, std::ios::binary) << text;
  keln::win::ProfileFile profile(path);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value; a
  // failed load still returns the profile.
  EXPECT_TRUE(profile.load());
  return profile;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

RecorderRecord::RecorderRecord(unsigned char fill) {
  std::memset(&iface, fill, sizeof iface);
  std::memset(&changer, fill, sizeof changer);
  std::memset(&rec, fill, sizeof rec);
  // The fill byte leaves no terminator, so the last byte of each of these string fields is ended
  // by hand.
  iface.SCSIPath1[sizeof iface.SCSIPath1 - 1] = '\0';
  iface.AspiDLLName[sizeof iface.AspiDLLName - 1] = '\0';
  iface.SCSIPath3[sizeof iface.SCSIPath3 - 1] = '\0';
  rec.Interface = &iface;
  rec.MediumChanger = &changer;
}

TapeRecord::TapeRecord(unsigned char fill) {
  std::memset(&iface, fill, sizeof iface);
  std::memset(&tape, fill, sizeof tape);
  tape.Interface = &iface;
}

}  // namespace settings_test

}  // namespace app

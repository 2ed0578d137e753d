// Lookup and in-memory editing with the semantics of the Windows profile
// functions.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <win/profilefile.h>
#include <win/sectionname.h>

#include <fstream>
#include <optional>
#include <string>

#include "readfile.h"

namespace fs = std::filesystem;
using keln::win::ProfileError;
using keln::win::ProfileFile;

namespace {

// Each call writes into a fresh folder named after the hint, in binary mode so carriage returns
// reach the file unchanged.
fs::path writeFile(const std::string& text, const char* hint = "profile") {
  fs::path p = keln::test::freshFolder(hint) / "KELN.INI";
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void.
ProfileFile loaded(const std::string& text) {
  ProfileFile f(writeFile(text));
  EXPECT_TRUE(f.load());
  return f;
}

TEST(ProfileLookup, FollowsTheWindowsRules) {
  // Covers text before any section, padded names and values, a key repeated in another case, a
  // repeated section and CR LF endings.
  const std::string text =
      "; a comment before any section\n"
      "[Generic]\n"
      "  ShowMaximized =  true  \n"
      "Empty=\n"
      "Twice=first\n"
      "twice=second\n"
      ";Commented=yes\n"
      "Equals=a=b\n"
      "just a line\n"
      "[ DVD Control Data ]\n"
      "DVDPart1Version=1\n"
      "[generic]\n"
      "OnlyInSecond=1\n"
      "[Windows]\r\n"
      "Crlf=value\r\n";
  ProfileFile f = loaded(text);
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    std::optional<std::string> want;
  };
  // In the first-section-wins case OnlyInSecond lies only under the later [generic], which lookup
  // never reaches, so nothing is found.
  const Case cases[] = {
      {"blanks around names and value trimmed", "Generic", "ShowMaximized", "true"},
      {"names compare without case", "GENERIC", "showmaximized", "true"},
      {"blanks around the asked names ignored", " Generic ", " ShowMaximized", "true"},
      {"empty value is a value", "Generic", "Empty", ""},
      {"first key wins", "Generic", "TWICE", "first"},
      {"a comment is no key", "Generic", "Commented", std::nullopt},
      {"value keeps later equals signs", "Generic", "Equals", "a=b"},
      {"a line without equals is no key", "Generic", "just a line", std::nullopt},
      {"section name with blanks", "DVD Control Data", "dvdpart1version", "1"},
      {"first section wins", "Generic", "OnlyInSecond", std::nullopt},
      {"missing key", "Generic", "Nothing", std::nullopt},
      {"missing section", "Nowhere", "ShowMaximized", std::nullopt},
      {"CR LF line ends", "Windows", "Crlf", "value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.find(c.section, c.key), c.want);
  }
  // The default replaces only a missing key; an empty value comes back as the empty string.
  EXPECT_EQ(f.getString("Generic", "Nothing", "dflt"), "dflt");
  EXPECT_EQ(f.getString("Generic", "Empty", "dflt"), "");
}

TEST(ProfileLookup, IntegersAreDecimal32Bit) {
  ProfileFile f = loaded("[S]\nA=abc\nB=12abc\nC=-5\nD=99999999999\n");
  // Text without digits gives 0, not the default; 12abc keeps its leading 12; 99999999999
  // saturates at 2147483647; only the missing key gives 7.
  EXPECT_EQ(f.getInt("S", "A", 7), 0);
  EXPECT_EQ(f.getInt("S", "B", 7), 12);
  EXPECT_EQ(f.getInt("S", "C", 7), -5);
  EXPECT_EQ(f.getInt("S", "D", 7), 2147483647);
  EXPECT_EQ(f.getInt("S", "Missing", 7), 7);
}

TEST(ProfileLookup, MissingFileIsEmptyAndUnreadableFileIsNotOverwritten) {
  ProfileFile missing(keln::test::freshFolder("missing") / "KELN.INI");
  // A file that does not exist loads as an empty profile and counts as success.
  EXPECT_TRUE(missing.load());
  EXPECT_EQ(missing.getInt("Generic", "X", 3), 3);

  // A folder where the file should be cannot be read; a save must not try to
  // replace what it could not read.
  fs::path dir = keln::test::freshFolder("unreadable") / "KELN.INI";
  fs::create_directory(dir);
  // A folder at the profile path makes load fail with ReadFailed; the edit is still accepted in
  // memory, yet save refuses and the folder stays.
  ProfileFile f(dir);
  EXPECT_FALSE(f.load());
  EXPECT_EQ(f.error(), ProfileError::ReadFailed);
  ASSERT_TRUE(f.setString("Generic", "X", "1"));
  EXPECT_FALSE(f.save());
  EXPECT_EQ(f.error(), ProfileError::WriteFailed);
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST(ProfileEdit, KeepsOrderCommentsAndUnknownLines) {
  const std::string text =
      "; written by hand\n"
      "[Generic]\n"
      "ShowMaximized=TRUE\n"
      "; keep me\n"
      "Foreign=1\n"
      "\n"
      "[Unknown Section]\n"
      "whatever = 42\n";
  ProfileFile f = loaded(text);
  // The replaced line takes the spelling of the names given here, as the expected text shows with
  // showmaximized.
  ASSERT_TRUE(f.setString("generic", "showmaximized", "FALSE"));  // replaced in place
  // Appended after Foreign=1, the last key line of the section, so the blank line stays after it;
  // the blanks in the value are kept.
  ASSERT_TRUE(f.setString("Generic", "NewKey", " spaced "));      // after the last key line
  ASSERT_TRUE(f.setInt("Tape", "FileOptionForCD", 2));            // new section at the end
  ASSERT_TRUE(f.save());
  EXPECT_EQ(readFile(f.path()),
            "; written by hand\n"
            "[Generic]\n"
            "showmaximized=FALSE\n"
            "; keep me\n"
            "Foreign=1\n"
            "NewKey= spaced \n"
            "\n"
            "[Unknown Section]\n"
            "whatever = 42\n"
            "[Tape]\n"
            "FileOptionForCD=2\n");
  // Names come back in file order with the spelling first seen, whatever case the question uses.
  EXPECT_EQ(f.sectionNames(), (std::vector<std::string>{"Generic", "Unknown Section", "Tape"}));
  EXPECT_EQ(f.keyNames("GENERIC"),
            (std::vector<std::string>{"showmaximized", "Foreign", "NewKey"}));
}

TEST(ProfileEdit, UntouchedFileSavesByteForByte) {
  // Starts with a UTF-8 byte-order mark and holds padding, a comment, a blank line and a line
  // without equals, all of which a save without edits must write back unchanged.
  const std::string text = "\xEF\xBB\xBF[Generic]\nA = 1 \n;c\n\n[B]\nx\n";
  ProfileFile f = loaded(text);
  EXPECT_EQ(f.find("Generic", "A"), "1");  // the byte-order mark hides no section
  ASSERT_TRUE(f.save());
  EXPECT_EQ(readFile(f.path()), text);
}

// Every section, key and value a lookup can reach, in file order.
std::vector<std::string> meaning(const ProfileFile& f) {
  // Joins each section, key and the value find gives into one string, so two loads can be compared
  // as whole lists.
  std::vector<std::string> out;
  for (const std::string& section : f.sectionNames()) {
    for (const std::string& key : f.keyNames(section))
      out.push_back(section + "/" + key + "=" + f.find(section, key).value_or("(none)"));
  }
  return out;
}

// Carriage returns before a line feed once stayed in the line: a save that
// wrote the line back with "\n" changed what the next load read.
TEST(ProfileEdit, ASaveWithoutEditsKeepsEveryLinesMeaning) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"header without its bracket", "[Generic\r\r\nA=2\r\n[Generic]\r\nA=1\r\n"},
      {"value before CR CR LF", "[S]\r\nA=1\r\r\nB=2\r\n"},
      {"lone CR inside a line", "[S]\nA=1\rB=2\n[T\r]\nC=3\r"},
      {"CRs alone on lines", "\r\r\n[S]\r\n\r\nA=1\r\r\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileFile f = loaded(c.text);
    // What lookups see is taken before the save and again after a reload; a carriage return
    // dropped or added in writing would change it.
    const std::vector<std::string> before = meaning(f);
    ASSERT_TRUE(f.save());
    ASSERT_TRUE(f.load());
    EXPECT_EQ(meaning(f), before);
  }
  ProfileFile f = loaded(cases[0].text);
  // A=2 means the unterminated header followed by carriage returns already opens section Generic,
  // ahead of the later proper header.
  EXPECT_EQ(f.find("Generic", "A"), "2") << "the first section wins from the first load on";
}

TEST(ProfileEdit, EraseKeyAndSection) {
  ProfileFile f = loaded("[A]\nk=1\nk=2\nm=3\n[B]\nx=1\n");
  // Names compare without case here too; only the first k line goes, so k=2 is found afterwards.
  f.eraseKey("a", "K");
  EXPECT_EQ(f.find("A", "k"), "2");
  // Erasing a section removes its header and all its lines, as the saved text shows.
  f.eraseSection("b");
  EXPECT_EQ(f.find("B", "x"), std::nullopt);
  ASSERT_TRUE(f.save());
  EXPECT_EQ(readFile(f.path()), "[A]\nk=2\nm=3\n");
}

// A line break in a value, key or section would let a value inject keys or
// sections of its own; such writes fail and change nothing.
TEST(ProfileEdit, RefusesTextsThatBreakTheLineStructure) {
  const std::string text = "[Generic]\nFreeDBServer=old\n";
  ProfileFile f = loaded(text);
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string section, key, value;
  };
  // Each entry puts a line break, NUL, equals sign, comment start, closing bracket or empty name
  // where the saved line structure cannot hold it.
  const Case cases[] = {
      {"LF in value", "Generic", "FreeDBServer", "evil\n[Generic]\nLanguage=DE"},
      {"CR in value", "Generic", "FreeDBServer", "a\rb"},
      {"NUL in value", "Generic", "FreeDBServer", "a\0b"s},
      {"LF in key", "Generic", "Free\nDB", "x"},
      {"equals in key", "Generic", "A=B", "x"},
      {"key starting a comment", "Generic", ";A", "x"},
      {"empty key", "Generic", "  ", "x"},
      {"bracket in section", "Recording_X]Y", "Key", "x"},
      {"LF in section", "Recording\n", "Key", "x"},
      {"empty section", "", "Key", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared first so BadText must come from this attempt, not the one before.
    f.clearError();
    EXPECT_FALSE(f.setString(c.section, c.key, c.value));
    EXPECT_EQ(f.error(), ProfileError::BadText);
    EXPECT_FALSE(f.errorText().empty());
    // writeString fails on the same text too.
    EXPECT_FALSE(f.writeString(c.section, c.key, c.value));
  }
  EXPECT_EQ(f.find("Generic", "FreeDBServer"), "old");
  ASSERT_TRUE(f.save());
  // The successful save leaves the earlier BadText in place; the file keeps its original bytes.
  EXPECT_EQ(f.error(), ProfileError::BadText) << "a later success keeps the reason of the failure";
  EXPECT_EQ(readFile(f.path()), text);
}

TEST(ProfileEdit, WriteSavesAtOnce) {
  fs::path p = keln::test::freshFolder("percall") / "KELN.INI";
  ProfileFile f(p);
  ASSERT_TRUE(f.load());
  // writeString and writeInt save at once, so a second ProfileFile on the same path reads both
  // values without any save call.
  ASSERT_TRUE(f.writeString("Generic", "Language", "EN"));
  ASSERT_TRUE(f.writeInt("Generator", "AppendMode", -3));
  ProfileFile other(p);
  ASSERT_TRUE(other.load());
  EXPECT_EQ(other.find("generic", "language"), "EN");
  EXPECT_EQ(other.getInt("Generator", "AppendMode", 0), -3);
}

TEST(SectionName, DeviceNamesAreCleaned) {
  struct Case {
    const char* name;
    std::string in, want;
  };
  const Case cases[] = {
      {"plain", "KELN CDR-1 1.00", "KELN CDR-1 1.00"},
      {"closing bracket", "ODD]DRIVE", "ODDDRIVE"},
      {"line breaks and tab", "A\r\nB\tC", "ABC"},
      {"DEL and NUL",
       std::string("A\x7F"
                   "B\0C",
                   5),
       "ABC"},
      {"UTF-8 kept", "Brenner \xC3\xA9", "Brenner \xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string cleaned = keln::win::cleanSectionName(c.in);
    EXPECT_EQ(cleaned, c.want);
    ProfileFile f(keln::test::freshFolder("clean") / "KELN.INI");
    // The cleaned name, with a prefix, must be accepted as a section by setString.
    EXPECT_TRUE(f.setString("Recording_" + cleaned, "WriteEnable", "TRUE"));
  }
}

}  // namespace

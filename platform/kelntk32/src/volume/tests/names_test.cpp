// Names in a track, by the kind of name handling its parameters ask for.
#include "volume/names.h"

#include <gtest/gtest.h>

namespace {

using namespace keln::tk::volume;

// Checks checkName and numberedName against tracks built by trackWith. trackWith sets the name
// handling and derives the file systems from it and from the type: Joliet only for handling 1 or
// 2, UDF from hasUdf, and ISO 9660 for any type but the pure UDF one. One table covers each
// handling from 0 to 7, keeping, translating or refusing a name. A loop shows names that every
// track type refuses. The last test traces how a taken translation is numbered within its length
// limit.
Track trackWith(uint32_t handling, int32_t type = TK_TRACK_DATA_ISO9660) {
  Track t;
  t.type = type;
  t.params.IsoJolietHandling = handling;
  t.fs.joliet = handling == 1 || handling == 2;
  t.fs.udf = hasUdf(type);
  t.fs.iso9660 = type != TK_TRACK_DATA_UDF;
  return t;
}

TEST(Names, EachHandlingKeepsTranslatesOrRefuses) {
  // Strings of 65 and 64 one-byte characters sit on either side of the 64-byte limit that the pure
  // ISO cases (handling 3) check.
  const std::string long65(65, 'a');
  const std::string long64(64, 'a');
  // "é" is two bytes but one character: 64 of them are a valid Joliet name.
  std::string accents;
  for (int i = 0; i < 64; ++i)
    accents += "é";
  // Each case gives the name as handed in and whether it names a folder. It also gives the result
  // and what checkName must store; a refused case's stored text is not checked, but it must give a
  // reason.
  struct Case {
    const char* name;
    uint32_t handling;
    std::string given;
    bool folder;
    bool ok;
    std::string stored;
  } cases[] = {
      {"Joliet keeps case and accents", 1, "Résumé Final.doc", false, true, "Résumé Final.doc"},
      {"Joliet takes 64 characters", 1, accents, false, true, accents},
      {"Joliet keeps a longer name for Rock Ridge and UDF", 1, long65, false, true, long65},
      {"Joliet refuses a colon", 1, "a:b", false, false, ""},
      {"Joliet with level 1 ISO keeps the name", 2, "long file name.txt", false, true,
       "long file name.txt"},
      {"pure ISO kept, 64 bytes", 3, long64, false, true, long64},
      {"pure ISO kept, 65 bytes refused", 3, long65, false, false, ""},
      {"upper case", 4, "Mixed.Case.txt", false, true, "MIXED.CASE.TXT"},
      {"ISO characters", 5, "my file-1.tar.gz", false, true, "MY_FILE_1_TAR.GZ"},
      {"ISO folder has no extension", 5, "v1.2", true, true, "V1_2"},
      {"8+3", 6, "longfilename.html", false, true, "LONGFILE.HTM"},
      {"8+3 folder", 6, "documents", true, true, "DOCUMENT"},
      {"ISO names only: valid", 7, "README.TXT", false, true, "README.TXT"},
      {"ISO names only: lower case refused", 7, "readme.txt", false, false, ""},
      {"unknown handling counts as Joliet", 0, "Any Name", false, true, "Any Name"},
  };
  // SCOPED_TRACE names the failing case, since every case runs in one test body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stored, why;
    // The reason is printed on a failure, so a wrongly refused name shows why it was refused.
    EXPECT_EQ(checkName(trackWith(c.handling), c.given, c.folder, stored, why), c.ok) << why;
    if (c.ok) {
      EXPECT_EQ(stored, c.stored);
    } else {
      // A refusal must always come with a reason the caller can report.
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(Names, WhatNoFileSystemTakesIsRefusedEverywhere) {
  // The names rejected on every track: empty, the two dot names, either separator, a control
  // character, a byte pair that is not valid UTF-8, and 256 bytes.
  for (std::string bad :
       {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("a\\b"),
        std::string("tab\there"), std::string("\xC3\x28"), std::string(256, 'x')}) {
    // Audio is included, so a refusal here cannot depend on the track holding a file system.
    for (int32_t type : {TK_TRACK_DATA_ISO9660, TK_TRACK_DATA_UDF, TK_TRACK_AUDIO}) {
      std::string stored, why;
      EXPECT_FALSE(checkName(trackWith(1, type), bad, false, stored, why)) << bad << " " << type;
    }
  }
  // A pure UDF track takes names ISO and Joliet would refuse.
  std::string stored, why;
  // The 200 bytes stay under the 256 that the loop above refuses everywhere, so only the ISO and
  // Joliet limits would have turned this name away.
  EXPECT_TRUE(
      checkName(trackWith(1, TK_TRACK_DATA_UDF), std::string(200, 'u') + ":?", false, stored, why))
      << why;
}

TEST(Names, ATakenTranslationIsNumberedWithinItsLimits) {
  // Under 8+3 handling the number replaces the tail of the eight-character base and the extension
  // stays. LONGFILE keeps six characters for ~1, and DOCUMENT keeps five for ~12.
  EXPECT_EQ(numberedName(trackWith(6), "LONGFILE.HTM", false, 1), "LONGFI~1.HTM");
  EXPECT_EQ(numberedName(trackWith(6), "DOCUMENT", true, 12), "DOCUM~12");
  // Handling 5 has room, so A.TXT gets ~3 after its base without any cut.
  EXPECT_EQ(numberedName(trackWith(5), "A.TXT", false, 3), "A~3.TXT");

  // Handling 4 keeps characters of several bytes; the cut for the number
  // never splits one.
  std::string accented;
  // 31 two-byte characters after the leading A make a 63-byte name.
  for (int i = 0; i < 31; ++i)
    accented += "\xc3\x89";
  const std::string numbered = numberedName(trackWith(4), "A" + accented, true, 1);
  // With the two-byte suffix the name must shrink. The expected result drops the last whole
  // two-byte character, giving 1 + 60 + 2 = 63 bytes, never a split character.
  EXPECT_EQ(numbered, "A" + accented.substr(0, 60) + "~1");
}

}  // namespace

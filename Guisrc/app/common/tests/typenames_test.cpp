// Project and track type names: the fixed names, the names taken from UI
// texts (by number), and the types without a name.
#include <gtest/gtest.h>

#include <string>

#include <app/common/typenames.h>

namespace {

// Stands for a language module: every text names its number.
const char* numbered(int id) {
  // One static buffer: each returned pointer holds only until the next call. ProjectTypeName and
  // TrackTypeName copy it at once, so "<800> CD" comes out whole.
  static std::string text;
  text = "<" + std::to_string(id) + ">";
  return text.c_str();
}

struct ProjectCase {
  const char* what;
  int32_t type;
  const char* name;
};

TEST(ProjectTypeName, FixedAndModuleNames) {
  const ProjectCase cases[] = {
      {"empty project is a UI text", 0, "<781>"},
      {"data DVD", 1, "Data DVD - UDF"},
      {"DVD audio", 7, "DVD Audio - ISO/UDF"},
      {"WMV-HD on DVD video", 9, "WMV-HD / DVD-VIDEO"},
      {"data CD XA", 15, "Data CD - XA"},
      {"audio CD", 20, "Audio CD"},
      {"mixed mode 50", 50, "<800> CD"},
      {"mixed mode 51", 51, "<800> CD"},
      {"mixed mode 60", 60, "<800> CD"},
      {"mixed mode 76", 76, "<800> CD"},
      {"CD-I", 75, "CD-I"},
      {"HD DVD", 80, "Data HD DVD - UDF"},
      {"Blu-ray", 90, "Data Blu-ray - UDF"},
      {"external image has no name", 100, "<54>"},
      {"200 has no name", 200, "<54>"},
      {"250 has no name", 250, "<54>"},
      {"project being opened has no name", 300, "<54>"},
      {"no project", -1, "<54>"},
      {"gap in the codes", 4, "<54>"},
  };
  // The case text labels a failing line.
  for (const auto& c : cases)
    EXPECT_EQ(app::ProjectTypeName(c.type, &numbered), c.name) << c.what;
}

struct TrackCase {
  const char* what;
  int32_t track;
  int32_t project;
  bool known;
  const char* name;
};

// Only type 25 has a name that depends on the project code; the other cases pass a project code
// that changes nothing.
TEST(TrackTypeName, NamesDependOnlyOnTheTrackExceptType25) {
  const TrackCase cases[] = {
      {"data track", 1, 0, true, "Data track"},
      {"data track 5", 5, 0, true, "Data track"},
      {"ISO data", 6, 0, true, "<1213>"},
      {"25 in a DVD-Audio project is audio", 25, 7, true, "<1210>"},
      {"25 in a DVD-Video project is video", 25, 6, true, "<1216>"},
      {"25 in no project is video", 25, -1, true, "<1216>"},
      {"WMV-HD hybrid", 26, 9, true, "DVD video ISO/UDF hybrid for WMV-HD"},
      {"ISO/UDF data", 30, 0, true, "<1214>"},
      {"UDF data", 40, 0, true, "<1215>"},
      {"pure UDF for WMV-HD", 41, 8, true, "DVD Pure UDF track for WMV-HD"},
      {"XA 110", 110, 0, true, "<1212>"},
      {"XA 131", 131, 0, true, "<1212>"},
      {"VCD data", 115, 70, true, "VCD Data"},
      {"VCD MPEG", 116, 70, true, "VCD MPEG"},
      {"CD-I", 150, 75, true, "<1211>"},
      {"audio", 200, 20, true, "<1209>"},
      {"unknown", 3, 0, false, ""},
      {"unknown negative", -1, 0, false, ""},
  };
  for (const auto& c : cases) {
    // Starts as "stale" to prove the call always overwrites the name: with the text on success,
    // with an empty string on failure.
    std::string name = "stale";
    EXPECT_EQ(app::TrackTypeName(c.track, c.project, &numbered, &name), c.known) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
  }
}

}  // namespace

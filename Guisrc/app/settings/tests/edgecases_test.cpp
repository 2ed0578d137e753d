// The edge cases of the settings file, one row per case, each over a
// settings file of its own.
#include <app/settings/settings.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <app/settings/tests/settings_fixture.h>

namespace app {

using keln::win::ProfileFile;
using namespace settings_test;

namespace {

// Reads the file back from disk and looks for an exact whole-line match, so it sees only what a
// save has written out.
bool hasLine(const ProfileFile& p, const std::string& line) {
  auto lines = linesOf(p.path());
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Starts from a zeroed record so that every field shown after the load was set by the load itself.
SGuiSettings loadGui(const ProfileFile& p) {
  SGuiSettings s{};
  EXPECT_TRUE(LoadGuiSettings(p, &s));
  return s;
}

// One table row: a label for failure messages, the settings text the row starts from, and the
// check to run on a profile built from that text.
struct EdgeCase {
  const char* name;
  const char* file;
  std::function<void(ProfileFile&)> check;
};

TEST(SettingsEdgeCases, Table) {
  const EdgeCase cases[] = {
      {"a boolean reads TRUE in any letter case", "[Generic]\nShowMaximized=true\n",
       [](ProfileFile& p) { EXPECT_TRUE(loadGui(p).ShowMaximized); }},
      {"a boolean written as 1 reads FALSE", "[Generic]\nShowMaximized=1\n",
       [](ProfileFile& p) { EXPECT_FALSE(loadGui(p).ShowMaximized); }},
      {"a number that is no number reads 0", "[Generic]\nDefVolSizeCD=abc\n",
       [](ProfileFile& p) { EXPECT_EQ(loadGui(p).DefVolSizeCD, 0); }},
      {"digits before the first non-digit count", "[Generic]\nDefVolSizeDVD=123x4\n",
       [](ProfileFile& p) { EXPECT_EQ(loadGui(p).DefVolSizeDVD, 123); }},
      {"a number beyond 32 bits saturates", "[Generic]\nDefVolSizeBD=99999999999\n",
       [](ProfileFile& p) { EXPECT_EQ(loadGui(p).DefVolSizeBD, 2147483647); }},
      {"missing wave and encoder folders take the working folder",
       "[Generic]\nWorkingDirectory=/data/images\n",
       [](ProfileFile& p) {
         // With only WorkingDirectory set, the missing TempWaveDirectory and AudioEncOutputDir
         // keys default to the working folder's value, not to the sandbox image folder.
         SGuiSettings s = loadGui(p);
         EXPECT_STREQ(s.TempWaveDirectory, "/data/images");
         EXPECT_STREQ(s.EncoderPresets.AudioEncOutputDir, "/data/images");
       }},
      {"a recorder without a section loads every default", "[Recording_OTHER]\nWriteEnable=FALSE\n",
       [](ProfileFile& p) {
         // The only section belongs to another recorder, and its WriteEnable=FALSE must not leak
         // into this recorder, which gets the default 1.
         RecorderRecord r(0xAB);
         ASSERT_TRUE(LoadRecorderParams(p, "KELN CDR-1", &r.rec));
         EXPECT_EQ(val(r.iface.InterfaceKind), 2);
         EXPECT_EQ(val(r.iface.BusID), 2);
         EXPECT_EQ(val(r.iface.TargetID), 1);
         EXPECT_EQ(val(r.rec.WriteEnable), 1u);
         EXPECT_EQ(val(r.rec.WriteBufferSize), 524288u);
         EXPECT_EQ(val(r.rec.WriteCDRSpeed), 1024);
       }},
      {"an unknown UDF version loads as 1.02 and saves as 0", "[Generator]\nUDFVersionForData=7\n",
       [](ProfileFile& p) {
         GenParams_t g{};
         ASSERT_TRUE(LoadGenParams(p, &g));
         // 0x102 is the value this row names as version 1.02.
         EXPECT_EQ(val(g.UDFVersion), 0x102);
         ASSERT_TRUE(SaveGenParams(p, &g));
         // After that fallback, the save writes 0 for the key rather than echoing 7 or 0x102.
         EXPECT_TRUE(hasLine(p, "UDFVersionForData=0"));
       }},
      {"DVD options 0x11 save both of their keys", "",
       [](ProfileFile& p) {
         TapeRecord t(0);
         // 0x11 sets bits 0x01 and 0x10, and the save writes one TRUE key for each set bit.
         t.tape.DVDOptions = 0x11;
         ASSERT_TRUE(SaveTapeParams(p, &t.tape));
         EXPECT_TRUE(hasLine(p, "ControlDat2054=TRUE"));
         EXPECT_TRUE(hasLine(p, "AddCSS=TRUE"));
       }},
      {"the interface save writes none of the three path keys", "[Tape]\nTapeInterface=1\n",
       [](ProfileFile& p) {
         SCSIParams_t i{};
         std::strcpy(i.SCSIPath1, "/dev/sg3");
         std::strcpy(i.AspiDLLName, "libsomething.so");
         std::strcpy(i.SCSIPath3, "/dev/sg4");
         ASSERT_TRUE(SaveInterfaceParams(p, "Tape", &i, "TapeInterface"));
         std::string text = readFile(p.path());
         EXPECT_EQ(text.find("SCSIPath1"), std::string::npos);
         EXPECT_EQ(text.find("AspiDLLName"), std::string::npos);
         EXPECT_EQ(text.find("SCSIPath3"), std::string::npos);
         // The interface save still writes its numeric keys; the zeroed record gives a target ID
         // of 0.
         EXPECT_TRUE(hasLine(p, "SCSI_IDE_TargetID=0"));
       }},
      {"a path key already in the file stays as it was", "[Tape]\nSCSIPath1=/dev/sg9\n",
       [](ProfileFile& p) {
         // The record's SCSIPath1 is empty, but since the save never writes path keys, the value
         // already in the file is untouched.
         SCSIParams_t i{};
         ASSERT_TRUE(SaveInterfaceParams(p, "Tape", &i, "TapeInterface"));
         EXPECT_TRUE(hasLine(p, "SCSIPath1=/dev/sg9"));
       }},
  };
  // Each row gets a fresh profile from its own text, so no row can see what another row saved.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileFile p = profileWith(c.file);
    c.check(p);
  }
}

}  // namespace

}  // namespace app

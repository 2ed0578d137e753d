/*
 * Test fixture for the mastering commands, run against a simulated engine. SetUp points the engine
 * at fresh state, output and settings folders, loads the simulated world and scans it, then wires
 * the host to the API, device table and settings file before any test runs a command. Projects are
 * built from engine script lines. DDP sets and discs are read back by an external reader whose
 * text the tests compare. Tape defaults are read and set through the engine to check that the
 * interface kind is put back.
 */
#include <shell/mastering/tests/masteringfixture.h>

#include <controls/audio/testing/audiofixtures.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <testsupport/hermetic.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <devices/deviceids.h>
#include <shell/mastering/masteringids.h>

namespace shell::test {

namespace fs = std::filesystem;

namespace {

// The simulated world: two recordable CDs, a recorder loaded with each, and a tape unit, with no
// real drives.
const char* const kWorld = R"([engine]
timescale = 0
realdrives = 0

[disc cdr]
medium = cd
type = r
capacity = 359847

[disc cdr2]
medium = cd
type = r
capacity = 359847

[device burner]
kind = 102
vendor = ACME
product = Burner
address = 0:1:0
disc = cdr
writemethods = 0x7b11007f
readtracks = 0x17f00018f
speeds.cdr-write = 4 8 16
speeds.cd-read = 8 16 24 32

[device spare]
kind = 102
vendor = ACME
product = Spare
address = 0:7:0
disc = cdr2
writemethods = 0x7b11007f

[device tape]
kind = 10
vendor = KELN
product = DDP Tape
address = 1:4:0
capabilities = 0xf100f1
sectorsizes = 0xb000b
blockfactors = 0x3f003f
capacity = 67108864
)";

// Runs a program and appends what it prints, with errors included, to `output`; true only when it
// starts and exits with status zero.
bool runTool(const std::vector<std::string>& argv, std::string& output) {
  std::vector<std::string> quoted;
  std::string command;
  for (const std::string& a : argv)
    command += "'" + a + "' ";
  command += "2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return false;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  return pclose(pipe) == 0;
}

}  // namespace

void MasteringTest::SetUp() {
  // The engine state variable and the world are set before StartAndScan, so the engine starts on
  // this test's fresh state.
  DeviceTableTest::SetUp();
  // The shipped English table: what the tests read is what the user reads.
  texts_ = std::make_unique<apptest::EnglishTexts>();
  ASSERT_TRUE(texts_->ok());
  state_ = keln::test::freshFolder("state");
  setenv("KELN_ENGINE_STATE", state_.c_str(), 1);
  out_ = keln::test::freshFolder("out");
  iniPath_ = keln::test::freshFolder("settings") / "KELN.INI";
  profile_ = std::make_unique<keln::win::ProfileFile>(iniPath_);
  // Text from ExtraWorld() is appended, so a derived fixture can add sections to the world.
  devices::test::UseWorld(std::string(kWorld) + ExtraWorld());
  StartAndScan(Callbacks());
  host_.api = api_.get();
  host_.table = table_.get();
  host_.profile = profile_.get();
  // snprintf cuts the path to fit the fixed-size WorkingDirectory field.
  std::snprintf(host_.settings.WorkingDirectory, sizeof host_.settings.WorkingDirectory, "%s",
                out_.c_str());
}

void MasteringTest::TearDown() {
  // The table and texts are released before the base fixture tears down.
  table_.reset();
  texts_.reset();
  DeviceTableTest::TearDown();
}

// Makes a regular file and sets the working folder to a path beneath it, so no folder can be made
// there, whatever the permissions.
std::filesystem::path MasteringTest::UnmakeableWorkingFolder() {
  const std::filesystem::path file = out_ / "not-a-folder";
  std::ofstream(file) << "a file";
  const std::filesystem::path folder = file / "sets";
  std::snprintf(host_.settings.WorkingDirectory, sizeof host_.settings.WorkingDirectory, "%s",
                folder.c_str());
  return folder;
}

bool MasteringTest::Run(const std::string& lines) {
  std::istringstream in(lines);
  // Stops at the first line the engine refuses, naming that line and the engine's error. Empty
  // input succeeds.
  for (std::string line; std::getline(in, line);) {
    TKError_t err{};
    if (!api_->mf_ParseCommand(line.c_str(), api_->mf_GetCommandMode(), &err, nullptr)) {
      ADD_FAILURE() << line << ": " << err.ErrorText;
      return false;
    }
  }
  return true;
}

void MasteringTest::BuildAlbum(const std::string& name) {
  const fs::path waves = keln::test::freshFolder("waves");
  std::string lines = "NEWVOL " + name + "\nVOLPARM MCN 4006381333931\n";
  // Three tracks of 4, 2 and 3 seconds at 220, 440 and 660 Hz. The first track is 4 × 75 = 300
  // sectors, the length the audio test expects.
  const double seconds[] = {4.0, 2.0, 3.0};
  for (int i = 0; i < 3; ++i) {
    const fs::path wave = waves / ("track" + std::to_string(i + 1) + ".wav");
    keln::controls::testing::ToneSpec tone;
    tone.seconds = seconds[i];
    tone.frequency = 220.0 * (i + 1);
    keln::controls::testing::WriteToneWave(wave, tone);
    const std::string n = std::to_string(i + 1);
    lines += "NEWTRK 200\nCOPY \"" + wave.string() + "\"\n";
    // Only tracks 1 and 3 get an ISRC, so a set must keep the ISRC on the right tracks.
    if (i == 0)
      lines += "TRKPARM ISRC USABC0912345\n";
    if (i == 2)
      lines += "TRKPARM ISRC GBXYZ2400001\n";
    lines += "CDTEXT " + n + " TITLE \"Song " + n + "\"\nCDTEXT " + n + " PERFORMER Singer\n";
  }
  // CD-Text entry 0 holds the album's own title and performer.
  lines += "CDTEXT 0 TITLE \"The Album\"\nCDTEXT 0 PERFORMER \"The Band\"\nCLOSEVOL";
  ASSERT_TRUE(Run(lines));
}

void MasteringTest::BuildData(const std::string& name) {
  const fs::path files = keln::test::freshFolder("files");
  std::ofstream(files / "readme.txt") << "a DDP set of data\n";
  std::ofstream(files / "big.bin", std::ios::binary) << std::string(300000, 'k');
  ASSERT_TRUE(Run("NEWVOL " + name + "\nNEWTRK 2\nCOPY \"" + (files / "readme.txt").string() +
                  "\"\nCOPY \"" + (files / "big.bin").string() + "\"\nCLOSEVOL"));
}

std::string MasteringTest::ReadSet(const fs::path& set) {
  std::string output;
  // A reader failure is recorded, but its output is still returned so the caller's message shows
  // it.
  EXPECT_TRUE(runTool({"/usr/bin/python3", KELN_DDP_READER, "set", set.string()}, output))
      << output;
  return output;
}

std::string MasteringTest::ReadDisc(const std::string& discId) {
  std::string output;
  EXPECT_TRUE(runTool(
      {"/usr/bin/python3", KELN_DDP_READER, "disc", (state_ / "discs" / discId).string()}, output))
      << output;
  return output;
}

std::vector<std::string> MasteringTest::DiscLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("set ", 0) != 0 && line.rfind("cdtext ", 0) != 0)
      lines.push_back(line);
  return lines;
}

int MasteringTest::WriteSetToDisc(const fs::path& set, const char* product) {
  const int row = RowOfProduct(product);
  // A recorder is opened only if the row has none yet.
  if (!table_->Row(row).recorder) {
    EXPECT_TRUE(table_->OpenRecorder(row));
  }
  CRecorder* recorder = table_->Row(row).recorder.get();
  TKError_t err{};
  const int written =
      tk_writecd_ddp(1, &err, 0, set.c_str(), "", 16, recorder->mf_GetDeviceHandle(), 0, 0);
  EXPECT_NE(written, 0) << err.ErrorText;
  return written;
}

uint16_t MasteringTest::TapeDefaultsKind() {
  // Interface points at the local iface, so the engine fills it in. If the read fails, iface stays
  // zeroed and 0 is returned.
  SCSIParams_t iface{};
  TKTapeParams_t params{};
  params.Interface = &iface;
  TKError_t err{};
  EXPECT_NE(tk_gettapedefaults(1, &err, &params), 0) << err.ErrorText;
  return iface.InterfaceKind;
}

void MasteringTest::SetTapeDefaultsKind(uint16_t kind) {
  SCSIParams_t iface{};
  TKTapeParams_t params{};
  params.Interface = &iface;
  TKError_t err{};
  // The defaults are read first, so only the interface kind changes when they are written back.
  ASSERT_NE(tk_gettapedefaults(1, &err, &params), 0) << err.ErrorText;
  iface.InterfaceKind = kind;
  ASSERT_NE(tk_settapedefaults(1, &err, &params), 0) << err.ErrorText;
}

void MasteringTest::SelectTape() {
  const int row = RowOfClass(devices::DEVCLASS_TAPE);
  ASSERT_GE(row, 0);
  Select(row);
}

}  // namespace shell::test

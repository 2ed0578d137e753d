/*
 * Builds the world and projects for the DDP set and tape tests. ddpWorld adds two two-layer DVD
 * recorders and two tape units to the disc world. The DdpJobs helpers build album and DVD projects
 * from command lines passed to run. They read sets and disc folders back through the Python reader
 * ddpcheck.py, and switch the recorder and tape defaults to take a volume's physical images.
 * discLines removes the lines that start with "set " or "cdtext ", so a disc's lines can be
 * compared with a set's.
 */
#include "ddptest.h"

#include <sstream>

namespace keln::test {

namespace fs = std::filesystem;

// Each two-layer disc sits in its own recorder, at 0:10:0 and 0:11:0, and only dl lists
// readtracks. The two tape units on bus 1 differ only in name, product, address and capacity
// (67108864 against 1048576).
std::string ddpWorld() {
  return std::string(kDiscWorld) + R"(
[disc dvd9]
medium = dvd
type = r
layers = 2
capacity = 4171712

[disc dvd9b]
medium = dvd
type = r
layers = 2
capacity = 4171712

[device dl]
kind = 102
vendor = ACME
product = DL Burner
address = 0:10:0
disc = dvd9
writemethods = 0x7b11007f
readtracks = 0x17f00018f

[device dl2]
kind = 102
vendor = ACME
product = DL Burner 2
address = 0:11:0
disc = dvd9b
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

[device smalltape]
kind = 10
vendor = KELN
product = Small Tape
address = 1:5:0
capabilities = 0xf100f1
sectorsizes = 0xb000b
blockfactors = 0x3f003f
capacity = 1048576
)";
}

// Probes tape01.dat, tape02.dat and so on in turn, and stops at the first missing name, so a gap
// hides later tapes. With tape01 and tape03 present it returns 1; with none it returns 0.
int tapeCount(const fs::path& unitFolder) {
  int n = 0;
  char name[32];
  for (;; ++n) {
    // n + 1 because tape names start at 01. Even the longest int fits the 32-byte buffer.
    std::snprintf(name, sizeof name, "tape%02d.dat", n + 1);
    if (!fs::exists(unitFolder / name))
      return n;
  }
}

// Runs the whole script in one run call, so the first failing line fails the test. Only the first
// three tracks get the extra ISRC or pause lines, so an album of fewer entries leaves some out.
void DdpJobs::buildAlbum(const std::string& name, const std::vector<uint32_t>& sectors) {
  std::string lines = "NEWVOL " + name + "\nVOLPARM MCN 4006381333931\n";
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    // Each track gets its own file and seed i + 1, so the tracks of one album hold different
    // samples.
    const fs::path wave =
        cdWave(name + std::to_string(i) + ".wav", sectors[i], static_cast<int>(i + 1));
    lines += "NEWTRK 200\nCOPY \"" + wave.string() + "\"\n";
    if (i == 0)
      lines += "TRKPARM ISRC USABC0912345\n";
    if (i == 1)
      lines += "TRKPARM PAUSE 75\n";
    if (i == 2)
      lines += "TRKPARM ISRC GBXYZ2400001\nTRKPARM PAUSE 0\n";
    // CD-Text numbers tracks from 1; the album's own title and performer go under 0 after the
    // loop.
    lines += "CDTEXT " + std::to_string(i + 1) + " TITLE \"Song " + std::to_string(i + 1) +
             "\"\nCDTEXT " + std::to_string(i + 1) + " PERFORMER Singer\n";
  }
  lines +=
      "CDTEXT 0 TITLE \"The Album\"\nCDTEXT 0 PERFORMER \"The Band\"\n"
      "CDTEXT 1 SONGWRITER Writer\nCLOSEVOL";
  ASSERT_TRUE(run(lines));
}

// The volume options are "0 1" or "0 2" by layer count. With parallelPath, the closed volume is
// reopened so that bit 0 of DVDOptions can be set, because the command line does not set it.
void DdpJobs::buildDvd(const std::string& name, bool twoLayers, bool parallelPath) {
  const fs::path tree = hostTree(name + "-files");
  ASSERT_TRUE(run("NEWVOL " + name + " 0 " + (twoLayers ? "2" : "1") + "\nNEWTRK 2\nCOPYTREE \"" +
                  tree.string() + "\" Files\nCLOSEVOL"));
  if (parallelPath) {
    const TKHandle v = tk_openvol(1, &err, name.c_str(), 0);
    ASSERT_NE(v, 0u) << err.ErrorText;
    auto p = std::make_unique<CurVolumeParamsEx_t>();
    // The parameters are read back in full first, so setting them again changes only bit 0.
    ASSERT_NE(tk_getvolparms_ex(1, &err, v, p.get()), 0) << err.ErrorText;
    p->DVDOptions |= 1;
    ASSERT_NE(tk_setvolparms_ex(1, &err, v, p.get()), 0) << err.ErrorText;
    ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  }
}

// The second argument is added only when it is not empty. A non-zero exit records a failure but
// still returns the output, so the test goes on comparing.
std::string DdpJobs::readSet(const fs::path& folder, const std::string& second) {
  std::vector<std::string> argv{"/usr/bin/python3", KELN_FIXTURES "/ddpcheck.py", "set",
                                folder.string()};
  if (!second.empty())
    argv.push_back(second);
  std::string output;
  EXPECT_TRUE(tool(argv, output)) << output;
  return output;
}

std::string DdpJobs::readDisc(const std::string& discId) {
  std::string output;
  EXPECT_TRUE(
      tool({"/usr/bin/python3", KELN_FIXTURES "/ddpcheck.py", "disc", discFolder(discId).string()},
           output))
      << output;
  return output;
}

// rfind(prefix, 0) matches only at position 0: "set 1 ..." is dropped, but "track set ..." stays.
std::vector<std::string> DdpJobs::discLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("set ", 0) != 0 && line.rfind("cdtext ", 0) != 0)
      lines.push_back(line);
  return lines;
}

// PHYSVOL makes the images first. Then the recorder's ImageOptions bit 0 and the tape defaults'
// UsePhysicalImageFiles are set, so both writers take those same images.
void DdpJobs::usePhysicalImages(const std::string& volume, TKHandle device) {
  ASSERT_TRUE(run("OPENVOL " + volume + "\nPHYSVOL\nCLOSEVOL"));
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, device), 0) << err.ErrorText;
  rec->ImageOptions |= 1;
  ASSERT_NE(tk_setcdrparms_ex(1, &err, rec, device), 0) << err.ErrorText;
  TKTapeParams_t* params = nullptr;
  ASSERT_NE(tk_allocate_tapeparams(&params), 0);
  ASSERT_NE(tk_gettapedefaults(1, &err, params), 0) << err.ErrorText;
  params->UsePhysicalImageFiles = 1;
  ASSERT_NE(tk_settapedefaults(1, &err, params), 0) << err.ErrorText;
  tk_free_tapeparams(params);
}

// Overwrites any earlier job.kbf and returns tk_batch's result unchanged; as elsewhere in these
// tests, 0 means failure.
int DdpJobs::batch(const std::string& text) {
  writeFile(work() / "job.kbf", text);
  return tk_batch(1, &err, "job.kbf", 1);
}

// Creates work/out on every call so callers can write into it at once; an empty name returns the
// folder itself.
fs::path DdpJobs::out(const std::string& name) const {
  const fs::path folder = work() / "out";
  fs::create_directories(folder);
  return name.empty() ? folder : folder / name;
}

}  // namespace keln::test

// Writing to simulated recorders: what a recorder writes becomes the disc
// that the drive reports and that independent programs read from its folder,
// and reading the disc back gives the same bytes.
#include "discjobtest.h"

#include <testsupport/rerun.h>

#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <sstream>

namespace {

using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
using keln::test::tool;
using keln::test::writeFile;
namespace fs = std::filesystem;

class DiscWrite : public keln::test::DiscJobs {};

// The lines of an independent program's output that contain `text`.
bool mentions(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

TEST_F(DiscWrite, ADataVolumeIsTheDiscTheDriveReportsAndAnIsoReaderOpens) {
  const fs::path tree = hostTree("tree");
  ASSERT_TRUE(run("NEWVOL Photos\nNEWTRK 2\nTRKPARM VOLUMEID PHOTOS\nCOPYTREE \"" + tree.string() +
                  "\" Files\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Photos", 16, h, 0, 0), 0) << err.ErrorText;

  const fs::path folder = discFolder("cdr");
  const fs::path track = folder / "track01.iso";
  ASSERT_TRUE(fs::exists(track));
  auto info = disc(h);
  EXPECT_EQ(field(info->firstWritable), -1) << "fixation on and no multisession: closed";
  ASSERT_EQ(field(info->sessionCount), 1);
  ASSERT_EQ(field(info->trackCount), 1);
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_DATA1);
  EXPECT_EQ(field(info->tracks[1].startSector), 0);
  EXPECT_EQ(uint64_t(field(info->tracks[1].length)) * 2048, fs::file_size(track));
  EXPECT_EQ(field(info->fileSystems) & TK_FS_ISO9660, uint64_t{TK_FS_ISO9660});

  std::string out;
  ASSERT_TRUE(tool({"isoinfo", "-d", "-i", track.string()}, out));
  EXPECT_TRUE(mentions(out, "Volume id: PHOTOS")) << out;
  ASSERT_TRUE(tool({"isoinfo", "-R", "-x", "/Files/docs/data.bin", "-i", track.string()}, out));
  EXPECT_EQ(out, readFile(tree / "docs" / "data.bin"));
  ASSERT_TRUE(tool({"cueprint", (folder / "disc.cue").string()}, out));
  EXPECT_TRUE(mentions(out, "no. of tracks:\t1")) << out;
  EXPECT_TRUE(mentions(readFile(folder / "disc.cue"), "TRACK 01 MODE1/2048"));

  // Read back: the whole disc as one image and the track alone.
  ASSERT_NE(tk_readcd(1, &err, "back.iso", nullptr, TK_WM_DAO, 0, nullptr, h, 0), 0)
      << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "back.iso"), bytesOf(track));
  ASSERT_NE(tk_readtrack(1, &err, "track.bin", 1, 0, 0, 0, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "track.bin"), bytesOf(track));
  TKSectorReadInfo_t sector{};
  sector.Sector = 16;
  ASSERT_NE(tk_readsector(1, &err, &sector, h), 0) << err.ErrorText;
  EXPECT_EQ(field(sector.SectorSize), 2048u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sector.Data) + 1, 5), "CD001");
}

// A simulated drive's mount folder holds the files of its disc, as a
// mounted disc shows them: both sessions' files through the latest tree,
// byte for byte; a blank disc and an open tray show nothing; an unchanged
// disc is not taken off again.
TEST_F(DiscWrite, TheMountFolderShowsTheFilesOfTheDisc) {
  auto mountFolder = [&] {
    char folder[1024] = {};
    EXPECT_NE(tk_getmountfolder(1, &err, "E:", folder, sizeof folder), 0) << err.ErrorText;
    return fs::path(folder);
  };
  const fs::path mount = mountFolder();
  EXPECT_TRUE(fs::is_empty(mount)) << "a blank disc";

  const fs::path first = hostTree("first");
  const fs::path second = keln::test::freshFolder("second");
  writeFile(second / "more.txt", "more");
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
  ASSERT_TRUE(run("NEWVOL One\nNEWTRK 2\nCOPYTREE \"" + first.string() + "\" Files\nCLOSEVOL"));
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "One", 16, h, 0, 0), 0) << err.ErrorText;
  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  ASSERT_NE(tk_copytree(1, &err, v, second.c_str(), "More"), 0) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Two", 16, h, 0, 0), 0) << err.ErrorText;

  EXPECT_EQ(mountFolder(), mount);
  EXPECT_EQ(readFile(mount / "Files" / "docs" / "data.bin"), readFile(first / "docs" / "data.bin"));
  EXPECT_EQ(readFile(mount / "Files" / "docs" / "notes.txt"), std::string(5000, 'n'));
  EXPECT_EQ(readFile(mount / "Files" / "readme.txt"), "read me first\n");
  EXPECT_EQ(readFile(mount / "More" / "more.txt"), "more");

  const fs::path untouched = mount / "Files" / "readme.txt";
  const auto written = fs::last_write_time(untouched);
  fs::last_write_time(untouched, written - std::chrono::hours(1));
  mountFolder();
  EXPECT_EQ(fs::last_write_time(untouched), written - std::chrono::hours(1))
      << "the same disc is not taken off again";

  ASSERT_NE(tk_eject(1, &err, h), 0) << err.ErrorText;
  mountFolder();
  EXPECT_TRUE(fs::is_empty(mount)) << "no disc while the tray is open";
}

// A link put at a simulated drive's mount folder, to the user's photos, or
// the photos bind-mounted there: the next requests for the folder (the tray
// opened, then closed on the disc) refuse, naming the folder, and the
// photos are neither emptied nor filled with the disc's files.
class MountFolderTaken : public DiscWrite {
 protected:
  // A written disc in drive E: and its mount folder, gone again; the user's
  // photos.
  void SetUp() override {
    DiscWrite::SetUp();
    const fs::path tree = hostTree("tree");
    ASSERT_TRUE(run("NEWVOL One\nNEWTRK 2\nCOPYTREE \"" + tree.string() + "\" Files\nCLOSEVOL"));
    drive = open(keln::test::kBurner);
    ASSERT_NE(tk_writecd_vol(1, &err, 0, "One", 16, drive, 0, 0), 0) << err.ErrorText;
    char folder[1024] = {};
    ASSERT_NE(tk_getmountfolder(1, &err, "E:", folder, sizeof folder), 0) << err.ErrorText;
    mount = folder;
    ASSERT_TRUE(fs::is_directory(mount / "Files"));
    fs::remove_all(mount);
    photos = keln::test::freshFolder("Photos");
    writeFile(photos / "beach.jpg", "sand");
  }

  // Each request refuses in words naming the folder; the photos stay as
  // they were.
  void requestsAreRefused() {
    for (const bool trayOpen : {true, false}) {
      SCOPED_TRACE(trayOpen ? "the tray open" : "the disc back in");
      ASSERT_NE(trayOpen ? tk_eject(1, &err, drive) : tk_retract(1, &err, drive), 0)
          << err.ErrorText;
      char folder[1024] = {};
      EXPECT_EQ(tk_getmountfolder(1, &err, "E:", folder, sizeof folder), 0);
      EXPECT_NE(std::string(err.ErrorText).find(mount.string()), std::string::npos)
          << err.ErrorText;
      std::set<std::string> names;
      for (const auto& e : fs::directory_iterator(photos))
        names.insert(e.path().filename().string());
      EXPECT_EQ(names, std::set<std::string>{"beach.jpg"});
      EXPECT_EQ(readFile(photos / "beach.jpg"), "sand");
    }
  }

  TKHandle drive = 0;
  fs::path mount;
  fs::path photos;
};

TEST_F(MountFolderTaken, ALinkThereIsNeverFollowed) {
  fs::create_directory_symlink(photos, mount);
  requestsAreRefused();
  EXPECT_NE(std::string(err.ErrorText).find("link"), std::string::npos) << err.ErrorText;
  EXPECT_TRUE(fs::is_symlink(mount));
}

// The bind mount is made in a mount namespace of the test's own: the test
// runs again in a child made by `unshare -rm`, and is skipped where no such
// child can be made.
TEST_F(MountFolderTaken, AMountThereIsNeverCrossed) {
  bool inside = false;
  keln::test::rerunInMountNamespace(inside);
  if (!inside)
    return;
  fs::create_directory(mount);
  ASSERT_EQ(::mount(photos.c_str(), mount.c_str(), nullptr, MS_BIND, nullptr), 0)
      << std::strerror(errno);
  requestsAreRefused();
  EXPECT_NE(std::string(err.ErrorText).find("mount point"), std::string::npos) << err.ErrorText;
  EXPECT_EQ(::umount2(mount.c_str(), MNT_DETACH), 0);
}

TEST_F(DiscWrite, AnAudioVolumeKeepsItsIsrcPausesAndCdText) {
  const fs::path a = cdWave("a.wav", 300, 1);
  const fs::path b = cdWave("b.wav", 150, 2);
  ASSERT_TRUE(run("NEWVOL Music\nNEWTRK 200\nCOPY \"" + a.string() +
                  "\"\nTRKPARM ISRC USABC0912345\nNEWTRK 200\nCOPY \"" + b.string() +
                  "\"\nTRKPARM PAUSE 75\nCDTEXT 0 TITLE Album\nCDTEXT 0 PERFORMER \"The Band\"\n"
                  "CDTEXT 1 TITLE First\nCDTEXT 2 TITLE Second\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Music", 16, h, 0, 0), 0) << err.ErrorText;

  auto info = disc(h);
  ASSERT_EQ(field(info->trackCount), 2);
  EXPECT_EQ(field(info->discKind), 0u) << "an audio disc";
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_AUDIO);
  EXPECT_EQ(field(info->tracks[1].length), 300);
  EXPECT_EQ(field(info->tracks[2].startSector), 300 + 75) << "the pause lies before track 2";
  EXPECT_STREQ(info->tracks[1].isrc, "USABC0912345");
  EXPECT_STREQ(info->tracks[1].title, "First");
  EXPECT_STREQ(info->tracks[2].title, "Second");
  EXPECT_STREQ(info->discCdText[0], "Album");
  EXPECT_STREQ(info->discCdText[1], "The Band");

  const fs::path folder = discFolder("cdr");
  std::string out;
  ASSERT_TRUE(tool({"cueprint", (folder / "disc.cue").string()}, out));
  EXPECT_TRUE(mentions(out, "USABC0912345")) << out;
  EXPECT_TRUE(mentions(out, "Album")) << out;
  EXPECT_TRUE(mentions(out, "Second")) << out;
  const std::string cue = readFile(folder / "disc.cue");
  EXPECT_TRUE(mentions(cue, "PREGAP 00:01:00")) << cue;
  ASSERT_TRUE(
      tool({"ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,channels,codec_name",
            "-of", "csv=p=0", (folder / "track02.wav").string()},
           out));
  EXPECT_EQ(out, "pcm_s16le,44100,2\n");

  // A track read back as WAV holds the samples that were written.
  ASSERT_NE(tk_readtrack(1, &err, "second.wav", 2, 0, 3, 0, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "second.wav", 44), bytesOf(b, 44));
  EXPECT_EQ(tk_readtrack(1, &err, "x.wav", 3, 0, 3, 0, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_TRACK);
}

TEST_F(DiscWrite, ASecondSessionTakesOverTheFirstAndTheWholeDiscReadsAsOneImage) {
  const fs::path first = hostTree("first");
  const fs::path second = hostTree("second-tree");
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
  ASSERT_TRUE(run("NEWVOL One\nNEWTRK 2\nCOPYTREE \"" + first.string() + "\" Files\nCLOSEVOL"));
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "One", 16, h, 0, 0), 0) << err.ErrorText;
  auto before = disc(h);
  const int32_t end1 = field(before->tracks[1].length);
  EXPECT_EQ(field(before->firstWritable), end1 + 11400) << "room for lead-out, lead-in, pregap";

  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  CurVolumeInfo_t vi{};
  ASSERT_NE(tk_getvolinfo(1, &err, v, &vi), 0);
  EXPECT_EQ(field(vi.SessionNumber), 2);
  EXPECT_EQ(field(vi.SessionStartSector), uint32_t(end1 + 11400));
  ASSERT_NE(tk_copytree(1, &err, v, second.c_str(), "More"), 0) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Two", 16, h, 0, 0), 0) << err.ErrorText;

  auto info = disc(h);
  ASSERT_EQ(field(info->sessionCount), 2);
  ASSERT_EQ(field(info->trackCount), 2);
  const uint32_t s2 = field(info->sessions[2].startSector);
  EXPECT_EQ(s2, uint32_t(end1 + 11400));
  EXPECT_EQ(field(info->tracks[2].startSector), int32_t(s2));
  // Both trees hold the same bytes: the second session adds its own files
  // and the folders of both, never the first session's data again.
  EXPECT_LT(field(info->tracks[2].length), end1 + 16);

  ASSERT_NE(tk_readcd(1, &err, "whole.iso", nullptr, TK_WM_DAO, 0, nullptr, h, 0), 0)
      << err.ErrorText;
  const fs::path whole = work() / "whole.iso";
  EXPECT_EQ(fs::file_size(whole), (uint64_t(s2) + field(info->tracks[2].length)) * 2048);
  // The latest session's tree holds both sessions' files; the first
  // session's data is read through it at its own sectors.
  const std::string at = std::to_string(s2);
  std::string out;
  // The latest session's volume runs from the disc's first sector to its
  // end, not over its own sectors alone.
  ASSERT_TRUE(tool({"isoinfo", "-d", "-T", at, "-i", whole.string()}, out));
  EXPECT_TRUE(mentions(out, "Volume size is: " + std::to_string(fs::file_size(whole) / 2048)))
      << out;
  {
    // The Joliet descriptor says the same (isoinfo shows the primary's).
    const std::string image = readFile(whole);
    const std::size_t joliet = (std::size_t{s2} + 17) * 2048;
    ASSERT_EQ(image.substr(joliet, 6),
              "\x02"
              "CD001");
    uint32_t sectors = 0;
    std::memcpy(&sectors, image.data() + joliet + 80, 4);
    EXPECT_EQ(sectors, fs::file_size(whole) / 2048);
  }
  ASSERT_TRUE(tool({"isoinfo", "-R", "-f", "-T", at, "-i", whole.string()}, out));
  EXPECT_TRUE(mentions(out, "/Files/docs/data.bin")) << out;
  EXPECT_TRUE(mentions(out, "/More/docs/data.bin")) << out;
  ASSERT_TRUE(
      tool({"isoinfo", "-R", "-x", "/Files/docs/data.bin", "-T", at, "-i", whole.string()}, out));
  EXPECT_EQ(out, readFile(first / "docs" / "data.bin"));
  ASSERT_TRUE(
      tool({"isoinfo", "-R", "-x", "/More/readme.txt", "-T", at, "-i", whole.string()}, out));
  EXPECT_EQ(out, "read me first\n");
  // pycdlib opens the image from its start: the first session.
  ASSERT_TRUE(tool({"/usr/bin/python3", "-c",
                    "import pycdlib, sys\n"
                    "iso = pycdlib.PyCdlib()\n"
                    "iso.open(sys.argv[1])\n"
                    "print(sorted(c.rock_ridge.name().decode() for c in "
                    "iso.list_children(rr_path='/Files') if c.rock_ridge))\n",
                    whole.string()},
                   out));
  EXPECT_TRUE(mentions(out, "readme.txt")) << out;

  // A third session continues the second, whose files lie in both earlier
  // sessions: the engine reads that tree from the disc and adds one file.
  const fs::path third = keln::test::freshFolder("third-tree");
  writeFile(third / "tiny.txt", "hi");
  const TKHandle v3 = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Three", h);
  ASSERT_NE(v3, 0u) << err.ErrorText;
  ASSERT_NE(tk_copytree(1, &err, v3, third.c_str(), "Third"), 0) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, v3), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Three", 16, h, 0, 0), 0) << err.ErrorText;
  info = disc(h);
  ASSERT_EQ(field(info->trackCount), 3);
  EXPECT_LT(field(info->tracks[3].length), 64) << "folders and a 2-byte file";
  ASSERT_NE(tk_readcd(1, &err, "three.iso", nullptr, TK_WM_DAO, 0, nullptr, h, 0), 0)
      << err.ErrorText;
  const fs::path three = work() / "three.iso";
  const std::string at3 = std::to_string(field(info->sessions[3].startSector));
  struct Read {
    const char* path;
    std::string bytes;
  };
  for (const Read& r : {Read{"/Files/docs/data.bin", readFile(first / "docs" / "data.bin")},
                        Read{"/More/docs/data.bin", readFile(second / "docs" / "data.bin")},
                        Read{"/Third/tiny.txt", "hi"}}) {
    SCOPED_TRACE(r.path);
    ASSERT_TRUE(tool({"isoinfo", "-R", "-x", r.path, "-T", at3, "-i", three.string()}, out));
    EXPECT_EQ(out, r.bytes);
  }
}

// The volume label of the session at `start` of an image as the primary
// descriptor holds it (isoinfo's view), and as the Joliet descriptor does.
struct Labels {
  std::string primary, joliet;
};
Labels labelsAt(const fs::path& image, uint32_t start) {
  Labels labels;
  std::string out;
  EXPECT_TRUE(tool({"isoinfo", "-d", "-T", std::to_string(start), "-i", image.string()}, out));
  const std::size_t at = out.find("Volume id: ");
  if (at != std::string::npos)
    labels.primary = out.substr(at + 11, out.find('\n', at) - at - 11);
  const std::string bytes = readFile(image);
  for (std::size_t d = (std::size_t{start} + 16) * 2048; d + 2048 <= bytes.size(); d += 2048) {
    if (bytes.compare(d + 1, 5, "CD001") != 0 || static_cast<uint8_t>(bytes[d]) == 255)
      break;
    if (bytes[d] != 2 || bytes.compare(d + 88, 2, "%/") != 0)
      continue;
    for (std::size_t i = 40; i < 72; i += 2)  // UCS-2, ASCII here
      if (bytes[d + i] == 0 && bytes[d + i + 1] != ' ')
        labels.joliet += bytes[d + i + 1];
  }
  return labels;
}

// A session appended without a name of the user's once took "SESSION02"
// as the disc's label; it keeps the label of the session it continues, in
// both descriptors, while a name the user gives labels its session.
TEST_F(DiscWrite, AnAppendedSessionKeepsTheDiscsLabelUnlessTheUserNamesIt) {
  const fs::path tree = hostTree("tree");
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
  ASSERT_TRUE(run("NEWVOL Holidays\nNEWTRK 2\nCOPYTREE \"" + tree.string() + "\" Files\nCLOSEVOL"));
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Holidays", 16, h, 0, 0), 0) << err.ErrorText;

  const struct Session {
    const char* name;  // null: none given
    const char* file;  // the volume the engine makes
    Labels label;
  } sessions[] = {{nullptr, "SESSION02", {"HOLIDAYS", "Holidays"}},
                  {"Later", "Later", {"LATER", "Later"}},
                  {nullptr, "SESSION04", {"LATER", "Later"}}};
  int number = 1;
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.file);
    ++number;
    const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, s.name, h);
    ASSERT_NE(v, 0u) << err.ErrorText;
    const fs::path more = keln::test::freshFolder("more");
    writeFile(more / "note.txt", s.file);
    ASSERT_NE(tk_copytree(1, &err, v, more.c_str(), s.file), 0) << err.ErrorText;
    ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    ASSERT_NE(tk_writecd_vol(1, &err, 0, s.file, 16, h, 0, 0), 0) << err.ErrorText;
    auto info = disc(h);
    ASSERT_EQ(field(info->sessionCount), number);
    const std::string image = std::string("disc") + std::to_string(number) + ".iso";
    ASSERT_NE(tk_readcd(1, &err, image.c_str(), nullptr, TK_WM_DAO, 0, nullptr, h, 0), 0)
        << err.ErrorText;
    const Labels read =
        labelsAt(work() / image, static_cast<uint32_t>(field(info->sessions[number].startSector)));
    EXPECT_EQ(read.primary, s.label.primary);
    EXPECT_EQ(read.joliet, s.label.joliet);
  }
}

// The file-system bits of a written disc are what its track holds, as
// independent readers find it (they were once fixed at ISO 9660 and Joliet
// for every data track): Rock Ridge where the track has it, no Joliet
// where it was left out, UDF beside or instead of ISO 9660, the HFS side of
// a hybrid. Each kind is written to the rewritable disc, erased between.
TEST_F(DiscWrite, TheFileSystemBitsAreWhatTheWrittenTrackHolds) {
  const fs::path tree = hostTree("fstree");
  const struct {
    const char* name;
    const char* track;  // the lines that make the track
    uint64_t bits;
  } kinds[] = {
      {"ISO 9660 with Joliet and Rock Ridge", "NEWTRK 2\nTRKPARM ROCKRIDGE 1",
       TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_ROCK_RIDGE},
      {"ISO 9660 with Joliet, no Rock Ridge", "NEWTRK 2\nTRKPARM ROCKRIDGE 0",
       TK_FS_ISO9660 | TK_FS_JOLIET},
      {"ISO 9660 and Rock Ridge, no Joliet", "NEWTRK 2\nTRKPARM ROCKRIDGE 1\nACTIVEFS 1 0 0",
       TK_FS_ISO9660 | TK_FS_ROCK_RIDGE},
      {"ISO 9660 and HFS+", "NEWTRK 5\nTRKPARM ROCKRIDGE 0",
       TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_APPLE_HFS},
      {"a bridge of ISO 9660 and UDF", "NEWTRK 30\nTRKPARM ROCKRIDGE 0",
       TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_UDF},
      {"pure UDF", "NEWTRK 40", TK_FS_UDF},
  };
  const TKHandle h = open(keln::test::kCopier);
  int n = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string volume = "Kind" + std::to_string(++n);
    ASSERT_TRUE(run("NEWVOL " + volume + "\n" + k.track + "\nCOPYTREE \"" + tree.string() +
                    "\" Files\nCLOSEVOL"));
    ASSERT_NE(tk_writecd_vol(1, &err, 0, volume.c_str(), 16, h, 0, 0), 0) << err.ErrorText;
    EXPECT_EQ(field(disc(h)->fileSystems), k.bits);

    const std::string track = (discFolder("cdrw") / "track01.iso").string();
    std::string out;
    const bool iso =
        tool({"isoinfo", "-d", "-i", track}, out) && mentions(out, "in ISO 9660 format");
    EXPECT_EQ(iso, (k.bits & TK_FS_ISO9660) != 0) << out;
    EXPECT_EQ(mentions(out, "Joliet with UCS level"), (k.bits & TK_FS_JOLIET) != 0) << out;
    EXPECT_EQ(mentions(out, "Rock Ridge signatures"), (k.bits & TK_FS_ROCK_RIDGE) != 0) << out;
    EXPECT_EQ(tool({"udfinfo", track}, out), (k.bits & TK_FS_UDF) != 0) << out;
    std::string hfs;
    tool({"7z", "l", "-thfs", track}, hfs);
    EXPECT_EQ(mentions(hfs, "Files/readme.txt"), (k.bits & TK_FS_APPLE_HFS) != 0) << hfs;
    ASSERT_NE(tk_erasecd(1, &err, 1, 0, 0, h), 0) << err.ErrorText;
  }
}

// Each project type's tracks away from the disc's first sector: data and XA
// are converted as a later session, and so is the ISO/UDF bridge at a
// session's start, where readers find both its file systems; UDF anywhere
// else, or without ISO 9660, or as a DVD-Video, is refused with a text that
// names the project type in words (it once gave only "a track with UDF
// ..."), and so is audio, which CD players play only from a disc's first
// session.
TEST_F(DiscWrite, TracksAwayFromTheFirstSectorAreWrittenOrRefusedNamingTheProjectType) {
  const fs::path tree = hostTree("latertree");
  const fs::path song = cdWave("later.wav", 300, 4);
  auto multisession = [&](TKHandle h) {
    ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0) << err.ErrorText;
    rec->MultiSessionCD = 1;
    rec->MultiSessionDVD = 1;
    ASSERT_NE(tk_setcdrparms_ex(1, &err, rec, h), 0) << err.ErrorText;
  };
  // A session of the disc in `h` of one track of `type`; nonzero when written.
  int n = 0;
  auto session = [&](TKHandle h, int32_t type) {
    const std::string name = "Later" + std::to_string(++n);
    const TKHandle v =
        tk_session(1, &err, 0, 0, 0, 0, 1, static_cast<TKTrackType>(type), name.c_str(), h);
    EXPECT_NE(v, 0u) << err.ErrorText;
    EXPECT_NE(type == TK_TRACK_AUDIO ? tk_copy(1, &err, v, song.c_str())
                                     : tk_copytree(1, &err, v, tree.c_str(), "Files"),
              0)
        << err.ErrorText;
    EXPECT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    return tk_writecd_vol(1, &err, 0, name.c_str(), 16, h, 0, 0);
  };
  auto refusedNaming = [&](const std::string& text) -> ::testing::AssertionResult {
    if (field(err.ErrorCode) != TK_ERR_FS_UNSUPPORTED)
      return ::testing::AssertionFailure() << "code " << err.ErrorCode << ": " << err.ErrorText;
    if (std::string(err.ErrorText).find(text) == std::string::npos)
      return ::testing::AssertionFailure() << err.ErrorText;
    return ::testing::AssertionSuccess();
  };

  // CD: an ISO/UDF track behind an audio track, in one session.
  const TKHandle cd = open(keln::test::kCopier);
  ASSERT_TRUE(run("NEWVOL MixedUdf\nNEWTRK 200\nCOPY \"" + song.string() +
                  "\"\nNEWTRK 30\nCOPYTREE \"" + tree.string() + "\" Files\nCLOSEVOL"));
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "MixedUdf", 16, cd, 0, 0), 0);
  EXPECT_TRUE(
      refusedNaming("track 2: a Mixed Mode CD project's UDF file system is written only "
                    "at the start of a blank disc, not behind another track"));
  // CD: an audio session, then a pure UDF session (refused), a CD-Extra
  // XA session (written) and an audio session (refused).
  multisession(cd);
  ASSERT_NE(session(cd, TK_TRACK_AUDIO), 0) << err.ErrorText;
  EXPECT_EQ(session(cd, TK_TRACK_DATA_UDF), 0);
  EXPECT_TRUE(
      refusedNaming("track 1: a Data CD - UDF project's UDF file system is written only "
                    "at the start of a blank disc, not as a later session"));
  ASSERT_NE(session(cd, TK_TRACK_CDROM_XA), 0) << err.ErrorText;
  EXPECT_EQ(tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_AUDIO, "LaterAudio", cd), 0u);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO_AFTER_SESSION) << err.ErrorText;
  auto info = disc(cd);
  ASSERT_EQ(field(info->sessionCount), 2);
  EXPECT_EQ(field(info->tracks[2].trackMode), TK_MODE_2);

  // DVD: a data session, then an ISO/UDF session (written), a DVD-Video
  // session (refused) and an ISO session (written).
  const TKHandle dvd = open(keln::test::kDvd);
  multisession(dvd);
  ASSERT_NE(session(dvd, TK_TRACK_DATA_ISO9660), 0) << err.ErrorText;
  ASSERT_NE(session(dvd, TK_TRACK_DATA_ISO_UDF), 0) << err.ErrorText;
  EXPECT_EQ(session(dvd, TK_TRACK_VIDEO_ISO_UDF), 0);
  EXPECT_TRUE(refusedNaming("a DVD Video - ISO/UDF project's UDF file system"));
  ASSERT_NE(session(dvd, TK_TRACK_DATA_ISO9660), 0) << err.ErrorText;
  EXPECT_EQ(field(disc(dvd)->sessionCount), 3);
}

// Images converted into a folder away from the volume's own: the sheet
// names each file as it lies beside it (the volume forgets images written
// elsewhere, and the sheet once fell back to a bare "track01"), so a CUE
// reader takes it and the sheet writes back to a disc.
TEST_F(DiscWrite, ASheetConvertedIntoAnotherFolderNamesItsImagesAndWritesBack) {
  const fs::path tree = hostTree("mixedtree");
  const fs::path song = cdWave("song.wav", 300, 3);
  const fs::path elsewhere = keln::test::freshFolder("elsewhere");
  ASSERT_TRUE(run("NEWVOL Mixed\nNEWTRK 2\nCOPYTREE \"" + tree.string() +
                  "\" Files\nNEWTRK 200\nCOPY \"" + song.string() + "\"\nPHYSVOL \"" +
                  elsewhere.string() + "\"\nCLOSEVOL"));
  const fs::path sheet = elsewhere / "Mixed.cue";
  const std::string cue = readFile(sheet);
  EXPECT_TRUE(mentions(cue, "FILE \"track01.iso\" BINARY")) << cue;
  EXPECT_TRUE(mentions(cue, "FILE \"track02.wav\" WAVE")) << cue;
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "track01.iso"));
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "track02.wav"));
  std::string out;
  ASSERT_TRUE(tool({"cueprint", sheet.string()}, out));
  EXPECT_TRUE(mentions(out, "no. of tracks:\t2")) << out;

  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_ext(1, &err, 0, sheet.c_str(), 13, 16, 0, h, 0), 0) << err.ErrorText;
  auto info = disc(h);
  ASSERT_EQ(field(info->trackCount), 2);
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_DATA1);
  EXPECT_EQ(field(info->tracks[2].trackMode), TK_MODE_AUDIO);
  EXPECT_EQ(field(info->tracks[2].length), 300);
  EXPECT_EQ(bytesOf(discFolder("cdr") / "track01.iso"), bytesOf(elsewhere / "track01.iso"));
}

// A Bin/Cue image of a data track in raw sectors and an audio track behind
// a stored pregap, in one file.
TEST_F(DiscWrite, ABinCueImageIsWrittenAndReadBack) {
  const fs::path tree = hostTree("bintree");
  ASSERT_TRUE(
      run("NEWVOL Src\nNEWTRK 2\nCOPYTREE \"" + tree.string() + "\" Files\nPHYSVOL\nCLOSEVOL"));
  const std::string iso = bytesOf(work() / "Src.images" / "track01.iso");
  ASSERT_FALSE(iso.empty());
  const uint32_t dataSectors = static_cast<uint32_t>(iso.size() / 2048);
  std::string bin;
  for (uint32_t s = 0; s < dataSectors; ++s) {
    std::string raw(2352, '\0');
    raw.replace(0, 12, "\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12);
    raw[15] = 1;
    raw.replace(16, 2048, iso, s * 2048, 2048);
    bin += raw;
  }
  const std::string gap(150 * 2352, '\0');
  std::string audio(200 * 2352, '\0');
  for (std::size_t i = 0; i < audio.size(); ++i)
    audio[i] = static_cast<char>(i % 199);
  bin += gap + audio;
  const fs::path images = keln::test::freshFolder("bincue");
  writeFile(images / "disc.bin", bin);
  writeFile(images / "disc.cue",
            "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
            "  TRACK 02 AUDIO\n    ISRC GBXYZ0100001\n    INDEX 00 " +
                keln::test::cueAt(dataSectors) + "\n    INDEX 01 " +
                keln::test::cueAt(dataSectors + 150) + "\n");
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_ext(1, &err, 0, (images / "disc.cue").c_str(), 13, 16, 0, h, 0), 0)
      << err.ErrorText;
  auto info = disc(h);
  ASSERT_EQ(field(info->trackCount), 2);
  EXPECT_EQ(field(info->tracks[1].length), int32_t(dataSectors));
  EXPECT_EQ(field(info->tracks[2].startSector), int32_t(dataSectors + 150));
  EXPECT_EQ(field(info->tracks[2].length), 200);
  EXPECT_STREQ(info->tracks[2].isrc, "GBXYZ0100001");

  // Read back as a track list: the data as plain 2048-byte sectors, the
  // audio as it was.
  ASSERT_NE(tk_readcd(1, &err, "copy.cue", "copy", TK_WM_DAO, 0, nullptr, h, 0), 0)
      << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "copy" / "copy01.iso"), iso);
  EXPECT_EQ(bytesOf(work() / "copy" / "copy02.wav", 44), audio);
  std::string out;
  ASSERT_TRUE(tool({"cueprint", (work() / "copy" / "copy.cue").string()}, out));
  EXPECT_TRUE(mentions(out, "GBXYZ0100001")) << out;
}

// A CUE sheet taken as an audio image (NEWTRKEXT sheet.cue 200 2352) was
// written as a one-sector audio track and the disc closed: the engine took a
// file that holds no whole sectors as audio, while it refused it as data. A
// file that is no image of its sector size is refused in words, naming it,
// before any disc is touched: audio as data, as a track of a volume and as a
// plain image written directly.
TEST_F(DiscWrite, AFileThatIsNoImageIsRefusedBeforeAnyDiscIsTouched) {
  const fs::path images = keln::test::freshFolder("noimage");
  writeFile(images / "sheet.cue",
            "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n"
            "    INDEX 01 00:00:00\n");
  writeFile(images / "torn.raw", std::string(3 * 2352 + 100, 'a'));
  writeFile(images / "torn.iso", std::string(5 * 2048 - 1, 'd'));
  const struct Case {
    const char* file;
    int type;
    int sectorSize;
    const char* why;       // as a track of a volume
    const char* writeWhy;  // written directly
  } cases[] = {
      {"sheet.cue", 200, 2352, "less than one sector of 2352 bytes", "less than one sector"},
      {"torn.raw", 200, 2352, "does not hold whole sectors of 2352 bytes",
       "does not hold whole sectors of 2352 bytes"},
      {"torn.iso", 1, 2048, "does not hold whole sectors of 2048 bytes", "no whole number"},
  };
  const TKHandle h = open(keln::test::kBurner);
  const std::string blank = readFile(discFolder("cdr") / "disc.cue");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = (images / c.file).string();
    ASSERT_TRUE(run("NEWVOL Wrapper"));
    EXPECT_FALSE(run("NEWTRKEXT \"" + file + "\" " + std::to_string(c.type) + " " +
                     std::to_string(c.sectorSize)));
    EXPECT_TRUE(mentions(err.ErrorText, file)) << err.ErrorText;
    EXPECT_TRUE(mentions(err.ErrorText, c.why)) << err.ErrorText;
    ASSERT_TRUE(run("DELVOL"));
    EXPECT_EQ(tk_writecd_ext(1, &err, 0, file.c_str(), static_cast<uint16_t>(c.type), 16, 0, h, 0),
              0);
    EXPECT_TRUE(mentions(err.ErrorText, file)) << err.ErrorText;
    EXPECT_TRUE(mentions(err.ErrorText, c.writeWhy)) << err.ErrorText;
  }
  EXPECT_EQ(field(disc(h)->discKind), 1u) << "the disc is blank";
  EXPECT_EQ(readFile(discFolder("cdr") / "disc.cue"), blank);
}

// ESTIMATE told a CD volume of 185 sectors "00:02:35", which reads as two
// and a half minutes, and gave a DVD volume minutes, seconds and frames
// too; its failure said it was writing. A CD's time is named as one, other
// media get their size, and a failure says it measured.
TEST_F(DiscWrite, AnEstimateGivesTimesForCdsAndSizesOtherwiseAndFailsAsAMeasure) {
  const fs::path tree = hostTree("estimate");
  ASSERT_TRUE(run("NEWVOL OnCd\nNEWTRK 2\nCOPYTREE \"" + tree.string() +
                  "\" Files\nCLOSEVOL\nNEWVOL OnDvd 0 1\nNEWTRK 2\nCOPYTREE \"" + tree.string() +
                  "\" Files\nCLOSEVOL"));
  const struct Case {
    uint8_t recorder;
    const char* volume;
    const char* said;  // the end of the estimate's line
  } cases[] = {
      {keln::test::kBurner, "OnCd", " as minutes:seconds:frames)"},
      {keln::test::kDvd, "OnDvd", " MB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    keln::test::LineSink::instance().clear();
    const TKHandle h = open(c.recorder);
    ASSERT_NE(ParseCommandHandle(("ESTIMATE " + std::string(c.volume)).c_str(), 1, &err, 0, h), 0)
        << err.ErrorText;
    std::string line;
    for (const std::string& l : keln::test::LineSink::instance().lines())
      if (l.rfind("Estimate: ", 0) == 0)
        line = l;
    EXPECT_EQ(line.rfind("Estimate: the volume " + std::string(c.volume) + " takes ", 0), 0u)
        << line;
    EXPECT_EQ(line.substr(line.size() - std::strlen(c.said)), c.said) << line;
    const std::string size = line.substr(line.find(" takes "));
    EXPECT_EQ(c.recorder == keln::test::kBurner, mentions(size, ":")) << line;
  }
  const TKHandle closed = open(keln::test::kClosed);
  EXPECT_EQ(ParseCommandHandle("ESTIMATE OnCd", 1, &err, 0, closed), 0);
  EXPECT_EQ(std::string(err.ErrorText).rfind("Measuring the volume against the disc: ", 0), 0u)
      << err.ErrorText;
}

// A read into one of the program's temporary files leaves no line naming
// it: the name is gone once the program has put the file in place, and the
// program logs that name. A read into any other file is logged by its name.
TEST_F(DiscWrite, AReadIntoATemporaryFileOfTheProgramIsNotLoggedUnderItsPassingName) {
  const fs::path tree = hostTree("read");
  ASSERT_TRUE(run("NEWVOL Read\nNEWTRK 2\nCOPYTREE \"" + tree.string() + "\" Files\nCLOSEVOL"));
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Read", 16, open(keln::test::kBurner), 0, 0), 0)
      << err.ErrorText;
  restartEngine(keln::test::LineSink::callbacks());
  const TKHandle h = open(keln::test::kBurner);
  keln::test::LineSink::instance().clear();
  const fs::path passing = work() / ".keln-copy-Ab3xY9.iso";
  ASSERT_NE(tk_readtrack(1, &err, passing.c_str(), 1, 0, 0, 0, h, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_readtrack(1, &err, "kept.iso", 1, 0, 0, 0, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(passing), bytesOf(work() / "kept.iso"));
  std::string all;
  for (const std::string& line : keln::test::LineSink::instance().lines())
    all += line + "\n";
  EXPECT_EQ(all.find(".keln-copy-"), std::string::npos) << all;
  EXPECT_TRUE(mentions(all, "Track 1 read to " + (work() / "kept.iso").string())) << all;
}

}  // namespace

// A session made to append to a disc (tk_session) holds the files of the
// disc's earlier session as entries that stay where they lie, so that the
// project shows them beside what it adds; the written session keeps them
// reachable unless the project removed them. An earlier session that cannot
// be read, or whose records point outside the disc's data, is refused.
#include "discjobtest.h"

#include <testsupport/isorecords.h>

#include "udfreader.h"
#include "udftestsupport.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

namespace {

using keln::test::field;
using keln::test::readFile;
using keln::test::tool;
using keln::test::writeFile;
namespace fs = std::filesystem;

class SessionProject : public keln::test::DiscJobs {
 protected:
  static constexpr std::size_t kBigBytes = 1 << 20;

  // A multisession disc in the burner whose one session holds two files in
  // its root.
  TKHandle twoFileDisc() {
    const fs::path files = keln::test::freshFolder("two");
    writeFile(files / "a.txt", "alpha");
    writeFile(files / "b.bin", std::string(kBigBytes, 'b'));
    const TKHandle h = open(keln::test::kBurner);
    EXPECT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
    EXPECT_TRUE(run("NEWVOL One\nNEWTRK 2\nCOPY \"" + (files / "a.txt").string() + "\"\nCOPY \"" +
                    (files / "b.bin").string() + "\"\nCLOSEVOL"));
    EXPECT_NE(tk_writecd_vol(1, &err, 0, "One", 16, h, 0, 0), 0) << err.ErrorText;
    return h;
  }

  // The root entries of the volume's track, by name.
  std::map<std::string, FileInfo_t> rootEntries(TKHandle v) {
    std::map<std::string, FileInfo_t> out;
    EXPECT_NE(tk_cd(1, &err, v, "\\"), 0) << err.ErrorText;
    FileInfo_t info{};
    TKError_t end{};
    for (bool more = tk_getfirstfile(1, &end, v, &info); more;
         more = tk_getnextfile(1, &end, v, &info))
      out[info.FileName] = info;
    return out;
  }

  // Adds c.txt to the root of the volume's track.
  void addNewFile(TKHandle v) {
    const fs::path added = keln::test::freshFolder("added");
    writeFile(added / "c.txt", "gamma");
    EXPECT_NE(tk_copy(1, &err, v, (added / "c.txt").c_str()), 0) << err.ErrorText;
  }

  // Writes the volume `name` and reads the whole disc back; the latest
  // session's start sector.
  std::string writeAndReadBack(TKHandle v, TKHandle h, const std::string& name) {
    EXPECT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    EXPECT_NE(tk_writecd_vol(1, &err, 0, name.c_str(), 16, h, 0, 0), 0) << err.ErrorText;
    EXPECT_NE(tk_readcd(1, &err, "whole.iso", nullptr, TK_WM_DAO, 0, nullptr, h, 0), 0)
        << err.ErrorText;
    auto info = disc(h);
    const int32_t sessions = field(info->sessionCount);
    EXPECT_EQ(sessions, 2);
    return std::to_string(field(info->sessions[sessions].startSector));
  }

  // The files isoinfo finds in the session at `at` of the disc read back
  // (the first session when `at` is empty).
  std::string listed(const std::string& at) {
    std::vector<std::string> args{"isoinfo", "-R", "-f", "-i", (work() / "whole.iso").string()};
    if (!at.empty())
      args.insert(args.end(), {"-T", at});
    std::string out;
    EXPECT_TRUE(tool(args, out));
    return out;
  }
};

TEST_F(SessionProject, HoldsTheEarlierFilesAtTheirSectorsAndWritesThemWithTheNewOne) {
  const TKHandle h = twoFileDisc();
  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  CurVolumeInfo_t vi{};
  ASSERT_NE(tk_getvolinfo(1, &err, v, &vi), 0) << err.ErrorText;
  const uint32_t start = field(vi.SessionStartSector);
  ASSERT_GT(start, 0u);

  auto entries = rootEntries(v);
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& [name, size] :
       {std::pair<std::string, uint64_t>{"a.txt", 5}, {"b.bin", kBigBytes}}) {
    SCOPED_TRACE(name);
    const FileInfo_t& e = entries.at(name);
    EXPECT_GT(field(e.StartSector), 16) << "past the first session's descriptors";
    EXPECT_LT(uint32_t(field(e.StartSector)), start) << "below the new session";
    EXPECT_EQ(field(e.FileSize), size);
    EXPECT_STREQ(e.SourcePath, "") << "no host file behind it";
  }
  EXPECT_LT(field(vi.VolumeSize), 100u) << "b.bin's 512 sectors are on the disc already";

  // Its bytes lie on the disc, not on the computer: restoring it is refused
  // in words that offer nothing the program does not do.
  const fs::path restored = work() / "a-restored.txt";
  ASSERT_NE(tk_cd(1, &err, v, "\\"), 0) << err.ErrorText;
  EXPECT_EQ(tk_readfile(1, &err, v, "a.txt", restored.c_str(), 0, nullptr), 0);
  EXPECT_STREQ(err.ErrorText,
               "Reading the file from the volume: \"a.txt\" lies on the disc in an earlier "
               "session: only files added from the computer can be restored");
  EXPECT_FALSE(fs::exists(restored));

  addNewFile(v);
  entries = rootEntries(v);
  ASSERT_EQ(entries.count("c.txt"), 1u);
  EXPECT_EQ(uint32_t(field(entries.at("c.txt").StartSector)), start) << "lies in the new session";

  const std::string at = writeAndReadBack(v, h, "Two");
  auto info = disc(h);
  EXPECT_LT(field(info->tracks[2].length), 64) << "folders and one small file, not b.bin again";
  const std::string files = listed(at);
  for (const char* path : {"/a.txt", "/b.bin", "/c.txt"})
    EXPECT_NE(files.find(path), std::string::npos) << path << " in\n" << files;
  std::string out;
  ASSERT_TRUE(tool(
      {"isoinfo", "-R", "-x", "/b.bin", "-T", at, "-i", (work() / "whole.iso").string()}, out));
  EXPECT_EQ(out, std::string(kBigBytes, 'b'));
}

// An ISO/UDF DVD stays one when a session is appended. The program asks for
// a mode 1 data track (ISO 9660 as the type), and the session used to be
// written as ISO 9660 alone: UDF readers then found the first session's
// files only, and the project turned "DVD-ROM (ISO)". The session keeps
// both file systems, each holding the earlier files where they lie and the
// new one.
TEST_F(SessionProject, ASessionAppendedToAnIsoUdfDiscKeepsBothFileSystems) {
  const fs::path files = keln::test::freshFolder("bridge");
  writeFile(files / "a.txt", "alpha");
  writeFile(files / "b.bin", std::string(kBigBytes, 'b'));
  const TKHandle h = open(keln::test::kDvd);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0) << err.ErrorText;
  rec->MultiSessionDVD = 1;
  ASSERT_NE(tk_setcdrparms_ex(1, &err, rec, h), 0) << err.ErrorText;
  ASSERT_TRUE(run("NEWVOL One 0 1\nNEWTRK 30\nCOPY \"" + (files / "a.txt").string() +
                  "\"\nCOPY \"" + (files / "b.bin").string() + "\"\nCLOSEVOL"));
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "One", 16, h, 0, 0), 0) << err.ErrorText;

  keln::test::LineSink::instance().clear();
  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  TKTDirInfo_t dir{};
  ASSERT_NE(tk_tdir(1, &err, v, &dir), 0) << err.ErrorText;
  EXPECT_EQ(field(dir.Tracks[0].TrackType), TK_TRACK_DATA_ISO_UDF);
  const auto lines = keln::test::LineSink::instance().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("with its ISO 9660 and UDF file systems") != std::string::npos;
  }));
  addNewFile(v);
  const std::string at = writeAndReadBack(v, h, "Two");
  const fs::path whole = work() / "whole.iso";

  // ISO 9660 as a reader of the last session finds it.
  const std::string isoFiles = listed(at);
  for (const char* path : {"/a.txt", "/b.bin", "/c.txt"})
    EXPECT_NE(isoFiles.find(path), std::string::npos) << path << " in\n" << isoFiles;
  // UDF from the session's own anchor: udfinfo finds the volume and its
  // three files, and every file reads its bytes.
  std::string out;
  ASSERT_TRUE(tool({"udfinfo", "--startblock=" + at, whole.string()}, out));
  EXPECT_NE(out.find("numfiles=3"), std::string::npos) << out;
  const keln::udftest::SectorReader read = keln::udftest::readerForFile(whole);
  keln::udftest::ReadVolume volume;
  std::string problem;
  ASSERT_TRUE(keln::udftest::readUdf(read, static_cast<uint32_t>(fs::file_size(whole) / 2048),
                                     volume, problem, true, static_cast<uint32_t>(std::stoul(at))))
      << problem;
  const std::map<std::string, std::string> expected = {
      {"a.txt", "alpha"}, {"b.bin", std::string(kBigBytes, 'b')}, {"c.txt", "gamma"}};
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    const keln::udftest::ReadEntry* entry = volume.root.child(name);
    ASSERT_NE(entry, nullptr);
    std::string data;
    ASSERT_TRUE(keln::udftest::readData(read, *entry, data));
    EXPECT_TRUE(data == bytes);
  }
  // The first session is as it was, for readers that look there.
  std::map<std::string, uint64_t> first = keln::udftest::sevenZipList(whole, problem);
  EXPECT_EQ(first, (std::map<std::string, uint64_t>{{"a.txt", 5}, {"b.bin", kBigBytes}}))
      << problem;
}

// Removing an earlier file leaves it out of the new session; a host file
// added under an earlier file's name takes its place there; renaming one is
// refused (the new session finds it by its path). The first session keeps
// both as they were.
TEST_F(SessionProject, EarlierFilesRemovedOrReplacedChangeTheNewSessionOnly) {
  const TKHandle h = twoFileDisc();
  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  ASSERT_NE(tk_delete(1, &err, v, "\\b.bin"), 0) << err.ErrorText;
  EXPECT_EQ(tk_rename(1, &err, v, "\\a.txt", "z.txt"), 0) << "it keeps its path on the disc";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FS_UNSUPPORTED) << err.ErrorText;
  const fs::path newer = keln::test::freshFolder("newer");
  writeFile(newer / "a.txt", "alpha, revised");
  ASSERT_NE(tk_copy(1, &err, v, (newer / "a.txt").c_str()), 0) << err.ErrorText;
  EXPECT_STREQ(rootEntries(v).at("a.txt").SourcePath, (newer / "a.txt").c_str());
  addNewFile(v);
  const std::string at = writeAndReadBack(v, h, "Two");

  const std::string second = listed(at);
  EXPECT_NE(second.find("/c.txt"), std::string::npos) << second;
  EXPECT_EQ(second.find("/b.bin"), std::string::npos) << second;
  const std::string first = listed("");
  EXPECT_NE(first.find("/b.bin"), std::string::npos) << "the first session keeps it\n" << first;
  const std::string image = (work() / "whole.iso").string();
  std::string out;
  ASSERT_TRUE(tool({"isoinfo", "-R", "-x", "/a.txt", "-T", at, "-i", image}, out));
  EXPECT_EQ(out, "alpha, revised");
  ASSERT_TRUE(tool({"isoinfo", "-R", "-x", "/a.txt", "-i", image}, out));
  EXPECT_EQ(out, "alpha");
}

// A first session (Docs/F1.TXT, Docs/F2.BIN) whose track a hostile or broken
// writer left with folders that loop, no descriptors, or F2.BIN's records
// pointing at the sectors the next session takes, past the disc's end or at
// 4 GiB of data: carried as it is, F2.BIN on the new session would read the
// bytes of the file added with it, and a session started empty would hide
// every earlier file. The session is refused with the reason, through the
// engine's call and through a batch alike, and the disc is left as it was.
TEST_F(SessionProject, AnEarlierSessionThatCannotBeCarriedIsRefusedAndNothingIsWritten) {
  const fs::path added = keln::test::freshFolder("added");
  writeFile(added / "NEW.BIN", std::string(40000, 'N'));
  constexpr uint32_t capacity = 359847;
  struct Case {
    const char* name;
    std::function<bool(std::string& track, uint32_t next)> damage;
    const char* why;
  };
  const Case cases[] = {
      {"folders that loop",
       [](std::string& track, uint32_t) { return keln::test::loopFirstFolderToRoot(track, 1); },
       "loop"},
      {"no volume descriptors",
       [](std::string& track, uint32_t) {
         track.replace(16 * 2048, 4 * 2048, std::string(4 * 2048, '\0'));
         return true;
       },
       "cannot be read"},
      {"a file at the sectors the new session takes",
       [](std::string& track, uint32_t next) {
         return keln::test::pointFileRecords(track, "F2.BIN", next, 2048) > 0;
       },
       "/Docs/F2.BIN"},
      {"a file past the disc's end",
       [](std::string& track, uint32_t) {
         return keln::test::pointFileRecords(track, "F2.BIN", capacity + 100, 2048) > 0;
       },
       "/Docs/F2.BIN"},
      {"a file of 4 GiB",
       [](std::string& track, uint32_t) {
         return keln::test::pointFileRecords(track, "F2.BIN", 40, 0xFFFFFFFFu) > 0;
       },
       "/Docs/F2.BIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A blank CD-R in the burner again: the engine starts over a state
    // folder of the case's own.
    keln::test::ScopedEnv ownState("KELN_ENGINE_STATE", keln::test::freshFolder("state").string());
    restartEngine(keln::test::LineSink::callbacks());
    const fs::path files = keln::test::freshFolder("docs");
    fs::create_directories(files / "Docs");
    writeFile(files / "Docs" / "F1.TXT", "first");
    writeFile(files / "Docs" / "F2.BIN", std::string(3000, 'f'));
    const TKHandle h = open(keln::test::kBurner);
    ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
    ASSERT_TRUE(
        run("NEWVOL One\nNEWTRK 2\nCOPYTREE \"" + (files / "Docs").string() + "\" Docs\nCLOSEVOL"));
    ASSERT_NE(tk_writecd_vol(1, &err, 0, "One", 16, h, 0, 0), 0) << err.ErrorText;
    const int32_t next = disc(h)->firstWritable;
    ASSERT_GT(next, 0);
    const fs::path trackFile = discFolder("cdr") / "track01.iso";
    std::string track = readFile(trackFile);
    ASSERT_TRUE(c.damage(track, static_cast<uint32_t>(next)));
    writeFile(trackFile, track);
    const std::string state = readFile(discFolder("cdr") / "disc.state");

    // Through the engine's call, as the window makes the project.
    EXPECT_EQ(tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h), 0u);
    const std::string said = err.ErrorText;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be carried into a new session"), std::string::npos) << said;
    EXPECT_EQ(said.find("tk_"), std::string::npos) << said;
    // Through a batch: its SESSION fails, so nothing after it runs.
    for (const std::string& line :
         {std::string("SESSION Two"), "COPY \"" + (added / "NEW.BIN").string() + "\"",
          std::string("CLOSEVOL"), std::string("WRITECD Two")}) {
      if (!ParseCommandHandle(line.c_str(), 1, &err, 0, h)) {
        EXPECT_EQ(line, "SESSION Two") << err.ErrorText;
        break;
      }
    }
    EXPECT_EQ(field(disc(h)->sessionCount), 1) << "the disc takes no session";
    EXPECT_EQ(readFile(discFolder("cdr") / "disc.state"), state);
    EXPECT_FALSE(fs::exists(work() / "Two.vol") || fs::exists(work() / "TWO.VOL"));
    ASSERT_NE(tk_delvol_byname(1, &err, "One", 0), 0) << err.ErrorText;
  }
}

// A session made from a sound disc is written from the disc as the write
// finds it: records changed since then to point at the sectors the session
// takes are refused before anything is written.
TEST_F(SessionProject, RecordsChangedAfterTheProjectWasMadeAreRefusedAtTheWrite) {
  const TKHandle h = twoFileDisc();
  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  addNewFile(v);
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  const int32_t next = disc(h)->firstWritable;
  const fs::path trackFile = discFolder("cdr") / "track01.iso";
  std::string track = readFile(trackFile);
  ASSERT_GT(keln::test::pointFileRecords(track, "b.bin", static_cast<uint32_t>(next), 4096), 0);
  writeFile(trackFile, track);

  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Two", 16, h, 0, 0), 0);
  EXPECT_NE(std::string(err.ErrorText).find("/b.bin"), std::string::npos) << err.ErrorText;
  EXPECT_EQ(field(disc(h)->sessionCount), 1);
}

}  // namespace

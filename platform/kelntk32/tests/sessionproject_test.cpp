// A session made to append to a disc (tk_session) holds the files of the
// disc's earlier session as entries that stay where they lie, so that the
// project shows them beside what it adds; the written session keeps them
// reachable unless the project removed them.
#include "discjobtest.h"

#include <algorithm>
#include <fstream>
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

// A disc whose earlier session cannot be read still takes a session: it
// starts empty and is written on its own.
TEST_F(SessionProject, AnUnreadableEarlierSessionCarriesNothingOver) {
  const TKHandle h = twoFileDisc();
  {
    // The first session's volume descriptors overwritten.
    std::fstream track(discFolder("cdr") / "track01.iso",
                       std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(track.is_open());
    track.seekp(16 * 2048);
    const std::string zeros(4 * 2048, '\0');
    track.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  keln::test::LineSink::instance().clear();
  const TKHandle v = tk_session(1, &err, 0, 0, 0, 0, 1, TK_TRACK_DATA_ISO9660, "Two", h);
  ASSERT_NE(v, 0u) << err.ErrorText;
  EXPECT_TRUE(rootEntries(v).empty());
  const std::vector<std::string> lines = keln::test::LineSink::instance().lines();
  const auto said = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("nothing is carried over") != std::string::npos;
  });
  ASSERT_NE(said, lines.end());
  EXPECT_EQ(said->find("tk_"), std::string::npos) << *said;
  addNewFile(v);
  const std::string at = writeAndReadBack(v, h, "Two");
  const std::string second = listed(at);
  EXPECT_NE(second.find("/c.txt"), std::string::npos) << second;
  EXPECT_EQ(second.find("/a.txt"), std::string::npos) << second;
}

}  // namespace

// Files sent under a temporary name and renamed once the server holds them
// whole, against a pyftpdlib server on 127.0.0.1: a stopped send leaves
// nothing under the file's name, a leftover of an earlier send is
// overwritten, a server that does not rename gets the file under its name
// with its size checked where nothing stood and keeps an older file, and a
// short copy is reported on both ways; the folders of a file's path are
// made first. Against scripted peers: a reply out of turn stops the send
// before anything is deleted, a refused rename never deletes the older file,
// and a copy whose size the server cannot tell is sent but not verified.
#include <controls/ftp/ftpsendfile.h>
#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace keln::controls::test {
namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMiB = 1024 * 1024;

std::string pattern(size_t size, char seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>(seed + i * 13 + i / 511);
  return s;
}

void writeFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FtpSendFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }

  std::unique_ptr<FtpConnection> login(const char* user = LocalFtpServer::kUser) {
    auto ftp = MakeFtpConnection();
    EXPECT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
    EXPECT_EQ(ftp->Login(user, LocalFtpServer::kPassword), FtpStatus::Ok);
    return ftp;
  }

  fs::path local = keln::test::freshFolder("sendlocal");
  LocalFtpServer server{keln::test::freshFolder("sendhome")};
};

// A server that renames gets the file under its name only when whole. One
// that renames nothing gets it under its own name where nothing stood; where
// an older file stands, that file is kept and the new copy stays whole under
// the temporary name: sending over the older file or deleting it first
// would lose both if the send then broke off.
TEST_F(FtpSendFileTest, AFileArrivesUnderItsNameOnlyWhenWholeAndAnOlderFileIsNeverLost) {
  const std::string image = pattern(2 * kMiB + 5, 'a');
  writeFile(local / "IMAGE.DAT", image);
  const fs::path folder = server.Home() / "SIDEALAYER0";
  struct Case {
    const char* user;
    bool older;  // an older IMAGE.DAT on the server
    FtpStatus status;
    bool renameRefused;  // learned: later files whose names are free go under them at once
  };
  const Case cases[] = {
      {LocalFtpServer::kUser, true, FtpStatus::Ok, false},
      {LocalFtpServer::kNoRenameUser, false, FtpStatus::Ok, true},
      {LocalFtpServer::kNoRenameUser, true, FtpStatus::Refused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + (c.older ? ", an older file" : ", a free name"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // What an earlier, broken send left: a longer part.
    writeFile(folder / "IMAGE.DAT.part", pattern(3 * kMiB, 'z'));
    if (c.older)
      writeFile(folder / "IMAGE.DAT", "old");
    auto ftp = login(c.user);
    FtpSendPlan plan;
    std::vector<uint64_t> reports;
    std::vector<FtpSendNote::Step> steps;
    const FtpSendOutcome sent = SendFileSafely(
        *ftp, local / "IMAGE.DAT", "SIDEALAYER0/IMAGE.DAT", kMiB,
        [&](uint64_t done, uint64_t total) {
          EXPECT_EQ(total, image.size());
          reports.push_back(done);
          return true;
        },
        plan, [&](const FtpSendNote& note) { steps.push_back(note.step); });
    EXPECT_EQ(sent.status, c.status) << ftp->LastResponse();
    EXPECT_EQ(plan.renameRefused, c.renameRefused);
    if (c.status == FtpStatus::Ok) {
      EXPECT_TRUE(sent.verified);
      EXPECT_EQ(readFile(folder / "IMAGE.DAT"), image);
      EXPECT_FALSE(fs::exists(folder / "IMAGE.DAT.part"));
      ASSERT_FALSE(reports.empty());
      EXPECT_EQ(std::count(reports.begin(), reports.end(), image.size()), 1) << "one end";
      EXPECT_EQ(reports.back(), image.size());
    } else {
      EXPECT_TRUE(sent.keptAsPart);
      EXPECT_EQ(sent.reply.substr(0, 3), "550");
      EXPECT_EQ(readFile(folder / "IMAGE.DAT"), "old");
      EXPECT_EQ(readFile(folder / "IMAGE.DAT.part"), image) << "the new copy, whole";
      EXPECT_EQ(std::count(reports.begin(), reports.end(), image.size()), 0) << "never in place";
    }
    const auto has = [&](FtpSendNote::Step step) {
      return std::find(steps.begin(), steps.end(), step) != steps.end();
    };
    EXPECT_TRUE(has(FtpSendNote::Stored));
    EXPECT_TRUE(has(FtpSendNote::Verified));
    EXPECT_EQ(has(FtpSendNote::Renamed), c.user == LocalFtpServer::kUser);
    EXPECT_EQ(has(FtpSendNote::RenameRefused), c.user != LocalFtpServer::kUser);
    EXPECT_EQ(has(FtpSendNote::Removed), c.renameRefused);
  }
}

// The folders of a file's path are made before it is sent, outermost
// first and each once a connection; one the server has already is no
// obstacle.
TEST_F(FtpSendFileTest, TheFoldersOfAFilesPathAreMadeFirst) {
  fs::create_directories(server.Home() / "SIDEALAYER1");
  const char* const names[] = {"SIDEALAYER0/IMAGE.DAT", "SIDEALAYER0/PQDESCR",
                               "SIDEALAYER1/IMAGE.DAT", "a/b/c.bin"};
  for (const char* name : names)
    writeFile(local / name, pattern(3000, name[0]));
  auto ftp = login();
  FtpSendPlan plan;
  std::vector<std::string> made;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const FtpSendOutcome sent =
        SendFileSafely(*ftp, local / name, name, kMiB, {}, plan, [&](const FtpSendNote& note) {
          if (note.step == FtpSendNote::FolderMade)
            made.push_back(note.name);
        });
    EXPECT_EQ(sent.status, FtpStatus::Ok) << ftp->LastResponse();
    EXPECT_EQ(readFile(server.Home() / name), readFile(local / name));
  }
  EXPECT_EQ(made, (std::vector<std::string>{"SIDEALAYER0", "a", "a/b"}));
  EXPECT_EQ(plan.folders, (std::vector<std::string>{"SIDEALAYER0", "SIDEALAYER1", "a", "a/b"}));
}

TEST_F(FtpSendFileTest, AStoppedSendLeavesNothingUnderTheFilesName) {
  writeFile(local / "big.bin", pattern(4 * kMiB, 'b'));
  auto ftp = login();
  FtpSendPlan plan;
  const FtpSendOutcome sent = SendFileSafely(
      *ftp, local / "big.bin", "big.bin", kMiB, [](uint64_t, uint64_t) { return false; }, plan);
  EXPECT_EQ(sent.status, FtpStatus::Aborted);
  EXPECT_FALSE(fs::exists(server.Home() / "big.bin"))
      << "a broken send never shows under the file's name";
}

TEST_F(FtpSendFileTest, AShortCopyIsReportedAndNeverTakesTheFilesName) {
  writeFile(local / "short.bin", pattern(5000, 's'));
  for (const char* user : {LocalFtpServer::kUser, LocalFtpServer::kNoRenameUser}) {
    SCOPED_TRACE(user);
    auto ftp = login(user);
    FtpSendPlan plan;
    const FtpSendOutcome sent =
        SendFileSafely(*ftp, local / "short.bin", "short.bin", kMiB, {}, plan);
    EXPECT_EQ(sent.status, FtpStatus::Refused);
    EXPECT_TRUE(sent.shortCopy);
    EXPECT_EQ(sent.sent, 5000u);
    EXPECT_EQ(sent.held, 100u);
    if (!plan.renameRefused) {
      EXPECT_FALSE(fs::exists(server.Home() / "short.bin"));
    }
  }
}

// What a server that misbehaves makes of a send, from the commands it got:
// an extra "226" after STOR would, read as the answer to SIZE, shift every
// later reply by one and drive deletions; a rename refused onto an older
// file must not delete it; a size the server cannot tell leaves the copy
// unverified.
TEST(FtpSendFileScriptedTest, NothingIsDeletedOnAShiftedReplyOrARefusedRename) {
  using Data = ScriptedFtpPeer::Data;
  const fs::path local = keln::test::freshFolder("sendscripted") / "IMAGE.DAT";
  writeFile(local, pattern(5000, 'p'));
  const ScriptedFtpPeer::Answer stored{"STOR", "150 Go.\r\n", Data::Take, "", "226 Done.\r\n"};
  const ScriptedFtpPeer::Answer whole{"SIZE", "213 5000\r\n"};
  const ScriptedFtpPeer::Answer renameFrom{"RNFR", "350 Go on.\r\n"};
  const ScriptedFtpPeer::Answer deleted{"DELE", "250 Deleted.\r\n"};
  struct Case {
    const char* name;
    std::vector<ScriptedFtpPeer::Answer> answers;  // after the login
    FtpStatus status;
    bool verified;
    bool keptAsPart;
    std::vector<std::string> sentOnce;   // commands sent exactly once
    std::vector<std::string> neverSent;  // commands, or verbs, never sent
  };
  const Case cases[] = {
      {"an extra 226 after STOR",
       {{"STOR", "150 Go.\r\n", Data::Take, "", "226 Done.\r\n226 Done again.\r\n"},
        whole,
        renameFrom,
        {"RNTO", "250 Renamed.\r\n"},
        deleted},
       FtpStatus::OutOfTurn,
       false,
       false,
       {"STOR IMAGE.DAT.part"},
       {"RNFR", "RNTO", "DELE", "STOR IMAGE.DAT"}},
      {"a rename refused onto an older file",
       {stored,
        whole,
        renameFrom,
        {"RNTO", "550 File exists.\r\n"},
        {"SIZE", "213 5000000\r\n"},
        deleted},
       FtpStatus::Refused,
       false,
       true,
       {"STOR IMAGE.DAT.part", "RNTO IMAGE.DAT"},
       {"DELE", "STOR IMAGE.DAT"}},
      {"a rename refused where the server cannot tell what stands",
       {stored, whole, renameFrom, {"RNTO", "550 Not now.\r\n"}, {"SIZE", "502 No.\r\n"}, deleted},
       FtpStatus::Refused,
       false,
       true,
       {"STOR IMAGE.DAT.part"},
       {"DELE", "STOR IMAGE.DAT"}},
      {"no size told",
       {stored,
        {"SIZE", "502 Unknown command.\r\n"},
        renameFrom,
        {"RNTO", "250 Renamed.\r\n"},
        deleted},
       FtpStatus::Ok,
       false,
       false,
       {"STOR IMAGE.DAT.part", "RNTO IMAGE.DAT"},
       {"DELE"}},
      {"no rename, and nothing under the name",
       {stored,
        whole,
        {"RNFR", "550 Not allowed.\r\n"},
        {"SIZE", "550 No such file.\r\n"},
        stored,
        whole,
        deleted},
       FtpStatus::Ok,
       true,
       false,
       {"STOR IMAGE.DAT.part", "STOR IMAGE.DAT", "DELE IMAGE.DAT.part"},
       {"DELE IMAGE.DAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answers = ScriptedFtpPeer::LoggedIn();
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    ScriptedFtpPeer peer({"220 Hello.\r\n", false, answers});
    ASSERT_TRUE(peer.Running());
    auto ftp = MakeFtpConnection();
    ASSERT_EQ(ftp->Connect("127.0.0.1", peer.Port()), FtpStatus::Ok);
    ASSERT_EQ(ftp->Login("someone", "secret"), FtpStatus::Ok);
    FtpSendPlan plan;
    std::vector<FtpSendNote> notes;
    const FtpSendOutcome sent =
        SendFileSafely(*ftp, local, "IMAGE.DAT", kMiB, {}, plan,
                       [&](const FtpSendNote& note) { notes.push_back(note); });
    EXPECT_EQ(sent.status, c.status);
    EXPECT_EQ(sent.verified, c.verified);
    EXPECT_EQ(sent.keptAsPart, c.keptAsPart);
    if (c.status == FtpStatus::Ok && !c.verified) {
      ASSERT_FALSE(notes.empty());
      const auto unverified = std::find_if(notes.begin(), notes.end(), [](const FtpSendNote& n) {
        return n.step == FtpSendNote::NotVerified;
      });
      ASSERT_NE(unverified, notes.end());
      EXPECT_EQ(unverified->reply, "502 Unknown command.");
    }
    ftp->Quit();
    const std::vector<std::string> commands = peer.Commands();
    for (const std::string& once : c.sentOnce)
      EXPECT_EQ(std::count(commands.begin(), commands.end(), once), 1) << once;
    // A verb alone stands for every command of it.
    for (const std::string& never : c.neverSent)
      for (const std::string& command : commands)
        EXPECT_FALSE(command == never || command.rfind(never + " ", 0) == 0) << command;
  }
}

}  // namespace
}  // namespace keln::controls::test

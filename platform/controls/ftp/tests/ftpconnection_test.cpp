/*
 * Exercises the FTP client connection against a local server, scripted peers and a bare listening
 * socket, checking the FtpStatus each call returns along with Connected() and LastResponse(). The
 * covered calls are uploads with progress, size queries, folder commands, name checks, time-outs,
 * interrupts, hostile replies, listings and size-reply parsing. Every connection comes from
 * MakeFtpConnection and needs Connect before Login and Login before any command. The fixture
 * shares a fresh local folder, a running server rooted in its own fresh home, and a connection
 * that SetUp connects and logs in. Most tests are tables of cases, with SCOPED_TRACE naming the
 * row that failed.
 */
#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>

namespace keln::controls::test {
namespace {

namespace fs = std::filesystem;
using keln::controls::test::ScriptedFtpPeer;
// Used as the step passed to Put; the progress tests expect one report per full step of this many
// bytes.
constexpr uint64_t kMiB = 1024 * 1024;

// Writes exactly size bytes by repeating a 64 KiB block, so a size of 70000 takes one 65536-byte
// write and then one of 4464. A size of 0 skips the loop and leaves an empty file created by the
// stream.
void makeFile(const fs::path& file, uint64_t size) {
  std::ofstream out(file, std::ios::binary);
  // Byte i of the block holds i * 7 cut to a char, so the content is not uniform and a truncated
  // or shifted copy compares unequal.
  std::string block(64 * 1024, '\0');
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>(i * 7);
  for (uint64_t left = size; left > 0;) {
    // The last write is cut to what is left, and the value is at most 65536, so the narrowing to
    // size_t loses nothing.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

// Returns the whole file as a string; a file that cannot be opened reads as empty.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FtpConnectionTest : public ::testing::Test {
 protected:
  // An ASSERT here ends the test before its body runs, so no test body works with a server that
  // did not start or a connection that is not logged in.
  void SetUp() override {
    ASSERT_TRUE(server.Running()) << server.Error();
    ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
    ASSERT_EQ(ftp->Login(LocalFtpServer::kUser, LocalFtpServer::kPassword), FtpStatus::Ok);
  }

  // Members are built in declaration order before SetUp, so the server and the connection both
  // exist by the time SetUp uses them.
  fs::path local = keln::test::freshFolder("ftplocal");
  LocalFtpServer server{keln::test::freshFolder("ftphome")};
  std::unique_ptr<FtpConnection> ftp = MakeFtpConnection();
};

// Each case lists the exact sent counts expected. For 2 MiB + 1 bytes the reports are 1 MiB, 2 MiB
// and 2 MiB + 1: the partial last step gets its own report. A size that is a whole number of steps
// ends on its last step's report with no extra one, and an empty file still gets a single report
// of 0.
TEST_F(FtpConnectionTest, ProgressComesEveryStepAndExactlyOnceAtEachFilesEnd) {
  struct Case {
    const char* name;
    uint64_t size;
    std::vector<uint64_t> reports;
  };
  const Case cases[] = {
      {"empty.bin", 0, {0}},
      {"small.bin", 1000, {1000}},
      {"onestep.bin", kMiB, {kMiB}},
      {"steps.bin", 2 * kMiB, {kMiB, 2 * kMiB}},
      {"steps-and-a-byte.bin", 2 * kMiB + 1, {kMiB, 2 * kMiB, 2 * kMiB + 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeFile(local / c.name, c.size);
    std::vector<uint64_t> reports;
    const auto status = ftp->Put(local / c.name, c.name, kMiB, [&](uint64_t sent, uint64_t total) {
      EXPECT_EQ(total, c.size);
      reports.push_back(sent);
      return true;
    });
    EXPECT_EQ(status, FtpStatus::Ok) << ftp->LastResponse();
    EXPECT_EQ(reports, c.reports);
    // The server's copy must match the local file byte for byte, not just in length.
    EXPECT_EQ(readBytes(server.Home() / c.name), readBytes(local / c.name));
    // Starts at 1 rather than 0 so the empty case proves Size wrote 0 instead of leaving the value
    // untouched.
    uint64_t size = 1;
    EXPECT_EQ(ftp->Size(c.name, size), FtpStatus::Ok);
    EXPECT_EQ(size, c.size);
  }
}

// With an 8 MiB file and 1 MiB steps there would be eight reports. A false from the first one must
// end Put with Aborted and call the callback no more.
TEST_F(FtpConnectionTest, AFalseFromTheProgressStopsTheTransfer) {
  makeFile(local / "long.bin", 8 * kMiB);
  int calls = 0;
  const auto status = ftp->Put(local / "long.bin", "long.bin", kMiB, [&](uint64_t, uint64_t) {
    ++calls;
    return false;
  });
  EXPECT_EQ(status, FtpStatus::Aborted);
  EXPECT_EQ(calls, 1);
}

// The server side has huge.bin at 5000000000 bytes, above 2^32 = 4294967296, so a 32-bit parse
// would give a wrapped value. A name the server does not have gives Refused.
TEST_F(FtpConnectionTest, SizesOver4GiBComeWhole) {
  uint64_t size = 0;
  ASSERT_EQ(ftp->Size("huge.bin", size), FtpStatus::Ok);
  EXPECT_EQ(size, 5000000000ull);
  EXPECT_EQ(ftp->Size("absent.bin", size), FtpStatus::Refused);
}

// The name with a space checks that listed names are not split at spaces. The listing order is not
// fixed, hence the sort.
TEST_F(FtpConnectionTest, NamesAreListedAndFolderCommandsWork) {
  makeFile(server.Home() / "a.bin", 1);
  makeFile(server.Home() / "b c.bin", 1);
  ASSERT_EQ(ftp->MakeDir("DDP_001"), FtpStatus::Ok);
  std::vector<std::string> names;
  ASSERT_EQ(ftp->ListNames(names), FtpStatus::Ok);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DDP_001", "a.bin", "b c.bin"}));
  ASSERT_EQ(ftp->ChangeDir("DDP_001"), FtpStatus::Ok);
  std::string where;
  ASSERT_EQ(ftp->CurrentDir(where), FtpStatus::Ok);
  // The current folder is reported from the server's root, not the local home path.
  EXPECT_EQ(where, "/DDP_001");
  ASSERT_EQ(ftp->ChangeDirUp(), FtpStatus::Ok);
  ASSERT_EQ(ftp->Rename("a.bin", "d.bin"), FtpStatus::Ok);
  ASSERT_EQ(ftp->Delete("d.bin"), FtpStatus::Ok);
  ASSERT_EQ(ftp->RemoveDir("DDP_001"), FtpStatus::Ok);
  // The same vector is passed again and must hold only the new listing, so ListNames replaces its
  // contents rather than appending.
  ASSERT_EQ(ftp->ListNames(names), FtpStatus::Ok);
  EXPECT_EQ(names, std::vector<std::string>{"b c.bin"});
}

// Every operation must reject each name with BadName before sending anything. The kept.bin check
// afterwards shows no DELE ran through an embedded line break or a parent path.
TEST_F(FtpConnectionTest, LineBreaksNulsAndParentPartsInNamesNeverReachTheServer) {
  makeFile(server.Home() / "kept.bin", 1);
  makeFile(local / "x.bin", 1);
  fs::create_directories(server.Home() / "inner");
  ASSERT_EQ(ftp->ChangeDir("inner"), FtpStatus::Ok);
  // The NUL case needs the explicit length 3; built from the literal alone the string would stop
  // at the NUL.
  const std::string names[] = {
      "a\r\nDELE ../kept.bin", "a\nDELE ../kept.bin", std::string("a\0b", 3), "", "..",
      "../kept.bin",           "/inner/../kept.bin",  "..\\kept.bin"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // ChangeDir("inner") earlier means a parent part here would point back at the home folder that
    // holds kept.bin.
    EXPECT_EQ(ftp->MakeDir(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->ChangeDir(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->Delete(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->RemoveDir(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->Rename("x.bin", name), FtpStatus::BadName);
    EXPECT_EQ(ftp->Rename(name, "other.bin"), FtpStatus::BadName);
    uint64_t size = 0;
    EXPECT_EQ(ftp->Size(name, size), FtpStatus::BadName);
    // An empty callback is accepted, so no progress is reported.
    EXPECT_EQ(ftp->Put(local / "x.bin", name, kMiB, {}), FtpStatus::BadName);
  }
  EXPECT_TRUE(fs::exists(server.Home() / "kept.bin"));
  // Shows the text before the line break in the first two names was never used as a folder name.
  EXPECT_FALSE(fs::exists(server.Home() / "a"));
  // Two dots inside a name are no way up.
  EXPECT_EQ(ftp->MakeDir("a..b"), FtpStatus::Ok);
  // The folder is created inside inner because the session is still there after the rejected
  // ChangeDir calls.
  EXPECT_TRUE(fs::is_directory(server.Home() / "inner" / "a..b"));
}

// The server answers refused.bin with 552, which must stay in LastResponse. A missing local file
// fails with LocalFileError without ending the session. The dropped store comes last because it
// ends the connection and leaves no response.
TEST_F(FtpConnectionTest, RefusedAndDroppedStoresFail) {
  makeFile(local / "x.bin", 10);
  EXPECT_EQ(ftp->Put(local / "x.bin", "refused.bin", kMiB, {}), FtpStatus::Refused);
  EXPECT_EQ(ftp->LastResponse().substr(0, 3), "552");
  EXPECT_EQ(ftp->Put(local / "missing.bin", "x.bin", kMiB, {}), FtpStatus::LocalFileError);
  EXPECT_EQ(ftp->Put(local / "x.bin", "dropped.bin", kMiB, {}), FtpStatus::Closed);
  EXPECT_EQ(ftp->LastResponse(), "");
  EXPECT_FALSE(ftp->Connected());
}

// A link is never followed: what it points at (here a private file) is not
// sent, and nothing arrives.
TEST_F(FtpConnectionTest, ALinkIsNotSent) {
  // The link target sits in a separate folder so the test can show its content never reaches the
  // server.
  const fs::path secret = keln::test::freshFolder("ftpprivate") / "id_rsa";
  makeFile(secret, 10);
  fs::create_symlink(secret, local / "IMAGE.DAT");
  EXPECT_EQ(ftp->Put(local / "IMAGE.DAT", "IMAGE.DAT", kMiB, {}), FtpStatus::LocalFileError);
  EXPECT_FALSE(fs::exists(server.Home() / "IMAGE.DAT"));
}

// Login before Connect gives NotConnected. kFtpMaxCredentialBytes is the longest allowed value,
// and one byte more in either the user or the password gives CredentialsTooLong. A wrong password
// reaches the server and returns Refused with its 530 reply.
TEST(FtpConnectionLoginTest, OverlongCredentialsAreRefusedBeforeSending) {
  LocalFtpServer server{keln::test::freshFolder("ftphome")};
  ASSERT_TRUE(server.Running()) << server.Error();
  auto ftp = MakeFtpConnection();
  EXPECT_EQ(ftp->Login("u", "p"), FtpStatus::NotConnected);
  ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
  const std::string longest(kFtpMaxCredentialBytes, 'u');
  EXPECT_EQ(ftp->Login(longest + "u", "p"), FtpStatus::CredentialsTooLong);
  EXPECT_EQ(ftp->Login("u", longest + "p"), FtpStatus::CredentialsTooLong);
  EXPECT_EQ(ftp->Login(LocalFtpServer::kUser, "wrong"), FtpStatus::Refused);
  EXPECT_EQ(ftp->LastResponse().substr(0, 3), "530");
}

TEST(FtpConnectionLoginTest, NothingListensGivesConnectFailed) {
  // A port that was free a moment ago: bound, then closed.
  uint16_t port = 0;
  // The port is filled in by the call. With false the socket is bound but, as the proxy tests
  // note, never listening, so after close a connect there has nothing to reach.
  const int s = BindLoopback(port, false);
  ASSERT_GE(s, 0);
  close(s);
  auto ftp = MakeFtpConnection();
  EXPECT_EQ(ftp->Connect("127.0.0.1", port), FtpStatus::ConnectFailed);
  EXPECT_FALSE(ftp->Connected());
}

// Data goes to the server the control connection reached, whatever the
// passive reply names; a reply whose numbers cannot be an address and port
// is refused, and nothing is sent anywhere.
TEST(FtpPassiveTest, DataGoesOnlyToTheControlPeer) {
  // Each user makes the server give a different passive reply. The first names another address and
  // must still succeed; the other two carry numbers that cannot be an address and port and must
  // give BadPassiveReply. ListNames uses a data connection as well, so it must return the same
  // status as Put.
  LocalFtpServer server{keln::test::freshFolder("ftppasv")};
  ASSERT_TRUE(server.Running()) << server.Error();
  const fs::path file = keln::test::freshFolder("ftppasvlocal") / "x.bin";
  makeFile(file, 3000);
  const std::pair<const char*, FtpStatus> cases[] = {
      {LocalFtpServer::kPassiveElsewhereUser, FtpStatus::Ok},
      {LocalFtpServer::kPassiveShortUser, FtpStatus::BadPassiveReply},
      {LocalFtpServer::kPassiveBigUser, FtpStatus::BadPassiveReply},
  };
  for (const auto& [user, expected] : cases) {
    SCOPED_TRACE(user);
    const std::string remote = std::string(user) + ".bin";
    auto ftp = MakeFtpConnection();
    ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
    ASSERT_EQ(ftp->Login(user, LocalFtpServer::kPassword), FtpStatus::Ok);
    EXPECT_EQ(ftp->Put(file, remote, kMiB, {}), expected);
    // A file exists on the server only in the case expected to succeed.
    EXPECT_EQ(fs::exists(server.Home() / remote), expected == FtpStatus::Ok);
    std::vector<std::string> names;
    EXPECT_EQ(ftp->ListNames(names), expected);
    // The connection itself stays usable.
    std::string folder;
    // A bad passive reply fails only that transfer; a command on the control connection still
    // works.
    EXPECT_EQ(ftp->CurrentDir(folder), FtpStatus::Ok);
  }
}

// Servers that stop answering, stop reading, never confirm a file or never
// end a reply: each call ends by the idle time-out (short here) with its own
// status and leaves the connection closed.
TEST(FtpTimeoutTest, EveryWaitEndsByTheIdleTimeOut) {
  // A short idle time keeps the seven cases quick, and every case is expected to end with the
  // connection closed.
  constexpr auto kIdle = std::chrono::milliseconds(300);
  LocalFtpServer server{keln::test::freshFolder("ftpstall")};
  ASSERT_TRUE(server.Running()) << server.Error();
  const fs::path local = keln::test::freshFolder("ftpstalllocal");
  // Larger than every socket buffer between the two ends; sparse, so
  // nothing is written to the disk.
  { std::ofstream(local / "big.bin", std::ios::binary); }
  // 64 MiB is more than the socket buffers can hold, so once the server stops reading, Put must
  // block on sending until the time-out.
  fs::resize_file(local / "big.bin", 64 * kMiB);
  makeFile(local / "small.bin", 10);

  uint16_t silentPort = 0;
  const int silent = BindLoopback(silentPort, true);  // never accepts, never greets
  ASSERT_GE(silent, 0);
  // endless repeats a continuation line for ever, and unending never ends its line; both must end
  // with ReplyTooLong. web replies with non-FTP text and gives BadReply. greetsOnly greets once
  // and then stays silent.
  ScriptedFtpPeer endless(ScriptedFtpPeer::Kind::Repeat, "220-Welcome, and welcome again\r\n");
  ScriptedFtpPeer unending(ScriptedFtpPeer::Kind::Repeat, "220 no line end ");
  ScriptedFtpPeer web(ScriptedFtpPeer::Kind::Once, "HTTP/1.0 400 Bad Request\r\n\r\n");
  ScriptedFtpPeer greetsOnly(ScriptedFtpPeer::Kind::Once, "220 Hello\r\n");
  ASSERT_TRUE(endless.Running() && unending.Running() && web.Running() && greetsOnly.Running());

  struct Case {
    const char* name;
    uint16_t port;
    // Empty for the cases where Connect itself is the step that fails.
    std::function<FtpStatus(FtpConnection&)> run;  // after Connect and, on `server`, Login
    FtpStatus connected;
    FtpStatus expected;
  };
  // Returns a step that uploads one file. local is captured by reference and the literal pointers
  // by copy; all of them outlive the cases array. As the case names say, the server stops reading
  // for stall.bin and never confirms no226.bin.
  auto put = [&](const char* file, const char* remote) {
    return
        [&local, file, remote](FtpConnection& c) { return c.Put(local / file, remote, kMiB, {}); };
  };
  const Case cases[] = {
      {"a server that never greets", silentPort, {}, FtpStatus::TimedOut, FtpStatus::TimedOut},
      {"an endless multi-line greeting",
       endless.Port(),
       {},
       FtpStatus::ReplyTooLong,
       FtpStatus::ReplyTooLong},
      {"a greeting without a line end",
       unending.Port(),
       {},
       FtpStatus::ReplyTooLong,
       FtpStatus::ReplyTooLong},
      {"a server that is not FTP", web.Port(), {}, FtpStatus::BadReply, FtpStatus::BadReply},
      {"no answer to a command", greetsOnly.Port(),
       [](FtpConnection& c) { return c.Login("someone", "secret"); }, FtpStatus::Ok,
       FtpStatus::TimedOut},
      {"a server that stops reading", server.Port(), put("big.bin", "stall.bin"), FtpStatus::Ok,
       FtpStatus::TimedOut},
      {"a file never confirmed", server.Port(), put("small.bin", "no226.bin"), FtpStatus::Ok,
       FtpStatus::TimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ftp = MakeFtpConnection();
    ftp->SetIdleTimeout(kIdle);
    const FtpStatus connected = ftp->Connect("127.0.0.1", c.port);
    EXPECT_EQ(connected, c.connected);
    // A failed Connect must leave nothing connected. Those cases have no run step, so the loop
    // moves on.
    if (connected != FtpStatus::Ok) {
      EXPECT_FALSE(ftp->Connected());
      continue;
    }
    // Only the real server needs a login; for greetsOnly the run step is itself the Login that
    // gets no answer.
    if (c.port == server.Port()) {
      ASSERT_EQ(ftp->Login(LocalFtpServer::kUser, LocalFtpServer::kPassword), FtpStatus::Ok);
    }
    EXPECT_EQ(c.run(*ftp), c.expected);
    EXPECT_FALSE(ftp->Connected());
    // After a time-out the connection is closed and LastResponse is cleared.
    EXPECT_EQ(ftp->LastResponse(), "");
  }
  // Closed only after all cases, because the first case needs the listener open.
  close(silent);
}

// An interrupt from another thread ends a wait at once, also with the idle
// time-out at its default of 100 s.
TEST(FtpTimeoutTest, AnInterruptEndsAnyWaitAtOnce) {
  // The default 100 s idle time-out stays in place, so an end within 5 s can only come from the
  // interrupt.
  LocalFtpServer server{keln::test::freshFolder("ftpinterrupt")};
  ASSERT_TRUE(server.Running()) << server.Error();
  const fs::path local = keln::test::freshFolder("ftpinterruptlocal");
  { std::ofstream(local / "big.bin", std::ios::binary); }
  fs::resize_file(local / "big.bin", 64 * kMiB);
  uint16_t silentPort = 0;
  const int silent = BindLoopback(silentPort, true);
  ASSERT_GE(silent, 0);

  // Each call says when it is about to wait for good.
  struct Case {
    const char* name;
    std::function<FtpStatus(FtpConnection&, std::promise<void>&)> run;
  };
  const Case cases[] = {
      {"a greeting that never comes",
       [&](FtpConnection& c, std::promise<void>& waiting) {
         // Signals just before Connect, whose greeting never arrives from the non-accepting
         // listener.
         waiting.set_value();
         return c.Connect("127.0.0.1", silentPort);
       }},
      {"a server that stops reading",
       [&](FtpConnection& c, std::promise<void>& waiting) {
         const FtpStatus connected = c.Connect("127.0.0.1", server.Port());
         // On a setup failure the promise is still fulfilled so reached.wait() in the main thread
         // cannot hang. The status returned then fails the Aborted expectation.
         if (connected != FtpStatus::Ok ||
             c.Login(LocalFtpServer::kUser, LocalFtpServer::kPassword) != FtpStatus::Ok) {
           waiting.set_value();
           return connected;
         }
         bool told = false;
         return c.Put(local / "big.bin", "stall.bin", kMiB, [&](uint64_t, uint64_t) {
           // std::exchange returns the old flag, so set_value runs only on the first report; a
           // second set_value on the same promise would throw.
           if (!std::exchange(told, true))
             waiting.set_value();
           return true;
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The interrupt is shared between this thread and the connection and must be set before the
    // call starts.
    auto interrupt = std::make_shared<FtpInterrupt>();
    auto ftp = MakeFtpConnection();
    ftp->SetInterrupt(interrupt);
    std::promise<void> waiting;
    auto reached = waiting.get_future();
    const auto started = std::chrono::steady_clock::now();
    // Runs the call on another thread. The references it captures stay valid because call.get()
    // waits for it before the loop iteration ends.
    auto call = std::async(std::launch::async, [&] { return c.run(*ftp, waiting); });
    reached.wait();
    // Triggered only after the call has said it is about to wait.
    interrupt->Trigger();
    EXPECT_EQ(call.get(), FtpStatus::Aborted);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
        << "ended by the interrupt, not by the idle time-out";
    EXPECT_FALSE(ftp->Connected());
  }
  close(silent);
}

// Servers that keep every single reply inside the idle time-out and yet
// never answer: "wait" replies paced or as fast as they go, and a listing
// trickled a byte at a time. Each step has one deadline however the server
// paces it, and preliminary replies are counted, so each call ends (with
// the connection closed) instead of being held for ever.
TEST(FtpHostilePeerTest, EveryStepEndsByItsOneDeadlineHoweverTheServerPacesIt) {
  // Each reply comes within the 300 ms idle time, so only a deadline for the whole step or a limit
  // on preliminary replies can end these calls.
  constexpr auto kIdle = std::chrono::milliseconds(300);
  constexpr auto kPace = std::chrono::milliseconds(100);
  using Data = ScriptedFtpPeer::Data;
  // A script whose only answer, given to USER, is a 150 "wait" reply, sent at the given pace; an
  // empty pace means as fast as it goes.
  auto waitAfterUser = [](std::chrono::milliseconds pace) {
    return ScriptedFtpPeer::Script{
        "220 Hello.\r\n", false, {{"USER", "150 Wait.\r\n", Data::None, "", "", true}}, pace};
  };
  // The standard login answers, followed by one extra answer for the command under test.
  auto loggedIn = [](ScriptedFtpPeer::Answer last, std::chrono::milliseconds pace) {
    auto answers = ScriptedFtpPeer::LoggedIn();
    answers.push_back(std::move(last));
    return ScriptedFtpPeer::Script{"220 Hello.\r\n", false, std::move(answers), pace};
  };
  auto login = [](FtpConnection& c) { return c.Login("someone", "secret"); };
  auto list = [](FtpConnection& c) {
    const FtpStatus in = c.Login("someone", "secret");
    std::vector<FtpListEntry> entries;
    // ListEntries runs only after a good login; otherwise the login's status is returned so that
    // failure is what gets checked.
    return in == FtpStatus::Ok ? c.ListEntries(entries) : in;
  };
  struct Case {
    const char* name;
    ScriptedFtpPeer::Script script;
    std::function<FtpStatus(FtpConnection&)> run;  // after Connect; none: Connect is the step
    FtpStatus expected;
  };
  // Paced replies end by the step's deadline with TimedOut. Unpaced replies are caught by the
  // count of preliminary replies first, giving OutOfTurn.
  const Case cases[] = {
      {"120 each 100 ms instead of a greeting",
       {"120 Ready soon.\r\n", true, {}, kPace},
       {},
       FtpStatus::TimedOut},
      {"120 as fast as it goes", {"120 Ready soon.\r\n", true, {}, {}}, {}, FtpStatus::OutOfTurn},
      {"150 each 100 ms after USER", waitAfterUser(kPace), login, FtpStatus::TimedOut},
      {"150 as fast as it goes after USER", waitAfterUser({}), login, FtpStatus::OutOfTurn},
      {"a listing trickled a byte each 100 ms",
       loggedIn({"MLSD", "150 Here it comes.\r\n", Data::Trickle, "type=file;size=1; a\r\n",
                 "226 Done.\r\n"},
                kPace),
       list, FtpStatus::TimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpPeer peer(c.script);
    ASSERT_TRUE(peer.Running());
    auto ftp = MakeFtpConnection();
    ftp->SetIdleTimeout(kIdle);
    const auto started = std::chrono::steady_clock::now();
    FtpStatus status = ftp->Connect("127.0.0.1", peer.Port());
    // With no run step, Connect's status is the result compared.
    if (c.run) {
      ASSERT_EQ(status, FtpStatus::Ok);
      status = c.run(*ftp);
    }
    EXPECT_EQ(status, c.expected);
    // Five seconds is far above the 300 ms idle time, yet bounded, so a server that kept the call
    // alive by pacing would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(ftp->Connected());
  }
}

// A reply that answers no command sent (one that came before the command,
// or one of another command's kind) ends the session, and nothing is done
// on it (a server's goodbye that came so is kept as its word); a listing broken off by a reset is
// not taken for the folder even when the server calls it complete; a server that wants an account
// besides the password is refused, and the password is never sent.
TEST(FtpHostilePeerTest, RepliesOutOfTurnBrokenListingsAndAccountsAreRefused) {
  using Data = ScriptedFtpPeer::Data;
  // Appends the given answers after the standard login answers.
  auto withLogin = [](std::vector<ScriptedFtpPeer::Answer> more) {
    auto answers = ScriptedFtpPeer::LoggedIn();
    answers.insert(answers.end(), more.begin(), more.end());
    return answers;
  };
  std::string names;
  for (int i = 0; i < 20000; ++i)
    names += "IMAGE" + std::to_string(i) + ".DAT\r\n";
  // Cut at half the bytes, which can fall inside a line, so the data connection breaks off partway
  // through the listing.
  const std::string half = names.substr(0, names.size() / 2);
  // PWD's answer in the script carries a second reply behind it. Unless the client notices that
  // reply, it would be taken as the answer to DELE.
  auto folderThenDelete = [](FtpConnection& c) {
    std::string folder;
    const FtpStatus first = c.CurrentDir(folder);
    return first == FtpStatus::Ok ? c.Delete("old.bin") : first;
  };
  auto listNames = [](FtpConnection& c) {
    std::vector<std::string> listed;
    const FtpStatus status = c.ListNames(listed);
    // An Ok status counts only with all 20000 names, so a partial listing cannot pass as the
    // folder.
    EXPECT_TRUE(status != FtpStatus::Ok || listed.size() == 20000u);
    return status;
  };
  struct Case {
    const char* name;
    ScriptedFtpPeer::Script script;
    std::function<FtpStatus(FtpConnection&)> run;  // after Connect and Login
    FtpStatus expected;
    bool connected;
    const char* lastResponse;
    const char* neverSent;  // a command the client must not send
  };
  // Cases with neverSent also check that the command following a reply out of turn never went out.
  const Case cases[] = {
      {"an answer before the command",
       {"220 Hello.\r\n", false, withLogin({{"PWD", "257 \"/\"\r\n250 Extra.\r\n"}})},
       folderThenDelete,
       FtpStatus::OutOfTurn,
       false,
       "",
       "DELE"},
      {"a goodbye before the command",
       {"220 Hello.\r\n", false, withLogin({{"PWD", "257 \"/\"\r\n421 Idle for too long.\r\n"}})},
       folderThenDelete,
       FtpStatus::Closed,
       false,
       "421 Idle for too long.",
       "DELE"},
      {"a transfer's end as the answer to SIZE",
       {"220 Hello.\r\n", false, withLogin({{"SIZE", "226 Done.\r\n"}})},
       [](FtpConnection& c) {
         uint64_t size = 0;
         return c.Size("old.bin", size);
       },
       FtpStatus::OutOfTurn,
       false,
       "",
       nullptr},
      {"a listing reset halfway, then 226",
       {"220 Hello.\r\n", false,
        withLogin({{"NLST", "150 Here.\r\n", Data::GiveThenReset, half, "226 Done.\r\n"}})},
       listNames,
       FtpStatus::ListingBroken,
       true,
       "",
       nullptr},
      {"a whole listing, for comparison",
       {"220 Hello.\r\n", false,
        withLogin({{"NLST", "150 Here.\r\n", Data::Give, names, "226 Done.\r\n"}})},
       listNames,
       FtpStatus::Ok,
       true,
       "226 Done.",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpPeer peer(c.script);
    ASSERT_TRUE(peer.Running());
    auto ftp = MakeFtpConnection();
    // A long idle time, so no time-out can end these cases instead of the behaviour under test.
    ftp->SetIdleTimeout(std::chrono::seconds(10));
    ASSERT_EQ(ftp->Connect("127.0.0.1", peer.Port()), FtpStatus::Ok);
    ASSERT_EQ(ftp->Login("someone", "secret"), FtpStatus::Ok);
    EXPECT_EQ(c.run(*ftp), c.expected);
    EXPECT_EQ(ftp->Connected(), c.connected);
    EXPECT_EQ(ftp->LastResponse(), c.lastResponse);
    // Ends the session before the commands the peer recorded are checked.
    ftp->Quit();
    if (c.neverSent) {
      for (const std::string& command : peer.Commands())
        EXPECT_NE(command.rfind(c.neverSent, 0), 0u) << command;
    }
  }

  // USER is answered with 332. Even though the script has an answer ready for PASS, the client
  // must stop with AccountNeeded and never send the password.
  ScriptedFtpPeer account(ScriptedFtpPeer::Script{
      "220 Hello.\r\n", false, {{"USER", "332 Need an account.\r\n"}, {"PASS", "230 In.\r\n"}}});
  auto ftp = MakeFtpConnection();
  ASSERT_EQ(ftp->Connect("127.0.0.1", account.Port()), FtpStatus::Ok);
  EXPECT_EQ(ftp->Login("someone", "secret"), FtpStatus::AccountNeeded);
  EXPECT_EQ(ftp->LastResponse(), "332 Need an account.");
  ftp->Quit();
  for (const std::string& command : account.Commands())
    EXPECT_NE(command.rfind("PASS", 0), 0u) << "the password went to a server that wants more";
}

// ListEntries gives each entry's name, whether it is a folder, and its size when known. The order
// is not fixed, so entries are sorted by name; in byte order upper case comes first, so endless
// sorts last.
TEST_F(FtpConnectionTest, MachineListingsGiveKindsAndSizesAndEndlessListingsAreRefused) {
  makeFile(server.Home() / "IMAGE.DAT", 3000);
  fs::create_directories(server.Home() / "SIDEALAYER0");
  fs::create_directories(server.Home() / "endless");
  std::vector<FtpListEntry> entries;
  ASSERT_EQ(ftp->ListEntries(entries), FtpStatus::Ok);
  std::sort(entries.begin(), entries.end(),
            [](const FtpListEntry& a, const FtpListEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "IMAGE.DAT");
  EXPECT_FALSE(entries[0].folder);
  EXPECT_TRUE(entries[0].sizeKnown);
  EXPECT_EQ(entries[0].size, 3000u);
  EXPECT_EQ(entries[1].name, "SIDEALAYER0");
  EXPECT_TRUE(entries[1].folder);

  // A server that keeps sending a listing is left at the bound, with the
  // connection closed.
  ASSERT_EQ(ftp->ChangeDir("endless"), FtpStatus::Ok);
  // The endless folder makes the server keep sending; the listing stops at the bound with
  // ListingTooLarge and the connection closed.
  EXPECT_EQ(ftp->ListEntries(entries), FtpStatus::ListingTooLarge);
  EXPECT_FALSE(ftp->Connected());
  // A new Connect and Login on the same object are needed to show ListNames hits the same bound.
  ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
  ASSERT_EQ(ftp->Login(LocalFtpServer::kUser, LocalFtpServer::kPassword), FtpStatus::Ok);
  ASSERT_EQ(ftp->ChangeDir("endless"), FtpStatus::Ok);
  std::vector<std::string> names;
  EXPECT_EQ(ftp->ListNames(names), FtpStatus::ListingTooLarge);

  // A server without machine listings says so, and stays connected.
  auto plain = MakeFtpConnection();
  ASSERT_EQ(plain->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
  ASSERT_EQ(plain->Login(LocalFtpServer::kNoMlsdUser, LocalFtpServer::kPassword), FtpStatus::Ok);
  // For this user the server has no machine listing. ListEntries gives Unsupported, yet the
  // session stays usable, as the ListNames call shows.
  EXPECT_EQ(plain->ListEntries(entries), FtpStatus::Unsupported);
  EXPECT_EQ(plain->ListNames(names), FtpStatus::Ok);
}

// Only a 213 reply with a whole number fits, and a trailing space is allowed. An empty number,
// trailing letters, a minus sign and a value above 18446744073709551615, the largest uint64_t, are
// all rejected.
TEST(FtpSizeReplyTest, OnlyWholeSizeRepliesParse) {
  const std::pair<const char*, bool> cases[] = {
      {"213 5000000000", true}, {"213 0", true},
      {"213 12 ", true},        {"550 No such file", false},
      {"213 ", false},          {"213 12x", false},
      {"213 -1", false},        {"213 99999999999999999999999", false},
  };
  for (const auto& [reply, ok] : cases) {
    uint64_t size = 0;
    EXPECT_EQ(ParseFtpSizeReply(reply, size), ok) << reply;
  }
}

}  // namespace
}  // namespace keln::controls::test

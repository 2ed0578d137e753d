/*
 * Drives CFTPSession against a local FTP server rooted in a fresh folder, and against a local
 * SOCKS proxy where one is needed. The usual order is configure, Connect, optionally SetCallback,
 * then UploadFiles, which returns at once while the transfer runs on its own thread. JoinUpload
 * waits for that thread; afterwards the test reads the session's states, message, notes and counts
 * and checks the server's home folder. Progress callbacks run on the upload thread, so tests use
 * promises to hold or observe it mid-transfer. English texts make the messages comparable to
 * literal strings.
 */
#include <delivery/ftpsession.h>

#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/localsocksproxy.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>

#include <app/testing/englishtexts.h>

namespace delivery::test {
namespace {

namespace fs = std::filesystem;
using keln::controls::test::LocalFtpServer;
constexpr uint64_t kMiB = 1024 * 1024;

// Writes in blocks of at most 1 MiB, so a large file needs no buffer of its full size; a size of 0
// leaves an empty file.
void makeFile(const fs::path& file, uint64_t size) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(static_cast<size_t>(std::min<uint64_t>(size, kMiB)), 'k');
  for (uint64_t left = size; left > 0; left -= std::min<uint64_t>(left, kMiB))
    out.write(block.data(), static_cast<std::streamsize>(std::min<uint64_t>(left, kMiB)));
}

// Keeps one progress callback's values for checks after the join.
struct Report {
  int queueIndex;
  uint64_t sent;
  uint64_t total;
};

class FtpSessionTest : public ::testing::Test {
 protected:
  // Every test needs the server, and its error text explains a failed start.
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }

  // Points the session at the local server in passive mode; each setter returns 1 while the
  // session is not connected. The password parameter lets a test log in with a wrong one.
  void configure(CFTPSession& s, const std::string& password = LocalFtpServer::kPassword) {
    ASSERT_EQ(s.SetHost("127.0.0.1"), 1);
    ASSERT_EQ(s.SetPort(server.Port()), 1);
    ASSERT_EQ(s.SetUser(LocalFtpServer::kUser), 1);
    ASSERT_EQ(s.SetPassword(password), 1);
    ASSERT_EQ(s.SetPassive(1), 1);
  }

  apptest::EnglishTexts texts;  // the messages are read as the user reads them
  fs::path local = keln::test::freshFolder("sessionlocal");
  LocalFtpServer server{keln::test::freshFolder("sessionhome")};
  CFTPSession session;
};

TEST_F(FtpSessionTest, AnUploadSendsEveryFileReportingEachEndOnce) {
  configure(session);
  ASSERT_EQ(session.Connect(), 1);
  // Once connected, every connection setter refuses with 0.
  EXPECT_EQ(session.SetHost("other"), 0);
  EXPECT_EQ(session.SetPort(1), 0);
  EXPECT_EQ(session.SetUser("other"), 0);
  EXPECT_EQ(session.SetPassword("other"), 0);
  makeFile(local / "IMAGE.DAT", 2 * kMiB);
  makeFile(local / "DDPMS", 0);
  std::vector<Report> reports;
  ASSERT_EQ(session.SetCallback(
                [&](uint64_t sent, uint64_t total, const FTPProgressTag_t& tag) {
                  EXPECT_EQ(tag.remoteFolder, "/");
                  // The callback runs on the upload thread; the vector is read only after
                  // JoinUpload.
                  reports.push_back({tag.queueIndex, sent, total});
                  // Returning 1 lets the upload go on.
                  return 1;
                },
                kMiB, 100000),
            1);
  // Each item gives the local path, the remote name and the queue index that comes back in the
  // progress tag.
  ASSERT_EQ(session.UploadFiles({{(local / "IMAGE.DAT").string(), "IMAGE.DAT", 0},
                                 {(local / "DDPMS").string(), "DDPMS", 1}},
                                "/"),
            1);
  session.JoinUpload();
  EXPECT_EQ(session.GetThreadState(), kUploadFinished);
  EXPECT_EQ(session.GetTransferState(), kTransferIdle);
  EXPECT_EQ(session.GetMessage(), "");
  // There are three reports: the 2 MiB file reports at 1 MiB and at 2 MiB, and the empty DDPMS
  // reports once at its end, with a total of 0.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].sent, kMiB);
  EXPECT_EQ(reports[1].sent, 2 * kMiB);
  EXPECT_EQ(reports[1].total, 2 * kMiB);
  EXPECT_EQ(reports[2].queueIndex, 1);
  EXPECT_EQ(reports[2].total, 0u);
  EXPECT_EQ(fs::file_size(server.Home() / "IMAGE.DAT"), 2 * kMiB);
  EXPECT_TRUE(fs::exists(server.Home() / "DDPMS"));

  auto names = session.ListNames();
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"DDPMS", "IMAGE.DAT"}));
  uint64_t size = 0;
  EXPECT_EQ(session.GetSize("huge.bin", size), 1);
  // The expected size is above 2^32 (4294967296), so it must come back whole in 64 bits.
  EXPECT_EQ(size, 5000000000ull);
  // An empty name gives 0.
  EXPECT_EQ(session.GetSize("", size), 0);
  session.Disconnect();
  // After Disconnect the session holds no last response and cannot list.
  EXPECT_EQ(session.IsLoggedIn(), 0);
  EXPECT_FALSE(session.GetLastResponse());
  EXPECT_FALSE(session.ListNames());
}

TEST_F(FtpSessionTest, MissingOrOverlongCredentialsFailBeforeAnyContact) {
  // A listening socket of the test's own: a connection attempt would queue.
  uint16_t port = 0;
  const int listener = keln::controls::test::BindLoopback(port, true);
  ASSERT_GE(listener, 0);

  // One byte beyond the credential limit.
  const std::string overlong(keln::controls::kFtpMaxCredentialBytes + 1, 'x');
  // The cases are an empty password, an empty user, and each credential one byte too long.
  const std::pair<std::string, std::string> cases[] = {
      {"user", ""}, {"", "pass"}, {overlong, "pass"}, {"user", overlong}};
  for (const auto& [user, password] : cases) {
    CFTPSession s;
    ASSERT_EQ(s.SetHost("127.0.0.1"), 1);
    ASSERT_EQ(s.SetPort(port), 1);
    ASSERT_EQ(s.SetUser(user), 1);
    ASSERT_EQ(s.SetPassword(password), 1);
    // Each Connect fails before dialling; only the overlong cases report CredentialsTooLong.
    EXPECT_EQ(s.Connect(), 0);
    EXPECT_EQ(s.IsLoggedIn(), 0);
    if (user.size() > keln::controls::kFtpMaxCredentialBytes ||
        password.size() > keln::controls::kFtpMaxCredentialBytes) {
      EXPECT_EQ(s.LastStatus(), keln::controls::FtpStatus::CredentialsTooLong);
    }
  }
  // A zero time-out makes poll return at once; a readable listener would mean that one of the
  // failed Connects queued a connection.
  pollfd p{listener, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0) << "a connection reached the server";
  close(listener);

  // A wrong password does reach the real server, and the login fails.
  configure(session, "wrong");
  EXPECT_EQ(session.Connect(), 0);
}

TEST_F(FtpSessionTest, APassiveConnectionIsNeverSwitchedToActive) {
  configure(session);
  ASSERT_EQ(session.Connect(), 1);
  // Switching a logged-in passive session to active is refused.
  EXPECT_EQ(session.SetPassive(0), 0);
  session.Disconnect();
  // After Disconnect the same change is accepted.
  ASSERT_EQ(session.SetPassive(0), 1);
  ASSERT_EQ(session.Connect(), 1);
  EXPECT_EQ(session.SetPassive(0), 1);
  // Still passive: a listing opens its data connection as before.
  EXPECT_TRUE(session.ListNames());
}

TEST_F(FtpSessionTest, OnlyOneUploadRunsInTheProcess) {
  configure(session);
  ASSERT_EQ(session.Connect(), 1);
  // A second session is logged in at the same time, to show that the limit holds across sessions
  // and not only within one.
  CFTPSession other;
  configure(other);
  ASSERT_EQ(other.Connect(), 1);
  makeFile(local / "a.bin", 3 * kMiB);
  std::promise<void> reached;
  std::promise<void> release;
  auto released = release.get_future();
  // Touched only on the upload thread, inside the callback.
  bool first = true;
  ASSERT_EQ(session.SetCallback(
                [&](uint64_t, uint64_t, const FTPProgressTag_t&) {
                  if (first) {
                    first = false;
                    reached.set_value();
                    // Holds the upload thread in its first report until release, so the upload is
                    // surely running while the main thread checks.
                    released.wait();
                  }
                  return 1;
                },
                kMiB, 100000),
            1);
  const std::vector<FTPUploadItem_t> items{{(local / "a.bin").string(), "a.bin", 0}};
  ASSERT_EQ(session.UploadFiles(items, "/"), 1);
  reached.get_future().wait();
  EXPECT_EQ(session.GetThreadState(), kUploadRunning);
  EXPECT_EQ(session.GetTransferState(), kTransferSending);
  // A second session and the running session itself are both refused while this upload runs.
  EXPECT_EQ(other.UploadFiles(items, "/"), 0);
  EXPECT_EQ(session.UploadFiles(items, "/"), 0);
  // Releasing lets the callback return and the 3 MiB file finish.
  release.set_value();
  session.JoinUpload();
  EXPECT_EQ(session.GetMessage(), "");
  EXPECT_EQ(fs::file_size(server.Home() / "a.bin"), 3 * kMiB);
  // Once it has ended, another upload may start, here or in another session.
  ASSERT_EQ(other.UploadFiles(items, "/"), 1);
  other.JoinUpload();
  EXPECT_EQ(other.GetThreadState(), kUploadFinished);
}

// The upload tells its steps for the window's log, and counts the files it
// put in place and those of them the server could not verify: a server
// without SIZE takes the file, but no plain success is made of it.
TEST_F(FtpSessionTest, AnUploadTellsItsStepsAndWhatItCouldNotVerify) {
  makeFile(local / "x.bin", 1000);
  struct Case {
    const char* user;
    std::vector<std::string> notes;
    int unverified;
  };
  // The file is sent as x.bin.part, checked by size, then renamed. The kNoSizeUser login gets a
  // 502 reply to SIZE, so the check note carries that reply and the file counts as unverified. It
  // is still renamed, and the message stays empty.
  const Case cases[] = {
      {LocalFtpServer::kUser,
       {"Sent x.bin.part: 1000 bytes", "The server holds all 1000 bytes of x.bin.part",
        "Renamed x.bin.part to x.bin"},
       0},
      {LocalFtpServer::kNoSizeUser,
       {"Sent x.bin.part: 1000 bytes",
        "The server could not tell the size of x.bin.part, so the copy is not verified. The "
        "server said: 502 Command not implemented.",
        "Renamed x.bin.part to x.bin"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    CFTPSession s;
    configure(s);
    ASSERT_EQ(s.SetUser(c.user), 1);
    ASSERT_EQ(s.Connect(), 1);
    ASSERT_EQ(s.UploadFiles({{(local / "x.bin").string(), "x.bin", 0}}, "/"), 1);
    s.JoinUpload();
    EXPECT_EQ(s.GetMessage(), "");
    // TakeNotes hands the notes over and clears them.
    EXPECT_EQ(s.TakeNotes(), c.notes);
    EXPECT_TRUE(s.TakeNotes().empty()) << "each note is taken once";
    EXPECT_EQ(s.SentFiles(), 1);
    EXPECT_EQ(s.UnverifiedFiles(), c.unverified);
    EXPECT_EQ(fs::file_size(server.Home() / "x.bin"), 1000u);
  }
}

// A two-sided set: its layer files go into their folders, made on the
// server before the first of their files, directly or through a proxy.
TEST_F(FtpSessionTest, AnUploadMakesTheLayerFoldersOfItsFiles) {
  using keln::controls::test::LocalSocksProxy;
  makeFile(local / "DDPMS", 10);
  fs::create_directories(local / "SIDEALAYER0");
  fs::create_directories(local / "SIDEALAYER1");
  makeFile(local / "SIDEALAYER0" / "IMAGE.DAT", 3000);
  makeFile(local / "SIDEALAYER0" / "PQDESCR", 20);
  makeFile(local / "SIDEALAYER1" / "IMAGE.DAT", 4000);
  // The remote names carry the layer folder, while DDPMS goes into the upload folder itself.
  const std::vector<FTPUploadItem_t> items = {
      {(local / "DDPMS").string(), "DDPMS", 0},
      {(local / "SIDEALAYER0" / "IMAGE.DAT").string(), "SIDEALAYER0/IMAGE.DAT", 1},
      {(local / "SIDEALAYER0" / "PQDESCR").string(), "SIDEALAYER0/PQDESCR", 2},
      {(local / "SIDEALAYER1" / "IMAGE.DAT").string(), "SIDEALAYER1/IMAGE.DAT", 3}};
  // A SOCKS4 proxy that takes the user "plant".
  LocalSocksProxy proxy({4, "plant", ""});
  ASSERT_TRUE(proxy.Running());
  for (const bool proxied : {false, true}) {
    SCOPED_TRACE(proxied ? "through a proxy" : "directly");
    // Each pass uploads into its own folder under the server's home, so the two passes never meet.
    const fs::path home = server.Home() / (proxied ? "proxied" : "direct");
    fs::create_directories(home);
    CFTPSession s;
    configure(s);
    if (proxied) {
      ASSERT_EQ(s.SetProxy(
                    {keln::controls::FtpProxyKind::Socks4, "127.0.0.1", proxy.Port(), "plant", {}}),
                1);
    }
    ASSERT_EQ(s.Connect(), 1);
    // The session changes into that folder first, then names it as the remote folder of the
    // upload.
    ASSERT_EQ(s.ChangeDir(home.filename().string()), 1);
    ASSERT_EQ(s.UploadFiles(items, "/" + home.filename().string()), 1);
    s.JoinUpload();
    EXPECT_EQ(s.GetMessage(), "");
    EXPECT_EQ(s.SentFiles(), 4);
    const auto notes = s.TakeNotes();
    // SIDEALAYER0 holds two files but is made only once.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "Made the folder SIDEALAYER0 on the server"),
              1);
    EXPECT_EQ(fs::file_size(home / "SIDEALAYER0" / "IMAGE.DAT"), 3000u);
    EXPECT_EQ(fs::file_size(home / "SIDEALAYER0" / "PQDESCR"), 20u);
    EXPECT_EQ(fs::file_size(home / "SIDEALAYER1" / "IMAGE.DAT"), 4000u);
  }
  // The login, and one data connection for each of the four files.
  EXPECT_EQ(proxy.Requests().size(), 5u);
}

// A proxy that refuses the session's login leaves it logged out, with the
// proxy's status, and nothing reached the server.
TEST_F(FtpSessionTest, AProxyThatRefusesLeavesTheSessionLoggedOut) {
  using keln::controls::test::LocalSocksProxy;
  // A SOCKS5 proxy that expects "plant" with "proxy-secret"; the session offers "guessed".
  LocalSocksProxy proxy({5, "plant", "proxy-secret"});
  ASSERT_TRUE(proxy.Running());
  configure(session);
  ASSERT_EQ(session.SetProxy({keln::controls::FtpProxyKind::Socks5, "127.0.0.1", proxy.Port(),
                              "plant", "guessed"}),
            1);
  EXPECT_EQ(session.Connect(), 0);
  EXPECT_EQ(session.LastStatus(), keln::controls::FtpStatus::ProxyLoginRefused);
  EXPECT_EQ(session.IsLoggedIn(), 0);
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // The only request carries no target, so the refused login stopped the session before any
  // CONNECT.
  EXPECT_EQ(proxy.Requests()[0].target, "") << "no CONNECT after the refused login";
}

TEST_F(FtpSessionTest, CancelDuringAPutStopsTheListAndStaysCancel) {
  configure(session);
  ASSERT_EQ(session.Connect(), 1);
  makeFile(local / "a.bin", 4 * kMiB);
  makeFile(local / "b.bin", 10);
  std::vector<int> rows;
  ASSERT_EQ(session.SetCallback(
                [&](uint64_t, uint64_t, const FTPProgressTag_t& tag) {
                  rows.push_back(tag.queueIndex);
                  // Cancel is asked from inside the first report, on the upload thread.
                  session.RequestCancel();
                  return 1;
                },
                kMiB, 100000),
            1);
  ASSERT_EQ(session.UploadFiles({{(local / "a.bin").string(), "a.bin", 0},
                                 {(local / "b.bin").string(), "b.bin", 1}},
                                "/"),
            1);
  session.JoinUpload();
  EXPECT_EQ(session.GetTransferState(), kTransferCancel);
  // Only a.bin's first report arrived, and b.bin never started.
  EXPECT_EQ(rows, std::vector<int>{0});
  EXPECT_EQ(session.GetMessage(), "");
  EXPECT_FALSE(fs::exists(server.Home() / "a.bin"))
      << "a cancelled file never shows under its name";
  EXPECT_FALSE(fs::exists(server.Home() / "b.bin"));
}

TEST_F(FtpSessionTest, AFailedPutEndsTheListWithTheServersReplyOrTheConnectionMessage) {
  makeFile(local / "x.bin", 1000);
  struct Case {
    const char* remote;
    const char* message;
  };
  // Each remote name makes the test server fail the put in its own way. The message then gives the
  // server's reply, the connection message, or the short-copy text with 100 of 1000 bytes.
  for (const Case c : {Case{"refused.bin", "552 Storage refused."},
                       Case{"dropped.bin", "FTP error, check connection"},
                       Case{"short.bin",
                            "The server holds only part of short.bin (100 of 1000 bytes): "
                            "the copy is incomplete."}}) {
    SCOPED_TRACE(c.remote);
    CFTPSession s;
    configure(s);
    ASSERT_EQ(s.Connect(), 1);
    ASSERT_EQ(s.UploadFiles({{(local / "x.bin").string(), c.remote, 0},
                             {(local / "x.bin").string(), "after.bin", 1}},
                            "/"),
              1);
    s.JoinUpload();
    EXPECT_EQ(s.GetMessage(), c.message);
    EXPECT_FALSE(fs::exists(server.Home() / c.remote)) << "nothing partial under the file's name";
    // A failed file ends the list, so after.bin is never sent.
    EXPECT_FALSE(fs::exists(server.Home() / "after.bin"));
  }
}

// A server that stops reading in the middle of a file, or never confirms
// it: Cancel ends the upload at once, also with the idle time at its
// default; the idle time ends it with its own message.
TEST_F(FtpSessionTest, AStalledUploadEndsAtCancelOrAtTheIdleTime) {
  std::ofstream(local / "big.bin").close();
  fs::resize_file(local / "big.bin", 64 * kMiB);  // sparse: nothing is written
  makeFile(local / "small.bin", 10);
  struct Case {
    const char* local;
    const char* remote;
    bool cancel;  // otherwise the idle time of 300 ms ends it
  };
  // The cases are Cancel in the middle of the big file, Cancel while a small file waits for the
  // server's final reply, and the idle time alone.
  for (const Case c : {Case{"big.bin", "stall.bin", true}, Case{"small.bin", "no226.bin", true},
                       Case{"big.bin", "stall.bin", false}}) {
    SCOPED_TRACE(std::string(c.remote) + (c.cancel ? " cancelled" : " idle"));
    CFTPSession s;
    configure(s);
    if (!c.cancel)
      s.SetIdleTime(300);
    ASSERT_EQ(s.Connect(), 1);
    std::promise<void> begun;
    bool told = false;
    ASSERT_EQ(s.SetCallback(
                  [&](uint64_t, uint64_t, const FTPProgressTag_t&) {
                    // std::exchange sets told and returns its old value, so the promise is set
                    // only once; a second set_value would throw.
                    if (!std::exchange(told, true))
                      begun.set_value();
                    return 1;
                  },
                  kMiB, c.cancel ? 100000 : 300),
              1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(s.UploadFiles({{(local / c.local).string(), c.remote, 0}}, "/"), 1);
    if (c.cancel) {
      // In the middle of the big file; the small one reports only its end.
      if (std::string(c.local) == "big.bin")
        begun.get_future().wait();
      s.RequestCancel();
    }
    s.JoinUpload();
    // The upload must end well within five seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(s.GetMessage(), c.cancel
                                  ? ""
                                  : "The FTP server did not answer in time (time-out 1 s); the "
                                    "connection was closed.");
    // Neither a cancelled nor a timed-out file appears under its own name.
    EXPECT_FALSE(fs::exists(server.Home() / c.remote));
  }
}

}  // namespace
}  // namespace delivery::test

// The transfer window's FTP control against a pyftpdlib server on
// 127.0.0.1: every step runs on the control's job and ends in events; what
// each step does and which state it leaves, listings with and without
// machine listings (and one without sizes, from a scripted peer; one asked
// name by name ends at its one deadline or at Abort), a send that stores
// every file byte for byte (layer folders made on the server) with its
// steps logged as they happen, one to a server that cannot tell sizes, a
// refused and a dropped STOR failing their file only, a reconnect that
// cannot reach the send's folder sending nothing elsewhere, Abort in the
// middle of a file or of a stalled step, and every connection through a
// SOCKS proxy of the test's own.
#include <delivery/ftpcontrol.h>

#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/localsocksproxy.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <map>

#include <app/testing/englishtexts.h>
#include <delivery/tests/deliverytestfiles.h>
#include <delivery/tests/pausingconnection.h>

namespace delivery::test {
namespace {

namespace fs = std::filesystem;
using keln::controls::test::LocalFtpServer;

std::string pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
  return s;
}

// A real connection that keeps its promise when it is first asked a size.
class SizeSignallingConnection : public PausingConnection {
 public:
  explicit SizeSignallingConnection(std::shared_ptr<std::promise<void>> asked)
      : PausingConnection(nullptr), m_asked(std::move(asked)) {}
  Status Size(const std::string& name, uint64_t& size) override {
    if (m_asked)
      std::exchange(m_asked, nullptr)->set_value();
    return PausingConnection::Size(name, size);
  }

 private:
  std::shared_ptr<std::promise<void>> m_asked;
};

class FtpControlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }

  void configure(CFtpControl& c, const std::string& password = LocalFtpServer::kPassword) {
    c.SetHost("127.0.0.1");
    c.SetPort(server.Port());
    c.SetLogin(LocalFtpServer::kUser);
    c.SetPassword(password);
  }

  // Runs `work` on the control and gives its events, the last of them
  // Ended (the job runs beside the test).
  static std::vector<FtpControlEvent> run(CFtpControl& c, CFtpControl::Work work) {
    EXPECT_TRUE(c.Run(std::move(work)));
    EXPECT_EQ(c.State(), CFtpControl::kBusy);
    return untilEnded(c);
  }
  static FtpResult runStep(CFtpControl& c, CFtpControl::Work work) {
    const auto events = run(c, std::move(work));
    return events.empty() ? FtpResult{false, "no end"} : events.back().result;
  }
  static std::vector<FtpControlEvent> untilEnded(CFtpControl& c) {
    std::vector<FtpControlEvent> all;
    while (all.empty() || all.back().kind != FtpControlEvent::Ended) {
      std::vector<FtpControlEvent> some = c.TakeEvents();
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }

  static std::vector<FtpControlEvent> ofKind(const std::vector<FtpControlEvent>& events,
                                             FtpControlEvent::Kind kind) {
    std::vector<FtpControlEvent> found;
    for (const auto& e : events)
      if (e.kind == kind)
        found.push_back(e);
    return found;
  }

  apptest::EnglishTexts texts;
  fs::path local = keln::test::freshFolder("controllocal");
  LocalFtpServer server{keln::test::freshFolder("controlhome")};
};

TEST_F(FtpControlTest, EachStepRunsOnTheJobAndLeavesItsState) {
  using Steps = CFtpControl::Steps;
  uint16_t closedPort = 0;
  const int closed = keln::controls::test::BindLoopback(closedPort, false);
  ASSERT_GE(closed, 0);
  struct Row {
    const char* what;
    std::function<FtpResult(CFtpControl&)> run;
    bool ok;
    int stateAfter;
  };
  CFtpControl control;
  configure(control);
  auto step = [](std::function<FtpResult(Steps&)> work) {
    return [work](CFtpControl& c) { return runStep(c, work); };
  };
  const Row rows[] = {
      {"a folder command before connecting", step([](Steps& s) { return s.ChangeDir("/"); }), false,
       CFtpControl::kDisconnected},
      {"a wrong password",
       [this, step](CFtpControl& c) {
         configure(c, "wrong");
         return step([](Steps& s) { return s.Connect(); })(c);
       },
       false, CFtpControl::kDisconnected},
      {"a proxy that is not there, which is never bypassed",
       [this, step, closedPort](CFtpControl& c) {
         configure(c);
         c.SetProxy({keln::controls::FtpProxyKind::Socks5, "127.0.0.1", closedPort, {}, {}});
         FtpResult r = step([](Steps& s) { return s.Connect(); })(c);
         c.SetProxy({});
         return r;
       },
       false, CFtpControl::kDisconnected},
      {"connect", step([](Steps& s) { return s.Connect(); }), true, CFtpControl::kIdle},
      {"make a folder", step([](Steps& s) { return s.MakeDir("DDP_A"); }), true,
       CFtpControl::kIdle},
      {"a name with a line end", step([](Steps& s) { return s.MakeDir("x\r\nDELE a"); }), false,
       CFtpControl::kIdle},
      {"change into it", step([](Steps& s) { return s.ChangeDir("DDP_A"); }), true,
       CFtpControl::kIdle},
      {"a folder that is not there", step([](Steps& s) { return s.ChangeDir("none"); }), false,
       CFtpControl::kIdle},
      {"a path up and out", step([](Steps& s) { return s.ChangeDir("/../../.."); }), false,
       CFtpControl::kIdle},
      {"go up", step([](Steps& s) { return s.ChangeDirUp(); }), true, CFtpControl::kIdle},
      {"rename", step([](Steps& s) { return s.Rename("DDP_A", "DDP_B"); }), true,
       CFtpControl::kIdle},
      {"remove it", step([](Steps& s) { return s.RemoveDir("DDP_B"); }), true, CFtpControl::kIdle},
      {"delete a missing file", step([](Steps& s) { return s.Delete("none"); }), false,
       CFtpControl::kIdle},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const FtpResult result = row.run(control);
    EXPECT_EQ(result.ok, row.ok) << row.what << ": " << result.description;
    if (!result.ok) {
      EXPECT_FALSE(result.description.empty()) << row.what;
    }
    EXPECT_EQ(control.State(), row.stateAfter) << row.what;
  }
  EXPECT_TRUE(fs::is_empty(server.Home())) << "the injected DELE never reached the server";
  EXPECT_EQ(control.CurrentFolder(), "/");
  EXPECT_FALSE(control.Run({})) << "no empty step";
  control.Disconnect();
  EXPECT_EQ(control.State(), CFtpControl::kDisconnected);
  EXPECT_EQ(control.CurrentFolder(), "");
  close(closed);
}

// Through a proxy that asks for a login, every connection of a send (its
// login, the listing, each file) goes through the proxy, asked for the
// server's own address; a wrong proxy password is told in words that name
// the proxy and never show the password.
TEST_F(FtpControlTest, EveryConnectionGoesThroughTheProxy) {
  using keln::controls::test::LocalSocksProxy;
  LocalSocksProxy proxy({5, "plant", "proxy-secret"});
  ASSERT_TRUE(proxy.Running());
  WriteFile(local / "IMAGE.DAT", pattern(300000));
  WriteFile(local / "SIDEALAYER0" / "PQDESCR", "pq");
  const keln::controls::FtpProxy through{keln::controls::FtpProxyKind::Socks5, "127.0.0.1",
                                         proxy.Port(), "plant", "proxy-secret"};
  CFtpControl control;
  configure(control);
  control.SetProxy(through);
  std::vector<FtpRemoteItem> items;
  ASSERT_TRUE(runStep(control, [&](CFtpControl::Steps& s) {
    FtpResult r = s.Connect();
    return r ? s.List(items) : r;
  }));
  const auto events = run(control, [&](CFtpControl::Steps& s) {
    return s.Send({{local / "IMAGE.DAT", "IMAGE.DAT", 0},
                   {local / "SIDEALAYER0" / "PQDESCR", "SIDEALAYER0/PQDESCR", 1}});
  });
  EXPECT_EQ(ofKind(events, FtpControlEvent::FileSent).size(), 2u);
  EXPECT_EQ(ReadAll(server.Home() / "IMAGE.DAT"), pattern(300000));
  EXPECT_EQ(ReadAll(server.Home() / "SIDEALAYER0" / "PQDESCR"), "pq");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 4u) << "the login, the listing and the two files";
  for (const auto& request : requests)
    EXPECT_EQ(request.target.rfind("127.0.0.1:", 0), 0u) << request.target;

  control.Disconnect();
  keln::controls::FtpProxy guessed = through;
  guessed.password = "guessed-secret";
  control.SetProxy(guessed);
  const FtpResult refused = runStep(control, [](CFtpControl::Steps& s) { return s.Connect(); });
  EXPECT_EQ(refused.description, "The proxy server 127.0.0.1:" + std::to_string(proxy.Port()) +
                                     " did not accept the proxy login and password of the FTP "
                                     "settings.");
  EXPECT_EQ(control.State(), CFtpControl::kDisconnected);
}

// A server that never answers: the step is on the control's job, the
// owner's thread is free, and Abort ends the step at once although the idle
// time-out is 100 s; an idle time-out of its own ends it too.
TEST_F(FtpControlTest, AStepAServerNeverAnswersEndsAtAbortOrAtTheIdleTime) {
  uint16_t port = 0;
  const int silent = keln::controls::test::BindLoopback(port, true);
  ASSERT_GE(silent, 0);
  for (const bool abort : {true, false}) {
    SCOPED_TRACE(abort ? "abort" : "idle time-out");
    CFtpControl control;
    configure(control);
    control.SetPort(port);
    if (!abort)
      control.SetIdleTimeout(std::chrono::milliseconds(300));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(control.Run([](CFtpControl::Steps& s) { return s.Connect(); }));
    EXPECT_EQ(control.State(), CFtpControl::kBusy);
    if (abort)
      control.Abort();
    const auto events = untilEnded(control);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(events.back().result.ok);
    EXPECT_EQ(events.back().result.description,
              abort ? "Action cancelled"
                    : "The FTP server did not answer in time (time-out 1 s); the connection was "
                      "closed.");
    EXPECT_EQ(control.State(), CFtpControl::kDisconnected);
  }
  close(silent);
}

TEST_F(FtpControlTest, AListingGivesFoldersAndExactSizes) {
  WriteFile(server.Home() / "IMAGE.DAT", pattern(3000));
  WriteFile(server.Home() / "huge.img", "x");
  fs::create_directories(server.Home() / "SIDEALAYER0");
  // With a machine listing, and asked name by name from a server without.
  struct Case {
    const char* user;
    int64_t hugeSize;
  };
  for (const Case c :
       {Case{LocalFtpServer::kUser, 1}, Case{LocalFtpServer::kNoMlsdUser, 5000000000LL}}) {
    SCOPED_TRACE(c.user);
    CFtpControl control;
    configure(control);
    control.SetLogin(c.user);
    std::vector<FtpRemoteItem> items;
    ASSERT_TRUE(runStep(control, [&](CFtpControl::Steps& s) {
      FtpResult r = s.Connect();
      return r ? s.List(items) : r;
    }));
    std::map<std::string, FtpRemoteItem> byName;
    for (const auto& item : items)
      byName[item.name] = item;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName["IMAGE.DAT"].size, 3000);
    EXPECT_FALSE(byName["IMAGE.DAT"].folder);
    EXPECT_EQ(byName["huge.img"].size, c.hugeSize) << "the listing's size, or a size past 32 bits";
    EXPECT_TRUE(byName["SIDEALAYER0"].folder);
    EXPECT_EQ(control.CurrentFolder(), "/");
  }

  // A listing without end is refused with the reason, and the connection
  // is gone.
  fs::create_directories(server.Home() / "endless");
  CFtpControl control;
  configure(control);
  std::vector<FtpRemoteItem> items;
  const FtpResult listed = runStep(control, [&](CFtpControl::Steps& s) {
    FtpResult r = s.Connect();
    if (r)
      r = s.ChangeDir("endless");
    return r ? s.List(items) : r;
  });
  EXPECT_FALSE(listed.ok);
  EXPECT_EQ(
      listed.description.rfind("The FTP server's listing of this folder is longer than 16 MB", 0),
      0u)
      << listed.description;
  EXPECT_EQ(control.State(), CFtpControl::kDisconnected);
}

TEST_F(FtpControlTest, ASendStoresEveryFileAndMakesTheLayerFolder) {
  const std::string image = pattern(2 * 1024 * 1024 + 17);
  WriteFile(local / "IMAGE.DAT", image);
  WriteFile(local / "DDPMS", "");
  WriteFile(local / "SIDEALAYER0" / "IMAGE.DAT", "layer");
  CFtpControl control;
  configure(control);
  ASSERT_TRUE(runStep(control, [](CFtpControl::Steps& s) { return s.Connect(); }));
  const std::vector<FtpSendItem> items = {
      {local / "IMAGE.DAT", "IMAGE.DAT", 0},
      {local / "DDPMS", "DDPMS", 1},
      {local / "SIDEALAYER0" / "IMAGE.DAT", "SIDEALAYER0/IMAGE.DAT", 2}};
  const auto events = run(control, [&](CFtpControl::Steps& s) { return s.Send(items); });
  EXPECT_EQ(control.State(), CFtpControl::kIdle);
  EXPECT_TRUE(ofKind(events, FtpControlEvent::FileFailed).empty());
  EXPECT_EQ(ofKind(events, FtpControlEvent::TransferBegins).size(), 3u);
  std::vector<int> ends;
  for (const auto& e : ofKind(events, FtpControlEvent::Progress))
    if (e.percent == 100)
      ends.push_back(e.row);
  EXPECT_EQ(ends, (std::vector<int>{0, 1, 2})) << "each file reaches 100 % once, also an empty one";
  EXPECT_EQ(ReadAll(server.Home() / "IMAGE.DAT"), image);
  EXPECT_TRUE(fs::exists(server.Home() / "DDPMS"));
  EXPECT_EQ(ReadAll(server.Home() / "SIDEALAYER0" / "IMAGE.DAT"), "layer");
  std::vector<int> verified;
  for (const auto& e : ofKind(events, FtpControlEvent::FileSent))
    if (e.verified)
      verified.push_back(e.row);
  EXPECT_EQ(verified, (std::vector<int>{0, 1, 2}));

  // Each file's steps are logged as they happen: before the next file
  // begins.
  const std::string size = std::to_string(image.size());
  const std::vector<std::string> first = {
      "Sent IMAGE.DAT.part: " + size + " bytes",
      "The server holds all " + size + " bytes of IMAGE.DAT.part",
      "Renamed IMAGE.DAT.part to IMAGE.DAT",
  };
  std::vector<std::string> beforeSecond;
  for (const auto& e : events) {
    if (e.kind == FtpControlEvent::TransferBegins && e.row == 1)
      break;
    if (e.kind == FtpControlEvent::Log)
      beforeSecond.push_back(e.text);
  }
  EXPECT_EQ(beforeSecond, first);
}

// A server that cannot tell sizes takes the files, and the send says so:
// the files are in place but not verified, and the log gives the server's
// words.
TEST_F(FtpControlTest, ASendToAServerThatCannotTellSizesIsNotVerified) {
  WriteFile(local / "IMAGE.DAT", pattern(5000));
  CFtpControl control;
  configure(control);
  control.SetLogin(LocalFtpServer::kNoSizeUser);
  const auto connected = run(control, [](CFtpControl::Steps& s) { return s.Connect(); });
  ASSERT_TRUE(connected.back().result);
  const auto loggedIn = ofKind(connected, FtpControlEvent::Log);
  ASSERT_EQ(loggedIn.size(), 1u);
  EXPECT_EQ(loggedIn[0].text, "Logged in to 127.0.0.1 as nosize");
  const std::vector<FtpSendItem> items = {{local / "IMAGE.DAT", "IMAGE.DAT", 0}};
  const auto events = run(control, [&](CFtpControl::Steps& s) { return s.Send(items); });
  const auto sent = ofKind(events, FtpControlEvent::FileSent);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].verified);
  std::vector<std::string> logs;
  for (const auto& e : ofKind(events, FtpControlEvent::Log))
    logs.push_back(e.text);
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "Sent IMAGE.DAT.part: 5000 bytes",
                      "The server could not tell the size of IMAGE.DAT.part, so the copy is not "
                      "verified. The server said: 502 Command not implemented.",
                      "Renamed IMAGE.DAT.part to IMAGE.DAT",
                  }));
  EXPECT_EQ(ReadAll(server.Home() / "IMAGE.DAT"), pattern(5000));
}

// A machine listing of thousands of files without sizes is taken as it
// comes: not one SIZE round trip for each name.
TEST_F(FtpControlTest, AMachineListingWithoutSizesIsNotAskedNameByName) {
  using keln::controls::test::ScriptedFtpPeer;
  std::string listing;
  for (int i = 0; i < 3000; ++i)
    listing += "type=file;perm=r; IMAGE" + std::to_string(i) + ".DAT\r\n";
  auto answers = ScriptedFtpPeer::LoggedIn();
  answers.push_back({"PWD", "257 \"/\"\r\n"});
  answers.push_back(
      {"MLSD", "150 Here.\r\n", ScriptedFtpPeer::Data::Give, listing, "226 Done.\r\n"});
  answers.push_back({"SIZE", "213 1\r\n"});
  ScriptedFtpPeer peer({"220 Hello.\r\n", false, answers});
  ASSERT_TRUE(peer.Running());
  CFtpControl control;
  configure(control);
  control.SetPort(peer.Port());
  std::vector<FtpRemoteItem> items;
  ASSERT_TRUE(runStep(control, [&](CFtpControl::Steps& s) {
    FtpResult r = s.Connect();
    return r ? s.List(items) : r;
  }));
  ASSERT_EQ(items.size(), 3000u);
  EXPECT_FALSE(items[0].sizeKnown);
  EXPECT_FALSE(items[0].folder);
  control.Disconnect();
  for (const std::string& command : peer.Commands())
    EXPECT_NE(command.rfind("SIZE", 0), 0u) << command;
}

// A server without machine listings is asked about each name, and the
// listing with all its questions is one step: a server that answers each
// question well within the idle time-out, but all of them only long after
// it, ends the listing at its one deadline (the connection closed), and
// Abort ends it at once, the step called cancelled.
TEST_F(FtpControlTest, AListingAskedNameByNameEndsAtOneDeadlineOrAtAbort) {
  using keln::controls::test::ScriptedFtpPeer;
  std::string names;
  for (int i = 0; i < 400; ++i)
    names += "IMAGE" + std::to_string(i) + ".DAT\r\n";
  auto answers = ScriptedFtpPeer::LoggedIn();
  answers.insert(answers.end(),
                 {{"PWD", "257 \"/\"\r\n"},
                  {"MLSD", "500 Unknown command.\r\n"},
                  {"NLST", "150 Here.\r\n", ScriptedFtpPeer::Data::Give, names, "226 Done.\r\n"},
                  {"SIZE", "213 7\r\n", ScriptedFtpPeer::Data::None, "", "", false, true}});
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "deadline");
    // Each question is answered after 50 ms: all of them would take 20 s.
    ScriptedFtpPeer peer({"220 Hello.\r\n", false, answers, std::chrono::milliseconds(50)});
    ASSERT_TRUE(peer.Running());
    auto firstSize = std::make_shared<std::promise<void>>();
    std::future<void> asked = firstSize->get_future();
    CFtpControl control([firstSize]() mutable -> std::unique_ptr<keln::controls::FtpConnection> {
      return std::make_unique<SizeSignallingConnection>(std::exchange(firstSize, nullptr));
    });
    configure(control);
    control.SetPort(peer.Port());
    control.SetIdleTimeout(abort ? keln::controls::kFtpDefaultIdleTimeout
                                 : std::chrono::milliseconds(1000));
    std::vector<FtpRemoteItem> items;
    ASSERT_TRUE(control.Run([&](CFtpControl::Steps& s) {
      FtpResult r = s.Connect();
      return r ? s.List(items) : r;
    }));
    if (abort) {
      ASSERT_EQ(asked.wait_for(std::chrono::seconds(30)), std::future_status::ready);
      control.Abort();
    }
    const FtpResult listed = untilEnded(control).back().result;
    EXPECT_FALSE(listed.ok);
    EXPECT_EQ(listed.description,
              abort ? "Action cancelled"
                    : "The FTP server did not answer in time (time-out 1 s); the connection was "
                      "closed.");
    EXPECT_EQ(control.State(), CFtpControl::kDisconnected);
    const std::vector<std::string> commands = peer.Commands();
    EXPECT_LT(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& c) { return c.rfind("SIZE", 0) == 0; }),
              40);
  }
}

TEST_F(FtpControlTest, ARefusedOrDroppedFileFailsAloneAndTheNextIsSent) {
  WriteFile(local / "refused.bin", "r");
  WriteFile(local / "dropped.bin", "d");
  WriteFile(local / "after.bin", "after");
  CFtpControl control;
  configure(control);
  ASSERT_TRUE(runStep(control, [](CFtpControl::Steps& s) { return s.Connect(); }));
  const std::vector<FtpSendItem> items = {{local / "refused.bin", "refused.bin", 0},
                                          {local / "dropped.bin", "dropped.bin", 1},
                                          {local / "after.bin", "after.bin", 2}};
  const auto events = run(control, [&](CFtpControl::Steps& s) { return s.Send(items); });
  const auto failed = ofKind(events, FtpControlEvent::FileFailed);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].row, 0);
  EXPECT_EQ(failed[0].text, "552 Storage refused.");
  EXPECT_EQ(failed[1].row, 1);
  EXPECT_EQ(failed[1].text, "FTP error, check connection");
  const auto logs = ofKind(events, FtpControlEvent::Log);
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const FtpControlEvent& e) { return e.text == "Reconnecting..."; }),
            1);
  EXPECT_EQ(ReadAll(server.Home() / "after.bin"), "after");
  EXPECT_EQ(control.State(), CFtpControl::kIdle);
}

// After a dropped connection the send logs in again; a server that no longer
// has the folder the send went to must not get the next files in the login's
// first folder.
TEST_F(FtpControlTest, AReconnectThatCannotReachTheFolderSendsNothingElsewhere) {
  WriteFile(local / "dropped.bin", "d");
  WriteFile(local / "second.bin", "second");
  WriteFile(local / "third.bin", "third");
  CFtpControl control;
  configure(control);
  ASSERT_TRUE(runStep(control, [](CFtpControl::Steps& s) {
    FtpResult r = s.Connect();
    if (r)
      r = s.MakeDir("set");
    if (r)
      r = s.ChangeDir("set");
    return r;
  }));
  fs::remove_all(server.Home() / "set");
  const std::vector<FtpSendItem> items = {{local / "dropped.bin", "dropped.bin", 0},
                                          {local / "second.bin", "second.bin", 1},
                                          {local / "third.bin", "third.bin", 2}};
  const auto events = run(control, [&](CFtpControl::Steps& s) { return s.Send(items); });
  std::vector<int> failedRows;
  for (const auto& e : ofKind(events, FtpControlEvent::FileFailed))
    failedRows.push_back(e.row);
  EXPECT_EQ(failedRows, (std::vector<int>{0, 1, 2}));
  const auto failed = ofKind(events, FtpControlEvent::FileFailed);
  if (failed.size() == 3) {
    EXPECT_EQ(failed[1].text,
              "The folder /set on the FTP server could not be opened again: 550 No such file or "
              "directory.");
  }
  EXPECT_TRUE(ofKind(events, FtpControlEvent::FileSent).empty());
  EXPECT_FALSE(fs::exists(server.Home() / "second.bin"));
  EXPECT_FALSE(fs::exists(server.Home() / "third.bin"));
}

TEST_F(FtpControlTest, AbortInTheMiddleOfAFileStopsTheSend) {
  WriteFile(local / "first.bin", pattern(3 * 1024 * 1024));
  WriteFile(local / "second.bin", "never");
  auto pause = std::make_shared<PausePoint>();
  std::future<void> reached = pause->reached.get_future();
  CFtpControl control([p = pause]() mutable -> std::unique_ptr<keln::controls::FtpConnection> {
    return std::make_unique<PausingConnection>(std::exchange(p, nullptr));
  });
  configure(control);
  ASSERT_TRUE(runStep(control, [](CFtpControl::Steps& s) { return s.Connect(); }));
  const std::vector<FtpSendItem> items = {{local / "first.bin", "first.bin", 0},
                                          {local / "second.bin", "second.bin", 1}};
  ASSERT_TRUE(control.Run([&](CFtpControl::Steps& s) { return s.Send(items); }));
  reached.wait();
  control.Abort();
  pause->release.set_value();
  const auto events = untilEnded(control);
  const auto cancelled = ofKind(events, FtpControlEvent::Cancelled);
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].row, 0);
  for (const auto& e : ofKind(events, FtpControlEvent::Progress))
    EXPECT_LT(e.percent, 100);
  EXPECT_FALSE(fs::exists(server.Home() / "first.bin")) << "nothing partial under its name";
  EXPECT_FALSE(fs::exists(server.Home() / "second.bin"));
  EXPECT_EQ(control.State(), CFtpControl::kDisconnected)
      << "a stopped transfer leaves no connection";
}

}  // namespace
}  // namespace delivery::test

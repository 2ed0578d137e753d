// The transfer window's FTP control against a pyftpdlib server on
// 127.0.0.1: which commands each state takes, a send that stores every file
// byte for byte (layer folders made on the server), a refused and a dropped
// STOR failing their file only, and Cancel in the middle of a file.
#include <delivery/ftpcontrol.h>

#include <controls/ftp/testing/localftpserver.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>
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

class FtpControlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }

  void configure(CFtpControl& c, const std::string& password = LocalFtpServer::kPassword) {
    c.SetHost("127.0.0.1");
    c.SetPort(server.Port());
    c.SetLogin(LocalFtpServer::kUser);
    c.SetPassword(password);
  }

  // The events of a send until it ended (its job runs beside the test).
  static std::vector<FtpControlEvent> untilEnded(CFtpControl& c) {
    std::vector<FtpControlEvent> all;
    while (all.empty() || all.back().kind != FtpControlEvent::SendEnded) {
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

TEST_F(FtpControlTest, EachStateTakesOnlyItsCommands) {
  struct Row {
    const char* what;
    std::function<FtpResult(CFtpControl&)> run;
    bool ok;
    int stateAfter;
  };
  CFtpControl control;
  configure(control);
  const Row rows[] = {
      {"a folder command before connecting", [](CFtpControl& c) { return c.ChangeDir("/"); }, false,
       CFtpControl::kDisconnected},
      {"a wrong password",
       [this](CFtpControl& c) {
         configure(c, "wrong");
         return c.Connect();
       },
       false, CFtpControl::kDisconnected},
      {"a proxy, which is never bypassed",
       [this](CFtpControl& c) {
         configure(c);
         c.SetProxyKind(5);
         FtpResult r = c.Connect();
         c.SetProxyKind(0);
         return r;
       },
       false, CFtpControl::kDisconnected},
      {"connect", [](CFtpControl& c) { return c.Connect(); }, true, CFtpControl::kIdle},
      {"a second connect", [](CFtpControl& c) { return c.Connect(); }, false, CFtpControl::kIdle},
      {"make a folder", [](CFtpControl& c) { return c.MakeDir("DDP_A"); }, true,
       CFtpControl::kIdle},
      {"a name with a line end", [](CFtpControl& c) { return c.MakeDir("x\r\nDELE a"); }, false,
       CFtpControl::kIdle},
      {"change into it", [](CFtpControl& c) { return c.ChangeDir("DDP_A"); }, true,
       CFtpControl::kIdle},
      {"a folder that is not there", [](CFtpControl& c) { return c.ChangeDir("none"); }, false,
       CFtpControl::kIdle},
      {"go up", [](CFtpControl& c) { return c.ChangeDirUp(); }, true, CFtpControl::kIdle},
      {"rename", [](CFtpControl& c) { return c.Rename("DDP_A", "DDP_B"); }, true,
       CFtpControl::kIdle},
      {"remove it", [](CFtpControl& c) { return c.RemoveDir("DDP_B"); }, true, CFtpControl::kIdle},
      {"delete a missing file", [](CFtpControl& c) { return c.Delete("none"); }, false,
       CFtpControl::kIdle},
  };
  for (const Row& row : rows) {
    const FtpResult result = row.run(control);
    EXPECT_EQ(result.ok, row.ok) << row.what << ": " << result.description;
    if (!result.ok) {
      EXPECT_FALSE(result.description.empty()) << row.what;
    }
    EXPECT_EQ(control.State(), row.stateAfter) << row.what;
  }
  EXPECT_TRUE(fs::is_empty(server.Home())) << "the injected DELE never reached the server";
  EXPECT_EQ(control.CurrentFolder(), "/");
  control.Disconnect();
  EXPECT_EQ(control.State(), CFtpControl::kDisconnected);
  EXPECT_EQ(control.CurrentFolder(), "");
}

TEST_F(FtpControlTest, AListingGivesFoldersAndExactSizes) {
  WriteFile(server.Home() / "IMAGE.DAT", pattern(3000));
  WriteFile(server.Home() / "huge.img", "x");
  fs::create_directories(server.Home() / "SIDEALAYER0");
  CFtpControl control;
  configure(control);
  ASSERT_TRUE(control.Connect());
  std::vector<FtpRemoteItem> items;
  ASSERT_TRUE(control.List(items));
  std::map<std::string, FtpRemoteItem> byName;
  for (const auto& item : items)
    byName[item.name] = item;
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(byName["IMAGE.DAT"].size, 3000);
  EXPECT_FALSE(byName["IMAGE.DAT"].folder);
  EXPECT_EQ(byName["huge.img"].size, 5000000000LL) << "a size past 32 bits";
  EXPECT_TRUE(byName["SIDEALAYER0"].folder);
  EXPECT_EQ(control.CurrentFolder(), "/");
}

TEST_F(FtpControlTest, ASendStoresEveryFileAndMakesTheLayerFolder) {
  const std::string image = pattern(2 * 1024 * 1024 + 17);
  WriteFile(local / "IMAGE.DAT", image);
  WriteFile(local / "DDPMS", "");
  WriteFile(local / "SIDEALAYER0" / "IMAGE.DAT", "layer");
  CFtpControl control;
  configure(control);
  ASSERT_TRUE(control.Connect());
  ASSERT_TRUE(
      control.StartSend({{local / "IMAGE.DAT", "IMAGE.DAT", 0},
                         {local / "DDPMS", "DDPMS", 1},
                         {local / "SIDEALAYER0" / "IMAGE.DAT", "SIDEALAYER0/IMAGE.DAT", 2}}));
  EXPECT_EQ(control.State(), CFtpControl::kBusy);
  const auto events = untilEnded(control);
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
}

TEST_F(FtpControlTest, ARefusedOrDroppedFileFailsAloneAndTheNextIsSent) {
  WriteFile(local / "refused.bin", "r");
  WriteFile(local / "dropped.bin", "d");
  WriteFile(local / "after.bin", "after");
  CFtpControl control;
  configure(control);
  ASSERT_TRUE(control.Connect());
  ASSERT_TRUE(control.StartSend({{local / "refused.bin", "refused.bin", 0},
                                 {local / "dropped.bin", "dropped.bin", 1},
                                 {local / "after.bin", "after.bin", 2}}));
  const auto events = untilEnded(control);
  const auto failed = ofKind(events, FtpControlEvent::FileFailed);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].row, 0);
  EXPECT_EQ(failed[0].text, "552 Storage refused.");
  EXPECT_EQ(failed[1].row, 1);
  EXPECT_EQ(failed[1].text, "FTP error, check connection");
  const auto logs = ofKind(events, FtpControlEvent::Log);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].text, "Reconnecting...");
  EXPECT_EQ(ReadAll(server.Home() / "after.bin"), "after");
  EXPECT_EQ(control.State(), CFtpControl::kIdle);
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
  ASSERT_TRUE(control.Connect());
  ASSERT_TRUE(control.StartSend(
      {{local / "first.bin", "first.bin", 0}, {local / "second.bin", "second.bin", 1}}));
  reached.wait();
  control.Abort();
  pause->release.set_value();
  const auto events = untilEnded(control);
  const auto cancelled = ofKind(events, FtpControlEvent::Cancelled);
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].row, 0);
  for (const auto& e : ofKind(events, FtpControlEvent::Progress))
    EXPECT_LT(e.percent, 100);
  EXPECT_FALSE(fs::exists(server.Home() / "second.bin"));
  EXPECT_EQ(control.State(), CFtpControl::kDisconnected)
      << "a stopped transfer leaves no connection";
}

}  // namespace
}  // namespace delivery::test

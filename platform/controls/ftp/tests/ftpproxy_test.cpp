// The connection through a SOCKS proxy of the test's own on 127.0.0.1 in
// front of a pyftpdlib server: both versions, with and without a login, for
// the control connection and every data connection, each of which the
// proxy is asked to open to the server's own address; proxies that refuse
// the login or the connection, that are not there, not SOCKS or silent;
// answers followed at once by the server's greeting.
#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/localsocksproxy.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace keln::controls::test {
namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMiB = 1024 * 1024;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FtpProxy proxyAt(FtpProxyKind kind, uint16_t port, std::string login = {},
                 std::string password = {}) {
  return {kind, "127.0.0.1", port, std::move(login), std::move(password)};
}

class FtpProxyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }

  fs::path local = keln::test::freshFolder("proxylocal");
  LocalFtpServer server{keln::test::freshFolder("proxyhome")};
};

// Everything a send needs goes through the proxy, to the server's own
// address: the login whose passive replies name 127.0.0.2 still sends its
// data to 127.0.0.1, through the proxy.
TEST_F(FtpProxyTest, ControlAndDataGoThroughTheProxyToTheServersAddress) {
  struct Row {
    const char* name;
    int version;
    std::string login;
    std::string password;
  };
  const Row rows[] = {
      {"version 4", 4, "", ""},
      {"version 4 with a user id", 4, "plant", ""},
      {"version 5", 5, "", ""},
      {"version 5 with a login", 5, "plant", "proxy-secret"},
  };
  const std::string content(3 * kMiB + 17, 'p');
  std::ofstream(local / "IMAGE.DAT", std::ios::binary) << content;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LocalSocksProxy proxy({row.version, row.login, row.password});
    ASSERT_TRUE(proxy.Running());
    auto ftp = MakeFtpConnection();
    ftp->SetProxy(proxyAt(row.version == 4 ? FtpProxyKind::Socks4 : FtpProxyKind::Socks5,
                          proxy.Port(), row.login, row.password));
    ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
    ASSERT_EQ(ftp->Login(LocalFtpServer::kPassiveElsewhereUser, LocalFtpServer::kPassword),
              FtpStatus::Ok);
    const std::string remote = std::string("v") + std::to_string(row.version) + row.login + ".bin";
    EXPECT_EQ(ftp->Put(local / "IMAGE.DAT", remote, kMiB, {}), FtpStatus::Ok);
    std::vector<std::string> names;
    EXPECT_EQ(ftp->ListNames(names), FtpStatus::Ok);
    EXPECT_NE(std::find(names.begin(), names.end(), remote), names.end());
    ftp->Quit();
    EXPECT_EQ(readBytes(server.Home() / remote), content);

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3u) << "the control connection, the file's and the listing's";
    EXPECT_EQ(requests[0].target, "127.0.0.1:" + std::to_string(server.Port()));
    for (const auto& request : requests) {
      EXPECT_EQ(request.target.rfind("127.0.0.1:", 0), 0u) << request.target;
      EXPECT_EQ(request.login, row.login);
      EXPECT_EQ(request.password, row.password);
    }
  }
}

// Each failure of the proxy has its own status, leaves no connection, and
// never reaches the server on another way.
TEST_F(FtpProxyTest, AProxyThatFailsLeavesNoConnection) {
  constexpr auto kIdle = std::chrono::milliseconds(300);
  uint16_t closedPort = 0;
  const int closed = BindLoopback(closedPort, false);  // bound, never listening
  ASSERT_GE(closed, 0);
  LocalSocksProxy needsLogin5({5, "plant", "proxy-secret"});
  LocalSocksProxy needsUser4({4, "plant", ""});
  LocalSocksProxy open5({5, "", ""});
  LocalSocksProxy open4({4, "", ""});
  LocalSocksProxy forbids5({5, "", "", 0});
  ScriptedFtpPeer web(ScriptedFtpPeer::Kind::Once, "HTTP/1.0 400 Bad Request\r\n\r\n");
  ScriptedFtpPeer silent(ScriptedFtpPeer::Kind::Silent);
  for (const auto* p : {&needsLogin5, &needsUser4, &open5, &open4, &forbids5})
    ASSERT_TRUE(p->Running());
  ASSERT_TRUE(web.Running() && silent.Running());

  const std::string overlong(kFtpMaxCredentialBytes + 1, 'x');
  using K = FtpProxyKind;
  struct Case {
    const char* name;
    FtpProxy proxy;
    uint16_t serverPort;
    FtpStatus expected;
  };
  const uint16_t ftp = server.Port();
  const Case cases[] = {
      {"a wrong password", proxyAt(K::Socks5, needsLogin5.Port(), "plant", "guess"), ftp,
       FtpStatus::ProxyLoginRefused},
      {"no login for a proxy that wants one", proxyAt(K::Socks5, needsLogin5.Port()), ftp,
       FtpStatus::ProxyLoginRefused},
      {"a user id version 4 does not know", proxyAt(K::Socks4, needsUser4.Port(), "guest"), ftp,
       FtpStatus::ProxyLoginRefused},
      {"version 5 refused by the server", proxyAt(K::Socks5, open5.Port()), closedPort,
       FtpStatus::ProxyTargetRefused},
      {"version 4 refused by the server", proxyAt(K::Socks4, open4.Port()), closedPort,
       FtpStatus::ProxyFailed},
      {"a connection the proxy's rules forbid", proxyAt(K::Socks5, forbids5.Port()), ftp,
       FtpStatus::ProxyNotAllowed},
      {"no proxy there", proxyAt(K::Socks5, closedPort), ftp, FtpStatus::ProxyUnreachable},
      {"no proxy named", {K::Socks4, "", 1080, "", ""}, ftp, FtpStatus::ProxyUnreachable},
      {"version 5 answered by a web server", proxyAt(K::Socks5, web.Port()), ftp,
       FtpStatus::ProxyBadReply},
      {"version 4 answered by a web server", proxyAt(K::Socks4, web.Port()), ftp,
       FtpStatus::ProxyBadReply},
      {"a proxy that never answers", proxyAt(K::Socks5, silent.Port()), ftp, FtpStatus::TimedOut},
      {"an overlong proxy password", proxyAt(K::Socks5, needsLogin5.Port(), "plant", overlong), ftp,
       FtpStatus::CredentialsTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto connection = MakeFtpConnection();
    connection->SetIdleTimeout(kIdle);
    connection->SetProxy(c.proxy);
    EXPECT_EQ(connection->Connect("127.0.0.1", c.serverPort), c.expected);
    EXPECT_FALSE(connection->Connected());
    EXPECT_EQ(connection->LastResponse(), "");
  }
  EXPECT_TRUE(needsLogin5.Requests().size() == 1 && needsLogin5.Requests()[0].target.empty())
      << "the login with the wrong password, and no CONNECT after it";
  close(closed);
}

// A data connection the proxy will not open fails that transfer only: the
// control connection stays.
TEST_F(FtpProxyTest, ADataConnectionTheProxyRefusesFailsThatTransferOnly) {
  std::ofstream(local / "x.bin") << "x";
  LocalSocksProxy proxy({5, "", "", 1});
  ASSERT_TRUE(proxy.Running());
  auto ftp = MakeFtpConnection();
  ftp->SetProxy(proxyAt(FtpProxyKind::Socks5, proxy.Port()));
  ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
  ASSERT_EQ(ftp->Login(LocalFtpServer::kUser, LocalFtpServer::kPassword), FtpStatus::Ok);
  EXPECT_EQ(ftp->Put(local / "x.bin", "x.bin", kMiB, {}), FtpStatus::ProxyNotAllowed);
  std::string folder;
  EXPECT_EQ(ftp->CurrentDir(folder), FtpStatus::Ok);
  EXPECT_FALSE(fs::exists(server.Home() / "x.bin"));
}

// A proxy's answer may come in one piece with the server's greeting behind
// it: the answer is read to its end and no further, whatever the length of
// the address it names.
TEST_F(FtpProxyTest, TheGreetingBehindTheProxysAnswerIsTheServers) {
  const std::string greeting = "220 Behind the proxy.\r\n";
  auto bytes = [](std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
      out.push_back(static_cast<char>(v));
    return out;
  };
  struct Case {
    const char* name;
    FtpProxyKind kind;
    std::string answers;
  };
  const Case cases[] = {
      {"version 4", FtpProxyKind::Socks4, bytes({0, 90, 0, 21, 10, 0, 0, 1})},
      {"version 5, an IPv4 address", FtpProxyKind::Socks5,
       bytes({5, 0}) + bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 21})},
      {"version 5, a name", FtpProxyKind::Socks5,
       bytes({5, 0}) + bytes({5, 0, 0, 3, 9}) + "proxy.lan" + bytes({0, 21})},
      {"version 5, an IPv6 address", FtpProxyKind::Socks5,
       bytes({5, 0}) + bytes({5, 0, 0, 4}) + std::string(16, '\1') + bytes({0, 21})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Kind::Once, c.answers + greeting);
    ASSERT_TRUE(proxy.Running());
    auto ftp = MakeFtpConnection();
    ftp->SetProxy(proxyAt(c.kind, proxy.Port()));
    EXPECT_EQ(ftp->Connect("127.0.0.1", 21), FtpStatus::Ok);
    EXPECT_EQ(ftp->LastResponse(), "220 Behind the proxy.");
  }
}

}  // namespace
}  // namespace keln::controls::test

// The libcurl fetcher against a server of the test's own on 127.0.0.1: what
// a well-behaved server sends arrives whole, and every hostile answer ends
// in its own error within the injected time-outs.
#include <win/httpfetch.h>

#include <gtest/gtest.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/scopedenv.h>

#include <string>

namespace keln::win {
namespace {

using keln::test::HttpAnswer;
using keln::test::LocalHttpServer;

HttpFetchOptions shortTimeouts() {
  HttpFetchOptions o;
  o.connectTimeout = std::chrono::milliseconds(500);
  o.receiveTimeout = std::chrono::milliseconds(300);
  o.maxBodyBytes = 64 * 1024;
  return o;
}

struct Case {
  const char* name;
  HttpAnswer answer;
  HttpFetchError error;
  int status;
  std::string body;
};

TEST(CurlHttpFetcherTest, EachServerAnswerEndsAsExpected) {
  ScopedEnv noProxy("no_proxy", "*");
  const std::string big(100 * 1024, 'x');
  const Case cases[] = {
      {"200 with a body", HttpAnswer::Status(200, "210 ok\r\n.\r\n"), HttpFetchError::None, 200,
       "210 ok\r\n.\r\n"},
      {"404 is a status, not a failure", HttpAnswer::Status(404, "gone"), HttpFetchError::None, 404,
       "gone"},
      {"a body without length up to the close",
       HttpAnswer::Raw("HTTP/1.0 200 OK\r\n\r\nline one\nline two"), HttpFetchError::None, 200,
       "line one\nline two"},
      {"a declared body over the cap", HttpAnswer::Status(200, big), HttpFetchError::TooLarge, 0,
       ""},
      {"an undeclared body over the cap", HttpAnswer::Raw("HTTP/1.0 200 OK\r\n\r\n" + big),
       HttpFetchError::TooLarge, 0, ""},
      {"a malformed status line", HttpAnswer::Raw("HTTX/9 2OO\r\n\r\nhello"),
       HttpFetchError::Protocol, 0, ""},
      {"a closed connection", HttpAnswer::CloseAtOnce(), HttpFetchError::Connect, 0, ""},
      {"no answer within the receive time-out", HttpAnswer::Stall(), HttpFetchError::TimedOut, 0,
       ""},
      {"a head and then silence",
       HttpAnswer::Raw("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nab"), HttpFetchError::Connect,
       0, ""},
  };
  LocalHttpServer server;
  auto fetcher = makeCurlHttpFetcher();
  for (const Case& c : cases) {
    server.Script(c.answer);
    const HttpFetchResult r =
        fetcher->get("http://" + server.HostPort() + "/~cddb/cddb.cgi?cmd=x", shortTimeouts());
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.detail;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
  const auto targets = server.Targets();
  ASSERT_EQ(targets.size(), std::size(cases));
  EXPECT_EQ(targets.front(), "/~cddb/cddb.cgi?cmd=x");
}

TEST(CurlHttpFetcherTest, RefusesWhatIsNotHttpAndReportsARefusedConnection) {
  ScopedEnv noProxy("no_proxy", "*");
  auto fetcher = makeCurlHttpFetcher();
  EXPECT_EQ(fetcher->get("file:///etc/passwd", shortTimeouts()).error, HttpFetchError::BadUrl);
  EXPECT_EQ(fetcher->get("ftp://127.0.0.1/", shortTimeouts()).error, HttpFetchError::BadUrl);
  uint16_t closedPort;
  {
    LocalHttpServer gone;
    closedPort = gone.Port();
  }
  EXPECT_EQ(
      fetcher->get("http://127.0.0.1:" + std::to_string(closedPort) + "/", shortTimeouts()).error,
      HttpFetchError::Connect);
}

TEST(CurlHttpFetcherTest, HttpsNeverFallsBackToPlainText) {
  // A plain-text server behind an https:// address: the TLS handshake fails
  // and no answer is taken for the server's.
  ScopedEnv noProxy("no_proxy", "*");
  LocalHttpServer server;
  server.Script(HttpAnswer::Status(200, "210 ok\r\n"));
  const HttpFetchResult r =
      makeCurlHttpFetcher()->get("https://" + server.HostPort() + "/", shortTimeouts());
  EXPECT_NE(r.error, HttpFetchError::None);
  EXPECT_TRUE(r.body.empty());
}

}  // namespace
}  // namespace keln::win

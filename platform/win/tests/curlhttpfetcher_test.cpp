// The libcurl fetcher against a server of the test's own on 127.0.0.1: what
// a well-behaved server sends arrives whole, and every hostile answer ends
// in its own error within the injected time-outs. The HTTPS server, with a
// certificate made for the test, is trusted only through the CA file the
// fetcher is given.
#include <win/httpfetch.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/runtool.h>
#include <testsupport/scopedenv.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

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

// A stop request ends the wait for a silent server at once, long before
// the time-outs would; a stop check that stays false changes nothing.
TEST(CurlHttpFetcherTest, AStopRequestEndsTheWaitForASilentServerAtOnce) {
  ScopedEnv noProxy("no_proxy", "*");
  LocalHttpServer server;
  server.Script(HttpAnswer::Stall());
  server.Script(HttpAnswer::Status(200, "210 ok\r\n.\r\n"));
  const std::string url = "http://" + server.HostPort() + "/~cddb/cddb.cgi?cmd=x";
  HttpFetchOptions options = shortTimeouts();
  options.connectTimeout = std::chrono::seconds(30);
  options.receiveTimeout = std::chrono::seconds(30);
  // The stop comes once the server holds the request, so the fetch is
  // waiting for the answer when it is asked.
  options.stopRequested = [&server] { return !server.Targets().empty(); };
  auto fetcher = makeCurlHttpFetcher();
  const auto start = std::chrono::steady_clock::now();
  const HttpFetchResult stopped = fetcher->get(url, options);
  EXPECT_EQ(stopped.error, HttpFetchError::Cancelled) << stopped.detail;
  EXPECT_TRUE(stopped.body.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "the stop ended the fetch, not a time-out";

  options.stopRequested = [] { return false; };
  const HttpFetchResult whole = fetcher->get(url, options);
  EXPECT_EQ(whole.error, HttpFetchError::None) << whole.detail;
  EXPECT_EQ(whole.body, "210 ok\r\n.\r\n");
}

// An HTTPS server on 127.0.0.1 (a port it chooses) in a process of its
// own, answering every GET with `body`, except "/elsewhere", which it sends
// to `elsewhere`, and "/again", which it sends to its own "/"; stopped by its
// process id.
class LocalHttpsServer {
 public:
  LocalHttpsServer(const std::filesystem::path& folder, const std::string& body,
                   const std::string& elsewhere = "http://127.0.0.1:1/") {
    const std::filesystem::path script = folder / "server.py";
    std::ofstream(script) << R"(import http.server, ssl, sys
body = sys.argv[3].encode()
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path in ("/elsewhere", "/again"):
            self.send_response(302)
            self.send_header("Location", sys.argv[4] if self.path == "/elsewhere" else "/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Answer)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";
    const std::string cert = (folder / "cert.pem").string();
    const std::string key = (folder / "key.pem").string();
    const keln::test::ToolResult made = keln::test::runTool(
        {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
         "subjectAltName=IP:127.0.0.1"});
    if (made.exitCode != 0)
      return;
    caFile_ = cert;
    int out[2];
    if (pipe(out) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string scriptPath = script.string();
    std::vector<std::string> args = {"python3", scriptPath, cert, key, body, elsewhere};
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The first line is the port, written once the server listens.
    FILE* in = fdopen(out[0], "r");
    char line[32] = {};
    if (in && std::fgets(line, sizeof line, in))
      port_ = std::atoi(line);
    if (in)
      std::fclose(in);
  }
  ~LocalHttpsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  bool Running() const { return pid_ > 0 && port_ > 0; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  const std::string& CaFile() const { return caFile_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string caFile_;
};

TEST(CurlHttpFetcherTest, HttpsTrustsTheGivenAuthoritiesOnly) {
  ScopedEnv noProxy("no_proxy", "*");
  LocalHttpsServer server(keln::test::freshFolder("https"), "210 over TLS\r\n");
  ASSERT_TRUE(server.Running()) << "openssl and python3 make and serve the certificate";
  HttpFetchOptions trusted = shortTimeouts();
  // The handshakes with a server in another process may be slow; the
  // time-outs are not what this test is about.
  trusted.connectTimeout = std::chrono::milliseconds(5000);
  trusted.receiveTimeout = std::chrono::milliseconds(5000);
  trusted.caFile = server.CaFile();
  const HttpFetchResult ok = makeCurlHttpFetcher()->get(server.Url(), trusted);
  EXPECT_EQ(ok.error, HttpFetchError::None) << ok.detail;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "210 over TLS\r\n");

  // The system's authorities do not know the test's certificate.
  HttpFetchOptions system = trusted;
  system.caFile.clear();
  const HttpFetchResult refused = makeCurlHttpFetcher()->get(server.Url(), system);
  EXPECT_EQ(refused.error, HttpFetchError::Certificate) << refused.detail;
  EXPECT_TRUE(refused.body.empty());
}

// A query that started on HTTPS is never sent on in the clear: a redirect
// to plain HTTP fails and the plain server hears nothing, while one that
// stays on HTTPS is followed.
TEST(CurlHttpFetcherTest, RedirectsFromHttpsStayOnHttps) {
  ScopedEnv noProxy("no_proxy", "*");
  LocalHttpServer plain;
  plain.Script(HttpAnswer::Status(200, "210 in the clear\r\n"));
  LocalHttpsServer server(keln::test::freshFolder("httpsredirect"), "210 over TLS\r\n",
                          "http://" + plain.HostPort() + "/~cddb/cddb.cgi?cmd=cddb+query");
  ASSERT_TRUE(server.Running()) << "openssl and python3 make and serve the certificate";
  HttpFetchOptions trusted = shortTimeouts();
  trusted.connectTimeout = std::chrono::milliseconds(5000);
  trusted.receiveTimeout = std::chrono::milliseconds(5000);
  trusted.caFile = server.CaFile();
  const HttpFetchResult followed = makeCurlHttpFetcher()->get(server.Url() + "again", trusted);
  EXPECT_EQ(followed.error, HttpFetchError::None) << followed.detail;
  EXPECT_EQ(followed.body, "210 over TLS\r\n");

  const HttpFetchResult refused = makeCurlHttpFetcher()->get(server.Url() + "elsewhere", trusted);
  EXPECT_EQ(refused.error, HttpFetchError::Protocol) << refused.detail;
  EXPECT_TRUE(refused.body.empty());
  EXPECT_TRUE(plain.Targets().empty()) << "nothing reached the plain server";
}

}  // namespace
}  // namespace keln::win

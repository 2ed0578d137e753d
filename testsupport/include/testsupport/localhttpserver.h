#pragma once
// A small HTTP server of a test's own on 127.0.0.1 (a port chosen at run
// time): each connection gets the next scripted answer, byte for byte, so a
// test can also send what no well-behaved server would. Runs on a thread of
// its own that the destructor stops and joins; it never sleeps: a stalled
// answer waits until the client hangs up or the server is stopped.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keln::test {

struct HttpAnswer {
  enum class Kind { Send, Stall, Close };
  Kind kind = Kind::Close;
  std::string bytes;  // sent as they are, then the connection is closed

  // A whole HTTP/1.0 answer with its status line and Content-Length.
  static HttpAnswer Status(int status, const std::string& body);
  // Bytes sent as they are (a malformed status line, a body without length).
  static HttpAnswer Raw(std::string bytes);
  // Reads the request and then sends nothing until the client gives up.
  static HttpAnswer Stall();
  // Reads the request and closes the connection without an answer.
  static HttpAnswer CloseAtOnce();
};

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  uint16_t Port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string HostPort() const;
  // Queues the answer for the next connection; a connection without one is
  // closed at once.
  void Script(HttpAnswer answer);
  // The request targets (path and query of each request line) in order.
  std::vector<std::string> Targets() const;

 private:
  void Run();
  void Serve(int client);

  int listen_ = -1;
  int stopPipe_[2] = {-1, -1};
  uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::deque<HttpAnswer> answers_;
  std::vector<std::string> targets_;
  std::thread thread_;
};

}  // namespace keln::test

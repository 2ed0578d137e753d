#pragma once
// A SOCKS proxy of the tests' own on 127.0.0.1 (a port chosen at run time):
// version 4 (CONNECT with a user id) or version 5 (CONNECT to an IPv4
// address, without a login or with a login and password). It connects where
// it is asked and relays both ways, each end's close passed on as a close
// of writing; it refuses what it is told to refuse, and records what it was
// asked. Each client is served on a thread of its own; the destructor stops
// and joins them all.

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keln::controls::test {

class LocalSocksProxy {
 public:
  struct Options {
    int version = 5;       // 4 or 5
    std::string login;     // version 5: the login asked for; version 4: the only user id let in
    std::string password;  // version 5, with a login
    int grants = -1;       // CONNECTs granted before every later one is refused; -1: all
  };

  // What one client asked.
  struct Request {
    std::string target;  // "a.b.c.d:port"
    std::string login;   // the user id or login given (empty without)
    std::string password;
  };

  explicit LocalSocksProxy(Options options);
  ~LocalSocksProxy();
  LocalSocksProxy(const LocalSocksProxy&) = delete;
  LocalSocksProxy& operator=(const LocalSocksProxy&) = delete;

  bool Running() const { return m_port != 0; }
  uint16_t Port() const { return m_port; }
  // The CONNECTs asked so far, granted or not, in the order they came.
  std::vector<Request> Requests() const;

 private:
  void Run();
  void Serve(int client);
  // One client's handshake, then its relay once the CONNECT is granted.
  bool Socks4(int client, Request& request);
  bool Socks5(int client, Request& request);
  // Connects to the request's target (`address` in network order) and tells
  // the client: the connection made, or -1 when the proxy refused or could
  // not connect.
  int Open(int client, const Request& request, uint32_t address, uint16_t port);
  void Relay(int client, int upstream) const;
  bool ReadExactly(int fd, size_t count, std::string& out) const;
  bool SendAll(int fd, const std::string& bytes) const;
  // Waits for `events` on `fd`; false once the proxy stops.
  bool WaitFor(int fd, short events) const;
  void Record(const Request& request);

  Options m_options;
  int m_listen = -1;
  int m_stop[2] = {-1, -1};
  uint16_t m_port = 0;
  mutable std::mutex m_lock;
  std::vector<Request> m_requests;     // under m_lock
  int m_granted = 0;                   // under m_lock
  std::vector<std::thread> m_clients;  // the accepting thread's
  std::thread m_thread;
};

}  // namespace keln::controls::test

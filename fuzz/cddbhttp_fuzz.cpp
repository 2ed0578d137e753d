// Any bytes as the whole HTTP answer of a CDDB server on 127.0.0.1, read
// through the program's own fetcher over a real connection and taken apart
// as a query answer and as an entry: the transport keeps nothing past its
// cap and ends at the server's close, and every field stays within its
// bound and is UTF-8.
#include <audio/freedbclient.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "freedbchecks.h"

namespace {

// Answers every connection with the answer of the moment, after reading
// the request's head, and then closes it.
class AnswerServer {
 public:
  AnswerServer() {
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(m_listen, 8) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length) != 0 || pipe(m_stop) != 0)
      std::abort();
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Run(); });
  }
  ~AnswerServer() {
    [[maybe_unused]] const ssize_t n = write(m_stop[1], "x", 1);
    m_thread.join();
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
  }
  uint16_t Port() const { return m_port; }
  void Set(std::string answer) {
    std::lock_guard lock(m_lock);
    m_answer = std::move(answer);
  }

 private:
  bool Wait(int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {m_stop[0], POLLIN, 0}};
    return poll(fds, 2, 5000) > 0 && !fds[1].revents && fds[0].revents;
  }
  void Run() {
    while (Wait(m_listen, POLLIN)) {
      const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 &&
             Wait(client, POLLIN)) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
          break;
        head.append(buffer, static_cast<size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard lock(m_lock);
        answer = m_answer;
      }
      for (size_t sent = 0; sent < answer.size() && Wait(client, POLLOUT);) {
        const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
          break;
        sent += static_cast<size_t>(n);
      }
      shutdown(client, SHUT_RDWR);
      close(client);
    }
  }

  int m_listen = -1;
  int m_stop[2] = {-1, -1};
  uint16_t m_port = 0;
  std::mutex m_lock;
  std::string m_answer;
  std::thread m_thread;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AnswerServer server;
  static const std::string address = "127.0.0.1:" + std::to_string(server.Port());
  setenv("no_proxy", "*", 1);
  server.Set(std::string(reinterpret_cast<const char*>(data), size));
  audio::FreeDBClientOptions options;
  options.connectTimeout = std::chrono::milliseconds(2000);
  options.receiveTimeout = std::chrono::milliseconds(2000);
  options.helloUser = "fuzz";
  options.helloHost = "fuzz";
  audio::CFreeDBClient client(nullptr, address.c_str(), nullptr, options);

  audio::FreeDBQueryResult_t result;
  int code = -1;
  (void)client.Query(result, code);  // what it filled in is checked either way
  fuzz::CheckFreeDBQuery(result);
  audio::FreeDBDiscEntry_t entry;
  (void)client.Read("rock", "0a0b0c0d", entry, code);  // as above
  fuzz::CheckFreeDBEntry(entry);
  return 0;
}

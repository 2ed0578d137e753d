// The connection over the program's own sockets. Every socket is
// non-blocking and every wait is a poll on it and on the interrupt, bounded
// by the deadline of its step, so a server (or a proxy) that stops
// answering, stops reading, keeps sending or keeps saying "wait" can hold a
// call only as long as the idle time-out allows, and an interrupt ends it at
// once.
#include <arpa/inet.h>
#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/ftpreplies.h>
#include <controls/ftp/socksreplies.h>
#include <kelnaw32/plainfile.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "sockshandshake.h"

namespace keln::controls {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kBlockBytes = 256 * 1024;
// How long the answer to a broken-off transfer is waited for.
constexpr std::chrono::milliseconds kAbortAnswerTime{1000};

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// One descriptor, closed with its owner.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : m_fd(fd) {}
  ~Socket() { Close(); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      Close();
      m_fd = other.m_fd;
      other.m_fd = -1;
    }
    return *this;
  }

  int Fd() const { return m_fd; }
  bool Open() const { return m_fd >= 0; }
  void Close() {
    if (m_fd >= 0)
      close(m_fd);
    m_fd = -1;
  }
  // Closes with a reset, so that the peer sees a broken transfer rather
  // than the end of a whole one.
  void BreakOff() {
    if (m_fd < 0)
      return;
    linger hard{1, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    Close();
  }

 private:
  int m_fd = -1;
};

class SocketFtpConnection final : public FtpConnection {
 public:
  ~SocketFtpConnection() override { Quit(); }

  void SetIdleTimeout(std::chrono::milliseconds idle) override {
    m_idle = std::max(idle, std::chrono::milliseconds(1));
  }
  void SetInterrupt(std::shared_ptr<FtpInterrupt> interrupt) override {
    m_interrupt = std::move(interrupt);
  }

  void SetProxy(const FtpProxy& proxy) override { m_proxy = proxy; }

  [[nodiscard]] FtpStatus Connect(const std::string& host, uint16_t port) override {
    Quit();
    m_lastResponse.clear();
    if (host.empty() || !IsSafeFtpText(host))
      return FtpStatus::BadName;
    // This connection's data connections go the way it went, whatever
    // proxy is set later.
    m_via = m_proxy;
    const FtpStatus usable = checkProxy();
    if (usable != FtpStatus::Ok)
      return usable;
    if (interrupted())
      return FtpStatus::Aborted;
    // The proxy's name and the server's are looked up here, once: every
    // connection of this session goes to the addresses found now.
    m_proxyAddresses.clear();
    if (proxied() && !lookUp(m_via.host, m_proxyAddresses))
      return FtpStatus::ProxyUnreachable;
    std::vector<sockaddr_in> addresses;
    if (!lookUp(host, addresses))
      return FtpStatus::ConnectFailed;
    // Reaching the server (through the proxy) and its greeting are one step.
    const auto deadline = Clock::now() + m_idle;
    FtpStatus status = FtpStatus::ConnectFailed;
    for (sockaddr_in address : addresses) {
      address.sin_port = htons(port);
      status = reach(address, m_control, deadline);
      m_peer = address;
      if (status == FtpStatus::Ok || !worthAnotherAddress(status))
        break;
    }
    if (status != FtpStatus::Ok)
      return status;
    // Directly, the peer is the address the connection reached; through a
    // proxy, the one the proxy was asked for.
    if (!proxied()) {
      socklen_t length = sizeof m_peer;
      getpeername(m_control.Fd(), reinterpret_cast<sockaddr*>(&m_peer), &length);
    }
    m_lines.Clear();
    m_binary = false;
    // "120 ready in a while" comes before the greeting of a busy server.
    FtpReply greeting;
    status = answer(FtpCommand::Greeting, deadline, greeting);
    if (status != FtpStatus::Ok)
      Quit();
    return status;
  }

  [[nodiscard]] FtpStatus Login(const std::string& user, const std::string& password) override {
    if (!m_control.Open())
      return FtpStatus::NotConnected;
    if (user.size() > kFtpMaxCredentialBytes || password.size() > kFtpMaxCredentialBytes)
      return FtpStatus::CredentialsTooLong;
    if (user.empty() || !IsSafeFtpText(user) || !IsSafeFtpText(password))
      return FtpStatus::BadName;
    // USER and PASS are one step. An account is never sent: the program
    // has none to give, and a login that needs one is not a login.
    const auto deadline = Clock::now() + m_idle;
    FtpReply reply;
    FtpStatus status = command("USER " + user, FtpCommand::User, deadline, reply);
    if (status != FtpStatus::Ok)
      return status;
    if (reply.code == 230)
      return FtpStatus::Ok;
    if (reply.code == 332)
      return FtpStatus::AccountNeeded;
    status = command("PASS " + password, FtpCommand::Pass, deadline, reply);
    if (status != FtpStatus::Ok)
      return status;
    return reply.code == 332 ? FtpStatus::AccountNeeded : FtpStatus::Ok;
  }

  void Quit() override {
    if (!m_control.Open())
      return;
    // The goodbye is not waited for: nothing depends on it.
    static const char kQuit[] = "QUIT\r\n";
    [[maybe_unused]] const ssize_t sent =
        send(m_control.Fd(), kQuit, sizeof kQuit - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    m_control.Close();
    m_lines.Clear();
  }

  bool Connected() const override { return m_control.Open(); }
  std::string LastResponse() const override { return m_lastResponse; }

  [[nodiscard]] FtpStatus ChangeDir(const std::string& path) override {
    return named("CWD ", path, FtpCommand::ChangeDir);
  }
  [[nodiscard]] FtpStatus ChangeDirUp() override { return simple("CDUP", FtpCommand::ChangeDirUp); }
  [[nodiscard]] FtpStatus CurrentDir(std::string& path) override {
    const FtpStatus status = simple("PWD", FtpCommand::CurrentDir);
    if (status != FtpStatus::Ok)
      return status;
    return ParseFtpFolderReply(m_lastResponse, path) ? FtpStatus::Ok : FtpStatus::Refused;
  }
  [[nodiscard]] FtpStatus MakeDir(const std::string& path) override {
    return named("MKD ", path, FtpCommand::MakeDir);
  }
  [[nodiscard]] FtpStatus RemoveDir(const std::string& path) override {
    return named("RMD ", path, FtpCommand::RemoveDir);
  }
  [[nodiscard]] FtpStatus Delete(const std::string& name) override {
    return named("DELE ", name, FtpCommand::Delete);
  }
  [[nodiscard]] FtpStatus Rename(const std::string& from, const std::string& to) override {
    if (!IsSafeFtpName(to))
      return FtpStatus::BadName;
    const FtpStatus status = named("RNFR ", from, FtpCommand::RenameFrom);
    return status == FtpStatus::Ok ? named("RNTO ", to, FtpCommand::RenameTo) : status;
  }

  [[nodiscard]] FtpStatus ListNames(std::vector<std::string>& names) override {
    std::vector<std::string> lines;
    const FtpStatus status = listingLines("NLST", lines);
    if (status == FtpStatus::Ok)
      names = std::move(lines);
    return status;
  }

  [[nodiscard]] FtpStatus ListEntries(std::vector<FtpListEntry>& entries) override {
    std::vector<std::string> lines;
    const FtpStatus status = listingLines("MLSD", lines);
    if (status != FtpStatus::Ok)
      return status;
    entries.clear();
    for (const std::string& line : lines) {
      FtpListEntry entry;
      bool skip = false;
      if (ParseFtpMlsdLine(line, entry, skip) && !skip)
        entries.push_back(std::move(entry));
    }
    return FtpStatus::Ok;
  }

  [[nodiscard]] FtpStatus Size(const std::string& name, uint64_t& size) override {
    FtpStatus status = binary();
    if (status == FtpStatus::Ok)
      status = named("SIZE ", name, FtpCommand::Size);
    if (status != FtpStatus::Ok)
      return status;
    return ParseFtpSizeReply(m_lastResponse, size) ? FtpStatus::Ok : FtpStatus::Refused;
  }

  [[nodiscard]] FtpStatus Put(const std::filesystem::path& local, const std::string& remote,
                              uint64_t callbackBytes, const FtpProgressFn& progress) override {
    if (!m_control.Open())
      return FtpStatus::NotConnected;
    if (!IsSafeFtpName(remote))
      return FtpStatus::BadName;
    // Only the regular file itself is sent, never what a link there points
    // at, and its size is that of the file opened.
    const int fd = keln::openPlainFile(local);
    std::unique_ptr<FILE, FileCloser> in(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!in) {
      if (fd >= 0)
        ::close(fd);
      return FtpStatus::LocalFileError;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
      return FtpStatus::LocalFileError;
    const auto total = static_cast<uint64_t>(st.st_size);

    Socket data;
    bool finished = false;
    FtpStatus status = startTransfer("STOR " + remote, data, finished, Clock::now() + m_idle);
    if (status != FtpStatus::Ok)
      return status;
    if (finished) {
      // "Done" before a byte was sent: the file cannot be whole.
      m_lastResponse.clear();
      return FtpStatus::Refused;
    }

    std::vector<char> buffer(kBlockBytes);
    uint64_t sent = 0;
    uint64_t nextReport = callbackBytes ? callbackBytes : UINT64_MAX;
    for (;;) {
      const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
      if (n == 0) {
        if (std::ferror(in.get()))
          status = FtpStatus::LocalFileError;
        break;
      }
      status = sendAll(data.Fd(), buffer.data(), n);
      if (status != FtpStatus::Ok)
        break;
      sent += n;
      // The last step is reported as the end below, never twice.
      if (sent >= nextReport && sent < total) {
        nextReport = (sent / callbackBytes + 1) * callbackBytes;
        if (progress && !progress(sent, total)) {
          status = FtpStatus::Aborted;
          break;
        }
      }
    }
    if (status == FtpStatus::TimedOut || interrupted()) {
      data.BreakOff();
      return fail(status == FtpStatus::TimedOut ? status : FtpStatus::Aborted);
    }
    if (status == FtpStatus::Aborted || status == FtpStatus::LocalFileError) {
      // The server sees a reset, never the end of a whole file. Its answer
      // to the broken transfer is read and left; some servers never give
      // one (a reset before they took the data connection), and the
      // connection is then closed rather than waited on.
      data.BreakOff();
      FtpReply ignored;
      readReply(ignored, Clock::now() + std::min(m_idle, kAbortAnswerTime));
      return status;
    }
    // A refused write means the server gave up on the data connection; its
    // reply says why, and even a "done" then leaves the file short.
    const bool writeFailed = status == FtpStatus::Closed;
    data.Close();
    FtpReply reply;
    status = answer(FtpCommand::TransferEnd, Clock::now() + m_idle, reply);
    if (status == FtpStatus::Ok && writeFailed) {
      m_lastResponse.clear();
      status = FtpStatus::Closed;
    }
    if (status != FtpStatus::Ok)
      return status;
    if (progress && !progress(sent, total))
      return FtpStatus::Aborted;
    return FtpStatus::Ok;
  }

 private:
  bool interrupted() const { return m_interrupt && m_interrupt->Triggered(); }

  // Closes the control connection after a failure that leaves it unusable.
  FtpStatus fail(FtpStatus status) {
    m_control.Close();
    m_lines.Clear();
    m_lastResponse.clear();
    return status;
  }

  // Waits until `fd` is ready for `events`, the interrupt fires or the
  // deadline passes.
  FtpStatus waitFor(int fd, short events, Clock::time_point deadline) const {
    const int interruptFd = m_interrupt ? m_interrupt->Fd() : -1;
    for (;;) {
      if (interrupted())
        return FtpStatus::Aborted;
      const auto now = Clock::now();
      if (now >= deadline)
        return FtpStatus::TimedOut;
      auto slice = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
      // Without a descriptor the interrupt is looked at between slices.
      if (m_interrupt && interruptFd < 0)
        slice = std::min(slice, std::chrono::milliseconds(50));
      pollfd fds[2] = {{fd, events, 0}, {interruptFd, POLLIN, 0}};
      const int ready = poll(fds, interruptFd >= 0 ? 2 : 1, static_cast<int>(slice.count()));
      if (ready < 0 && errno != EINTR)
        return FtpStatus::Closed;
      if (ready > 0 && fds[0].revents != 0)
        return FtpStatus::Ok;  // an error or hang-up shows in the next read or write
    }
  }

  bool proxied() const { return m_via.kind != FtpProxyKind::None; }

  // What the proxy would be given is checked before anything is sent.
  FtpStatus checkProxy() const {
    if (!proxied())
      return FtpStatus::Ok;
    if (m_via.host.empty() || !IsSafeFtpText(m_via.host))
      return FtpStatus::ProxyUnreachable;
    const size_t most = std::min(kFtpMaxCredentialBytes, kSocksMaxCredentialBytes);
    if (m_via.login.size() > most || m_via.password.size() > most)
      return FtpStatus::CredentialsTooLong;
    // A version 4 user id ends at its NUL.
    if (m_via.kind == FtpProxyKind::Socks4 && m_via.login.find('\0') != std::string::npos)
      return FtpStatus::BadName;
    return FtpStatus::Ok;
  }

  // The IPv4 addresses of `host`, a number or a name. A name lookup is
  // bounded by the system resolver's own time-outs.
  static bool lookUp(const std::string& host, std::vector<sockaddr_in>& addresses) {
    sockaddr_in numeric{};
    numeric.sin_family = AF_INET;
    if (inet_pton(AF_INET, host.c_str(), &numeric.sin_addr) == 1) {
      addresses.push_back(numeric);
      return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
      return false;
    for (const addrinfo* a = found; a; a = a->ai_next)
      if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in))
        addresses.push_back(*reinterpret_cast<const sockaddr_in*>(a->ai_addr));
    freeaddrinfo(found);
    return !addresses.empty();
  }

  // Whether the server's next address may fare better: not after the
  // deadline or the interrupt, nor when the proxy itself failed (its login
  // is not offered again and again).
  static bool worthAnotherAddress(FtpStatus status) {
    switch (status) {
      case FtpStatus::ConnectFailed:
      case FtpStatus::ProxyNotAllowed:
      case FtpStatus::ProxyTargetUnreachable:
      case FtpStatus::ProxyTargetRefused:
      case FtpStatus::ProxyFailed:
        return true;
      default:
        return false;
    }
  }

  // A connection to `target`: directly, or through the proxy, which is
  // asked for that very address.
  FtpStatus reach(const sockaddr_in& target, Socket& out, Clock::time_point deadline) {
    if (!proxied())
      return connectTo(target, out, deadline);
    FtpStatus status = FtpStatus::ProxyUnreachable;
    Socket s;
    for (sockaddr_in proxy : m_proxyAddresses) {
      proxy.sin_port = htons(m_via.port);
      status = connectTo(proxy, s, deadline);
      if (status != FtpStatus::ConnectFailed)
        break;
    }
    if (status == FtpStatus::ConnectFailed)
      status = FtpStatus::ProxyUnreachable;
    if (status != FtpStatus::Ok)
      return status;
    status = SocksHandshake(s.Fd(), m_via, target, [this, deadline](int fd, short events) {
      return waitFor(fd, events, deadline);
    });
    if (status != FtpStatus::Ok)
      return status;
    out = std::move(s);
    return FtpStatus::Ok;
  }

  FtpStatus connectTo(const sockaddr_in& address, Socket& out, Clock::time_point deadline) const {
    Socket s(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.Open())
      return FtpStatus::ConnectFailed;
    if (connect(s.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      if (errno != EINPROGRESS)
        return FtpStatus::ConnectFailed;
      const FtpStatus ready = waitFor(s.Fd(), POLLOUT, deadline);
      if (ready != FtpStatus::Ok)
        return ready == FtpStatus::Closed ? FtpStatus::ConnectFailed : ready;
      int error = 0;
      socklen_t length = sizeof error;
      if (getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return FtpStatus::ConnectFailed;
    }
    out = std::move(s);
    return FtpStatus::Ok;
  }

  // Writes all of `data`; the idle time-out counts from the last byte the
  // server took.
  FtpStatus sendAll(int fd, const char* data, size_t size) const {
    auto deadline = Clock::now() + m_idle;
    while (size > 0) {
      const ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        data += n;
        size -= static_cast<size_t>(n);
        deadline = Clock::now() + m_idle;
        continue;
      }
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        const FtpStatus ready = waitFor(fd, POLLOUT, deadline);
        if (ready != FtpStatus::Ok)
          return ready;
        continue;
      }
      return FtpStatus::Closed;
    }
    if (interrupted())
      return FtpStatus::Aborted;
    return FtpStatus::Ok;
  }

  // One reply, whole by `deadline`; any failure closes the connection.
  FtpStatus readReply(FtpReply& reply, Clock::time_point deadline) {
    if (!m_control.Open())
      return FtpStatus::NotConnected;
    FtpReplyAssembler assembler;
    std::string line;
    for (;;) {
      switch (m_lines.Take(line)) {
        case FtpLineSplitter::Next::TooLong:
          return fail(FtpStatus::ReplyTooLong);
        case FtpLineSplitter::Next::Line:
          switch (assembler.Add(line)) {
            case FtpReplyAssembler::State::More:
              continue;
            case FtpReplyAssembler::State::Done:
              reply = assembler.Reply();
              m_lastResponse = reply.lastLine;
              return FtpStatus::Ok;
            case FtpReplyAssembler::State::NotFtp:
              return fail(FtpStatus::BadReply);
            case FtpReplyAssembler::State::TooLong:
              return fail(FtpStatus::ReplyTooLong);
          }
          continue;
        case FtpLineSplitter::Next::NeedMore:
          break;
      }
      const FtpStatus ready = waitFor(m_control.Fd(), POLLIN, deadline);
      if (ready != FtpStatus::Ok)
        return fail(ready);
      char buffer[4096];
      const ssize_t n = recv(m_control.Fd(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0)
        m_lines.Append(std::string_view(buffer, static_cast<size_t>(n)));
      else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return fail(FtpStatus::Closed);
    }
  }

  // Sends one command line. Whatever the server sent since its last answer
  // was asked by nobody: read as the answer to this command it would shift
  // every later reply by one, so the session ends instead. A server that
  // said goodbye (421) on its own closed the connection.
  FtpStatus sendCommand(const std::string& command) {
    if (!m_control.Open())
      return FtpStatus::NotConnected;
    if (m_lines.Empty()) {
      pollfd ready{m_control.Fd(), POLLIN, 0};
      if (poll(&ready, 1, 0) > 0) {
        char byte = 0;
        const ssize_t n = recv(m_control.Fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
          return fail(FtpStatus::Closed);
        if (n > 0)
          return stray();
      }
    } else {
      return stray();
    }
    const std::string line = command + "\r\n";
    const FtpStatus sent = sendAll(m_control.Fd(), line.data(), line.size());
    return sent == FtpStatus::Ok ? sent : fail(sent);
  }

  // Reads what came unasked, to tell a goodbye from a reply out of turn.
  FtpStatus stray() {
    char buffer[4096];
    const ssize_t n = recv(m_control.Fd(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0)
      m_lines.Append(std::string_view(buffer, static_cast<size_t>(n)));
    FtpReply reply;
    if (readReply(reply, Clock::now()) == FtpStatus::Ok && reply.code == 421) {
      m_control.Close();
      m_lines.Clear();
      return FtpStatus::Closed;
    }
    return fail(FtpStatus::OutOfTurn);
  }

  // The answer to `command` by `deadline`, preliminary replies read past
  // (a few at most); with `startsTransfer` a preliminary reply is the answer.
  // An error reply is kept for LastResponse; a reply that answers no such
  // command ends the session.
  FtpStatus answer(FtpCommand command, Clock::time_point deadline, FtpReply& reply,
                   bool startsTransfer = false) {
    for (int preliminary = 0;; ++preliminary) {
      const FtpStatus read = readReply(reply, deadline);
      if (read != FtpStatus::Ok)
        return read;
      switch (ClassifyFtpReply(command, reply.code)) {
        case FtpAnswer::Preliminary:
          if (startsTransfer)
            return FtpStatus::Ok;
          if (preliminary >= kFtpMaxPreliminaryReplies)
            return fail(FtpStatus::OutOfTurn);
          continue;
        case FtpAnswer::Positive:
          return FtpStatus::Ok;
        case FtpAnswer::Negative:
          return reply.code == 500 || reply.code == 502 || reply.code == 504
                     ? FtpStatus::Unsupported
                     : FtpStatus::Refused;
        case FtpAnswer::OutOfTurn:
          return fail(FtpStatus::OutOfTurn);
      }
    }
  }

  // One command and its answer, both by `deadline`.
  FtpStatus command(const std::string& line, FtpCommand kind, Clock::time_point deadline,
                    FtpReply& reply) {
    const FtpStatus sent = sendCommand(line);
    return sent == FtpStatus::Ok ? answer(kind, deadline, reply) : sent;
  }

  FtpStatus simple(const std::string& line, FtpCommand kind) {
    FtpReply reply;
    return command(line, kind, Clock::now() + m_idle, reply);
  }

  FtpStatus named(const char* verb, const std::string& name, FtpCommand kind) {
    if (!m_control.Open())
      return FtpStatus::NotConnected;
    if (!IsSafeFtpName(name))
      return FtpStatus::BadName;
    return simple(verb + name, kind);
  }

  FtpStatus binary() {
    if (m_binary)
      return FtpStatus::Ok;
    const FtpStatus status = simple("TYPE I", FtpCommand::Type);
    m_binary = status == FtpStatus::Ok;
    return status;
  }

  // A passive data connection for `command`, made before the command is
  // sent, and the command's first answer, both by `deadline`; `finished`
  // when the server answered with its final reply at once.
  FtpStatus startTransfer(const std::string& command, Socket& data, bool& finished,
                          Clock::time_point deadline) {
    finished = false;
    if (!m_control.Open())
      return FtpStatus::NotConnected;
    FtpStatus status = binary();
    if (status == FtpStatus::Ok)
      status = simple("PASV", FtpCommand::Passive);
    if (status != FtpStatus::Ok)
      return status;
    uint16_t port = 0;
    if (!ParseFtpPassiveReply(m_lastResponse, port))
      return FtpStatus::BadPassiveReply;
    sockaddr_in address = m_peer;
    address.sin_port = htons(port);
    status = reach(address, data, deadline);
    if (status == FtpStatus::Aborted || status == FtpStatus::TimedOut)
      return fail(status);
    if (status != FtpStatus::Ok)
      return status;
    status = sendCommand(command);
    if (status != FtpStatus::Ok)
      return status;
    FtpReply reply;
    status = answer(FtpCommand::TransferStart, deadline, reply, true);
    if (status != FtpStatus::Ok || reply.code / 100 == 1)
      return status;
    // A final "done" without data is a transfer of nothing.
    data.Close();
    finished = true;
    return status;
  }

  FtpStatus listingLines(const std::string& command, std::vector<std::string>& lines) {
    std::string text;
    const FtpStatus status = readListing(command, text);
    return status == FtpStatus::Ok ? SplitFtpListing(text, lines) : status;
  }

  // The whole answer of a listing command, at most kFtpMaxListingBytes, by
  // one deadline however slowly it comes.
  FtpStatus readListing(const std::string& command, std::string& text) {
    text.clear();
    Socket data;
    bool finished = false;
    const auto deadline = Clock::now() + m_idle;
    FtpStatus status = startTransfer(command, data, finished, deadline);
    if (status != FtpStatus::Ok || finished)
      return status;
    std::string received;
    bool broken = false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      status = waitFor(data.Fd(), POLLIN, deadline);
      if (status != FtpStatus::Ok) {
        data.BreakOff();
        return fail(status);
      }
      const ssize_t n = recv(data.Fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n > 0) {
        if (received.size() + static_cast<size_t>(n) > kFtpMaxListingBytes) {
          // A server that keeps sending is left: the connection is closed.
          data.BreakOff();
          return fail(FtpStatus::ListingTooLarge);
        }
        received.append(buffer.data(), static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        continue;
      // Only an orderly end is the end of the listing: after a reset the
      // names that came are a part whose size nobody knows.
      broken = n < 0;
      break;
    }
    data.Close();
    FtpReply reply;
    status = answer(FtpCommand::TransferEnd, deadline, reply);
    if (status != FtpStatus::Ok)
      return status;
    if (broken) {
      m_lastResponse.clear();
      return FtpStatus::ListingBroken;
    }
    text = std::move(received);
    return FtpStatus::Ok;
  }

  Socket m_control;
  sockaddr_in m_peer{};                       // the server's address, also through a proxy
  FtpProxy m_proxy;                           // the next Connect's
  FtpProxy m_via;                             // the connection's own
  std::vector<sockaddr_in> m_proxyAddresses;  // m_via's, looked up at Connect
  FtpLineSplitter m_lines{kFtpMaxReplyLineBytes};
  std::string m_lastResponse;
  std::chrono::milliseconds m_idle = kFtpDefaultIdleTimeout;
  std::shared_ptr<FtpInterrupt> m_interrupt;
  bool m_binary = false;
};

}  // namespace

std::unique_ptr<FtpConnection> MakeFtpConnection() {
  return std::make_unique<SocketFtpConnection>();
}

}  // namespace keln::controls

#include <win/singleinstance.h>

#include <kelnaw32/ownfile.h>
#include <kelnaw32/treefolder.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace keln::win {
namespace {

// A later start sends "RAISE", or "ARGS <bytes>" followed by that many
// bytes: the arguments, each ended by a NUL. The running instance answers
// "OK", "NO" (not its user) or "REFUSED <reason>" (arguments it does not
// take).
constexpr char kRequest[] = "RAISE\n";
constexpr char kHandOver[] = "ARGS ";
constexpr char kAccepted[] = "OK\n";
constexpr char kRefused[] = "NO\n";
constexpr char kNotTaken[] = "REFUSED ";
// The longest request line, and the longest answer a later start reads.
constexpr std::size_t kRequestLineMax = 16;
constexpr std::size_t kAnswerMax = 600;
// How long the running instance waits for the requests of connected
// processes of its own user, all of one serviceRequests call together (it
// runs on the GUI thread); it never waits for any other user. A later start
// sends its request as soon as it connects.
constexpr int kRequestWaitMs = 500;
// Starts answered by one serviceRequests call, the listen backlog. Anyone on
// the machine can connect, so a stream of connections must not keep the
// caller (the GUI thread) from its event loop; the rest wait for the next
// call, as the listening socket stays readable.
constexpr int kBacklog = 8;
constexpr int kMostPerCall = kBacklog;

// The abstract address: a leading NUL, then the name without terminator.
socklen_t abstractAddress(const std::string& name, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  size_t length = std::min(name.size(), sizeof addr->sun_path - 1);
  std::memcpy(addr->sun_path + 1, name.data(), length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

std::string errnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool peerUid(int fd, uid_t* uid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
    return false;
  *uid = cred.uid;
  return true;
}

using Clock = std::chrono::steady_clock;

struct Line {
  std::string text;  // without its line end
  bool timedOut = false;
};

// Waits for `fd` to be readable until the deadline; 0 when it was not in
// time, below 0 on an error.
int waitReadable(int fd, Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd p{fd, POLLIN, 0};
  int ready = 0;
  if (left.count() > 0) {
    do {
      ready = poll(&p, 1, static_cast<int>(left.count()));
    } while (ready < 0 && errno == EINTR);
  }
  return ready;
}

// Reads one short line, until its end, EOF or the deadline: one deadline
// for the whole line, so a peer that sends a byte now and then cannot
// stretch the wait.
Line readLine(int fd, Clock::time_point deadline, std::size_t maxLength = kRequestLineMax) {
  Line line;
  char c;
  while (line.text.size() < maxLength) {
    const int ready = waitReadable(fd, deadline);
    if (ready == 0)
      line.timedOut = true;
    if (ready <= 0)
      break;
    ssize_t got = recv(fd, &c, 1, 0);
    if (got <= 0 || c == '\n')
      break;
    line.text += c;
  }
  return line;
}

Line readLine(int fd, int timeoutMs, std::size_t maxLength) {
  return readLine(fd, Clock::now() + std::chrono::milliseconds(timeoutMs), maxLength);
}

// Reads exactly `size` bytes before the deadline; false when they did not
// all come.
bool readBytes(int fd, std::size_t size, Clock::time_point deadline, std::string& out) {
  out.clear();
  char buffer[4096];
  while (out.size() < size) {
    if (waitReadable(fd, deadline) <= 0)
      return false;
    const ssize_t got = recv(fd, buffer, std::min(sizeof buffer, size - out.size()), 0);
    if (got <= 0)
      return false;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// The arguments of a hand-over's bytes, each ended by a NUL; none when the
// bytes are not so made.
std::optional<std::vector<std::string>> splitArguments(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find('\0', pos);
    if (end == std::string::npos)
      return std::nullopt;
    out.push_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

void sendText(int fd, const std::string& text) {
  // MSG_NOSIGNAL: a peer that has already gone must not kill this process.
  // A request or answer is small, so one send takes it whole.
  (void)send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

SingleInstance::SingleInstance(std::string name, std::optional<uid_t> actingUid,
                               std::filesystem::path lockFile)
    : m_name(std::move(name)),
      m_uid(actingUid ? *actingUid : geteuid()),
      m_lockFile(std::move(lockFile)) {}

SingleInstance::~SingleInstance() {
  release();
}

void SingleInstance::release() {
  if (m_listenFd >= 0)
    close(m_listenFd);
  m_listenFd = -1;
  if (m_lockFd >= 0)
    close(m_lockFd);
  m_lockFd = -1;
}

int SingleInstance::takeLock() {
  const std::filesystem::path folder = m_lockFile.parent_path();
  const std::string name = m_lockFile.filename().string();
  const auto failWith = [this](const std::string& text) {
    m_errorText = text;
    return -1;
  };
  if (folder.empty() || name.empty())
    return failWith("no lock file named");
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return failWith(errnoText(folder.c_str()));
  // The folder as it is, not through a link; another user's folder (or one
  // planted in the user's place) decides nothing here.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0)
    return failWith(errnoText(folder.c_str()));
  struct stat st {};
  if (::fstat(dir, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(dir);
    return failWith(folder.string() + " is not the user's own folder");
  }
  keln::TreeFolder held;
  const bool adopted = held.adopt(dir, folder);
  ::close(dir);
  const int fd = adopted ? keln::openOwnFile(held, name, keln::OwnOpen::Kept, 0600) : -1;
  const int openError = errno;
  if (fd < 0) {
    errno = openError;
    return failWith(errnoText(m_lockFile.c_str()));
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return failWith(m_lockFile.string() + " is not a file of the user's own");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    ::close(fd);
    if (lockError == EWOULDBLOCK)
      return 0;
    errno = lockError;
    return failWith(errnoText(m_lockFile.c_str()));
  }
  m_lockFd = fd;
  return 1;
}

InstanceClaim SingleInstance::claim(int replyTimeoutMs) {
  if (m_listenFd >= 0)
    return InstanceClaim::First;
  m_errorText.clear();
  sockaddr_un addr;
  const socklen_t addrLength = abstractAddress(m_name, &addr);

  // A holder may end between a failed bind and the connect; try again then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      m_errorText = errnoText("socket");
      return InstanceClaim::Failed;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), addrLength) == 0) {
      if (listen(fd, kBacklog) != 0) {
        m_errorText = errnoText("listen");
        close(fd);
        return InstanceClaim::Failed;
      }
      // The name was free in this network namespace; the lock tells whether
      // the user's instance runs in another one.
      const int lock = m_lockFile.empty() ? 1 : takeLock();
      if (lock <= 0) {
        close(fd);
        return lock == 0 ? InstanceClaim::RunningElsewhere : InstanceClaim::Failed;
      }
      m_listenFd = fd;
      return InstanceClaim::First;
    }
    int bindError = errno;
    close(fd);
    if (bindError != EADDRINUSE) {
      errno = bindError;
      m_errorText = errnoText("bind");
      return InstanceClaim::Failed;
    }
    bool holderGone = false;
    InstanceClaim answer = askHolder(replyTimeoutMs, &holderGone);
    if (!holderGone)
      return answer;
  }
  m_errorText = "the running instance neither answers nor ends";
  return InstanceClaim::Failed;
}

InstanceClaim SingleInstance::askHolder(int replyTimeoutMs, bool* holderGone) {
  *holderGone = false;
  sockaddr_un addr;
  const socklen_t addrLength = abstractAddress(m_name, &addr);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    m_errorText = errnoText("socket");
    return InstanceClaim::Failed;
  }
  int rc;
  do {
    rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), addrLength);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    *holderGone = errno == ECONNREFUSED || errno == ENOENT;
    m_errorText = errnoText("connect");
    close(fd);
    return InstanceClaim::Failed;
  }
  uid_t holder = 0;
  if (!peerUid(fd, &holder)) {
    m_errorText = errnoText("SO_PEERCRED");
    close(fd);
    return InstanceClaim::Failed;
  }
  if (holder != m_uid) {
    close(fd);
    return InstanceClaim::OtherUser;
  }
  const std::string asked = request();
  if (asked.empty()) {
    close(fd);
    m_errorText = "the command line is too long to hand over to the running instance";
    return InstanceClaim::Refused;
  }
  sendText(fd, asked);
  Line reply = readLine(fd, replyTimeoutMs, kAnswerMax);
  close(fd);
  // No answer in time: the holder is busy and reads the request later. A
  // refusal, or the connection closed unanswered, is a holder that does not
  // act for this user.
  if (reply.text == "OK" || reply.timedOut)
    return InstanceClaim::RaiseRunning;
  if (reply.text.rfind(kNotTaken, 0) == 0) {
    m_errorText = reply.text.substr(std::strlen(kNotTaken));
    return InstanceClaim::Refused;
  }
  return InstanceClaim::OtherUser;
}

int SingleInstance::serviceRequests(int waitMs) {
  if (m_listenFd < 0)
    return 0;
  int raised = 0;
  bool first = true;
  Clock::time_point deadline{};
  for (int answered = 0; answered < kMostPerCall; ++answered) {
    if (deadline != Clock::time_point{} && Clock::now() >= deadline)
      break;  // the rest wait for the next call
    pollfd p{m_listenFd, POLLIN, 0};
    int ready;
    do {
      ready = poll(&p, 1, first ? waitMs : 0);
    } while (ready < 0 && errno == EINTR);
    first = false;
    if (ready <= 0)
      break;
    int connection = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED)
        continue;
      break;
    }
    if (deadline == Clock::time_point{})
      deadline = Clock::now() + std::chrono::milliseconds(kRequestWaitMs);
    if (answerOne(connection, deadline))
      ++raised;
    close(connection);
  }
  return raised;
}

bool SingleInstance::answerOne(int connection, std::chrono::steady_clock::time_point deadline) {
  uid_t peer = 0;
  if (!peerUid(connection, &peer) || peer != m_uid) {
    sendText(connection, kRefused);
    return false;
  }
  const std::string line = readLine(connection, deadline).text;
  if (line == "RAISE") {
    if (m_raise)
      m_raise();
    sendText(connection, kAccepted);
    return true;
  }
  if (line.rfind(kHandOver, 0) != 0)
    return false;
  const std::string size = line.substr(std::strlen(kHandOver));
  if (size.empty() || size.size() > 5 ||
      size.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(size) > kMaxHandOverBytes)
    return false;
  std::string bytes;
  if (!readBytes(connection, std::stoul(size), deadline, bytes))
    return false;
  const std::optional<std::vector<std::string>> arguments = splitArguments(bytes);
  if (!arguments)
    return false;
  if (m_raise)
    m_raise();
  std::string refusal =
      m_takeHandOver ? m_takeHandOver(*arguments) : "the running instance takes no arguments";
  if (refusal.empty()) {
    sendText(connection, kAccepted);
    return true;
  }
  // One line, as the later start reads it.
  for (char& c : refusal)
    if (c == '\n' || c == '\r')
      c = ' ';
  refusal.resize(std::min(refusal.size(), kAnswerMax - std::strlen(kNotTaken) - 1));
  sendText(connection, kNotTaken + refusal + "\n");
  return true;
}

std::string SingleInstance::request() const {
  if (m_handOver.empty())
    return kRequest;
  std::string bytes;
  for (const std::string& argument : m_handOver) {
    if (argument.find('\0') != std::string::npos)
      return {};
    bytes += argument;
    bytes += '\0';
  }
  if (bytes.size() > kMaxHandOverBytes)
    return {};
  return kHandOver + std::to_string(bytes.size()) + "\n" + bytes;
}

}  // namespace keln::win

#pragma once
// One running instance per machine.
//
// The first process binds a listening Unix socket in the abstract name
// space under the instance name. The name is machine-wide (whoever runs the
// process), is released by the kernel when the process ends however it
// ends, and needs no file, so no stale lock survives a crash and nothing
// can be planted in its place.
//
// A later process finds the name taken and connects. It learns the running
// process's user from the socket's peer credentials:
// - the same user: it sends a raise request, and the running instance
//   brings its window to the front (the raise handler); with arguments to
//   hand over (setHandOver) the request carries them, and the running
//   instance's hand-over handler takes them or says why it does not;
// - another user: it sends nothing; the caller shows its warning.
// The running instance checks the peer credentials too and raises its
// window, or reads arguments, only for its own user, so no other account
// can drive it.
//
// Each network namespace has an abstract name space of its own, so a
// process in a sandbox or container would find the name free even though
// the user's instance runs outside it. With a lock file (in the user's own
// settings folder, which such a process shares) the lock decides: the first
// process holds it for as long as it runs, and a process that finds the
// name free but the lock held was started beside a running instance it
// cannot reach (RunningElsewhere). The lock goes with the process however
// it ends; the socket stays for handing the request over.
//
// claim() and serviceRequests() must be called from one thread at a time;
// the raise handler runs on the thread that calls serviceRequests().

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keln::win {

enum class InstanceClaim {
  First,  // this process holds the name (and the lock) now
  // The running instance belongs to this user and was asked to raise; the
  // arguments handed over, if any, it took (or takes when it looks).
  RaiseRunning,
  // The running instance belongs to this user and did not take the
  // arguments handed over; errorText() holds its reason.
  Refused,
  OtherUser,  // the running instance belongs to another user (or refused the request)
  // The user's instance holds the lock but not the name this process sees:
  // it runs in another network namespace and cannot be asked to raise.
  RunningElsewhere,
  Failed,  // the name could be neither taken nor asked; errorText() says why
};

class SingleInstance {
 public:
  // `name` is the machine-wide instance name. `actingUid` stands for the
  // user this process acts for; without it the effective user. Tests give
  // another id to play a second user, which a root test cannot become.
  // `lockFile` (empty: none) is the file whose lock decides which of the
  // user's processes runs. Its folder is made (mode 0700) when missing and
  // must belong to the effective user; the file is made with mode 0600,
  // never through a link, and must be a regular file of that user.
  explicit SingleInstance(std::string name, std::optional<uid_t> actingUid = std::nullopt,
                          std::filesystem::path lockFile = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the name, or asks its holder. A request waits at most
  // `replyTimeoutMs` for the holder's answer; a holder of the same user that
  // does not answer in time (busy) still gets the request when it looks, so
  // that counts as RaiseRunning.
  InstanceClaim claim(int replyTimeoutMs = 3000);

  bool holdsName() const { return m_listenFd >= 0; }
  // The listening socket while the name is held, else -1: readable when a
  // later start is waiting. The caller watches it in its event loop.
  int listenFd() const { return m_listenFd; }

  // Called for each accepted raise request of this process's own user.
  void setRaiseHandler(std::function<void()> handler) { m_raise = std::move(handler); }

  // What a later start asks the running instance to take, in claim()'s
  // request: at most kMaxHandOverBytes in all, none holding a NUL.
  void setHandOver(std::vector<std::string> arguments) { m_handOver = std::move(arguments); }
  // The running instance's answer to arguments handed over, called after
  // the raise handler: empty when it takes them, else the reason it does
  // not (one line of at most a few hundred bytes reaches the later start).
  // Without a handler arguments are refused.
  using HandOverHandler = std::function<std::string(const std::vector<std::string>& arguments)>;
  void setHandOverHandler(HandOverHandler handler) { m_takeHandOver = std::move(handler); }
  static constexpr std::size_t kMaxHandOverBytes = 16384;

  // Answers the later starts that are waiting, after waiting up to
  // `waitMs` for the first one (0: only those already waiting). At most a
  // few per call, and half a second for all their requests together, so
  // neither a stream of connections nor a peer that sends its request a
  // byte at a time can hold the caller; while more wait, listenFd() stays
  // readable. Returns the number of requests that raised the window.
  int serviceRequests(int waitMs = 0);

  // Gives up the name (also done by the destructor).
  void release();

  const std::string& errorText() const { return m_errorText; }

 private:
  [[nodiscard]] bool answerOne(int connection, std::chrono::steady_clock::time_point deadline);
  // The request this process sends the running instance.
  std::string request() const;
  InstanceClaim askHolder(int replyTimeoutMs, bool* refused);
  // 1: this process holds the lock now; 0: another process holds it; -1:
  // it could not be taken (errorText() says why).
  int takeLock();

  std::string m_name;
  uid_t m_uid;
  std::filesystem::path m_lockFile;
  int m_listenFd = -1;
  int m_lockFd = -1;
  std::function<void()> m_raise;
  std::vector<std::string> m_handOver;
  HandOverHandler m_takeHandOver;
  std::string m_errorText;
};

}  // namespace keln::win

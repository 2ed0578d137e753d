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
//   brings its window to the front (the raise handler);
// - another user: it sends nothing; the caller shows its warning.
// The running instance checks the peer credentials too and raises its
// window only for its own user, so no other account can drive it.
//
// claim() and serviceRequests() must be called from one thread at a time;
// the raise handler runs on the thread that calls serviceRequests().

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace keln::win {

enum class InstanceClaim {
  First,         // this process holds the name now
  RaiseRunning,  // the running instance belongs to this user and was asked to raise
  OtherUser,     // the running instance belongs to another user (or refused the request)
  Failed,        // the name could be neither taken nor asked; errorText() says why
};

class SingleInstance {
 public:
  // `name` is the machine-wide instance name. `actingUid` stands for the
  // user this process acts for; without it the effective user. Tests give
  // another id to play a second user, which a root test cannot become.
  explicit SingleInstance(std::string name, std::optional<uid_t> actingUid = std::nullopt);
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
  bool answerOne(int connection, std::chrono::steady_clock::time_point deadline);
  InstanceClaim askHolder(int replyTimeoutMs, bool* refused);

  std::string m_name;
  uid_t m_uid;
  int m_listenFd = -1;
  std::function<void()> m_raise;
  std::string m_errorText;
};

}  // namespace keln::win

#pragma once
// One control connection to an FTP server, always in passive mode, binary
// transfers. Plain FTP over IPv4, directly or through a SOCKS proxy
// (version 4, or 5 with or without a login); no TLS.
//
// Every wait is bounded, by one deadline for the whole step rather than one
// for each reply: connecting with the greeting, logging in (USER and PASS),
// each command with all its preliminary (1xx) replies, and a listing with
// all its data each end within the idle time-out, however the server paces
// what it sends; a transfer ends when the server takes no byte for the idle
// time-out. A step past its deadline ends with TimedOut, and an FtpInterrupt
// given to the connection ends any wait at once, from another thread. A
// passive data connection goes to the address of the control connection's
// peer, whatever address the server's reply names; only the port is taken
// from it. Replies and listings are bounded (ftpreplies.h); a server past a
// bound ends the call with ReplyTooLong or ListingTooLarge.
//
// Through a proxy, the server's name is looked up on this computer and the
// proxy is asked to connect to that address, for the control connection
// and for every data connection alike: data never goes to an address the
// server names, nor to one the proxy would look up again. Reaching the
// proxy and its answers are part of the step that needs the connection
// (connecting with the greeting, or the transfer), under its one deadline;
// the proxy's answers are bounded and checked (socksreplies.h).
//
// Every reply must answer the command it follows (ftpreplies.h): a reply no
// such command gets, one that came before any command was sent, or more
// preliminary replies than any command gets end the session with
// OutOfTurn, so that nothing is ever done on a shifted reply.
//
// Every name and path given to a command is refused before anything is sent
// when it holds a CR, an LF or a NUL, so that no text of the caller can add a
// command of its own, or a ".." part, so that no name leads above the folder
// it is given in. One connection is used from one thread at a time; only its
// interrupt is touched from others.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keln::controls {

enum class FtpStatus {
  Ok,
  NotConnected,
  BadName,             // CR, LF or NUL in a name, a ".." part, or an empty name
  CredentialsTooLong,  // a login or password over kFtpMaxCredentialBytes
  ConnectFailed,
  Refused,          // the server answered with an error (see LastResponse)
  LocalFileError,   // the local file could not be opened or read
  Aborted,          // the progress function asked to stop, or the interrupt fired
  TimedOut,         // a step outlasted the idle time-out; the connection is closed
  Closed,           // the server closed the connection (LastResponse: its 421, if it gave one)
  BadReply,         // a reply that is not FTP; the connection is closed
  BadPassiveReply,  // a passive reply whose numbers are missing or out of range
  ReplyTooLong,     // a reply past its bound; the connection is closed
  ListingTooLarge,  // a listing past its bound; it was not read
  Unsupported,      // the server does not know the command (500, 502, 504)
  OutOfTurn,        // a reply that answers no command sent; the connection is closed
  ListingBroken,    // the listing's data connection was broken off; the listing is not used
  AccountNeeded,    // the server asks for an account (332), which is never sent
  // Through a proxy (each leaves the connection asked for unmade):
  ProxyUnreachable,        // the proxy could not be reached, or none is named
  ProxyLoginRefused,       // the proxy took neither the login and password given nor none
  ProxyNotAllowed,         // the proxy's rules do not allow the connection
  ProxyTargetUnreachable,  // the proxy could not reach the server
  ProxyTargetRefused,      // the server refused the proxy's connection
  ProxyFailed,             // the proxy could not connect, for a reason it did not tell
  ProxyBadReply,           // the proxy's answer is not SOCKS, or not of the version asked
};

// Whether `status` is one of the proxy's.
bool IsFtpProxyStatus(FtpStatus status);

enum class FtpProxyKind { None, Socks4, Socks5 };

// The proxy a connection goes through. SOCKS version 4 sends the login as
// its user id and has no password; version 5 offers the login and password
// when a login is given. The password is a secret: nothing shows or logs it.
struct FtpProxy {
  FtpProxyKind kind = FtpProxyKind::None;
  std::string host;
  uint16_t port = 1080;
  std::string login;
  std::string password;

  // "host:port", as the user's messages name the proxy.
  std::string Address() const;
};

// The longest login and password sent: a command line stays well inside
// what servers accept.
inline constexpr size_t kFtpMaxCredentialBytes = 255;

// The idle time-out a connection starts with.
inline constexpr std::chrono::milliseconds kFtpDefaultIdleTimeout{100000};

// Called every `callbackBytes` bytes and exactly once more when the whole
// file was sent (also for an empty file, and for one whose size is a
// multiple of the step): bytes sent so far and the file's size. Returning
// false stops the transfer.
using FtpProgressFn = std::function<bool(uint64_t sent, uint64_t total)>;

// A request to stop that reaches a connection inside any wait. Triggered
// from any thread; once triggered it stays so, and every connection given it
// ends its waits with Aborted and closes.
class FtpInterrupt {
 public:
  FtpInterrupt();
  ~FtpInterrupt();
  FtpInterrupt(const FtpInterrupt&) = delete;
  FtpInterrupt& operator=(const FtpInterrupt&) = delete;

  void Trigger();
  bool Triggered() const;
  // Readable once triggered (for poll); -1 when none could be made, and
  // then waits check Triggered() between short slices.
  int Fd() const { return m_fd; }

 private:
  std::atomic<bool> m_triggered{false};
  int m_fd = -1;
};

// One entry of a machine listing (MLSD).
struct FtpListEntry {
  std::string name;
  bool folder = false;
  bool sizeKnown = false;
  uint64_t size = 0;
};

class FtpConnection {
 public:
  virtual ~FtpConnection() = default;

  // The time each step has (kFtpDefaultIdleTimeout at first), and the
  // longest a transfer waits for the server to take more of the file.
  virtual void SetIdleTimeout(std::chrono::milliseconds idle) = 0;
  // Every later wait also ends, with Aborted, once `interrupt` fires.
  virtual void SetInterrupt(std::shared_ptr<FtpInterrupt> interrupt) = 0;
  // The proxy of the next Connect and of its data connections (none at
  // first). A login or password over kFtpMaxCredentialBytes fails Connect
  // with CredentialsTooLong, a NUL in a version 4 login with BadName.
  virtual void SetProxy(const FtpProxy& proxy) = 0;

  // Connects to host:port (no login yet); a live connection is closed first.
  [[nodiscard]] virtual FtpStatus Connect(const std::string& host, uint16_t port) = 0;
  // USER, and PASS when the server asks for it. A server that asks for an
  // account (332) is refused with AccountNeeded: the password is not sent.
  [[nodiscard]] virtual FtpStatus Login(const std::string& user, const std::string& password) = 0;
  // Sends QUIT and closes without waiting for the answer; nothing when not
  // connected.
  virtual void Quit() = 0;
  virtual bool Connected() const = 0;
  // The last line of the server's last reply, without its line end; empty
  // without one, and after a failure that brought no 4xx or 5xx reply.
  virtual std::string LastResponse() const = 0;

  [[nodiscard]] virtual FtpStatus ChangeDir(const std::string& path) = 0;
  [[nodiscard]] virtual FtpStatus ChangeDirUp() = 0;
  [[nodiscard]] virtual FtpStatus CurrentDir(std::string& path) = 0;
  [[nodiscard]] virtual FtpStatus MakeDir(const std::string& path) = 0;
  [[nodiscard]] virtual FtpStatus RemoveDir(const std::string& path) = 0;
  [[nodiscard]] virtual FtpStatus Delete(const std::string& name) = 0;
  [[nodiscard]] virtual FtpStatus Rename(const std::string& from, const std::string& to) = 0;
  // The names of the current folder (NLST), read into memory. A listing
  // whose data connection ends in a reset is ListingBroken, even when the
  // server calls it complete.
  [[nodiscard]] virtual FtpStatus ListNames(std::vector<std::string>& names) = 0;
  // The entries of the current folder with their kinds and sizes (MLSD),
  // without the folder itself and its parent; Unsupported from a server
  // without machine listings. Broken off as ListNames.
  [[nodiscard]] virtual FtpStatus ListEntries(std::vector<FtpListEntry>& entries) = 0;
  // The size of a file in binary type, 64 bits.
  [[nodiscard]] virtual FtpStatus Size(const std::string& name, uint64_t& size) = 0;
  // Sends a local file under `remote` in binary mode: only a regular file
  // reached without a link at its last part (LocalFileError otherwise). A
  // transfer stopped by the progress function or the interrupt is broken off
  // with a reset; the connection is closed when the server does not answer
  // that within a second. Many servers keep what arrived of a broken
  // transfer under its name (see ftpsendfile.h).
  [[nodiscard]] virtual FtpStatus Put(const std::filesystem::path& local, const std::string& remote,
                                      uint64_t callbackBytes, const FtpProgressFn& progress) = 0;
};

// The connection of the program over its own sockets.
std::unique_ptr<FtpConnection> MakeFtpConnection();

// Whether `text` (a host, login or password) may be sent: no CR, LF or NUL.
bool IsSafeFtpText(const std::string& text);
// Whether `name` (a file or folder name or path) may be sent: not empty, no
// CR, LF or NUL, and no part of it between slashes is "..".
bool IsSafeFtpName(const std::string& name);

// The number of a "213 <size>" reply; nothing for any other reply.
[[nodiscard]] bool ParseFtpSizeReply(const std::string& reply, uint64_t& size);

}  // namespace keln::controls

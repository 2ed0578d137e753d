#pragma once
// One control connection to an FTP server, always in passive mode, binary
// transfers. Plain FTP: no TLS, no proxy, IPv4 only, and no time-out on a
// server that stops answering (the library has none of them).
//
// Every name and path given to a command is refused before anything is sent
// when it holds a CR, an LF or a NUL, so that no text of the caller can add a
// command of its own. One connection is used from one thread at a time.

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
  BadName,             // CR, LF or NUL in a name, or an empty name
  CredentialsTooLong,  // a login or password over kFtpMaxCredentialBytes
  ConnectFailed,
  Refused,         // the server answered with an error (see LastResponse)
  LocalFileError,  // the local file could not be opened or read
  Aborted,         // the progress function asked to stop
};

// The longest login and password the library sends.
inline constexpr size_t kFtpMaxCredentialBytes = 57;

// Called every `callbackBytes` bytes and exactly once more when the whole
// file was sent (also for an empty file, and for one whose size is a
// multiple of the step): bytes sent so far and the file's size. Returning
// false stops the transfer.
using FtpProgressFn = std::function<bool(uint64_t sent, uint64_t total)>;

class FtpConnection {
 public:
  virtual ~FtpConnection() = default;

  // Connects to host:port (no login yet); a live connection is closed first.
  virtual FtpStatus Connect(const std::string& host, uint16_t port) = 0;
  virtual FtpStatus Login(const std::string& user, const std::string& password) = 0;
  // Sends QUIT and closes; nothing when not connected.
  virtual void Quit() = 0;
  virtual bool Connected() const = 0;
  // The server's last reply, without its line end; empty without one.
  virtual std::string LastResponse() const = 0;

  virtual FtpStatus ChangeDir(const std::string& path) = 0;
  virtual FtpStatus ChangeDirUp() = 0;
  virtual FtpStatus CurrentDir(std::string& path) = 0;
  virtual FtpStatus MakeDir(const std::string& path) = 0;
  virtual FtpStatus RemoveDir(const std::string& path) = 0;
  virtual FtpStatus Delete(const std::string& name) = 0;
  virtual FtpStatus Rename(const std::string& from, const std::string& to) = 0;
  // The names of the current folder (NLST), read into memory.
  virtual FtpStatus ListNames(std::vector<std::string>& names) = 0;
  // The size of a file in binary type, 64 bits.
  virtual FtpStatus Size(const std::string& name, uint64_t& size) = 0;
  // Sends a local file under `remote` in binary mode: only a regular file
  // reached without a link at its last part (LocalFileError otherwise).
  virtual FtpStatus Put(const std::filesystem::path& local, const std::string& remote,
                        uint64_t callbackBytes, const FtpProgressFn& progress) = 0;
};

// The connection over the system's FTP library.
std::unique_ptr<FtpConnection> MakeFtpConnection();

// Whether `name` may be sent: not empty, no CR, LF or NUL.
bool IsSafeFtpName(const std::string& name);

// The number of a "213 <size>" reply; nothing for any other reply.
bool ParseFtpSizeReply(const std::string& reply, uint64_t& size);

}  // namespace keln::controls

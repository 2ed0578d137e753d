#pragma once
// CFTPSession: the large-file capable connection of the DDP transfer window.
// It logs in to one FTP server (always passive, directly or through a SOCKS
// proxy), changes folders, lists names, asks 64-bit sizes, and sends a list
// of files in binary mode as a background job, reporting progress every
// step and once at each file's end; a file's folders on the server are made
// before it is sent.
//
// Every wait on the server is bounded by the idle time (100000 ms unless set
// otherwise), and RequestCancel or RequestAbort end any wait at once, also
// one of Connect or a listing on another thread: the session is then of no
// further use. Files are sent under a temporary name and renamed once the
// server holds them whole (controls/ftp/ftpsendfile.h).
//
// Threads: one thread at a time calls everything but the state accessors,
// RequestCancel and RequestAbort, which any thread may call; the calls that
// wait on the server belong on a thread other than the window's. The upload
// runs on its job's thread and calls the progress callback there; while it
// runs the owner calls only the state accessors, RequestCancel and
// RequestAbort. The transfer state, the message and the last reply are
// guarded by the session's lock. At most one upload runs in the process.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <controls/ftp/ftpconnection.h>

namespace app {
class BackgroundJob;
}

namespace delivery {

struct FTPUploadItem_t {
  std::string localPath;
  std::string remoteName;  // relative to the remote folder
  int queueIndex = 0;      // the file's row in the transfer window's queue
};

// Given back with every progress call of the file it names.
struct FTPProgressTag_t {
  int queueIndex = 0;
  std::string remoteFolder;
};

// Bytes sent of the file and its size; 1 goes on, -1 stops the transfer.
using FTPProgressCallback =
    std::function<int(uint64_t sent, uint64_t total, const FTPProgressTag_t& tag)>;

// A file the upload put in place under its name: its queue row, and
// whether the server confirmed the copy's size.
struct FTPPlacedFile_t {
  int queueIndex = 0;
  bool verified = false;
};

enum FTPTransferState {
  kTransferIdle = 0,
  kTransferSending = 1,
  kTransferCancel = 2,
  kTransferAbort = 3
};
enum FTPThreadState { kNoUploadThread = 0, kUploadRunning = 1, kUploadFinished = 2 };

class CFTPSession {
 public:
  using ConnectionFactory = std::function<std::unique_ptr<keln::controls::FtpConnection>()>;

  explicit CFTPSession(ConnectionFactory factory = keln::controls::MakeFtpConnection);
  // Waits for a running upload after asking it to stop, then disconnects.
  ~CFTPSession();
  CFTPSession(const CFTPSession&) = delete;
  CFTPSession& operator=(const CFTPSession&) = delete;

  // Each refuses (0) while logged in; otherwise stores and gives 1.
  [[nodiscard]] int SetPort(int port);
  [[nodiscard]] int SetHost(const std::string& host);
  [[nodiscard]] int SetUser(const std::string& user);
  [[nodiscard]] int SetPassword(const std::string& password);
  // The proxy every connection of the session goes through, for commands
  // and data alike (none at first).
  [[nodiscard]] int SetProxy(const keln::controls::FtpProxy& proxy);
  int IsLoggedIn() const { return m_loggedIn ? 1 : 0; }

  // Without a connection stores the flag. With one, a passive connection is
  // never switched to active mode (0); the connection stays passive.
  [[nodiscard]] int SetPassive(int passive);

  // 1 logged in. An empty login or password fails before any contact; a
  // login or password longer than a command may carry fails with
  // LastStatus() CredentialsTooLong; a proxy that fails, with its status.
  [[nodiscard]] int Connect();
  void Disconnect();
  keln::controls::FtpStatus LastStatus() const { return m_lastStatus; }

  // The server's last reply; nothing when not logged in.
  std::optional<std::string> GetLastResponse() const;
  [[nodiscard]] int ChangeDir(const std::string& folder);
  // The names of the current folder; nothing on failure.
  [[nodiscard]] std::unique_ptr<std::vector<std::string>> ListNames();
  [[nodiscard]] int GetSize(const std::string& name, uint64_t& size);

  // The longest silence of the server in any wait, in milliseconds; set
  // before Connect.
  void SetIdleTime(int idleMs);
  // The callback, the bytes between its calls and the idle time; 0 without
  // a callback.
  [[nodiscard]] int SetCallback(FTPProgressCallback callback, uint64_t callbackBytes, int idleMs);

  // Starts sending `items` into `remoteFolder` (the current folder) in
  // order; 1 when the upload started. Refused when not logged in, with no
  // items, or while any upload runs in the process.
  [[nodiscard]] int UploadFiles(const std::vector<FTPUploadItem_t>& items,
                                const std::string& remoteFolder);

  void SetTransferState(int state);
  int GetTransferState() const;
  int GetThreadState() const;
  std::string GetMessage() const;
  // The log's lines of the upload's steps since the last call, as they
  // happened; the files it put in place, and those of them without a size
  // the server confirmed.
  std::vector<std::string> TakeNotes();
  int SentFiles() const;
  int UnverifiedFiles() const;
  // The files put in place since the last call, in the order they were.
  std::vector<FTPPlacedFile_t> TakePlacedFiles();
  // Any thread: the state, and the end of every wait of the session.
  void RequestCancel();
  void RequestAbort();
  // Waits until a started upload has ended (the owner's thread only).
  void JoinUpload();

 private:
  [[nodiscard]] bool UploadLoop(const std::vector<FTPUploadItem_t>& items,
                                const std::string& remoteFolder);
  void KeepReply();
  bool Stopping() const;

  ConnectionFactory m_factory;
  std::unique_ptr<keln::controls::FtpConnection> m_connection;
  const std::shared_ptr<keln::controls::FtpInterrupt> m_interrupt =
      std::make_shared<keln::controls::FtpInterrupt>();
  std::chrono::milliseconds m_idle = keln::controls::kFtpDefaultIdleTimeout;
  int m_port = 0;
  std::string m_host;
  std::string m_user;
  std::string m_password;
  keln::controls::FtpProxy m_proxy;
  int m_passive = 0;
  std::atomic<bool> m_loggedIn{false};
  keln::controls::FtpStatus m_lastStatus = keln::controls::FtpStatus::Ok;
  FTPProgressCallback m_callback;
  uint64_t m_callbackBytes = 1024 * 1024;

  mutable std::mutex m_lock;
  int m_transferState = kTransferIdle;    // under m_lock
  std::string m_message;                  // under m_lock
  std::string m_lastReply;                // under m_lock
  std::vector<std::string> m_notes;       // under m_lock
  std::vector<FTPPlacedFile_t> m_placed;  // under m_lock
  int m_sentFiles = 0;                    // under m_lock
  int m_unverifiedFiles = 0;              // under m_lock
  std::unique_ptr<app::BackgroundJob> m_upload;
};

}  // namespace delivery

#pragma once
// CFtpControl: the FTP control of the DDP transfer window, a state machine
// without widgets over the FTP layer. Its state tells the window what it may
// offer:
//   kDisconnected (0)  no connection; Connect is offered
//   kIdle (2)          connected and idle; folder commands and sending
//   kBusy (3)          an operation runs; Cancel is offered
// Every operation that talks to the server (connecting, folder commands,
// listings, sending) runs on the control's job, never on the owner's
// thread: the owner hands Run() the steps to take, and takes what happened
// as events on its timer, the last of them Ended with the result of the
// steps. Every wait on the server is bounded by the idle time-out, and
// Abort() ends the running operation's wait at once; an aborted operation
// leaves no connection.
//
// A proxy set is never bypassed: every connection of the control, for
// commands and for data, goes through it, and a proxy that fails leaves no
// connection.
//
// Threads: the owner calls everything from its thread, except the Steps,
// which only the work given to Run() calls, on the job's thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <controls/ftp/ftpconnection.h>

namespace app {
class BackgroundJob;
}

namespace delivery {

// One entry of the server's current folder.
struct FtpRemoteItem {
  std::string name;
  bool folder = false;
  int64_t size = 0;
  bool sizeKnown = false;  // a file whose size the server told
};

// One file to send: `remote` is relative to the send's folder and may name
// one sub-folder ("SIDEALAYER0/IMAGE.DAT"); `row` is its queue row.
struct FtpSendItem {
  std::filesystem::path local;
  std::string remote;
  int row = 0;
};

// The result of a step: its error's description when it failed.
struct FtpResult {
  bool ok = true;
  std::string description;
  explicit operator bool() const { return ok; }
};

// What an operation tells its owner.
struct FtpControlEvent {
  enum Kind {
    Log,             // text: a line for the log
    TransferBegins,  // row: the file's transfer starts
    Progress,        // row, percent (100 once the file is in place)
    FileSent,        // row, verified: the file is in place on the server
    FileFailed,      // row, text: the error's description
    Cancelled,       // row: the transfer stopped on request
    Ended,           // result: the operation is over; the state left kBusy
  };
  Kind kind = Log;
  int row = -1;
  int percent = 0;
  std::string text;
  FtpResult result;
  bool verified = false;  // FileSent: the server confirmed the copy's size
};

class CFtpControl {
 public:
  enum State { kDisconnected = 0, kIdle = 2, kBusy = 3 };
  using ConnectionFactory = std::function<std::unique_ptr<keln::controls::FtpConnection>()>;

  // What an operation's work may do, on the control's job.
  class Steps {
   public:
    // Connects and logs in (a live connection is kept), learning the folder;
    // the login is logged.
    [[nodiscard]] FtpResult Connect();
    [[nodiscard]] FtpResult ChangeDir(const std::string& folder);
    [[nodiscard]] FtpResult ChangeDirUp();
    [[nodiscard]] FtpResult MakeDir(const std::string& name);
    [[nodiscard]] FtpResult RemoveDir(const std::string& name);
    [[nodiscard]] FtpResult Delete(const std::string& name);
    [[nodiscard]] FtpResult Rename(const std::string& from, const std::string& to);
    // The current folder's entries with their 64-bit sizes, in the
    // server's order: from a machine listing as it gives them (a file it
    // gives no size for has none), otherwise asked name by name. All of it
    // ends within the idle time-out (past it the connection is closed), and
    // Abort ends it at once.
    [[nodiscard]] FtpResult List(std::vector<FtpRemoteItem>& items);
    // Sends `items` into the current folder in order, with events for each
    // file and its steps logged as they happen. A file the server refuses,
    // or a dropped connection, fails that file only: the next one connects
    // again. Abort stops the send.
    [[nodiscard]] FtpResult Send(const std::vector<FtpSendItem>& items);
    bool Connected() const;
    void Log(const std::string& text);

   private:
    friend class CFtpControl;
    explicit Steps(CFtpControl& control) : m_control(control) {}
    CFtpControl& m_control;
  };
  using Work = std::function<FtpResult(Steps&)>;

  // Progress is reported every `step` bytes of a file and at its end.
  explicit CFtpControl(ConnectionFactory factory = keln::controls::MakeFtpConnection,
                       uint64_t step = 1024 * 1024);
  // Ends a running operation's waits and joins its job, then disconnects.
  ~CFtpControl();
  CFtpControl(const CFtpControl&) = delete;
  CFtpControl& operator=(const CFtpControl&) = delete;

  void SetHost(const std::string& host) { m_host = host; }
  void SetPort(uint16_t port) { m_port = port; }
  void SetLogin(const std::string& login) { m_login = login; }
  void SetPassword(const std::string& password) { m_password = password; }
  // The layer always transfers passively; the flag is kept for the profile.
  void SetPassive(bool passive) { m_passive = passive; }
  // The proxy of every later connection (none at first).
  void SetProxy(const keln::controls::FtpProxy& proxy) { m_proxy = proxy; }
  // The longest silence of the server in any wait.
  void SetIdleTimeout(std::chrono::milliseconds idle) { m_idle = idle; }
  std::chrono::milliseconds IdleTimeout() const { return m_idle; }

  int State() const { return m_state.load(std::memory_order_acquire); }
  // The server's current folder; empty when not connected.
  std::string CurrentFolder() const;

  // Starts `work` on the control's job; false while an operation runs.
  [[nodiscard]] bool Run(Work work);
  // Ends the running operation: its waits end at once.
  void Abort();
  // Drops an idle connection (nothing is waited for).
  void Disconnect();
  // The events since the last call; the Ended event comes once the job has
  // been joined.
  std::vector<FtpControlEvent> TakeEvents();

 private:
  [[nodiscard]] FtpResult Failed(keln::controls::FtpStatus status, const std::string& name = {});
  // A failure that closed the connection drops it.
  [[nodiscard]] FtpResult Command(keln::controls::FtpStatus status, const std::string& name = {});
  [[nodiscard]] FtpResult Open();
  bool Stopping() const;
  void SetFolder(std::string folder);
  void Push(FtpControlEvent event);

  ConnectionFactory m_factory;
  uint64_t m_step;
  std::string m_host;
  uint16_t m_port = 21;
  std::string m_login;
  std::string m_password;
  bool m_passive = true;
  keln::controls::FtpProxy m_proxy;
  std::chrono::milliseconds m_idle = keln::controls::kFtpDefaultIdleTimeout;

  std::atomic<int> m_state{kDisconnected};
  std::unique_ptr<keln::controls::FtpConnection> m_connection;  // the job's while busy
  std::shared_ptr<keln::controls::FtpInterrupt> m_interrupt;    // the running operation's
  mutable std::mutex m_lock;
  std::string m_folder;                   // under m_lock
  std::vector<FtpControlEvent> m_events;  // under m_lock
  FtpResult m_result;                     // the job's until it has ended
  std::unique_ptr<app::BackgroundJob> m_job;
};

}  // namespace delivery

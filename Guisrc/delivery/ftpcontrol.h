#pragma once
// CFtpControl: the FTP control of the DDP transfer window, a state machine
// without widgets over the FTP layer. Its state tells the window what it may
// offer:
//   kDisconnected (0)  no connection; Connect is offered
//   kIdle (2)          connected and idle; folder commands and sending
//   kBusy (3)          a send runs on the control's job; Cancel is offered
// Connect, the folder commands and listings run on the owner's thread and
// return when done; a send runs as a background job and tells the owner what
// happened through events, in order, that the owner takes on its timer.
//
// A stored proxy is never bypassed: the FTP layer cannot speak through one,
// so a control with a proxy set refuses to connect.
//
// Threads: everything is called from the owner's thread. While a send runs
// the owner calls only State(), Abort() and TakeEvents().

#include <atomic>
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
};

// One file to send: `remote` is relative to the send's folder and may name
// one sub-folder ("SIDEALAYER0/IMAGE.DAT"); `row` is its queue row.
struct FtpSendItem {
  std::filesystem::path local;
  std::string remote;
  int row = 0;
};

// What a send tells its owner.
struct FtpControlEvent {
  enum Kind {
    Log,             // text: a line for the log
    TransferBegins,  // row: the file's transfer starts
    Progress,        // row, percent (100 once the file was sent)
    FileFailed,      // row, text: the error's description
    Cancelled,       // row: the transfer stopped on request
    SendEnded,       // the send is over; the state left kBusy
  };
  Kind kind = Log;
  int row = -1;
  int percent = 0;
  std::string text;
};

// The result of a command: its error's description when it failed.
struct FtpResult {
  bool ok = true;
  std::string description;
  explicit operator bool() const { return ok; }
};

class CFtpControl {
 public:
  enum State { kDisconnected = 0, kIdle = 2, kBusy = 3 };
  using ConnectionFactory = std::function<std::unique_ptr<keln::controls::FtpConnection>()>;

  // Progress is reported every `step` bytes of a file and at its end.
  explicit CFtpControl(ConnectionFactory factory = keln::controls::MakeFtpConnection,
                       uint64_t step = 1024 * 1024);
  // Stops and waits for a running send, then disconnects.
  ~CFtpControl();
  CFtpControl(const CFtpControl&) = delete;
  CFtpControl& operator=(const CFtpControl&) = delete;

  void SetHost(const std::string& host) { m_host = host; }
  void SetPort(uint16_t port) { m_port = port; }
  void SetLogin(const std::string& login) { m_login = login; }
  void SetPassword(const std::string& password) { m_password = password; }
  // The layer always transfers passively; the flag is kept for the profile.
  void SetPassive(bool passive) { m_passive = passive; }
  // 0 none, 4 SOCKS version 4, 5 SOCKS version 5.
  void SetProxyKind(int kind) { m_proxyKind = kind; }

  int State() const { return m_state.load(std::memory_order_acquire); }
  // The server's current folder; empty when not connected.
  std::string CurrentFolder() const;

  // Connects and logs in (only when disconnected).
  FtpResult Connect();
  void Disconnect();
  // The folder commands, only when idle.
  FtpResult ChangeDir(const std::string& folder);
  FtpResult ChangeDirUp();
  FtpResult MakeDir(const std::string& name);
  FtpResult RemoveDir(const std::string& name);
  FtpResult Delete(const std::string& name);
  FtpResult Rename(const std::string& from, const std::string& to);
  // The current folder's entries with their 64-bit sizes, in the server's order.
  FtpResult List(std::vector<FtpRemoteItem>& items);

  // Starts sending `items` into the current folder; the state is kBusy until
  // the events end with SendEnded. A file the server refuses, or a dropped
  // connection, fails that file only: the next one connects again.
  FtpResult StartSend(std::vector<FtpSendItem> items);
  // Stops the running send after the block being written (the Part's abort).
  void Abort();
  // The events since the last call. Once SendEnded was taken the send's
  // job has been joined.
  std::vector<FtpControlEvent> TakeEvents();

 private:
  FtpResult Failed(keln::controls::FtpStatus status);
  FtpResult NotIdle() const;
  FtpResult Command(keln::controls::FtpStatus status);
  FtpResult Open();
  void Push(FtpControlEvent event);
  void SendAll(const std::vector<FtpSendItem>& items, const std::string& folder,
               const std::function<bool()>& stopping);

  ConnectionFactory m_factory;
  uint64_t m_step;
  std::string m_host;
  uint16_t m_port = 21;
  std::string m_login;
  std::string m_password;
  bool m_passive = true;
  int m_proxyKind = 0;

  std::atomic<int> m_state{kDisconnected};
  std::unique_ptr<keln::controls::FtpConnection> m_connection;  // the job's while busy
  mutable std::mutex m_lock;
  std::string m_folder;                   // under m_lock
  std::vector<FtpControlEvent> m_events;  // under m_lock
  std::unique_ptr<app::BackgroundJob> m_send;
};

}  // namespace delivery

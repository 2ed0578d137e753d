#pragma once
// CFTPClientDlg: the DDP transfer window. It sends one DDP image set (every
// file of its folder with its layer folders, or its one zip file) to the
// server of one FTP profile: the local queue with each file's status, the
// server's current folder with folder commands, a log, Connect, Send,
// Cancel and Close. Files under 4 GiB go through the window's FTP control;
// a queue with a larger file goes through a large-file session; both go
// through the settings' proxy when they switch one on. Nothing that waits
// on the server runs on the window's thread: connecting, listings, folder
// commands and sends run on the control's job or the session's, and the
// window's timer shows what they did and takes the next step. Every wait is bounded by the
// profile's idle time-out, and Cancel ends a running step at once. The log tells each step as it
// happens: the login, each file sent with its size, whether the server confirmed it whole, its
// rename, the end of the send, and the server's words when it refuses. A send whose copies the
// server could not confirm ends with a warning, never with plain success.
//
// With auto-send the window connects a second after it opens, makes a
// folder of the set's name when the folder is sent, and sends without a
// click. Entries deleted on the server are confirmed first.

#include <kelnui/dialog.h>
#include <kelnui/tooltipctrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <delivery/ftpcontrol.h>
#include <delivery/ftptransferrules.h>

namespace app {
class BackgroundJob;
}

namespace delivery {

class CFTPSession;

class CFTPClientDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_FTP_CLIENT
  static constexpr int kAutoSendTimer = 1;
  static constexpr int kUpdateTimer = 2;

  // `job` outlives the window. `transferBusy` is told when a send starts
  // and ends (the application refuses to close meanwhile).
  CFTPClientDlg(FTPJob_t& job, ui::Wnd* parent = nullptr,
                std::function<void(bool)> transferBusy = {},
                CFtpControl::ConnectionFactory factory = keln::controls::MakeFtpConnection);
  ~CFTPClientDlg() override;

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnOK() override {}
  void OnCancel() override {}

  const std::vector<FTPQueueEntry_t>& Queue() const { return m_queue; }
  const std::vector<FTPQueueEntry_t>& ServerList() const { return m_server; }
  const std::deque<std::string>& Log() const { return m_log; }
  const CFtpControl& Control() const { return *m_control; }
  // A step runs, or its result waits for the timer.
  bool Working() const;

 private:
  // A listing taken on the control's job, shown once the step has ended.
  struct Listing {
    FtpResult result{false, {}};
    std::vector<FtpRemoteItem> items;
  };
  using Then = std::function<void(const FtpResult&)>;

  // Runs `work` on the control; `then` on this thread once it has ended.
  [[nodiscard]] bool RunOnControl(CFtpControl::Work work, Then then);
  // Steps that end with the listing of the folder the control is in.
  [[nodiscard]] static FtpResult ListInto(CFtpControl::Steps& steps, Listing& listing);

  void AddLog(const std::string& line);
  void ErrorBox(const std::string& text);
  void InfoBox(const std::string& text);
  void FillQueue();
  void SetRowStatus(int row, const std::string& text);
  void ClearRowStatuses();

  void OnConnect();
  void OnClose();
  void OnSend();
  void OnCancelTransfer();
  void OnRefresh();
  void OnDelete();
  void OnNewFolder();
  void OnRename();
  void OnGoUp();
  void OnServerDoubleClick(int row);

  // Whether a failed step was one the user cancelled (logged as such).
  [[nodiscard]] bool StoppedByCancel(const FtpResult& result);
  void AfterConnect(const FtpResult& result, const Listing& listing);
  void AutoSendNow();
  // A folder step and the listing after it: its error, the folder, the list.
  void RunFolderStep(std::function<FtpResult(CFtpControl::Steps&)> step);
  // Connects again when the control lost its connection, goes to `folder`,
  // lists it, shows the list, disconnects, and then runs `then`.
  void RefreshAndDisconnect(const std::string& folder, std::function<void()> then);
  void ShowFolder();
  void ShowListing(const Listing& listing);
  void TakeControlEvents();
  void FinishControlSend(bool cancelled);
  // The log's last line of a send of `total` files and the box that ends it.
  void EndSend(bool cancelled, int total);
  void UpdateButtons();

  // The large-file path (ftpclientdlg_large.cpp).
  void SendLargeFiles(const std::string& folder);
  struct LargeFileStart;
  void StartLargeFileUpload(const std::string& folder, const LargeFileStart& start);
  void EndLargeFileSession();
  void UpdateLargeFileSend();
  void FinishLargeFileSend(bool cancelled);
  // Empties the status of every row whose file is not in place.
  void ClearRowsNotSent();

  struct LargeProgress {
    int row = 0;
    int percent = 0;
    bool fileDone = false;
  };

  FTPJob_t& m_job;
  ui::ToolTipCtrl m_tips;
  std::function<void(bool)> m_transferBusy;
  std::unique_ptr<CFtpControl> m_control;
  std::vector<FTPQueueEntry_t> m_queue;
  std::vector<FTPQueueEntry_t> m_server;
  std::deque<std::string> m_log;
  bool m_autoSend = false;
  bool m_cancelling = false;
  bool m_sending = false;
  bool m_sendFailed = false;
  int m_sentFiles = 0;        // of the running send, in place on the server
  int m_unverifiedFiles = 0;  // of those, without a size the server confirmed
  int m_row = -1;
  std::string m_sendFolder;

  Then m_then;  // after the control's running step

  std::unique_ptr<CFTPSession> m_session;
  // Opening the session and listing the folder, before its upload starts.
  std::unique_ptr<app::BackgroundJob> m_opening;
  std::function<void()> m_opened;
  std::mutex m_progressLock;
  std::vector<LargeProgress> m_progress;  // under m_progressLock
  int m_pending = 0;
  int m_largeTotal = 0;  // the files the large-file upload was given
};

}  // namespace delivery

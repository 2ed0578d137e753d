#pragma once
// CFTPClientDlg: the DDP transfer window. It sends one DDP image set (every
// file of its folder with its layer folders, or its one zip file) to the
// server of one FTP profile: the local queue with each file's status, the
// server's current folder with folder commands, a log, Connect, Send,
// Cancel and Close. Files under 4 GiB go through the window's FTP control;
// a queue with a larger file goes through a large-file session. Both send
// on a background job; the window's timer shows their progress.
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

 private:
  void AddLog(const std::string& line);
  void ErrorBox(const std::string& text);
  void InfoBox(const std::string& text);
  void FillQueue();
  void SetRowStatus(int row, const std::string& text);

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

  bool Reconnect(const std::string& folder);
  void ShowFolder();
  // After a change of the server's folder: its error, the folder and its list.
  void ShowChangedFolder(const FtpResult& changed);
  bool RefreshServerList();
  void TakeControlEvents();
  void FinishControlSend();
  void UpdateButtons();

  // The large-file path (ftpclientdlg_large.cpp).
  std::unique_ptr<CFTPSession> OpenLargeFileSession(const std::string& folder);
  void SendLargeFiles(const std::string& folder);
  void UpdateLargeFileSend();
  void FinishLargeFileSend(bool cancelled);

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
  int m_row = -1;
  std::string m_sendFolder;

  std::unique_ptr<CFTPSession> m_session;
  std::mutex m_progressLock;
  std::vector<LargeProgress> m_progress;  // under m_progressLock
  int m_pending = 0;
};

}  // namespace delivery

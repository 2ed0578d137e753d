// The transfer window's large-file path: a queue with a file of 4 GiB or
// more is sent through a session of its own, whose job reports each file's
// progress; the window's timer shows it and finishes the send.
#include <kelnui/services.h>

#include <algorithm>

#include <app/common/apptexts.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpsession.h>

namespace delivery {

std::unique_ptr<CFTPSession> CFTPClientDlg::OpenLargeFileSession(const std::string& folder) {
  auto session = std::make_unique<CFTPSession>();
  const FTPProfile_t& profile = m_job.profile;
  auto fail = [&](const std::string& text) {
    ErrorBox(text);
    AddLog(AsLogLine(text));
    return nullptr;
  };
  if (!session->SetPort(profile.port) || !session->SetHost(profile.host) ||
      !session->SetUser(profile.login) || !session->SetPassword(profile.password) ||
      !session->SetPassive(profile.passive))
    return fail(app::UiText(IDS_FTP_LARGE_PARAMETERS));
  AddLog(app::UiText(IDS_FTP_LOG_LARGE_FILE));
  if (!session->Connect())
    return fail(app::FillText(app::UiText(IDS_FTP_LARGE_CONNECT_FAILED),
                              session->GetLastResponse().value_or("")));
  AddLog(AsLogLine(session->GetLastResponse().value_or("")));
  AddLog(app::FillText(app::UiText(IDS_FTP_LOG_CHDIR), folder));
  if (!session->ChangeDir(folder))
    return fail(app::FillText(app::UiText(IDS_FTP_LARGE_CHDIR_FAILED),
                              session->GetLastResponse().value_or("")));
  AddLog(AsLogLine(session->GetLastResponse().value_or("")));
  return session;
}

void CFTPClientDlg::SendLargeFiles(const std::string& folder) {
  if (m_control->State() == CFtpControl::kIdle) {
    AddLog(app::UiText(IDS_FTP_LOG_DISCONNECTING));
    m_control->Disconnect();
  }
  std::unique_ptr<CFTPSession> session = OpenLargeFileSession(folder);
  if (!session) {
    AddLog(app::UiText(IDS_FTP_LOG_UPLOAD_FAILED));
    return;
  }
  // Called on the session's job: it only records what the timer shows.
  CFTPSession* running = session.get();
  session->SetCallback(
      [this, running](uint64_t sent, uint64_t total, const FTPProgressTag_t& tag) {
        const int state = running->GetTransferState();
        const int percent =
            total == 0
                ? 100
                : static_cast<int>(static_cast<double>(sent) * 100.0 / static_cast<double>(total));
        {
          std::lock_guard lock(m_progressLock);
          m_progress.push_back({tag.queueIndex, percent, sent >= total});
        }
        return state == kTransferCancel || state == kTransferAbort ? -1 : 1;
      },
      1024 * 1024, 100000);

  std::vector<FTPUploadItem_t> items;
  for (size_t i = 0; i < m_queue.size(); ++i)
    items.push_back({m_job.localFolder + m_queue[i].name, m_queue[i].name, static_cast<int>(i)});
  // A file the server has is asked about; No leaves that one file out.
  if (std::unique_ptr<std::vector<std::string>> names = session->ListNames()) {
    for (const std::string& name : *names) {
      auto it = std::find_if(items.begin(), items.end(),
                             [&](const FTPUploadItem_t& item) { return item.remoteName == name; });
      if (it != items.end() &&
          ui::Services().messageBoxes->Show(
              GetSafeHwnd(), {app::FillText(app::UiText(IDS_FTP_OVERWRITE), name), GetWindowText(),
                              ui::MB_YESNO | ui::MB_ICONEXCLAMATION}) != ui::IDYES)
        items.erase(it);
    }
  }
  if (items.empty())
    return;
  m_pending = static_cast<int>(items.size());
  const int started = session->UploadFiles(items, folder);
  AddLog(AsLogLine(session->GetLastResponse().value_or("")));
  if (!started) {
    const std::string text = app::FillText(app::UiText(IDS_FTP_LARGE_NOT_STARTED),
                                           session->GetLastResponse().value_or(""));
    ErrorBox(text);
    AddLog(AsLogLine(text));
    session->Disconnect();
    AddLog(app::UiText(IDS_FTP_LOG_UPLOAD_FAILED));
    return;
  }
  m_session = std::move(session);
  if (m_transferBusy)
    m_transferBusy(true);
}

void CFTPClientDlg::UpdateLargeFileSend() {
  if (!m_session)
    return;
  std::vector<LargeProgress> progress;
  {
    std::lock_guard lock(m_progressLock);
    progress.swap(m_progress);
  }
  for (const LargeProgress& p : progress) {
    SetRowStatus(p.row, SendStatusText(p.percent));
    if (p.fileDone)
      m_pending = std::max(0, m_pending - 1);
  }
  if (m_session->GetThreadState() != kUploadFinished)
    return;
  m_session->JoinUpload();
  const int state = m_session->GetTransferState();
  const std::string message = m_session->GetMessage();
  const bool cancelled = state == kTransferCancel || state == kTransferAbort;
  m_session->Disconnect();
  m_session.reset();
  if (m_transferBusy)
    m_transferBusy(false);
  if (!cancelled && !message.empty()) {
    AddLog(AsLogLine(message));
    for (size_t row = 0; row < m_queue.size(); ++row)
      SetRowStatus(static_cast<int>(row), "");
    ErrorBox(message);
    return;
  }
  FinishLargeFileSend(cancelled);
}

void CFTPClientDlg::FinishLargeFileSend(bool cancelled) {
  if (Reconnect(m_sendFolder))
    RefreshServerList();
  m_control->Disconnect();
  ShowFolder();
  m_cancelling = false;
  if (cancelled) {
    for (size_t row = 0; row < m_queue.size(); ++row)
      if (ListView(IDC_FTPCLIENT_QUEUE).GetItemText(static_cast<int>(row), 2) !=
          app::UiText(IDS_FTP_SENT))
        SetRowStatus(static_cast<int>(row), "");
    InfoBox(app::UiText(IDS_FTP_CANCELED));
    return;
  }
  InfoBox(app::UiText(IDS_FTP_FINISHED));
}

}  // namespace delivery

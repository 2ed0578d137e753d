// The transfer window's large-file path: a queue with a file of 4 GiB or
// more is sent through a session of its own. Opening it and listing the
// folder run on a job, its upload on the session's; the window's timer
// shows the progress, asks before overwriting and finishes the send.
#include <kelnui/services.h>

#include <algorithm>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/jobs/backgroundjob.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpmessages.h>
#include <delivery/ftpsession.h>

namespace delivery {

// What opening the session found, for the window's log.
struct CFTPClientDlg::LargeFileStart {
  bool connected = false;
  bool changed = false;
  std::string connectReply;
  std::string changeReply;
  std::unique_ptr<std::vector<std::string>> names;
  std::string listError;   // why the folder could not be listed
  std::string proxyError;  // why the proxy did not connect
};

void CFTPClientDlg::SendLargeFiles(const std::string& folder) {
  if (m_control->State() == CFtpControl::kIdle) {
    AddLog(app::UiText(IDS_FTP_LOG_DISCONNECTING));
    m_control->Disconnect();
  }
  auto session = std::make_unique<CFTPSession>();
  const FTPProfile_t& profile = m_job.profile;
  const keln::controls::FtpProxy proxy = FtpProxyOf(m_job.settings);
  if (!session->SetPort(profile.port) || !session->SetHost(profile.host) ||
      !session->SetUser(profile.login) || !session->SetPassword(profile.password) ||
      !session->SetPassive(profile.passive) || !session->SetProxy(proxy)) {
    const std::string text = app::UiText(IDS_FTP_LARGE_PARAMETERS);
    ErrorBox(text);
    AddLog(AsLogLine(text));
    AddLog(app::UiText(IDS_FTP_LOG_UPLOAD_FAILED));
    return;
  }
  session->SetIdleTime(static_cast<int>(IdleTimeoutOf(profile).count()));
  AddLog(app::UiText(IDS_FTP_LOG_LARGE_FILE));
  if (proxy.kind != keln::controls::FtpProxyKind::None)
    AddLog(FtpProxyLogText(proxy));
  m_session = std::move(session);
  auto start = std::make_shared<LargeFileStart>();
  m_opening = std::make_unique<app::BackgroundJob>();
  const auto idle = IdleTimeoutOf(profile);
  const bool started =
      m_opening->Start([session = m_session.get(), folder, start, idle, proxy](app::JobContext&) {
        if (!session->Connect()) {
          start->connectReply = session->GetLastResponse().value_or("");
          // A proxy that failed is told in its own words: no FTP server spoke.
          if (keln::controls::IsFtpProxyStatus(session->LastStatus()))
            start->proxyError = FtpFailureText(session->LastStatus(), {}, {}, idle, proxy);
          return app::JobOutcome::Failure(1);
        }
        start->connected = true;
        start->connectReply = session->GetLastResponse().value_or("");
        if (!session->ChangeDir(folder)) {
          start->changeReply = session->GetLastResponse().value_or("");
          return app::JobOutcome::Failure(1);
        }
        start->changed = true;
        start->changeReply = session->GetLastResponse().value_or("");
        start->names = session->ListNames();
        if (!start->names)
          start->listError = FtpFailureText(
              session->LastStatus(), session->GetLastResponse().value_or(""), folder, idle, proxy);
        return app::JobOutcome::Success();
      });
  if (!started) {
    // A job that never ran would never end: the send stops here, told.
    m_opening.reset();
    m_session.reset();
    const std::string text = app::UiText(app::IDS_JOB_NOT_STARTED);
    ErrorBox(text);
    AddLog(AsLogLine(text));
    AddLog(app::UiText(IDS_FTP_LOG_UPLOAD_FAILED));
    return;
  }
  m_opened = [this, folder, start] { StartLargeFileUpload(folder, *start); };
  if (m_transferBusy)
    m_transferBusy(true);
}

void CFTPClientDlg::EndLargeFileSession() {
  m_session->Disconnect();
  m_session.reset();
  if (m_transferBusy)
    m_transferBusy(false);
}

void CFTPClientDlg::StartLargeFileUpload(const std::string& folder, const LargeFileStart& start) {
  const int state = m_session->GetTransferState();
  if (state == kTransferCancel || state == kTransferAbort) {
    EndLargeFileSession();
    FinishLargeFileSend(true);
    return;
  }
  auto fail = [&](const std::string& text) {
    ErrorBox(text);
    AddLog(AsLogLine(text));
    EndLargeFileSession();
    AddLog(app::UiText(IDS_FTP_LOG_UPLOAD_FAILED));
  };
  if (!start.proxyError.empty())
    return fail(start.proxyError);
  if (!start.connected)
    return fail(app::FillText(app::UiText(IDS_FTP_LARGE_CONNECT_FAILED), start.connectReply));
  AddLog(AsLogLine(start.connectReply));
  AddLog(app::FormatText(app::UiText(IDS_FTP_LOG_LOGGED_IN),
                         {m_job.profile.host, m_job.profile.login}));
  AddLog(app::FillText(app::UiText(IDS_FTP_LOG_CHDIR), folder));
  if (!start.changed)
    return fail(app::FillText(app::UiText(IDS_FTP_LARGE_CHDIR_FAILED), start.changeReply));
  AddLog(AsLogLine(start.changeReply));
  // Without the folder's names nothing there could be asked about before
  // it is overwritten.
  if (!start.names)
    return fail(app::FillText(app::UiText(IDS_FTP_LARGE_LIST_FAILED), start.listError));

  // Called on the session's job: it only records what the timer shows.
  CFTPSession* running = m_session.get();
  // Refused only without a callback, and this one is given.
  (void)m_session->SetCallback(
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
      1024 * 1024, static_cast<int>(IdleTimeoutOf(m_job.profile).count()));

  std::vector<FTPUploadItem_t> items;
  for (size_t i = 0; i < m_queue.size(); ++i)
    items.push_back({m_job.localFolder + m_queue[i].name, m_queue[i].name, static_cast<int>(i)});
  // A file the server has is asked about; No leaves that one file out.
  for (const std::string& name : *start.names) {
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const FTPUploadItem_t& item) { return item.remoteName == name; });
    if (it != items.end() &&
        ui::Services().messageBoxes->Show(
            GetSafeHwnd(), {app::FillText(app::UiText(IDS_FTP_OVERWRITE), name), GetWindowText(),
                            ui::MB_YESNO | ui::MB_ICONEXCLAMATION}) != ui::IDYES)
      items.erase(it);
  }
  if (items.empty()) {
    EndLargeFileSession();
    return;
  }
  m_pending = static_cast<int>(items.size());
  m_largeTotal = m_pending;
  const int started = m_session->UploadFiles(items, folder);
  AddLog(AsLogLine(m_session->GetLastResponse().value_or("")));
  if (!started)
    return fail(app::FillText(app::UiText(IDS_FTP_LARGE_NOT_STARTED),
                              m_session->GetLastResponse().value_or("")));
}

void CFTPClientDlg::UpdateLargeFileSend() {
  if (m_opening) {
    if (!m_opening->Ended())
      return;
    m_opening->Join();
    m_opening.reset();
    std::exchange(m_opened, {})();
    return;
  }
  if (!m_session)
    return;
  // Whether the upload has ended is asked first, so that everything it
  // recorded is taken below; the files in place are taken before the
  // progress, as a file's last step comes before its place: a row never
  // goes back from what the server confirmed to plain "Sent".
  const bool finished = m_session->GetThreadState() == kUploadFinished;
  for (const std::string& note : m_session->TakeNotes())
    AddLog(AsLogLine(note));
  const std::vector<FTPPlacedFile_t> placed = m_session->TakePlacedFiles();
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
  for (const FTPPlacedFile_t& file : placed)
    if (!file.verified)
      SetRowStatus(file.queueIndex, app::UiText(IDS_FTP_SENT_UNVERIFIED));
  if (!finished)
    return;
  m_session->JoinUpload();
  const int state = m_session->GetTransferState();
  const std::string message = m_session->GetMessage();
  const bool cancelled = state == kTransferCancel || state == kTransferAbort;
  m_sentFiles = m_session->SentFiles();
  m_unverifiedFiles = m_session->UnverifiedFiles();
  EndLargeFileSession();
  if (!cancelled && !message.empty()) {
    AddLog(AsLogLine(message));
    ClearRowsNotSent();
    ErrorBox(message);
    return;
  }
  FinishLargeFileSend(cancelled);
}

void CFTPClientDlg::ClearRowsNotSent() {
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_QUEUE);
  for (int row = 0; row < static_cast<int>(m_queue.size()); ++row) {
    const std::string status = list.GetItemText(row, 2);
    if (status != app::UiText(IDS_FTP_SENT) && status != app::UiText(IDS_FTP_SENT_UNVERIFIED))
      SetRowStatus(row, "");
  }
}

void CFTPClientDlg::FinishLargeFileSend(bool cancelled) {
  RefreshAndDisconnect(m_sendFolder, [this, cancelled] {
    if (cancelled)
      ClearRowsNotSent();
    EndSend(cancelled, m_largeTotal);
    UpdateButtons();
  });
}

}  // namespace delivery

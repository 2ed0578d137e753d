/*
 * The DDP transfer window shows a queue of local files, a listing of the server's current folder,
 * transport and folder buttons, and a log. Every server action runs as work on CFtpControl through
 * RunOnControl, which keeps one continuation, m_then, at a time. The 100 ms update timer drains
 * the control's events, and the Ended event hands the result to that continuation on the window's
 * thread. Files that need the large-file path go through m_session instead. Working() and the
 * control's state gate each command, and auto-send chains connect, make and enter the set's
 * folder, then send.
 */
#include <delivery/ftpclientdlg.h>

#include <kelnui/buttonctrl.h>
#include <kelnui/controls.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/filetypes.h>
#include <kelnui/listctrl.h>
#include <kelnui/services.h>

#include <QApplication>
#include <QStyle>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/jobs/backgroundjob.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpgettextdlg.h>
#include <delivery/ftpmessages.h>
#include <delivery/ftpsession.h>

namespace delivery {

const int CFTPClientDlg::IDD = IDD_FTP_CLIENT;

namespace {

using ui::Ctl;
constexpr ui::Style kList = ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS;
constexpr ui::Style kIconButton = ui::WS_TABSTOP;

const ui::DialogTemplate kTemplate{
    CFTPClientDlg::IDD,
    "DDP File Transfer",
    440,
    276,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_FTPCLIENT_LOCAL_LABEL, "Local directory:", 7, 7, 60, 10, 0,
         IDS_FTP_LOCAL_FOLDER},
        {Ctl::Static, IDC_FTPCLIENT_LOCAL_FOLDER, "", 68, 7, 149, 10,
         ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX},
        {Ctl::ListView, IDC_FTPCLIENT_QUEUE, "", 7, 20, 210, 120, kList},
        {Ctl::Static, IDC_FTPCLIENT_HOST_LABEL, "Host directory:", 224, 7, 60, 10, 0,
         IDS_FTP_HOST_FOLDER},
        {Ctl::Static, IDC_FTPCLIENT_HOST_FOLDER, "", 285, 7, 148, 10,
         ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX},
        {Ctl::ListView, IDC_FTPCLIENT_SERVER_LIST, "", 224, 20, 209, 120, kList},
        {Ctl::Button, IDC_FTPCLIENT_SEND, "", 7, 145, 24, 18, kIconButton},
        {Ctl::Button, IDC_FTPCLIENT_CANCEL, "", 35, 145, 24, 18, kIconButton},
        {Ctl::Button, IDC_FTPCLIENT_REFRESH, "", 224, 145, 24, 18, kIconButton},
        {Ctl::Button, IDC_FTPCLIENT_UP, "", 252, 145, 24, 18, kIconButton},
        {Ctl::Button, IDC_FTPCLIENT_NEW_FOLDER, "", 280, 145, 24, 18, kIconButton},
        {Ctl::Button, IDC_FTPCLIENT_RENAME, "", 308, 145, 24, 18, kIconButton},
        {Ctl::Button, IDC_FTPCLIENT_DELETE, "", 336, 145, 24, 18, kIconButton},
        {Ctl::ListBox, IDC_FTPCLIENT_LOG, "", 7, 168, 426, 80,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::WS_VSCROLL},
        {Ctl::Button, IDC_FTPCLIENT_CONNECT, "Connect", 7, 255, 60, 14, ui::WS_TABSTOP,
         IDS_FTP_CONNECT},
        {Ctl::Button, IDC_FTPCLIENT_CLOSE, "Close", 373, 255, 60, 14, ui::WS_TABSTOP,
         IDS_FTP_CLOSE},
    },
    IDS_FTP_CLIENT_CAPTION};
const ui::TemplateRegistration kRegistration(kTemplate);

// Pairs a button with a standard style icon and the UI text of its tooltip.
struct IconButton {
  int id;
  QStyle::StandardPixmap icon;
  int tip;
};
const IconButton kIconButtons[] = {
    {IDC_FTPCLIENT_SEND, QStyle::SP_ArrowForward, IDS_FTP_SEND_QUEUE},
    {IDC_FTPCLIENT_REFRESH, QStyle::SP_BrowserReload, app::IDS_REFRESH_INFO},
    {IDC_FTPCLIENT_DELETE, QStyle::SP_TrashIcon, IDS_FTP_DELETE_ITEM},
    {IDC_FTPCLIENT_NEW_FOLDER, QStyle::SP_FileDialogNewFolder, IDS_FTP_CREATE_FOLDER},
    {IDC_FTPCLIENT_RENAME, QStyle::SP_FileDialogDetailedView, IDS_FTP_RENAME},
    {IDC_FTPCLIENT_CANCEL, QStyle::SP_BrowserStop, app::IDS_CANCEL},
    {IDC_FTPCLIENT_UP, QStyle::SP_FileDialogToParent, IDS_FTP_GO_UP},
};
// UpdateButtons enables or disables these six together from folderCommands; connect, cancel and
// close each follow their own flag.
const int kFolderCommands[] = {IDC_FTPCLIENT_SEND,   IDC_FTPCLIENT_REFRESH,
                               IDC_FTPCLIENT_DELETE, IDC_FTPCLIENT_NEW_FOLDER,
                               IDC_FTPCLIENT_RENAME, IDC_FTPCLIENT_UP};

// The local folder as the window shows it and joins names to: doubled
// slashes made one, one slash at the end.
std::string normaliseFolder(std::string folder) {
  // Each pass drops one character of the first "//", so "a///b" becomes "a//b" and then "a/b". An
  // empty folder becomes "/".
  for (size_t at; (at = folder.find("//")) != std::string::npos;)
    folder.erase(at, 1);
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

int rowIcon(const FTPQueueEntry_t& entry) {
  return ui::GetFileIconIndex(
      entry.name, entry.folder ? ui::FILE_ATTRIBUTE_DIRECTORY : ui::FILE_ATTRIBUTE_NORMAL, true);
}

}  // namespace

// A right double-click on the server list goes up a folder, the same as the Up button.
CFTPClientDlg::CFTPClientDlg(FTPJob_t& job, ui::Wnd* parent, std::function<void(bool)> transferBusy,
                             CFtpControl::ConnectionFactory factory)
    : ui::Dialog(IDD, parent),
      m_job(job),
      m_transferBusy(std::move(transferBusy)),
      m_control(std::make_unique<CFtpControl>(std::move(factory))) {
  On(ui::BN_CLICKED, IDC_FTPCLIENT_CONNECT, [this] { OnConnect(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_CLOSE, [this] { OnClose(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_SEND, [this] { OnSend(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_CANCEL, [this] { OnCancelTransfer(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_REFRESH, [this] { OnRefresh(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_DELETE, [this] { OnDelete(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_NEW_FOLDER, [this] { OnNewFolder(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_RENAME, [this] { OnRename(); });
  On(ui::BN_CLICKED, IDC_FTPCLIENT_UP, [this] { OnGoUp(); });
  OnNotify(ui::NM_DBLCLK, IDC_FTPCLIENT_SERVER_LIST,
           [this](ui::NotifyInfo& n) { OnServerDoubleClick(n.item); });
  OnNotify(ui::NM_RDBLCLK, IDC_FTPCLIENT_SERVER_LIST, [this](ui::NotifyInfo&) { OnGoUp(); });
}

CFTPClientDlg::~CFTPClientDlg() {
  // The session's jobs call back into this window: they end first. Asked
  // to stop, every wait of theirs ends at once.
  if (m_session)
    m_session->RequestAbort();
  if (m_opening)
    m_opening->Join();
  if (m_session)
    m_session->JoinUpload();
  m_session.reset();
  m_control.reset();
}

bool CFTPClientDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  QStyle* style = QApplication::style();
  // The dialog's window and the template's buttons.
  (void)m_tips.Create(*this);
  // Each icon button gets its icon with no text, and a tooltip from its UI text.
  for (const IconButton& b : kIconButtons) {
    ui::ButtonCtrl(*this, b.id).SetIcon(style->standardIcon(b.icon), false);
    (void)m_tips.AddTool(b.id, app::UiText(b.tip));
  }
  ui::ListCtrl queue = ListView(IDC_FTPCLIENT_QUEUE);
  queue.SetImageList(ui::SystemImageList(true), ui::LVSIL_SMALL);
  queue.InsertColumn(0, app::UiText(IDS_FTP_COL_QUEUED), ui::LVCFMT_LEFT, 140);
  queue.InsertColumn(1, app::UiText(IDS_FTP_COL_SIZE), ui::LVCFMT_RIGHT, 100);
  queue.InsertColumn(2, app::UiText(IDS_FTP_COL_STATUS), ui::LVCFMT_LEFT, 90);
  ui::ListCtrl server = ListView(IDC_FTPCLIENT_SERVER_LIST);
  server.SetImageList(ui::SystemImageList(true), ui::LVSIL_SMALL);
  server.InsertColumn(0, app::UiText(IDS_FTP_COL_FILE_NAME), ui::LVCFMT_LEFT, 230);
  server.InsertColumn(1, app::UiText(IDS_FTP_COL_SIZE), ui::LVCFMT_RIGHT, 100);

  // Normalising leaves exactly one slash at the end, so OnSend's localFolder + name joins with a
  // single slash.
  m_job.localFolder = normaliseFolder(m_job.localFolder);
  SetDlgItemText(IDC_FTPCLIENT_LOCAL_FOLDER, m_job.localFolder);
  FillQueue();
  // An empty queue was explained by FillQueue's box: nothing is sent, and
  // no folder is made for it on the server.
  m_autoSend = m_job.autoSend && !m_queue.empty();
  // The update timer drives all event handling. Auto-send starts a second after the window opens,
  // through OnConnect.
  SetTimer(kUpdateTimer, 100);
  if (m_autoSend)
    SetTimer(kAutoSendTimer, 1000);
  UpdateButtons();
  return true;
}

void CFTPClientDlg::FillQueue() {
  bool zipMissing = false;
  std::string refused;
  // BuildTransferQueue reports through its out-parameters a missing zip and the first entry it
  // refused; both are shown, and the queue holds what could be sent.
  m_queue = BuildTransferQueue(m_job, zipMissing, refused);
  if (zipMissing)
    ui::Services().messageBoxes->Show(
        GetSafeHwnd(), {app::UiText(IDS_FTP_ZIP_NOT_FOUND) + ":\n" + JobZipFile(m_job).string(),
                        GetWindowText(), ui::MB_OK | ui::MB_ICONEXCLAMATION});
  if (!refused.empty())
    ui::Services().messageBoxes->Show(GetSafeHwnd(),
                                      {app::FillText(app::UiText(IDS_FTP_NOT_PLAIN_ENTRY), refused),
                                       GetWindowText(), ui::MB_OK | ui::MB_ICONEXCLAMATION});
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_QUEUE);
  (void)list.DeleteAllItems();  // the template's list
  for (size_t i = 0; i < m_queue.size(); ++i) {
    const int row = list.InsertItem(static_cast<int>(i), m_queue[i].name, rowIcon(m_queue[i]));
    (void)list.SetItemText(row, 1, std::to_string(m_queue[i].size));  // just inserted
  }
}

void CFTPClientDlg::AddLog(const std::string& line) {
  // The line goes to m_log as well as the list box. The box holds at most kMaxLogLines, dropping
  // its oldest line, and selects the new line so it is scrolled into view.
  AppendLogLine(m_log, line);
  ui::ListBox box = List(IDC_FTPCLIENT_LOG);
  if (box.GetCount() >= static_cast<int>(kMaxLogLines))
    box.DeleteString(0);
  box.SetCurSel(box.AddString(line));
}

void CFTPClientDlg::ErrorBox(const std::string& text) {
  ui::Services().messageBoxes->Show(GetSafeHwnd(),
                                    {text, GetWindowText(), ui::MB_OK | ui::MB_ICONERROR});
}

void CFTPClientDlg::InfoBox(const std::string& text) {
  ui::Services().messageBoxes->Show(GetSafeHwnd(),
                                    {text, GetWindowText(), ui::MB_OK | ui::MB_ICONINFORMATION});
}

void CFTPClientDlg::SetRowStatus(int row, const std::string& text) {
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_QUEUE);
  // A row of the queue; one gone meanwhile has no status to show.
  (void)list.SetItemText(row, 2, text);
  (void)list.EnsureVisible(row);
}

// A new send starts from empty statuses: a row keeps no "Sent" of an
// earlier send that this one may never reach.
void CFTPClientDlg::ClearRowStatuses() {
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_QUEUE);
  for (int row = 0; row < list.GetItemCount(); ++row)
    (void)list.SetItemText(row, 2, "");  // a row of the list
}

void CFTPClientDlg::OnTimer(int id) {
  if (id == kAutoSendTimer) {
    (void)KillTimer(kAutoSendTimer);  // it runs: it just fired
    OnConnect();
    return;
  }
  if (id != kUpdateTimer)
    return;
  TakeControlEvents();
  UpdateLargeFileSend();
  UpdateButtons();
}

// Any of these counts as work in flight: a busy control, a continuation not yet run, an opening
// job or a large-file session. Commands check it so a second action does not start.
bool CFTPClientDlg::Working() const {
  return m_control->State() == CFtpControl::kBusy || m_then || m_opening || m_session;
}

// The continuation is stored only after Run accepts the work. Events are drained on this thread,
// so Ended cannot be handled before m_then is set. A pending continuation makes the call refuse.
bool CFTPClientDlg::RunOnControl(CFtpControl::Work work, Then then) {
  if (m_then || !m_control->Run(std::move(work)))
    return false;
  m_then = std::move(then);
  UpdateButtons();
  return true;
}

// The result stays in the listing, so the continuation can tell a failed listing from an empty
// one.
FtpResult CFTPClientDlg::ListInto(CFtpControl::Steps& steps, Listing& listing) {
  listing.result = steps.List(listing.items);
  return listing.result;
}

void CFTPClientDlg::UpdateButtons() {
  TransferButtons b;
  // While a session runs, every button but cancel stays disabled, and cancel is disabled once a
  // cancel was asked.
  if (m_session) {
    b.cancel = !m_cancelling;
  } else {
    b = ButtonsFor(m_control->State(), m_cancelling);
  }
  EnableDlgItem(IDC_FTPCLIENT_CONNECT, b.connect);
  EnableDlgItem(IDC_FTPCLIENT_CANCEL, b.cancel);
  EnableDlgItem(IDC_FTPCLIENT_CLOSE, b.close);
  for (int id : kFolderCommands)
    EnableDlgItem(id, b.folderCommands);
}

void CFTPClientDlg::ShowFolder() {
  SetDlgItemText(IDC_FTPCLIENT_HOST_FOLDER, m_control->CurrentFolder());
}

// Rows and m_server are rebuilt together, so a row index always names the same m_server entry;
// OnDelete, OnRename and OnServerDoubleClick rely on that. On a failed listing both stay empty and
// only the description, if any, is logged.
void CFTPClientDlg::ShowListing(const Listing& listing) {
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_SERVER_LIST);
  (void)list.DeleteAllItems();  // the template's list
  m_server.clear();
  if (!listing.result) {
    if (!listing.result.description.empty())
      AddLog(AsLogLine(listing.result.description));
    return;
  }
  for (const FtpRemoteItem& item : listing.items) {
    m_server.push_back({item.name, item.size, item.folder});
    const int row =
        list.InsertItem(static_cast<int>(m_server.size() - 1), item.name, rowIcon(m_server.back()));
    // The row was just inserted.
    (void)list.SetItemText(row, 1, item.sizeKnown ? std::to_string(item.size) : std::string());
  }
}

void CFTPClientDlg::OnConnect() {
  if (m_control->State() != CFtpControl::kDisconnected || Working())
    return;
  const FTPProfile_t& profile = m_job.profile;
  m_control->SetHost(profile.host);
  // A port beyond 16 bits wraps, e.g. 65557 becomes 21.
  m_control->SetPort(static_cast<uint16_t>(profile.port & 0xFFFF));
  m_control->SetLogin(profile.login);
  m_control->SetPassword(profile.password);
  m_control->SetPassive(profile.passive != 0);
  const keln::controls::FtpProxy proxy = FtpProxyOf(m_job.settings);
  m_control->SetProxy(proxy);
  m_control->SetIdleTimeout(IdleTimeoutOf(profile));
  AddLog(app::FormatText(app::UiText(IDS_FTP_LOG_CONNECTING),
                         {profile.host, std::to_string(profile.port & 0xFFFF)}));
  if (proxy.kind != keln::controls::FtpProxyKind::None)
    AddLog(FtpProxyLogText(proxy));
  // The listing is shared by the worker's lambda, which fills it, and the continuation, which
  // shows it.
  auto listing = std::make_shared<Listing>();
  // Nothing runs here (checked above): only a thread not made refuses.
  if (!RunOnControl(
          [initial = profile.initialPath, listing](CFtpControl::Steps& steps) {
            FtpResult result = steps.Connect();
            // The profile's initial folder is entered only when it is non-empty.
            if (result && !initial.empty())
              result = steps.ChangeDir(initial);
            if (!result)
              return result;
            // A failed listing stays in it: ShowListing logs it.
            (void)ListInto(steps, *listing);
            return FtpResult{};
          },
          [this, listing](const FtpResult& result) { AfterConnect(result, *listing); }))
    ErrorBox(app::UiText(app::IDS_JOB_NOT_STARTED));
}

// Returns true only for a failed result while a cancel is pending. It then clears the cancel and
// auto-send and logs once. A result that succeeds despite the cancel leaves m_cancelling set.
bool CFTPClientDlg::StoppedByCancel(const FtpResult& result) {
  if (!m_cancelling || result)
    return false;
  m_cancelling = false;
  m_autoSend = false;
  AddLog(app::UiText(IDS_FTP_ACTION_CANCELLED));
  return true;
}

void CFTPClientDlg::AfterConnect(const FtpResult& result, const Listing& listing) {
  ShowFolder();
  if (StoppedByCancel(result))
    return;
  if (!result) {
    // A failed connection or an initial path the server does not take is
    // logged too; the latter leaves the connection where it is.
    AddLog(AsLogLine(result.description));
    ErrorBox(result.description);
    m_autoSend = false;
    return;
  }
  ShowListing(listing);
  // Without a folder send, an auto-send goes into the current folder. With auto-send off,
  // AutoSendNow does nothing.
  if (!m_job.sendFolder || !m_autoSend) {
    AutoSendNow();
    return;
  }
  // A set folder already on the server ends the auto-send with a box; nothing is overwritten or
  // sent.
  if (HoldsName(m_server, m_job.setName)) {
    m_autoSend = false;
    ui::Services().messageBoxes->Show(
        GetSafeHwnd(), {app::FillText(app::UiText(IDS_FTP_FOLDER_EXISTS), m_job.setName),
                        GetWindowText(), ui::MB_OK | ui::MB_ICONEXCLAMATION});
    return;
  }
  auto inSet = std::make_shared<Listing>();
  // The connect step has ended: only a thread not made refuses this one.
  const bool started = RunOnControl(
      [name = m_job.setName, inSet](CFtpControl::Steps& steps) {
        FtpResult made = steps.MakeDir(name);
        if (made)
          made = steps.ChangeDir(name);
        if (made)
          (void)ListInto(steps, *inSet);  // a failed listing stays in it: ShowListing logs it
        return made;
      },
      [this, inSet](const FtpResult& made) {
        if (StoppedByCancel(made))
          return;
        if (!made) {
          m_autoSend = false;
          ErrorBox(made.description);
          return;
        }
        ShowFolder();
        ShowListing(*inSet);
        AutoSendNow();
      });
  if (!started) {
    m_autoSend = false;
    ErrorBox(app::UiText(app::IDS_JOB_NOT_STARTED));
  }
}

void CFTPClientDlg::AutoSendNow() {
  if (!m_autoSend)
    return;
  m_autoSend = false;
  OnSend();
}

// Reconnects to `folder` if the connection dropped, lists it and disconnects. `then` runs in every
// case, either from the continuation or at once when the work did not start.
void CFTPClientDlg::RefreshAndDisconnect(const std::string& folder, std::function<void()> then) {
  auto listing = std::make_shared<Listing>();
  const bool started = RunOnControl(
      [folder, listing](CFtpControl::Steps& steps) {
        if (!steps.Connected()) {
          steps.Log(app::UiText(IDS_FTP_LOG_RECONNECTING));
          FtpResult result = steps.Connect();
          if (result)
            result = steps.ChangeDir(folder);
          if (!result) {
            steps.Log(AsLogLine(result.description));
            return result;
          }
        }
        (void)ListInto(steps, *listing);  // a failed listing stays in it: ShowListing logs it
        return FtpResult{};
      },
      [this, listing, then = std::move(then)](const FtpResult& reached) {
        if (reached)
          ShowListing(*listing);
        m_control->Disconnect();
        ShowFolder();
        then();
      });
  if (!started)
    then();
}

void CFTPClientDlg::OnSend() {
  if (m_control->State() != CFtpControl::kIdle || m_queue.empty() || Working())
    return;
  // The folder is kept so that RefreshAndDisconnect can reconnect into it after the send.
  m_sendFolder = m_control->CurrentFolder();
  m_sendFailed = false;
  m_sentFiles = 0;
  m_unverifiedFiles = 0;
  m_cancelling = false;
  // Queues that need the large-file path go to SendLargeFiles here, before the overwrite questions
  // below.
  if (NeedsLargeFilePath(m_queue)) {
    ClearRowStatuses();
    SendLargeFiles(m_sendFolder);
    UpdateButtons();
    return;
  }
  // Every overwrite is asked before the first file goes: No sends nothing.
  for (const FTPQueueEntry_t& entry : m_queue) {
    if (HoldsName(m_server, entry.name) &&
        ui::Services().messageBoxes->Show(
            GetSafeHwnd(), {app::FillText(app::UiText(IDS_FTP_OVERWRITE), entry.name),
                            GetWindowText(), ui::MB_YESNO | ui::MB_ICONEXCLAMATION}) != ui::IDYES)
      return;
  }
  // Every file goes in binary type, those named .TXT, .BAT, .INI, .CRC, .LOG
  // or .CHK too: a text transfer lets the server rewrite their line ends and
  // characters, and a DDP set must arrive byte for byte, or the plant's
  // check against its checksums fails (and the size the server reports no
  // longer tells whether the copy is whole). The large-file path sends in
  // binary type as well.
  ClearRowStatuses();
  std::vector<FtpSendItem> items;
  // Each item carries the local path, the remote name and its queue row, which the control's
  // events report back.
  for (size_t i = 0; i < m_queue.size(); ++i)
    items.push_back({m_job.localFolder + m_queue[i].name, m_queue[i].name, static_cast<int>(i)});
  const bool started = RunOnControl(
      [items = std::move(items)](CFtpControl::Steps& steps) { return steps.Send(items); },
      [this](const FtpResult& sent) { FinishControlSend(!sent); });
  if (!started)
    return;
  // The send counts as running, and the busy callback is told so, only once the work was accepted.
  m_sending = true;
  if (m_transferBusy)
    m_transferBusy(true);
  UpdateButtons();
}

void CFTPClientDlg::TakeControlEvents() {
  // Events are handled in the order they were queued, and Ended comes after the events of its
  // work.
  for (FtpControlEvent& e : m_control->TakeEvents()) {
    switch (e.kind) {
      case FtpControlEvent::Log:
        AddLog(AsLogLine(e.text));
        break;
      case FtpControlEvent::TransferBegins:
        // m_row follows the row being sent; FinishControlSend resets it to -1.
        m_row = e.row;
        break;
      case FtpControlEvent::Progress:
        SetRowStatus(e.row, SendStatusText(e.percent));
        break;
      case FtpControlEvent::FileSent:
        ++m_sentFiles;
        if (!e.verified) {
          ++m_unverifiedFiles;
          SetRowStatus(e.row, app::UiText(IDS_FTP_SENT_UNVERIFIED));
        }
        break;
      case FtpControlEvent::FileFailed: {
        // The file is named: the server's words seldom say which it refused.
        const bool queued = e.row >= 0 && e.row < static_cast<int>(m_queue.size());
        const std::string file = queued ? m_queue[e.row].name + ": " : "";
        AddLog(AsLogLine(app::FillText(app::UiText(IDS_FTP_LOG_UPLOAD_ERROR), file + e.text)));
        // Its row keeps no "Sending..." it did not finish.
        if (queued)
          SetRowStatus(e.row, "");
        m_sendFailed = true;
        break;
      }
      case FtpControlEvent::Cancelled:
        SetRowStatus(e.row, app::UiText(IDS_FTP_CANCELED));
        AddLog(app::UiText(IDS_FTP_ACTION_CANCELLED));
        break;
      case FtpControlEvent::Ended: {
        // m_then is cleared before the call, so the continuation can start new work through
        // RunOnControl, as AfterConnect does for the set's folder.
        Then then = std::exchange(m_then, {});
        if (then)
          then(e.result);
        break;
      }
    }
  }
}

void CFTPClientDlg::FinishControlSend(bool cancelled) {
  m_sending = false;
  m_row = -1;
  if (m_transferBusy)
    m_transferBusy(false);
  // A cancel the user asked for counts even when the send's own result succeeded.
  cancelled = cancelled || m_cancelling;
  RefreshAndDisconnect(m_sendFolder, [this, cancelled] {
    EndSend(cancelled, static_cast<int>(m_queue.size()));
    UpdateButtons();
  });
}

// One box sums up the send, in the order cancelled, failed, unverified, finished. For example, 5
// files with 1 unverified and no failure give the warning formatted with "1".
void CFTPClientDlg::EndSend(bool cancelled, int total) {
  m_cancelling = false;
  if (!cancelled)
    AddLog(FtpSendDoneText(m_sentFiles, total, m_unverifiedFiles));
  if (cancelled)
    InfoBox(app::UiText(IDS_FTP_CANCELED));
  else if (m_sendFailed)
    ErrorBox(app::UiText(IDS_FTP_NOT_SUCCESSFUL));
  else if (m_unverifiedFiles > 0)
    ui::Services().messageBoxes->Show(GetSafeHwnd(),
                                      {app::FormatText(app::UiText(IDS_FTP_FINISHED_UNVERIFIED),
                                                       {std::to_string(m_unverifiedFiles)}),
                                       GetWindowText(), ui::MB_OK | ui::MB_ICONWARNING});
  else
    InfoBox(app::UiText(IDS_FTP_FINISHED));
}

void CFTPClientDlg::OnCancelTransfer() {
  // The button is disabled at once, so a second click cannot cancel twice.
  EnableDlgItem(IDC_FTPCLIENT_CANCEL, false);
  if (m_session) {
    m_cancelling = true;
    m_session->RequestCancel();
  } else if (m_control->State() > CFtpControl::kIdle) {
    AddLog(app::UiText(IDS_FTP_LOG_CANCELLING));
    m_cancelling = true;
    m_control->Abort();
  }
  // The busy callback is told false whichever branch ran.
  if (m_transferBusy)
    m_transferBusy(false);
}

void CFTPClientDlg::OnClose() {
  if (m_control->State() > CFtpControl::kIdle)
    m_control->Abort();
  if (m_session)
    m_session->RequestAbort();
  EndDialog(ui::IDCANCEL);
}

// After the step the folder is listed again only if still connected; otherwise the list is shown
// empty. Each folder command goes through here with the same idle and Working() gate.
void CFTPClientDlg::RunFolderStep(std::function<FtpResult(CFtpControl::Steps&)> step) {
  if (m_control->State() != CFtpControl::kIdle || Working())
    return;
  auto listing = std::make_shared<Listing>();
  // Nothing runs here (checked above): only a thread not made refuses.
  const bool started = RunOnControl(
      [step = std::move(step), listing](CFtpControl::Steps& steps) {
        const FtpResult result = step(steps);
        if (steps.Connected())
          (void)ListInto(steps, *listing);  // a failed listing stays in it: ShowListing logs it
        return result;
      },
      [this, listing](const FtpResult& result) {
        // A failure caused by a cancel was already logged by StoppedByCancel; any other failure is
        // logged and shown in a box.
        if (!StoppedByCancel(result) && !result) {
          AddLog(AsLogLine(result.description));
          ErrorBox(result.description);
        }
        ShowFolder();
        ShowListing(*listing);
      });
  if (!started)
    ErrorBox(app::UiText(app::IDS_JOB_NOT_STARTED));
}

void CFTPClientDlg::OnRefresh() {
  RunFolderStep([](CFtpControl::Steps&) { return FtpResult{}; });
}

void CFTPClientDlg::OnServerDoubleClick(int row) {
  // Only a row that holds a folder opens; a file row and an out-of-range row do nothing.
  if (row < 0 || row >= static_cast<int>(m_server.size()) || !m_server[row].folder)
    return;
  RunFolderStep(
      [name = m_server[row].name](CFtpControl::Steps& steps) { return steps.ChangeDir(name); });
}

void CFTPClientDlg::OnGoUp() {
  RunFolderStep([](CFtpControl::Steps& steps) { return steps.ChangeDirUp(); });
}

void CFTPClientDlg::OnDelete() {
  if (m_control->State() != CFtpControl::kIdle || Working())
    return;
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_SERVER_LIST);
  std::vector<FTPQueueEntry_t> chosen;
  std::string names;
  // A selected row past m_server ends the walk.
  for (int row = list.GetNextSelected(); row >= 0; row = list.GetNextSelected(row)) {
    if (row >= static_cast<int>(m_server.size()))
      break;
    chosen.push_back(m_server[row]);
    // Each name gets a leading newline; substr(1) drops the first one, so "\na\nb" shows as
    // "a\nb".
    names += "\n" + m_server[row].name;
  }
  if (chosen.empty())
    return;
  // Nothing deleted on a customer's server comes back: the user confirms
  // every delete, and No is the default.
  if (ui::Services().messageBoxes->Show(
          GetSafeHwnd(),
          {app::FillText(app::UiText(IDS_FTP_DELETE_CONFIRM), names.substr(1)), GetWindowText(),
           ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2}) != ui::IDYES)
    return;
  // Deletes stop at the first refusal, and the entries before it stay deleted.
  RunFolderStep([chosen = std::move(chosen)](CFtpControl::Steps& steps) {
    for (const FTPQueueEntry_t& entry : chosen) {
      const FtpResult done = entry.folder ? steps.RemoveDir(entry.name) : steps.Delete(entry.name);
      if (!done)
        return done;
    }
    return FtpResult{};
  });
}

void CFTPClientDlg::OnNewFolder() {
  if (m_control->State() != CFtpControl::kIdle || Working())
    return;
  CFTPGetTextDlg ask(app::UiText(IDS_FTP_NEW_FOLDER_CAPTION),
                     app::UiText(IDS_FTP_NEW_FOLDER_PROMPT), this);
  // The field starts with a name proposed from the current listing.
  ask.SetText(ProposedFolderName(m_server));
  if (ask.DoModal() != ui::IDOK || ask.GetText().empty())
    return;
  RunFolderStep([name = ask.GetText()](CFtpControl::Steps& steps) { return steps.MakeDir(name); });
}

void CFTPClientDlg::OnRename() {
  if (m_control->State() != CFtpControl::kIdle || Working())
    return;
  ui::ListCtrl list = ListView(IDC_FTPCLIENT_SERVER_LIST);
  std::vector<std::string> chosen;
  for (int row = list.GetNextSelected(); row >= 0; row = list.GetNextSelected(row))
    if (row < static_cast<int>(m_server.size()))
      chosen.push_back(m_server[row].name);
  // Every new name is asked first; the renames then go in one step.
  std::vector<std::pair<std::string, std::string>> renames;
  for (const std::string& name : chosen) {
    CFTPGetTextDlg ask(app::UiText(IDS_FTP_RENAME_CAPTION), app::UiText(IDS_FTP_RENAME_PROMPT),
                       this);
    ask.SetText(name);
    // A cancelled, empty or unchanged name adds no rename.
    if (ask.DoModal() != ui::IDOK || ask.GetText().empty() || ask.GetText() == name)
      continue;
    renames.emplace_back(name, ask.GetText());
  }
  if (renames.empty())
    return;
  // Renames stop at the first refusal; the ones before it stay done.
  RunFolderStep([renames = std::move(renames)](CFtpControl::Steps& steps) {
    for (const auto& [from, to] : renames) {
      const FtpResult renamed = steps.Rename(from, to);
      if (!renamed)
        return renamed;
    }
    return FtpResult{};
  });
}

}  // namespace delivery

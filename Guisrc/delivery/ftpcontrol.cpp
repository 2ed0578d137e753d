#include <delivery/ftpcontrol.h>

#include <app/common/apptexts.h>
#include <app/jobs/backgroundjob.h>
#include <delivery/deliveryids.h>

namespace delivery {

using keln::controls::FtpStatus;

namespace {

int percentOf(uint64_t sent, uint64_t total) {
  if (total == 0)
    return 100;
  return static_cast<int>(static_cast<double>(sent) * 100.0 / static_cast<double>(total));
}

}  // namespace

CFtpControl::CFtpControl(ConnectionFactory factory, uint64_t step)
    : m_factory(std::move(factory)), m_step(step) {}

CFtpControl::~CFtpControl() {
  if (m_send) {
    m_send->Cancel();
    m_send->Join();
  }
  if (m_connection)
    m_connection->Quit();
}

std::string CFtpControl::CurrentFolder() const {
  std::lock_guard lock(m_lock);
  return m_folder;
}

FtpResult CFtpControl::Failed(FtpStatus status) {
  int id = IDS_FTP_ERR_NO_REPLY;
  switch (status) {
    case FtpStatus::Ok:
      return {};
    case FtpStatus::NotConnected:
      id = IDS_FTP_ERR_NOT_CONNECTED;
      break;
    case FtpStatus::BadName:
      id = IDS_FTP_ERR_BAD_NAME;
      break;
    case FtpStatus::CredentialsTooLong:
      id = IDS_FTP_ERR_CREDENTIALS;
      break;
    case FtpStatus::ConnectFailed:
      id = IDS_FTP_ERR_CONNECT;
      break;
    case FtpStatus::LocalFileError:
      id = IDS_FTP_ERR_LOCAL_FILE;
      break;
    case FtpStatus::Aborted:
      id = IDS_FTP_ACTION_CANCELLED;
      break;
    case FtpStatus::Refused: {
      const std::string reply = m_connection ? m_connection->LastResponse() : std::string();
      if (!reply.empty())
        return {false, reply};
      break;
    }
  }
  return {false, app::UiText(id)};
}

FtpResult CFtpControl::NotIdle() const {
  return {false, app::UiText(State() == kBusy ? IDS_FTP_ERR_BUSY : IDS_FTP_ERR_NOT_CONNECTED)};
}

FtpResult CFtpControl::Command(FtpStatus status) {
  FtpResult result = Failed(status);
  // A failure without a reply leaves a connection the server has dropped.
  if (!result && m_connection && m_connection->LastResponse().empty() &&
      status != FtpStatus::BadName) {
    m_connection->Quit();
    m_connection.reset();
    // A send keeps its busy state until its job has ended.
    int idle = kIdle;
    m_state.compare_exchange_strong(idle, kDisconnected, std::memory_order_acq_rel);
  }
  return result;
}

FtpResult CFtpControl::Open() {
  if (m_proxyKind != 0)
    return {false, app::UiText(IDS_FTP_ERR_PROXY)};
  m_connection = m_factory();
  FtpStatus status = m_connection->Connect(m_host, m_port);
  if (status == FtpStatus::Ok)
    status = m_connection->Login(m_login, m_password);
  std::string folder;
  if (status == FtpStatus::Ok)
    status = m_connection->CurrentDir(folder);
  if (status != FtpStatus::Ok) {
    FtpResult result = Failed(status);
    m_connection->Quit();
    m_connection.reset();
    return result;
  }
  std::lock_guard lock(m_lock);
  m_folder = folder;
  return {};
}

FtpResult CFtpControl::Connect() {
  if (State() != kDisconnected)
    return {false, app::UiText(IDS_FTP_ERR_BUSY)};
  FtpResult result = Open();
  if (result)
    m_state.store(kIdle, std::memory_order_release);
  return result;
}

void CFtpControl::Disconnect() {
  if (State() != kIdle)
    return;
  m_connection->Quit();
  m_connection.reset();
  {
    std::lock_guard lock(m_lock);
    m_folder.clear();
  }
  m_state.store(kDisconnected, std::memory_order_release);
}

FtpResult CFtpControl::ChangeDir(const std::string& folder) {
  if (State() != kIdle)
    return NotIdle();
  FtpResult result = Command(m_connection->ChangeDir(folder));
  std::string now;
  if (result && m_connection->CurrentDir(now) == FtpStatus::Ok) {
    std::lock_guard lock(m_lock);
    m_folder = now;
  }
  return result;
}

FtpResult CFtpControl::ChangeDirUp() {
  if (State() != kIdle)
    return NotIdle();
  FtpResult result = Command(m_connection->ChangeDirUp());
  std::string now;
  if (result && m_connection->CurrentDir(now) == FtpStatus::Ok) {
    std::lock_guard lock(m_lock);
    m_folder = now;
  }
  return result;
}

FtpResult CFtpControl::MakeDir(const std::string& name) {
  if (State() != kIdle)
    return NotIdle();
  return Command(m_connection->MakeDir(name));
}

FtpResult CFtpControl::RemoveDir(const std::string& name) {
  if (State() != kIdle)
    return NotIdle();
  return Command(m_connection->RemoveDir(name));
}

FtpResult CFtpControl::Delete(const std::string& name) {
  if (State() != kIdle)
    return NotIdle();
  return Command(m_connection->Delete(name));
}

FtpResult CFtpControl::Rename(const std::string& from, const std::string& to) {
  if (State() != kIdle)
    return NotIdle();
  return Command(m_connection->Rename(from, to));
}

FtpResult CFtpControl::List(std::vector<FtpRemoteItem>& items) {
  items.clear();
  if (State() != kIdle)
    return NotIdle();
  std::vector<std::string> names;
  FtpResult result = Command(m_connection->ListNames(names));
  if (!result)
    return result;
  const std::string here = CurrentFolder();
  for (const std::string& listed : names) {
    // Some servers list paths; the entry is the last part.
    const std::string name = listed.substr(listed.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == "..")
      continue;
    FtpRemoteItem item{name, false, 0};
    uint64_t size = 0;
    if (m_connection->Size(name, size) == FtpStatus::Ok) {
      item.size = static_cast<int64_t>(size);
    } else if (m_connection->ChangeDir(name) == FtpStatus::Ok) {
      item.folder = true;
      if (m_connection->ChangeDir(here) != FtpStatus::Ok)
        return Command(FtpStatus::Refused);
    } else if (!m_connection->Connected()) {
      return Command(FtpStatus::Refused);
    }
    items.push_back(std::move(item));
  }
  return {};
}

void CFtpControl::Push(FtpControlEvent event) {
  std::lock_guard lock(m_lock);
  m_events.push_back(std::move(event));
}

FtpResult CFtpControl::StartSend(std::vector<FtpSendItem> items) {
  if (State() != kIdle)
    return NotIdle();
  m_state.store(kBusy, std::memory_order_release);
  m_send = std::make_unique<app::BackgroundJob>();
  const std::string folder = CurrentFolder();
  m_send->Start([this, items = std::move(items), folder](app::JobContext& context) {
    SendAll(items, folder, [&context] { return context.CancelRequested(); });
    return context.CancelRequested() ? app::JobOutcome::Cancelled() : app::JobOutcome::Success();
  });
  return {};
}

void CFtpControl::SendAll(const std::vector<FtpSendItem>& items, const std::string& folder,
                          const std::function<bool()>& stopping) {
  for (const FtpSendItem& item : items) {
    if (stopping())
      break;
    if (!m_connection) {
      Push({FtpControlEvent::Log, -1, 0, app::UiText(IDS_FTP_LOG_RECONNECTING)});
      FtpResult opened = Open();
      if (opened && m_connection->ChangeDir(folder) != FtpStatus::Ok)
        opened = Command(FtpStatus::Refused);
      if (!opened) {
        Push({FtpControlEvent::FileFailed, item.row, 0, opened.description});
        continue;
      }
    }
    Push({FtpControlEvent::TransferBegins, item.row, 0, {}});
    // A file of a layer of a two-layer set goes into its sub-folder, made
    // when the server has none.
    const size_t slash = item.remote.rfind('/');
    if (slash != std::string::npos)
      m_connection->MakeDir(item.remote.substr(0, slash));
    int shown = -1;
    const FtpStatus status =
        m_connection->Put(item.local, item.remote, m_step, [&](uint64_t sent, uint64_t total) {
          const int percent = percentOf(sent, total);
          if (percent != shown) {
            shown = percent;
            Push({FtpControlEvent::Progress, item.row, percent, {}});
          }
          return !stopping();
        });
    if (status == FtpStatus::Aborted) {
      Push({FtpControlEvent::Cancelled, item.row, 0, {}});
      // The server may still be reading the stopped transfer: a new
      // connection serves whatever comes next.
      m_connection->Quit();
      m_connection.reset();
      break;
    }
    if (status != FtpStatus::Ok)
      Push({FtpControlEvent::FileFailed, item.row, 0, Command(status).description});
  }
}

void CFtpControl::Abort() {
  if (m_send)
    m_send->Cancel();
}

std::vector<FtpControlEvent> CFtpControl::TakeEvents() {
  if (m_send && m_send->Ended()) {
    m_send->Join();
    m_send.reset();
    m_state.store(m_connection ? kIdle : kDisconnected, std::memory_order_release);
    if (!m_connection) {
      std::lock_guard lock(m_lock);
      m_folder.clear();
    }
    Push({FtpControlEvent::SendEnded, -1, 0, {}});
  }
  std::lock_guard lock(m_lock);
  std::vector<FtpControlEvent> taken;
  taken.swap(m_events);
  return taken;
}

}  // namespace delivery

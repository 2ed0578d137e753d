/*
 * Wraps one FTP connection, made by the factory on the first Connect, in a session that holds
 * host, credentials, proxy and idle time until login, records each call's status and the server's
 * last reply, and sends a file list on a background job. The upload thread and the owner share the
 * transfer state, notes, placed files and counters through m_lock. m_interrupt lets any thread end
 * a wait on the server. Callers set the connection values, call Connect, then ChangeDir, ListNames
 * or UploadFiles.
 */
#include <delivery/ftpsession.h>

#include <app/jobs/backgroundjob.h>
#include <controls/ftp/ftpsendfile.h>
#include <delivery/ftpmessages.h>

#include <utility>

namespace delivery {

using keln::controls::FtpStatus;

namespace {

// The session whose upload runs; one in the process.
std::atomic<CFTPSession*> g_uploading{nullptr};

}  // namespace

CFTPSession::CFTPSession(ConnectionFactory factory) : m_factory(std::move(factory)) {}

// Aborting before the join ends any wait of the upload, so the join returns and the thread stops
// using members before the destructor frees them.
CFTPSession::~CFTPSession() {
  if (m_upload) {
    RequestAbort();
    m_upload->Join();
  }
  Disconnect();
}

int CFTPSession::SetPort(int port) {
  if (m_loggedIn)
    return 0;
  m_port = port;
  return 1;
}
int CFTPSession::SetHost(const std::string& host) {
  if (m_loggedIn)
    return 0;
  m_host = host;
  return 1;
}
int CFTPSession::SetUser(const std::string& user) {
  if (m_loggedIn)
    return 0;
  m_user = user;
  return 1;
}
int CFTPSession::SetPassword(const std::string& password) {
  if (m_loggedIn)
    return 0;
  m_password = password;
  return 1;
}

int CFTPSession::SetProxy(const keln::controls::FtpProxy& proxy) {
  if (m_loggedIn)
    return 0;
  m_proxy = proxy;
  return 1;
}

int CFTPSession::SetPassive(int passive) {
  if (!m_connection || !m_connection->Connected()) {
    m_passive = passive;
    return 1;
  }
  // Only a switch from passive to active is refused while connected; any other request is stored.
  if (m_passive == 1 && passive == 0)
    return 0;
  // The layer's connections are passive from the start; nothing to switch.
  m_passive = passive;
  return 1;
}

int CFTPSession::Connect() {
  if (m_connection && m_connection->Connected())
    Disconnect();
  {
    std::lock_guard lock(m_lock);
    m_lastReply.clear();
  }
  // Checked before any connection is made, so these fail without contacting the server, with the
  // reply already cleared.
  if (m_user.empty() || m_password.empty()) {
    m_lastStatus = FtpStatus::Refused;
    return 0;
  }
  if (m_user.size() > keln::controls::kFtpMaxCredentialBytes ||
      m_password.size() > keln::controls::kFtpMaxCredentialBytes) {
    m_lastStatus = FtpStatus::CredentialsTooLong;
    return 0;
  }
  if (!m_connection) {
    // The interrupt is handed over once, when the connection is made, so RequestCancel and
    // RequestAbort reach every later call on it.
    m_connection = m_factory();
    m_connection->SetInterrupt(m_interrupt);
  }
  m_connection->SetIdleTimeout(m_idle);
  m_connection->SetProxy(m_proxy);
  // The port is cut to 16 bits, so 65557 becomes 21.
  m_lastStatus = m_connection->Connect(m_host, static_cast<uint16_t>(m_port & 0xFFFF));
  KeepReply();
  if (m_lastStatus != FtpStatus::Ok)
    return 0;
  // The flag the session holds again: it refuses only a switch from passive.
  (void)SetPassive(m_passive);
  m_lastStatus = m_connection->Login(m_user, m_password);
  KeepReply();
  if (m_lastStatus != FtpStatus::Ok) {
    // A failed login closes the connection through Quit and leaves the session not logged in.
    m_connection->Quit();
    return 0;
  }
  m_loggedIn = true;
  return 1;
}

void CFTPSession::Disconnect() {
  if (!m_loggedIn)
    return;
  m_loggedIn = false;
  if (m_connection)
    m_connection->Quit();
}

void CFTPSession::KeepReply() {
  // The reply is fetched before the lock is taken, so the lock is held only for the store and
  // readers on other threads do not wait on the connection.
  std::string reply = m_connection ? m_connection->LastResponse() : std::string();
  std::lock_guard lock(m_lock);
  m_lastReply = std::move(reply);
}

std::optional<std::string> CFTPSession::GetLastResponse() const {
  if (!m_loggedIn)
    return std::nullopt;
  std::lock_guard lock(m_lock);
  return m_lastReply;
}

int CFTPSession::ChangeDir(const std::string& folder) {
  if (!m_loggedIn)
    return 0;
  m_lastStatus = m_connection->ChangeDir(folder);
  KeepReply();
  return m_lastStatus == FtpStatus::Ok ? 1 : 0;
}

std::unique_ptr<std::vector<std::string>> CFTPSession::ListNames() {
  if (!m_loggedIn)
    return nullptr;
  auto names = std::make_unique<std::vector<std::string>>();
  m_lastStatus = m_connection->ListNames(*names);
  KeepReply();
  if (m_lastStatus != FtpStatus::Ok)
    return nullptr;
  return names;
}

int CFTPSession::GetSize(const std::string& name, uint64_t& size) {
  if (!m_loggedIn || name.empty())
    return 0;
  m_lastStatus = m_connection->Size(name, size);
  KeepReply();
  return m_lastStatus == FtpStatus::Ok ? 1 : 0;
}

void CFTPSession::SetIdleTime(int idleMs) {
  // Values below 1 ms become 1, so neither 0 nor a negative value reaches the connection.
  m_idle = std::chrono::milliseconds(std::max(idleMs, 1));
  if (m_connection)
    m_connection->SetIdleTimeout(m_idle);
}

int CFTPSession::SetCallback(FTPProgressCallback callback, uint64_t callbackBytes, int idleMs) {
  if (!callback || callbackBytes == 0)
    return 0;
  m_callback = std::move(callback);
  m_callbackBytes = callbackBytes;
  SetIdleTime(idleMs);
  return 1;
}

void CFTPSession::RequestCancel() {
  SetTransferState(kTransferCancel);
  // The state is set before the trigger, so a send woken by the interrupt already finds Stopping()
  // true.
  m_interrupt->Trigger();
}

void CFTPSession::RequestAbort() {
  SetTransferState(kTransferAbort);
  m_interrupt->Trigger();
}

void CFTPSession::SetTransferState(int state) {
  std::lock_guard lock(m_lock);
  m_transferState = state;
}

int CFTPSession::GetTransferState() const {
  std::lock_guard lock(m_lock);
  return m_transferState;
}

int CFTPSession::GetThreadState() const {
  if (!m_upload)
    return kNoUploadThread;
  return m_upload->Ended() ? kUploadFinished : kUploadRunning;
}

std::string CFTPSession::GetMessage() const {
  std::lock_guard lock(m_lock);
  return m_message;
}

std::vector<std::string> CFTPSession::TakeNotes() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_notes, {});
}

std::vector<FTPPlacedFile_t> CFTPSession::TakePlacedFiles() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_placed, {});
}

int CFTPSession::SentFiles() const {
  std::lock_guard lock(m_lock);
  return m_sentFiles;
}

int CFTPSession::UnverifiedFiles() const {
  std::lock_guard lock(m_lock);
  return m_unverifiedFiles;
}

void CFTPSession::JoinUpload() {
  if (m_upload)
    m_upload->Join();
}

bool CFTPSession::Stopping() const {
  const int state = GetTransferState();
  return state == kTransferCancel || state == kTransferAbort;
}

int CFTPSession::UploadFiles(const std::vector<FTPUploadItem_t>& items,
                             const std::string& remoteFolder) {
  if (!m_loggedIn || !m_connection || items.empty())
    return 0;
  if (m_upload) {
    if (!m_upload->Ended())
      return 0;
    m_upload->Join();
    m_upload.reset();
  }
  CFTPSession* none = nullptr;
  // Claims the process-wide slot only when it is empty; a session trying while another one uploads
  // gets 0 here.
  if (!g_uploading.compare_exchange_strong(none, this))
    return 0;
  {
    std::lock_guard lock(m_lock);
    m_message.clear();
    m_notes.clear();
    m_placed.clear();
    m_sentFiles = 0;
    m_unverifiedFiles = 0;
  }
  m_upload = std::make_unique<app::BackgroundJob>();
  // The job's lambda holds its own copies of the items and the folder, and the job itself releases
  // the slot when it ends.
  const bool started = m_upload->Start([this, items, remoteFolder](app::JobContext&) {
    const bool ok = UploadLoop(items, remoteFolder);
    g_uploading.store(nullptr);
    return ok ? app::JobOutcome::Success() : app::JobOutcome::Failure(1);
  });
  // A job that did not start releases the slot here, because its lambda will never run.
  if (!started) {
    m_upload.reset();
    g_uploading.store(nullptr);
    return 0;
  }
  return 1;
}

bool CFTPSession::UploadLoop(const std::vector<FTPUploadItem_t>& items,
                             const std::string& remoteFolder) {
  keln::controls::FtpSendPlan plan;
  for (const auto& item : items) {
    {
      // A cancel or abort is never overwritten, and ends the list.
      std::lock_guard lock(m_lock);
      if (m_transferState == kTransferCancel || m_transferState == kTransferAbort)
        return false;
      m_transferState = kTransferSending;
    }
    const FTPProgressTag_t tag{item.queueIndex, remoteFolder};
    // The progress lambda stops the send when the callback answers with a negative value or when a
    // cancel or abort was requested.
    const keln::controls::FtpSendOutcome sent = keln::controls::SendFileSafely(
        *m_connection, item.localPath, item.remoteName, m_callbackBytes,
        [&](uint64_t done, uint64_t total) {
          if (m_callback && m_callback(done, total, tag) < 0)
            return false;
          return !Stopping();
        },
        plan,
        [this](const keln::controls::FtpSendNote& note) {
          std::string line = FtpSendNoteText(note);
          std::lock_guard lock(m_lock);
          m_notes.push_back(std::move(line));
        });
    KeepReply();
    {
      std::lock_guard lock(m_lock);
      // Only Sending goes back to Idle; a Cancel or Abort set during the send is kept and ends the
      // loop at the next item.
      if (m_transferState == kTransferSending)
        m_transferState = kTransferIdle;
      if (sent.status == FtpStatus::Ok) {
        ++m_sentFiles;
        if (!sent.verified)
          ++m_unverifiedFiles;
        m_placed.push_back({item.queueIndex, sent.verified});
        continue;
      }
      // An aborted send leaves the message as it was; any other failure stores text built from the
      // outcome and the reply just kept.
      if (sent.status != FtpStatus::Aborted)
        m_message = FtpSendFailureText(sent, m_lastReply, item.remoteName, m_idle, m_proxy);
    }
    return false;
  }
  return true;
}

}  // namespace delivery

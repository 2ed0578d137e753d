/*
 * Runs the control's FTP operations on a background job and reports them to the owner through a
 * locked event queue. Run() arms a fresh interrupt, marks the state busy and starts the work with
 * a Steps object that reaches into the control. Each step turns a status into an FtpResult with
 * text through Failed() or Command(), and Command() also drops a connection that the failure
 * closed. The owner polls TakeEvents(), which joins a finished job, sets the state from whether a
 * connection survived and queues the Ended event. The folder and the event queue are shared across
 * threads under m_lock; the connection belongs to the job while it runs.
 */
#include <delivery/ftpcontrol.h>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <app/jobs/backgroundjob.h>
#include <controls/ftp/ftpsendfile.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpmessages.h>

namespace delivery {

using keln::controls::FtpConnection;
using keln::controls::FtpStatus;

namespace {

// An empty file counts as complete, so its one report shows 100 instead of dividing by zero;
// otherwise the fraction is truncated, so 1,500 of 4,000 bytes gives 37.
int percentOf(uint64_t sent, uint64_t total) {
  if (total == 0)
    return 100;
  return static_cast<int>(static_cast<double>(sent) * 100.0 / static_cast<double>(total));
}

// Some servers list paths; the entry is the last part.
std::string entryName(const std::string& listed) {
  // find_last_of gives npos when there is no slash, and npos + 1 wraps to 0, so a bare name is
  // kept whole; "a/b/c.txt" gives "c.txt", and a name ending in a slash gives an empty entry,
  // which List skips.
  return listed.substr(listed.find_last_of('/') + 1);
}

// One deadline for a listing and every question it asks about the names in
// it: each step of the connection gets only what is left, and the
// connection its own idle time-out back at the end (unless it was dropped).
class ListingTime {
 public:
  // Holds the control's connection pointer by reference, so the destructor sees a reset made
  // during the listing (Command dropping a closed connection); the deadline is one idle time-out
  // from construction.
  ListingTime(std::unique_ptr<keln::controls::FtpConnection>& connection,
              std::chrono::milliseconds idle)
      : m_connection(connection), m_idle(idle), m_end(std::chrono::steady_clock::now() + idle) {}
  // Restores the full idle time-out that Ask shortened for each step, so later commands are not
  // left with the listing's small remainder.
  ~ListingTime() {
    if (m_connection)
      m_connection->SetIdleTimeout(m_idle);
  }
  ListingTime(const ListingTime&) = delete;
  ListingTime& operator=(const ListingTime&) = delete;

  // Runs one step in what is left; once nothing is, the connection is
  // closed (a question may be on its way) and the step is not asked.
  template <typename Step>
  FtpStatus Ask(Step step) {
    // Rounded up to whole milliseconds, so a remainder of 0.4 ms becomes 1 ms instead of 0 and
    // still gets one attempt.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) {
      m_connection->Quit();
      return FtpStatus::TimedOut;
    }
    // The connection's own wait uses only the remainder, so the whole listing ends within one idle
    // time-out however many steps it takes: with 30 s idle and 29.2 s used, the next step gets 800
    // ms.
    m_connection->SetIdleTimeout(left);
    return step();
  }

 private:
  std::unique_ptr<keln::controls::FtpConnection>& m_connection;
  std::chrono::milliseconds m_idle;
  std::chrono::steady_clock::time_point m_end;
};

}  // namespace

CFtpControl::CFtpControl(ConnectionFactory factory, uint64_t step)
    : m_factory(std::move(factory)), m_step(step) {}

// Abort comes before Join because the job may be blocked on the server, and the triggered
// interrupt ends that wait so Join can return; the connection is quit only once the job no longer
// uses it.
CFtpControl::~CFtpControl() {
  if (m_job) {
    Abort();
    m_job->Join();
  }
  if (m_connection)
    m_connection->Quit();
}

std::string CFtpControl::CurrentFolder() const {
  std::lock_guard lock(m_lock);
  return m_folder;
}

void CFtpControl::SetFolder(std::string folder) {
  std::lock_guard lock(m_lock);
  m_folder = std::move(folder);
}

void CFtpControl::Push(FtpControlEvent event) {
  std::lock_guard lock(m_lock);
  m_events.push_back(std::move(event));
}

bool CFtpControl::Stopping() const {
  return m_interrupt && m_interrupt->Triggered();
}

// Ok gives a default, successful FtpResult; otherwise the text combines the status with the
// server's last reply, or with an empty reply once the connection is gone.
FtpResult CFtpControl::Failed(FtpStatus status, const std::string& name) {
  if (status == FtpStatus::Ok)
    return {};
  const std::string reply = m_connection ? m_connection->LastResponse() : std::string();
  return {false, FtpFailureText(status, reply, name, m_idle, m_proxy)};
}

// Only a failure that leaves the connection no longer live drops it, so Steps::Connected and the
// later state report disconnected; a command refused on a live connection keeps it.
FtpResult CFtpControl::Command(FtpStatus status, const std::string& name) {
  FtpResult result = Failed(status, name);
  if (!result && m_connection && !m_connection->Connected())
    m_connection.reset();
  return result;
}

// Replaces m_connection, so it is only called when no connection is in use; the settings are
// applied before Connect so the proxy, time-out and interrupt also cover the connect and the
// login.
FtpResult CFtpControl::Open() {
  m_connection = m_factory();
  m_connection->SetIdleTimeout(m_idle);
  m_connection->SetInterrupt(m_interrupt);
  m_connection->SetProxy(m_proxy);
  FtpStatus status = m_connection->Connect(m_host, m_port);
  if (status == FtpStatus::Ok)
    status = m_connection->Login(m_login, m_password);
  if (status == FtpStatus::Ok)
    Push({FtpControlEvent::Log,
          -1,
          0,
          app::FormatText(app::UiText(IDS_FTP_LOG_LOGGED_IN), {m_host, m_login}),
          {}});
  std::string folder;
  if (status == FtpStatus::Ok)
    status = m_connection->CurrentDir(folder);
  // Any failure from the connect to the folder query quits and drops the half-opened connection,
  // so a failed Open leaves none; the failure text names the host.
  if (status != FtpStatus::Ok) {
    FtpResult result = Failed(status, m_host);
    m_connection->Quit();
    m_connection.reset();
    return result;
  }
  // The folder is published only after the whole sequence has succeeded.
  SetFolder(folder);
  return {};
}

bool CFtpControl::Run(Work work) {
  // Refused while busy, while a finished job has not yet been collected by TakeEvents, and for
  // empty work.
  if (State() == kBusy || m_job || !work)
    return false;
  // Each operation gets a new interrupt, so a trigger left over from an earlier Abort cannot stop
  // this one; a kept connection is pointed at it.
  m_interrupt = std::make_shared<keln::controls::FtpInterrupt>();
  if (m_connection)
    m_connection->SetInterrupt(m_interrupt);
  // Busy is published before the job starts, so the owner already sees kBusy by the time the job
  // runs.
  m_state.store(kBusy, std::memory_order_release);
  m_job = std::make_unique<app::BackgroundJob>();
  const bool started = m_job->Start([this, work = std::move(work)](app::JobContext&) {
    Steps steps(*this);
    // m_result is written on the job's thread and read only by TakeEvents, after Join.
    m_result = work(steps);
    // An operation stopped on the way leaves no connection half used.
    if (Stopping() && m_connection) {
      m_connection->Quit();
      m_connection.reset();
    }
    // The job always reports success; the work's own outcome travels in m_result and then in the
    // Ended event.
    return app::JobOutcome::Success();
  });
  // A job that could not start ran nothing, so the state goes back to match the connection.
  if (!started) {
    m_job.reset();
    m_state.store(m_connection ? kIdle : kDisconnected, std::memory_order_release);
  }
  return started;
}

void CFtpControl::Abort() {
  if (!m_job)
    return;
  // Cancel marks the job, and triggering the interrupt ends a wait inside the connection; the
  // steps see it through Stopping(). Nothing is joined here.
  m_job->Cancel();
  if (m_interrupt)
    m_interrupt->Trigger();
}

void CFtpControl::Disconnect() {
  // Acts only in kIdle: while busy the connection belongs to the job, and when disconnected there
  // is nothing to drop.
  if (State() != kIdle)
    return;
  if (m_connection)
    m_connection->Quit();
  m_connection.reset();
  SetFolder({});
  m_state.store(kDisconnected, std::memory_order_release);
}

std::vector<FtpControlEvent> CFtpControl::TakeEvents() {
  // Joining here, on the owner's thread, makes the job's writes to m_connection and m_result
  // visible before they are read, and it queues Ended after every event the job pushed.
  if (m_job && m_job->Ended()) {
    m_job->Join();
    m_job.reset();
    // A job that ended without a connection, whether it failed or was stopped, leaves no folder,
    // to match kDisconnected.
    if (!m_connection)
      SetFolder({});
    m_state.store(m_connection ? kIdle : kDisconnected, std::memory_order_release);
    FtpControlEvent ended;
    ended.kind = FtpControlEvent::Ended;
    ended.result = std::move(m_result);
    m_result = {};
    Push(std::move(ended));
  }
  std::lock_guard lock(m_lock);
  std::vector<FtpControlEvent> taken;
  // Swapping under the lock hands over the whole queue at once, so a Push from the job waits no
  // longer than one swap.
  taken.swap(m_events);
  return taken;
}

// The steps, on the job's thread.

bool CFtpControl::Steps::Connected() const {
  return m_control.m_connection != nullptr;
}

void CFtpControl::Steps::Log(const std::string& text) {
  m_control.Push({FtpControlEvent::Log, -1, 0, text, {}});
}

// A kept connection is reused without checking it; a new one is opened only when there is none.
FtpResult CFtpControl::Steps::Connect() {
  if (m_control.m_connection)
    return {};
  return m_control.Open();
}

FtpResult CFtpControl::Steps::ChangeDir(const std::string& folder) {
  CFtpControl& c = m_control;
  if (!c.m_connection)
    return c.Failed(FtpStatus::NotConnected);
  // The folder shown is the server's answer after the change rather than the requested name; if
  // that query fails, the old folder stays shown even though the change succeeded.
  FtpResult result = c.Command(c.m_connection->ChangeDir(folder), folder);
  std::string now;
  if (result && c.m_connection->CurrentDir(now) == FtpStatus::Ok)
    c.SetFolder(now);
  return result;
}

FtpResult CFtpControl::Steps::ChangeDirUp() {
  CFtpControl& c = m_control;
  if (!c.m_connection)
    return c.Failed(FtpStatus::NotConnected);
  FtpResult result = c.Command(c.m_connection->ChangeDirUp());
  std::string now;
  if (result && c.m_connection->CurrentDir(now) == FtpStatus::Ok)
    c.SetFolder(now);
  return result;
}

FtpResult CFtpControl::Steps::MakeDir(const std::string& name) {
  CFtpControl& c = m_control;
  return c.m_connection ? c.Command(c.m_connection->MakeDir(name), name)
                        : c.Failed(FtpStatus::NotConnected);
}

FtpResult CFtpControl::Steps::RemoveDir(const std::string& name) {
  CFtpControl& c = m_control;
  return c.m_connection ? c.Command(c.m_connection->RemoveDir(name), name)
                        : c.Failed(FtpStatus::NotConnected);
}

FtpResult CFtpControl::Steps::Delete(const std::string& name) {
  CFtpControl& c = m_control;
  return c.m_connection ? c.Command(c.m_connection->Delete(name), name)
                        : c.Failed(FtpStatus::NotConnected);
}

FtpResult CFtpControl::Steps::Rename(const std::string& from, const std::string& to) {
  CFtpControl& c = m_control;
  if (!c.m_connection)
    return c.Failed(FtpStatus::NotConnected);
  const FtpStatus status = c.m_connection->Rename(from, to);
  // The failure text names `to` when `from` passes IsSafeFtpName, and names `from` otherwise.
  return c.Command(status, keln::controls::IsSafeFtpName(from) ? to : from);
}

FtpResult CFtpControl::Steps::List(std::vector<FtpRemoteItem>& items) {
  CFtpControl& c = m_control;
  // Cleared first so no entries from an earlier listing remain; a failure partway through the
  // name-by-name path can still leave some entries.
  items.clear();
  if (!c.m_connection)
    return c.Failed(FtpStatus::NotConnected);
  // A machine listing tells kinds and sizes at once; a file it gives no
  // size for is left without one. A server without one is asked about each
  // name, up to 100,000 of them: the listing is still one step with one
  // deadline for all it asks, as a server that answers each question in
  // time could otherwise hold it for as many round trips.
  ListingTime time(c.m_connection, c.m_idle);
  FtpConnection& connection = *c.m_connection;
  std::vector<keln::controls::FtpListEntry> entries;
  // Any status other than Unsupported settles the listing, with its entries or its failure; only
  // Unsupported falls back to asking name by name.
  const FtpStatus machine = time.Ask([&] { return connection.ListEntries(entries); });
  if (machine != FtpStatus::Unsupported) {
    if (machine != FtpStatus::Ok)
      return c.Command(machine);
    for (const auto& entry : entries) {
      // Only a file's size counts as known; a folder keeps whatever size was listed but is flagged
      // unknown.
      FtpRemoteItem item{entryName(entry.name), entry.folder, static_cast<int64_t>(entry.size),
                         entry.sizeKnown && !entry.folder};
      // Empty names, such as a listed path ending in a slash, and the self and parent entries are
      // dropped.
      if (item.name.empty() || item.name == "." || item.name == "..")
        continue;
      items.push_back(std::move(item));
    }
    return {};
  }
  std::vector<std::string> names;
  FtpResult result = c.Command(time.Ask([&] { return connection.ListNames(names); }));
  if (!result)
    return result;
  // The folder to return to after each ChangeDir probe; it is taken once, before any probe changes
  // it.
  const std::string here = c.CurrentFolder();
  for (const std::string& listed : names) {
    const std::string name = entryName(listed);
    if (name.empty() || name == "." || name == "..")
      continue;
    // Checked before each name, so an Abort between probes ends the listing with Aborted even when
    // no wait is under way.
    if (c.Stopping())
      return c.Failed(FtpStatus::Aborted);
    FtpRemoteItem item{name, false, 0, false};
    uint64_t size = 0;
    // A name the server gives a size for is a file; otherwise it is probed as a folder by changing
    // into it. A name that passes neither test is kept as an entry that is not a folder and has no
    // known size.
    FtpStatus status = time.Ask([&] { return connection.Size(name, size); });
    if (status == FtpStatus::Ok) {
      item.size = static_cast<int64_t>(size);
      item.sizeKnown = true;
    } else if (connection.Connected() &&
               (status = time.Ask([&] { return connection.ChangeDir(name); })) == FtpStatus::Ok) {
      item.folder = true;
      // After a successful probe the connection has to go back, because later probes would
      // otherwise run in the wrong folder; if it cannot, the listing fails, as Refused while the
      // connection is still live.
      status = time.Ask([&] { return connection.ChangeDir(here); });
      if (status != FtpStatus::Ok)
        return c.Command(connection.Connected() ? FtpStatus::Refused : status, here);
    }
    if (!connection.Connected())
      return c.Command(status);
    items.push_back(std::move(item));
  }
  return {};
}

FtpResult CFtpControl::Steps::Send(const std::vector<FtpSendItem>& items) {
  CFtpControl& c = m_control;
  // Taken once before the loop, so every reconnect changes back to the folder the send began in.
  const std::string folder = c.CurrentFolder();
  keln::controls::FtpSendPlan plan;
  for (const FtpSendItem& item : items) {
    // Checked before each file, so an Abort between files ends the send with Aborted and no
    // Cancelled event for any row.
    if (c.Stopping())
      return c.Failed(FtpStatus::Aborted);
    // Having no connection here means the previous file's transfer dropped it or a reconnect
    // failed; the first file may also start without one.
    if (!c.m_connection) {
      Log(app::UiText(IDS_FTP_LOG_RECONNECTING));
      FtpResult opened = c.Open();
      if (opened)
        opened = c.Command(c.m_connection->ChangeDir(folder), folder);
      if (!opened) {
        // A server that took the login but no longer has the folder would
        // take the next files in its first folder, where nobody expects
        // them: each following file connects again and tries the folder.
        if (c.m_connection) {
          c.m_connection->Quit();
          opened.description =
              app::FormatText(app::UiText(IDS_FTP_ERR_FOLDER_GONE), {folder, opened.description});
        }
        c.m_connection.reset();
        // The file's row fails and the loop moves on, so each remaining file tries once more to
        // reconnect.
        c.Push({FtpControlEvent::FileFailed, item.row, 0, opened.description, {}});
        continue;
      }
      // The send plan starts over with each new connection, so nothing SendFileSafely kept in it
      // for the old connection is reused.
      plan = {};
    }
    c.Push({FtpControlEvent::TransferBegins, item.row, 0, {}, {}});
    // -1 matches no percentage, so the first callback always pushes one, even when it is 0.
    int shown = -1;
    const keln::controls::FtpSendOutcome sent = keln::controls::SendFileSafely(
        *c.m_connection, item.local, item.remote, c.m_step,
        [&](uint64_t done, uint64_t total) {
          const int percent = percentOf(done, total);
          if (percent != shown) {
            shown = percent;
            c.Push({FtpControlEvent::Progress, item.row, percent, {}, {}});
          }
          // Returning false tells SendFileSafely to stop the transfer once Abort has been
          // triggered.
          return !c.Stopping();
        },
        plan, [this](const keln::controls::FtpSendNote& note) { Log(FtpSendNoteText(note)); });
    // Checking Stopping() as well catches an Abort that came in after the file finished or failed:
    // the row is reported Cancelled and the send ends.
    if (sent.status == FtpStatus::Aborted || c.Stopping()) {
      c.Push({FtpControlEvent::Cancelled, item.row, 0, {}, {}});
      return c.Failed(FtpStatus::Aborted);
    }
    if (sent.status == FtpStatus::Ok) {
      FtpControlEvent placed{FtpControlEvent::FileSent, item.row, 100, {}, {}};
      placed.verified = sent.verified;
      c.Push(std::move(placed));
    } else {
      // The reply is read before the connection may be dropped below.
      const std::string reply = c.m_connection->LastResponse();
      c.Push({FtpControlEvent::FileFailed,
              item.row,
              0,
              FtpSendFailureText(sent, reply, item.remote, c.m_idle, c.m_proxy),
              {}});
    }
    // The next file connects again.
    if (!c.m_connection->Connected())
      c.m_connection.reset();
  }
  // Failures of single files are reported only as events; the send's own result is success unless
  // it was aborted.
  return {};
}

}  // namespace delivery

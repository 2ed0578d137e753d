#include <controls/ftp/ftpsendfile.h>

#include <algorithm>

namespace keln::controls {

namespace {

// A failure after which the connection cannot go on.
bool lost(FtpStatus status) {
  switch (status) {
    case FtpStatus::NotConnected:
    case FtpStatus::Aborted:
    case FtpStatus::TimedOut:
    case FtpStatus::Closed:
    case FtpStatus::BadReply:
    case FtpStatus::ReplyTooLong:
    case FtpStatus::OutOfTurn:
      return true;
    default:
      return false;
  }
}

// One file's send; its outcome grows as the steps go.
class SafeSend {
 public:
  SafeSend(FtpConnection& connection, const std::filesystem::path& local, uint64_t callbackBytes,
           const FtpProgressFn& progress, const FtpSendNotes& notes)
      : m_connection(connection),
        m_local(local),
        m_callbackBytes(callbackBytes),
        m_progress(progress),
        m_notes(notes) {}

  FtpSendOutcome Run(const std::string& remote, FtpSendPlan& plan) {
    if (!MakeFolders(remote, plan))
      return m_out;
    if (plan.renameRefused) {
      const Standing there = Stands(remote);
      if (lost(m_out.status))
        return m_out;
      if (there == Standing::Free)
        return SendUnder(remote, {});
    }
    const std::string part = FtpPartName(remote);
    if (!Put(part))
      return m_out;
    const Check partCheck = Confirm(part);
    if (partCheck == Check::Failed)
      return m_out;
    const FtpStatus renamed = m_connection.Rename(part, remote);
    if (renamed == FtpStatus::Ok) {
      Note(FtpSendNote::Renamed, part, remote);
      return Placed(partCheck == Check::Whole);
    }
    if (lost(renamed)) {
      m_out.status = renamed;
      return m_out;
    }
    const std::string refusal = m_connection.LastResponse();
    Note(FtpSendNote::RenameRefused, part, remote, refusal);
    const Standing there = Stands(remote);
    if (lost(m_out.status))
      return m_out;
    if (there != Standing::Free) {
      // Many servers rename only onto a free name. The older file stays
      // until the new copy can take its place, and the new copy stays whole
      // beside it: deleting the older one first would leave neither if the
      // rename still failed.
      m_out.status = FtpStatus::Refused;
      m_out.keptAsPart = true;
      m_out.reply = refusal;
      return m_out;
    }
    // The server renames nothing: this and every later file whose name is
    // free go under their own names and are checked afterwards.
    plan.renameRefused = true;
    return SendUnder(remote, part);
  }

 private:
  enum class Standing { Free, Taken, Unknown };
  enum class Check { Whole, Unknown, Failed };

  void Note(FtpSendNote::Step step, const std::string& name, const std::string& target = {},
            const std::string& reply = {}) const {
    if (m_notes)
      m_notes({step, name, target, m_out.sent, reply});
  }

  // The folders of `remote`'s path, outermost first. A refusal is left to
  // the file's own send, which says what the server holds against it.
  bool MakeFolders(const std::string& remote, FtpSendPlan& plan) {
    for (size_t slash = remote.find('/'); slash != std::string::npos;
         slash = remote.find('/', slash + 1)) {
      const std::string folder = remote.substr(0, slash);
      if (folder.empty() ||
          std::find(plan.folders.begin(), plan.folders.end(), folder) != plan.folders.end())
        continue;
      const FtpStatus made = m_connection.MakeDir(folder);
      if (lost(made)) {
        m_out.status = made;
        return false;
      }
      plan.folders.push_back(folder);
      if (made == FtpStatus::Ok)
        Note(FtpSendNote::FolderMade, folder);
    }
    return true;
  }

  // Sends the file under `name`. A stop asked for takes away what arrived,
  // where the server still listens: the name was the program's own.
  bool Put(const std::string& name) {
    // Steps go through; the end of a copy is held until the file has its name.
    const FtpProgressFn steps = [this](uint64_t sent, uint64_t size) {
      m_out.sent = sent;
      m_total = size;
      return sent >= size || !m_progress || m_progress(sent, size);
    };
    m_out.status = m_connection.Put(m_local, name, m_callbackBytes, steps);
    if (m_out.status == FtpStatus::Ok) {
      Note(FtpSendNote::Stored, name);
      return true;
    }
    // The stopped upload's part is taken away where the server lets us; the
    // stop is what the caller hears either way.
    if (m_out.status == FtpStatus::Aborted && m_connection.Connected())
      (void)m_connection.Delete(name);
    return false;
  }

  // Whether the server holds all that was sent under `name`.
  Check Confirm(const std::string& name) {
    uint64_t held = 0;
    const FtpStatus sized = m_connection.Size(name, held);
    if (lost(sized)) {
      m_out.status = sized;
      return Check::Failed;
    }
    if (sized != FtpStatus::Ok) {
      Note(FtpSendNote::NotVerified, name, {}, m_connection.LastResponse());
      return Check::Unknown;
    }
    if (held != m_out.sent) {
      m_out.status = FtpStatus::Refused;
      m_out.shortCopy = true;
      m_out.held = held;
      return Check::Failed;
    }
    Note(FtpSendNote::Verified, name);
    return Check::Whole;
  }

  // What stands under `name`: a server that finds nothing there (550) has
  // no file to lose; one that cannot tell sizes may well hold one.
  Standing Stands(const std::string& name) {
    uint64_t size = 0;
    const FtpStatus sized = m_connection.Size(name, size);
    if (sized == FtpStatus::Ok)
      return Standing::Taken;
    if (lost(sized))
      m_out.status = sized;
    else if (sized == FtpStatus::Refused && m_connection.LastResponse().rfind("550", 0) == 0)
      return Standing::Free;
    return Standing::Unknown;
  }

  // Sends under `remote`, where nothing stood; the temporary `part` of an
  // earlier try goes once the copy under the name is confirmed whole.
  FtpSendOutcome SendUnder(const std::string& remote, const std::string& part) {
    if (!Put(remote))
      return m_out;
    const Check check = Confirm(remote);
    if (check == Check::Failed)
      return m_out;
    if (check == Check::Whole && !part.empty() && m_connection.Delete(part) == FtpStatus::Ok)
      Note(FtpSendNote::Removed, part, remote);
    return Placed(check == Check::Whole);
  }

  FtpSendOutcome Placed(bool verified) {
    m_out.verified = verified;
    if (m_progress && !m_progress(m_out.sent, m_total))
      m_out.status = FtpStatus::Aborted;
    return m_out;
  }

  FtpConnection& m_connection;
  const std::filesystem::path& m_local;
  uint64_t m_callbackBytes;
  const FtpProgressFn& m_progress;
  const FtpSendNotes& m_notes;
  FtpSendOutcome m_out;
  uint64_t m_total = 0;
};

}  // namespace

std::string FtpPartName(const std::string& remote) {
  return remote + ".part";
}

FtpSendOutcome SendFileSafely(FtpConnection& connection, const std::filesystem::path& local,
                              const std::string& remote, uint64_t callbackBytes,
                              const FtpProgressFn& progress, FtpSendPlan& plan,
                              const FtpSendNotes& notes) {
  return SafeSend(connection, local, callbackBytes, progress, notes).Run(remote, plan);
}

}  // namespace keln::controls

#include <controls/ftp/ftpsendfile.h>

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
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string FtpPartName(const std::string& remote) {
  return remote + ".part";
}

FtpSendOutcome SendFileSafely(FtpConnection& connection, const std::filesystem::path& local,
                              const std::string& remote, uint64_t callbackBytes,
                              const FtpProgressFn& progress, FtpSendPlan& plan) {
  FtpSendOutcome out;
  uint64_t total = 0;
  // Steps go through; the end of a copy is held until the file has its name.
  const FtpProgressFn steps = [&](uint64_t sent, uint64_t size) {
    out.sent = sent;
    total = size;
    if (sent >= size)
      return true;
    return !progress || progress(sent, size);
  };
  // The size the server holds must be what was sent; a server that cannot
  // tell sizes is taken at its word.
  auto confirmed = [&](const std::string& name) {
    uint64_t held = 0;
    const FtpStatus sized = connection.Size(name, held);
    if (lost(sized)) {
      out.status = sized;
      return false;
    }
    if (sized == FtpStatus::Ok && held != out.sent) {
      out.status = FtpStatus::Refused;
      out.shortCopy = true;
      out.held = held;
      return false;
    }
    return true;
  };
  auto placed = [&]() {
    if (progress && !progress(out.sent, total))
      out.status = FtpStatus::Aborted;
    return out;
  };

  if (!plan.renameRefused) {
    const std::string part = FtpPartName(remote);
    out.status = connection.Put(local, part, callbackBytes, steps);
    if (out.status != FtpStatus::Ok) {
      // A stop asked for leaves nothing behind where the server still listens.
      if (out.status == FtpStatus::Aborted && connection.Connected())
        connection.Delete(part);
      return out;
    }
    if (!confirmed(part))
      return out;
    FtpStatus renamed = connection.Rename(part, remote);
    // Some servers rename only onto a free name; the old file was to be
    // replaced anyway.
    if (!lost(renamed) && renamed != FtpStatus::Ok && connection.Delete(remote) == FtpStatus::Ok)
      renamed = connection.Rename(part, remote);
    if (renamed == FtpStatus::Ok)
      return placed();
    if (lost(renamed)) {
      out.status = renamed;
      return out;
    }
    // The server does not rename: this and every later file go under their
    // own names and are checked afterwards.
    connection.Delete(part);
    plan.renameRefused = true;
  }
  out.status = connection.Put(local, remote, callbackBytes, steps);
  if (out.status != FtpStatus::Ok || !confirmed(remote))
    return out;
  return placed();
}

}  // namespace keln::controls

/*
 * Turns FTP statuses, send outcomes and send notes into the user's texts by filling UI string
 * resources with names, numbers, replies and the proxy's address. FtpFailureText handles one
 * status; FtpSendFailureText chooses between a text for a file kept as a part, a short-copy text
 * and FtpFailureText; the note, summary and proxy texts are lines for the log.
 */
#include <delivery/ftpmessages.h>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <controls/ftp/ftpreplies.h>
#include <delivery/deliveryids.h>

namespace delivery {

using keln::controls::FtpStatus;

namespace {

// The words for a proxy that failed, naming it by its address.
std::string proxyFailureText(FtpStatus status, const keln::controls::FtpProxy& proxy) {
  // Starts as the generic proxy text, so ProxyFailed and any status not listed fall back to it;
  // every result except the missing-host case is filled with the proxy's address.
  int text = IDS_FTP_ERR_PROXY_FAILED;
  switch (status) {
    case FtpStatus::ProxyUnreachable:
      // An unreachable proxy with no host is reported as having no address instead of being filled
      // with one.
      if (proxy.host.empty())
        return app::UiText(IDS_FTP_ERR_PROXY_NO_ADDRESS);
      text = IDS_FTP_ERR_PROXY_UNREACHABLE;
      break;
    case FtpStatus::ProxyLoginRefused:
      text = IDS_FTP_ERR_PROXY_LOGIN;
      break;
    case FtpStatus::ProxyNotAllowed:
      text = IDS_FTP_ERR_PROXY_NOT_ALLOWED;
      break;
    case FtpStatus::ProxyTargetUnreachable:
      text = IDS_FTP_ERR_PROXY_TARGET_UNREACHABLE;
      break;
    case FtpStatus::ProxyTargetRefused:
      text = IDS_FTP_ERR_PROXY_TARGET_REFUSED;
      break;
    case FtpStatus::ProxyBadReply:
      text = IDS_FTP_ERR_PROXY_BAD_REPLY;
      break;
    default:
      break;
  }
  return app::FillText(app::UiText(text), proxy.Address());
}

}  // namespace

std::string FtpFailureText(FtpStatus status, const std::string& reply, const std::string& name,
                           std::chrono::milliseconds idle, const keln::controls::FtpProxy& proxy) {
  // Statuses with texts of their own return inside the switch; Refused, Unsupported and Closed
  // break out to use the server's reply.
  switch (status) {
    case FtpStatus::Ok:
      return {};
    case FtpStatus::NotConnected:
      return app::UiText(IDS_FTP_ERR_NOT_CONNECTED);
    case FtpStatus::BadName:
      return app::FillText(app::UiText(IDS_FTP_ERR_BAD_NAME), name);
    case FtpStatus::CredentialsTooLong:
      return app::UiText(IDS_FTP_ERR_CREDENTIALS);
    case FtpStatus::ConnectFailed:
      return app::UiText(IDS_FTP_ERR_CONNECT);
    case FtpStatus::LocalFileError:
      return app::UiText(IDS_FTP_ERR_LOCAL_FILE);
    case FtpStatus::Aborted:
      return app::UiText(IDS_FTP_ACTION_CANCELLED);
    case FtpStatus::TimedOut:
      // The time-out is shown in whole seconds, rounded up, so 1,500 ms shows as 2.
      return app::FillNumber(
          app::UiText(IDS_FTP_ERR_TIMED_OUT),
          static_cast<int>(std::chrono::ceil<std::chrono::seconds>(idle).count()));
    case FtpStatus::BadReply:
      return app::UiText(IDS_FTP_ERR_NOT_FTP);
    case FtpStatus::BadPassiveReply:
      return app::FillText(app::UiText(IDS_FTP_ERR_BAD_PASSIVE), reply);
    case FtpStatus::ReplyTooLong:
      // The reply limit is shown in KiB, truncated.
      return app::FillNumber(app::UiText(IDS_FTP_ERR_REPLY_TOO_LONG),
                             static_cast<int>(keln::controls::kFtpMaxReplyBytes / 1024));
    case FtpStatus::ListingTooLarge:
      // The limit in MiB is filled in first and the entry count second.
      return app::FillNumber(
          app::FillNumber(app::UiText(IDS_FTP_ERR_LISTING_TOO_LARGE),
                          static_cast<int>(keln::controls::kFtpMaxListingBytes / (1024 * 1024))),
          static_cast<int>(keln::controls::kFtpMaxListingEntries));
    case FtpStatus::OutOfTurn:
      return app::UiText(IDS_FTP_ERR_OUT_OF_TURN);
    case FtpStatus::ListingBroken:
      return app::UiText(IDS_FTP_ERR_LISTING_BROKEN);
    case FtpStatus::AccountNeeded:
      return app::UiText(IDS_FTP_ERR_ACCOUNT);
    case FtpStatus::Refused:
    case FtpStatus::Unsupported:
    case FtpStatus::Closed:
      break;
    case FtpStatus::ProxyUnreachable:
    case FtpStatus::ProxyLoginRefused:
    case FtpStatus::ProxyNotAllowed:
    case FtpStatus::ProxyTargetUnreachable:
    case FtpStatus::ProxyTargetRefused:
    case FtpStatus::ProxyFailed:
    case FtpStatus::ProxyBadReply:
      return proxyFailureText(status, proxy);
  }
  // A server that gave no error reply of its own dropped the connection;
  // one that said goodbye on its own (421) says why.
  return reply.empty() ? app::UiText(IDS_FTP_ERR_NO_REPLY) : reply;
}

std::string FtpSendFailureText(const keln::controls::FtpSendOutcome& outcome,
                               const std::string& reply, const std::string& name,
                               std::chrono::milliseconds idle,
                               const keln::controls::FtpProxy& proxy) {
  // A file left on the server under its part name comes before every other outcome; the text names
  // the file, the part name, the file again and the server's reply.
  if (outcome.keptAsPart) {
    const std::string part = keln::controls::FtpPartName(name);
    return app::FormatText(app::UiText(IDS_FTP_ERR_KEPT_AS_PART),
                           {name, part, name, outcome.reply});
  }
  // Without a short copy the failure uses the plain status text; with one, the text gives how many
  // bytes the server holds against how many were sent.
  if (!outcome.shortCopy)
    return FtpFailureText(outcome.status, reply, name, idle, proxy);
  return app::FormatText(app::UiText(IDS_FTP_ERR_SHORT_COPY),
                         {name, std::to_string(outcome.held), std::to_string(outcome.sent)});
}

std::string FtpSendNoteText(const keln::controls::FtpSendNote& note) {
  using Note = keln::controls::FtpSendNote;
  const std::string bytes = std::to_string(note.bytes);
  switch (note.step) {
    case Note::Stored:
      return app::FormatText(app::UiText(IDS_FTP_LOG_STORED), {note.name, bytes});
    case Note::Verified:
      return app::FormatText(app::UiText(IDS_FTP_LOG_VERIFIED), {bytes, note.name});
    case Note::NotVerified:
      return app::FormatText(app::UiText(IDS_FTP_LOG_NOT_VERIFIED), {note.name, note.reply});
    case Note::Renamed:
      return app::FormatText(app::UiText(IDS_FTP_LOG_RENAMED), {note.name, note.target});
    case Note::RenameRefused:
      return app::FormatText(app::UiText(IDS_FTP_LOG_RENAME_REFUSED),
                             {note.name, note.target, note.reply});
    case Note::Removed:
      return app::FormatText(app::UiText(IDS_FTP_LOG_REMOVED), {note.name, note.target});
    case Note::FolderMade:
      return app::FillText(app::UiText(IDS_FTP_LOG_FOLDER_MADE), note.name);
  }
  // Reached only for a step value outside the listed cases.
  return {};
}

std::string FtpSendDoneText(int sent, int total, int unverified) {
  // Files left unverified get their own count in the summary; when there are none, the shorter
  // text is used.
  if (unverified == 0)
    return app::FormatText(app::UiText(IDS_FTP_LOG_DONE),
                           {std::to_string(sent), std::to_string(total)});
  return app::FormatText(app::UiText(IDS_FTP_LOG_DONE_UNVERIFIED),
                         {std::to_string(sent), std::to_string(total), std::to_string(unverified)});
}

std::string FtpProxyLogText(const keln::controls::FtpProxy& proxy) {
  // Any kind other than SOCKS5 is named SOCKS4.
  const int kind =
      proxy.kind == keln::controls::FtpProxyKind::Socks5 ? IDS_FTP_SOCKS5 : IDS_FTP_SOCKS4;
  return app::FormatText(app::UiText(IDS_FTP_LOG_PROXY), {proxy.Address(), app::UiText(kind)});
}

}  // namespace delivery

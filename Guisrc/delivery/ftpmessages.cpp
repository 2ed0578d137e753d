#include <delivery/ftpmessages.h>

#include <app/common/apptexts.h>
#include <controls/ftp/ftpreplies.h>
#include <delivery/deliveryids.h>

namespace delivery {

using keln::controls::FtpStatus;

std::string FtpFailureText(FtpStatus status, const std::string& reply, const std::string& name,
                           std::chrono::milliseconds idle) {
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
      return app::FillNumber(
          app::UiText(IDS_FTP_ERR_TIMED_OUT),
          static_cast<int>(std::chrono::ceil<std::chrono::seconds>(idle).count()));
    case FtpStatus::BadReply:
      return app::UiText(IDS_FTP_ERR_NOT_FTP);
    case FtpStatus::BadPassiveReply:
      return app::FillText(app::UiText(IDS_FTP_ERR_BAD_PASSIVE), reply);
    case FtpStatus::ReplyTooLong:
      return app::FillNumber(app::UiText(IDS_FTP_ERR_REPLY_TOO_LONG),
                             static_cast<int>(keln::controls::kFtpMaxReplyBytes / 1024));
    case FtpStatus::ListingTooLarge:
      return app::FillNumber(
          app::FillNumber(app::UiText(IDS_FTP_ERR_LISTING_TOO_LARGE),
                          static_cast<int>(keln::controls::kFtpMaxListingBytes / (1024 * 1024))),
          static_cast<int>(keln::controls::kFtpMaxListingEntries));
    case FtpStatus::Refused:
    case FtpStatus::Unsupported:
    case FtpStatus::Closed:
      break;
  }
  // A server that gave no error reply of its own dropped the connection.
  return reply.empty() || status == FtpStatus::Closed ? app::UiText(IDS_FTP_ERR_NO_REPLY) : reply;
}

std::string FtpSendFailureText(const keln::controls::FtpSendOutcome& outcome,
                               const std::string& reply, const std::string& name,
                               std::chrono::milliseconds idle) {
  if (!outcome.shortCopy)
    return FtpFailureText(outcome.status, reply, name, idle);
  std::string text = app::FillText(app::UiText(IDS_FTP_ERR_SHORT_COPY), name);
  text = app::FillText(text, std::to_string(outcome.held));
  return app::FillText(text, std::to_string(outcome.sent));
}

}  // namespace delivery

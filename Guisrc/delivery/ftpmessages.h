#pragma once
// What the user reads when an FTP step failed: the server's own error reply
// where it gave one, otherwise the program's words for what happened.

#include <chrono>
#include <string>

#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/ftpsendfile.h>

namespace delivery {

// `reply` is the connection's last reply, `name` the file or folder the
// step was about, `idle` the connection's idle time-out.
std::string FtpFailureText(keln::controls::FtpStatus status, const std::string& reply,
                           const std::string& name, std::chrono::milliseconds idle);

// A failed send of `name`: a short copy in words, otherwise as above.
std::string FtpSendFailureText(const keln::controls::FtpSendOutcome& outcome,
                               const std::string& reply, const std::string& name,
                               std::chrono::milliseconds idle);

}  // namespace delivery

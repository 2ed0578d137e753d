#pragma once
// What the user reads of FTP: a failed step (the server's own error reply
// where it gave one, otherwise the program's words for what happened), and
// the steps of a send for the log.

#include <chrono>
#include <string>

#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/ftpsendfile.h>

namespace delivery {

// `reply` is the connection's last reply, `name` the file or folder the
// step was about, `idle` the connection's idle time-out, `proxy` the proxy
// it goes through (named by its address, never with its password).
std::string FtpFailureText(keln::controls::FtpStatus status, const std::string& reply,
                           const std::string& name, std::chrono::milliseconds idle,
                           const keln::controls::FtpProxy& proxy);

// A failed send of `name`: a short copy, or a whole copy the server would
// not put in the place of an older file, in words; otherwise as above.
std::string FtpSendFailureText(const keln::controls::FtpSendOutcome& outcome,
                               const std::string& reply, const std::string& name,
                               std::chrono::milliseconds idle,
                               const keln::controls::FtpProxy& proxy);

// The log's line of a connection through `proxy`: its address and kind.
std::string FtpProxyLogText(const keln::controls::FtpProxy& proxy);

// One step of a send as a line of the log, the server's words in it where
// it refused.
std::string FtpSendNoteText(const keln::controls::FtpSendNote& note);

// The log's last line of a send: `sent` of `total` files, `unverified` of
// them without a size the server confirmed.
std::string FtpSendDoneText(int sent, int total, int unverified);

}  // namespace delivery

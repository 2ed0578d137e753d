#pragma once
// Sending a file so that its name on the server never shows a partial
// copy: the bytes go under a temporary name beside it ("<name>.part"),
// whose size the server must confirm, and the temporary file is then
// renamed. A server that does not rename gets the file under its own name
// and is asked its size afterwards, so that a short copy is reported. A
// send that failed or was stopped, even by a killed program, leaves at most
// the temporary file, which the next send of that name overwrites from its
// start.

#include <controls/ftp/ftpconnection.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::controls {

// The temporary name of `remote` ("SIDEALAYER0/IMAGE.DAT.part").
std::string FtpPartName(const std::string& remote);

// What one connection's sends have learned about the server; kept across
// the files of one send.
struct FtpSendPlan {
  bool renameRefused = false;  // files go under their own names from now on
};

struct FtpSendOutcome {
  FtpStatus status = FtpStatus::Ok;
  bool shortCopy = false;  // the server holds `held` of the `sent` bytes
  uint64_t sent = 0;
  uint64_t held = 0;
};

// Sends `local` as `remote`. Progress as FtpConnection::Put, its end
// reported once the file is in place under its name (once, also when the
// file had to be sent a second time because the server refused the
// rename). A short copy fails with Refused and `shortCopy` set.
FtpSendOutcome SendFileSafely(FtpConnection& connection, const std::filesystem::path& local,
                              const std::string& remote, uint64_t callbackBytes,
                              const FtpProgressFn& progress, FtpSendPlan& plan);

}  // namespace keln::controls

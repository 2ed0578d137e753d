#pragma once
// Sending a file so that its name on the server never shows a partial
// copy: the bytes go under a temporary name beside it ("<name>.part"),
// whose size the server is asked to confirm, and the temporary file is then
// renamed. An older file under the name is never deleted, by a command or by
// sending over it, before the new copy is complete in its place: a server
// that will not rename onto it keeps both, the new copy whole under the
// temporary name. A server that renames nothing gets the file under its own
// name where no file stands there. A copy whose size the server cannot tell
// is reported as sent but not verified, never as plain success. A send that
// failed or was stopped, even by a killed program, leaves at most the
// temporary file, which the next send of that name overwrites from its
// start (on a server that renames nothing, a part of the file under a name
// where nothing stood before).

#include <controls/ftp/ftpconnection.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace keln::controls {

// The temporary name of `remote` ("SIDEALAYER0/IMAGE.DAT.part").
std::string FtpPartName(const std::string& remote);

// What one connection's sends have learned about the server; kept across
// the files of one send.
struct FtpSendPlan {
  bool renameRefused = false;        // a file whose name is free goes under it at once
  std::vector<std::string> folders;  // folders made, or asked for, on this connection
};

struct FtpSendOutcome {
  FtpStatus status = FtpStatus::Ok;
  bool verified = false;    // the server confirmed it holds every byte under the name
  bool shortCopy = false;   // the server holds `held` of the `sent` bytes
  bool keptAsPart = false;  // the whole copy is on the server under the temporary name;
                            // the server would not rename it onto the older file (`reply`)
  uint64_t sent = 0;
  uint64_t held = 0;
  std::string reply;  // the server's refusal of the rename, with keptAsPart
};

// One step of a send, as it happens, for the caller's log.
struct FtpSendNote {
  enum Step {
    Stored,         // `name` took all `bytes` sent
    Verified,       // the server holds all `bytes` of `name`
    NotVerified,    // the server could not tell the size of `name` (`reply`)
    Renamed,        // `name` became `target`
    RenameRefused,  // the server refused to rename `name` to `target` (`reply`)
    Removed,        // the temporary `name` went once `target` held the whole copy
    FolderMade,     // the folder `name` was made for the files going into it
  };
  Step step = Stored;
  std::string name;
  std::string target;
  uint64_t bytes = 0;
  std::string reply;
};
using FtpSendNotes = std::function<void(const FtpSendNote&)>;

// Sends `local` as `remote`, making first every folder of its path that
// the server lacks ("SIDEALAYER0" for "SIDEALAYER0/IMAGE.DAT"), each once a
// connection (`plan` remembers them): a folder the server refuses to make
// may be there already, and a file that still has nowhere to go fails with
// the server's own words. Progress as FtpConnection::Put, its end
// reported once the file is in place under its name (once, also when the
// file had to be sent a second time because the server refused the
// rename). A short copy fails with Refused and `shortCopy` set; a whole copy
// the server would not rename fails with Refused and `keptAsPart` set. A
// reply that answers no command sent ends the send with OutOfTurn before
// anything else is asked.
[[nodiscard]] FtpSendOutcome SendFileSafely(FtpConnection& connection,
                                            const std::filesystem::path& local,
                                            const std::string& remote, uint64_t callbackBytes,
                                            const FtpProgressFn& progress, FtpSendPlan& plan,
                                            const FtpSendNotes& notes = {});

}  // namespace keln::controls

#pragma once
// Delivering one DDP image set: optionally compressed into "<parent>/<set>.zip"
// (asking before an existing zip is replaced), then sent with the selected
// FTP profile through the DDP transfer window. A folder that holds no set,
// or holds a link, is refused first with a word on why. Every answer No, a
// compression that did not complete and a profile file that cannot serve
// end the delivery; nothing is sent then.

#include <filesystem>
#include <functional>
#include <string>

#include <delivery/ftpcontrol.h>
#include <win/userdataprotection.h>

namespace ui {
class Wnd;
}

namespace delivery {

struct DdpSendRequest {
  std::string setFolder;  // the set's folder
  std::string zipPassword;
  bool zip = false;
  bool autoSend = false;
  // The user chose the folder: whether to zip it is asked once it is
  // known to hold a set (and `zip` is not read).
  bool askZip = false;
};

// Where the delivery reads and writes, and whom it tells.
struct DdpSendEnvironment {
  std::filesystem::path profileFile;  // kelnftp.dat
  keln::win::UserDataProtector protector;
  std::filesystem::path tempFolder;  // where the zip is built
  ui::Wnd* parent = nullptr;
  std::function<void(bool)> transferBusy;
  CFtpControl::ConnectionFactory connections = keln::controls::MakeFtpConnection;
};

enum class DdpSendResult {
  NoSet,          // the folder holds no set, or one that cannot be sent (the user is told)
  Declined,       // the user said No
  ZipFailed,      // the compression did not complete
  NoProfiles,     // the profile file is missing, damaged, or names no profile
  TransferShown,  // the transfer window ran
};

DdpSendResult SendDdpSet(const DdpSendRequest& request, const DdpSendEnvironment& environment);

}  // namespace delivery

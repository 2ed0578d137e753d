#pragma once
// Delivering one DDP image set: optionally compressed into "<parent>/<set>.zip"
// (asking before an existing zip is replaced), then sent with the selected
// FTP profile through the DDP transfer window. Every answer No, a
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
  NoSet,          // the folder names no set
  Declined,       // the user said No
  ZipFailed,      // the compression did not complete
  NoProfiles,     // the profile file is missing, damaged, or names no profile
  TransferShown,  // the transfer window ran
};

DdpSendResult SendDdpSet(const DdpSendRequest& request, const DdpSendEnvironment& environment);

}  // namespace delivery

#pragma once
// What the Tape and DDP commands reach beyond the device commands' host:
// the open project's volume and medium, the application's DDP writer mark
// and the main frame's busy flag.
#include <kelntk32/records.h>

#include <string>

#include <shell/devicecommands/devicecommandhost.h>

namespace shell {

// The delivery choices of a DDP set made from a project.
struct DdpDelivery {
  std::string setFolder;    // destination / set name
  std::string destination;  // the folder the set lies in
  std::string setName;
  std::string zipPassword;
  bool zip = false;
  bool automatic = false;
};

class MasteringHost : public DeviceCommandHost {
 public:
  // The open volume's name; empty when there is no project document.
  virtual std::string VolumeName() const = 0;
  // The open project's medium is a CD.
  virtual bool IsCDMedium() const = 0;
  virtual bool IsDDPWriterOpen() const = 0;
  virtual void SetDDPWriterOpen(bool open) = 0;
  // Whether the program can send a DDP set by FTP, and the sending; a host
  // without the delivery sends nothing.
  virtual bool CanSendDDP() const { return false; }
  virtual void SendDDPImage(const DdpDelivery& delivery) { (void)delivery; }
  virtual bool CanEditFtpSettings() const { return false; }
  virtual void EditFtpSettings() {}
  // The application's last-used device of the address's kind
  // (CKelnGuiApp::IsLastUsedDevice); a host without one knows none.
  virtual bool IsLastUsedDevice(const tagKelnDeviceInfo_t& address) const {
    (void)address;
    return false;
  }
};

}  // namespace shell

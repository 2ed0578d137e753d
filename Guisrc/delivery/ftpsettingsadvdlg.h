#pragma once
// CFTPSettingsAdvDlg: the proxy settings that all FTP profiles share, edited
// in place; OK stores them, Cancel changes nothing. The address, port, login,
// password and kind are enabled exactly while "Use a proxy server" is
// checked. The settings are stored with the profiles; the FTP connections
// do not go through a proxy.

#include <kelnui/dialog.h>

#include <delivery/ftpprofile.h>

namespace delivery {

class CFTPSettingsAdvDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_FTP_SETTINGS_ADV

  CFTPSettingsAdvDlg(FTPSettings_t& settings, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableProxyControls();

  FTPSettings_t& m_settings;
};

}  // namespace delivery

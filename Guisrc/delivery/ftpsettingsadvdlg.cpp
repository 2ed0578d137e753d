/*
 * Lets the user edit the proxy fields of an FTPSettings_t that the caller owns. OnInitDialog
 * copies the fields into the controls and fills the kind list. The checkbox handler enables or
 * disables the proxy edits. Only OnOK copies the controls back into the referenced settings and
 * ends the dialog, so closing it any other way leaves them as they were.
 */
#include <delivery/ftpsettingsadvdlg.h>

#include <kelnui/controls.h>
#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <delivery/deliveryids.h>

namespace delivery {

const int CFTPSettingsAdvDlg::IDD = IDD_FTP_SETTINGS_ADV;

namespace {

using ui::Ctl;
constexpr ui::Style kEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;
// These are the controls switched with the checkbox; their labels are not listed and stay enabled.
constexpr int kProxyControls[] = {IDC_FTPADV_ADDRESS, IDC_FTPADV_PORT, IDC_FTPADV_LOGIN,
                                  IDC_FTPADV_PASSWORD, IDC_FTPADV_KIND};

// Each row gives the control kind, id, template text, then x, y, width and height inside the 220
// by 142 dialog, the style and, where present, a text id.
const ui::DialogTemplate kTemplate{
    CFTPSettingsAdvDlg::IDD,
    "Advanced Settings",
    220,
    142,
    ui::DS_CENTER,
    8,
    {
        {Ctl::GroupBox, IDC_FTPADV_FRAME, "Advanced Settings", 7, 7, 206, 106, 0,
         IDS_FTP_ADVANCED_FRAME},
        {Ctl::CheckBox, IDC_FTPADV_USE_PROXY, "Use a proxy server", 14, 20, 190, 10, ui::WS_TABSTOP,
         IDS_FTP_USE_PROXY},
        {Ctl::Static, IDC_FTPADV_ADDRESS_LABEL, "Address:", 14, 37, 60, 10, 0,
         IDS_FTP_PROXY_ADDRESS},
        {Ctl::Edit, IDC_FTPADV_ADDRESS, "", 80, 35, 126, 12, kEdit},
        {Ctl::Static, IDC_FTPADV_PORT_LABEL, "Port:", 14, 53, 60, 10, 0, IDS_FTP_PROXY_PORT},
        {Ctl::Edit, IDC_FTPADV_PORT, "", 80, 51, 40, 12, kEdit},
        {Ctl::Static, IDC_FTPADV_LOGIN_LABEL, "Login:", 14, 69, 60, 10, 0, IDS_FTP_PROXY_LOGIN},
        {Ctl::Edit, IDC_FTPADV_LOGIN, "", 80, 67, 126, 12, kEdit},
        {Ctl::Static, IDC_FTPADV_PASSWORD_LABEL, "Password:", 14, 85, 60, 10, 0,
         IDS_FTP_PROXY_PASSWORD},
        {Ctl::Edit, IDC_FTPADV_PASSWORD, "", 80, 83, 126, 12, kEdit | ui::ES_PASSWORD},
        {Ctl::Static, IDC_FTPADV_KIND_LABEL, "Proxy type:", 14, 100, 60, 10, 0, IDS_FTP_PROXY_KIND},
        {Ctl::ComboBox, IDC_FTPADV_KIND, "", 80, 98, 126, 60, ui::WS_TABSTOP},
        {Ctl::Button, ui::IDOK, "OK", 53, 121, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 117, 121, 50, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
    },
    IDS_FTP_ADVANCED_CAPTION};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

// Holds a reference, so the caller's settings must outlive the dialog.
CFTPSettingsAdvDlg::CFTPSettingsAdvDlg(FTPSettings_t& settings, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), m_settings(settings) {
  On(ui::BN_CLICKED, IDC_FTPADV_USE_PROXY, [this] { EnableProxyControls(); });
}

bool CFTPSettingsAdvDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  CheckDlgButton(IDC_FTPADV_USE_PROXY, m_settings.useProxy ? 1 : 0);
  SetDlgItemText(IDC_FTPADV_ADDRESS, m_settings.proxyAddress);
  SetDlgItemInt(IDC_FTPADV_PORT, m_settings.proxyPort);
  SetDlgItemText(IDC_FTPADV_LOGIN, m_settings.proxyLogin);
  SetDlgItemText(IDC_FTPADV_PASSWORD, m_settings.proxyPassword);
  ui::ComboBox kind = Combo(IDC_FTPADV_KIND);
  // Index 0 is SOCKS4 and index 1 is SOCKS5, the same order in which FtpProxyOf reads proxyKind.
  kind.AddString(app::UiText(IDS_FTP_SOCKS4));
  kind.AddString(app::UiText(IDS_FTP_SOCKS5));
  kind.SetCurSel(m_settings.proxyKind);
  // Runs after the checkbox is set, so the controls start out matching the stored useProxy.
  EnableProxyControls();
  return true;
}

void CFTPSettingsAdvDlg::EnableProxyControls() {
  const bool on = IsDlgButtonChecked(IDC_FTPADV_USE_PROXY) != 0;
  for (int id : kProxyControls)
    GetDlgItem(id)->setEnabled(on);
}

void CFTPSettingsAdvDlg::OnOK() {
  m_settings.useProxy = IsDlgButtonChecked(IDC_FTPADV_USE_PROXY) ? 1 : 0;
  // Address and login are cut to kFtpTextBytes of UTF-8 before they are stored.
  m_settings.proxyAddress = CutUtf8(GetDlgItemText(IDC_FTPADV_ADDRESS), kFtpTextBytes);
  // strtol reads leading digits: "1080" gives 1080, and text without digits gives 0.
  m_settings.proxyPort =
      static_cast<int32_t>(std::strtol(GetDlgItemText(IDC_FTPADV_PORT).c_str(), nullptr, 10));
  m_settings.proxyLogin = CutUtf8(GetDlgItemText(IDC_FTPADV_LOGIN), kFtpTextBytes);
  m_settings.proxyPassword = GetDlgItemText(IDC_FTPADV_PASSWORD);
  m_settings.proxyKind = Combo(IDC_FTPADV_KIND).GetCurSel();
  EndDialog(ui::IDOK);
}

}  // namespace delivery

/*
 * Edits the FTP profiles and shared settings read from one profile file, and writes both back on
 * Save or OK. OnInitDialog loads the file into m_profiles, m_settings and m_selected. FillList
 * then redraws the list, and ShowProfile copies one profile into the edit boxes. The list's hot
 * item marks the shown profile and is stored as the selected index on save. m_lastSelected lets
 * KeepOneSelected restore a selection that a click cleared, and the Advanced dialog edits
 * m_settings in place.
 */
#include <delivery/ftpsettingsdlg.h>

#include <kelnui/dlgtemplate.h>
#include <kelnui/listctrl.h>
#include <kelnui/services.h>

#include <QLineEdit>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/ftpsettingsadvdlg.h>

namespace delivery {

const int CFTPSettingsDlg::IDD = IDD_FTP_SETTINGS;

namespace {

using ui::Ctl;
constexpr ui::Style kEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;

const ui::DialogTemplate kTemplate{
    CFTPSettingsDlg::IDD,
    "FTP Settings",
    330,
    186,
    ui::DS_CENTER,
    8,
    {
        {Ctl::ListView, IDC_FTPSET_PROFILES, "", 7, 7, 110, 150,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS},
        {Ctl::Button, IDC_FTPSET_NEW, "New Profile", 7, 163, 54, 14, ui::WS_TABSTOP,
         IDS_FTP_NEW_PROFILE},
        {Ctl::Button, IDC_FTPSET_DELETE, "D&elete", 63, 163, 54, 14, ui::WS_TABSTOP,
         app::IDS_MENU_DELETE},
        {Ctl::GroupBox, IDC_FTPSET_FRAME, "Profile Settings", 124, 7, 199, 150, 0,
         IDS_FTP_PROFILE_FRAME},
        {Ctl::Static, IDC_FTPSET_NAME_LABEL, "Profile name:", 132, 22, 60, 10, 0,
         IDS_FTP_PROFILE_NAME},
        {Ctl::Edit, IDC_FTPSET_NAME, "", 196, 20, 120, 12, kEdit},
        {Ctl::Static, IDC_FTPSET_HOST_LABEL, "Host address:", 132, 40, 60, 10, 0, IDS_FTP_HOST},
        {Ctl::Edit, IDC_FTPSET_HOST, "", 196, 38, 120, 12, kEdit},
        {Ctl::Static, IDC_FTPSET_PORT_LABEL, "Port:", 132, 58, 60, 10, 0, IDS_FTP_PORT},
        {Ctl::Edit, IDC_FTPSET_PORT, "", 196, 56, 40, 12, kEdit},
        {Ctl::CheckBox, IDC_FTPSET_PASV, "PASV mode", 246, 57, 70, 10, ui::WS_TABSTOP,
         IDS_FTP_PASV},
        {Ctl::Static, IDC_FTPSET_LOGIN_LABEL, "Login:", 132, 76, 60, 10, 0, IDS_FTP_LOGIN},
        {Ctl::Edit, IDC_FTPSET_LOGIN, "", 196, 74, 120, 12, kEdit},
        {Ctl::Static, IDC_FTPSET_PASSWORD_LABEL, "Password", 132, 94, 60, 10, 0, IDS_FTP_PASSWORD},
        {Ctl::Edit, IDC_FTPSET_PASSWORD, "", 196, 92, 120, 12, kEdit | ui::ES_PASSWORD},
        {Ctl::Static, IDC_FTPSET_PATH_LABEL, "Initial path:", 132, 112, 60, 10, 0,
         IDS_FTP_INITIAL_PATH},
        {Ctl::Edit, IDC_FTPSET_PATH, "", 196, 110, 120, 12, kEdit},
        {Ctl::Button, IDC_FTPSET_ADVANCED, "Advanced...", 132, 136, 60, 14,
         ui::WS_TABSTOP | ui::WS_HIDDEN | ui::WS_DISABLED, IDS_FTP_ADVANCED},
        {Ctl::Button, IDC_FTPSET_SAVE, "Save", 256, 136, 60, 14, ui::WS_TABSTOP, IDS_FTP_SAVE},
        {Ctl::Button, ui::IDOK, "OK", 273, 165, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK},
    },
    IDS_FTP_SETTINGS};
const ui::TemplateRegistration kRegistration(kTemplate);

// A text of the language modules filled with one or two texts ("%s").
std::string formatText(int id, const std::string& a, const std::string& b = {}) {
  return app::FormatText(app::UiText(id), {a, b});
}

// Warnings have no owner window and carry the dialog's caption.
void warn(const std::string& text) {
  ui::Services().messageBoxes->Show(
      nullptr, {text, app::UiText(IDS_FTP_SETTINGS), ui::MB_OK | ui::MB_ICONWARNING});
}

}  // namespace

CFTPSettingsDlg::CFTPSettingsDlg(ui::Wnd* parent, std::filesystem::path file,
                                 keln::win::UserDataProtector protector)
    : ui::Dialog(IDD, parent), m_file(std::move(file)), m_protector(std::move(protector)) {
  On(ui::BN_CLICKED, IDC_FTPSET_NEW, [this] { OnNew(); });
  On(ui::BN_CLICKED, IDC_FTPSET_DELETE, [this] { OnDelete(); });
  On(ui::BN_CLICKED, IDC_FTPSET_SAVE, [this] { OnSave(); });
  On(ui::BN_CLICKED, IDC_FTPSET_ADVANCED, [this] { OnAdvanced(); });
  // Acts only on a row that becomes selected, not on one losing selection, and refills the edits
  // from that row's stored profile.
  On(ui::LVN_ITEMCHANGED, IDC_FTPSET_PROFILES, [this](const ui::NotifyInfo& n) {
    if ((n.newState & ui::LVIS_SELECTED) && !(n.oldState & ui::LVIS_SELECTED))
      ShowProfile(n.item);
  });
  // A click on empty space can clear the selection; these handlers put it back.
  for (int code : {ui::NM_CLICK, ui::NM_DBLCLK, ui::NM_RCLICK, ui::NM_RDBLCLK})
    On(code, IDC_FTPSET_PROFILES, [this] { KeepOneSelected(); });
}

bool CFTPSettingsDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // Qt counts this limit in characters, not UTF-8 bytes; OnSave cuts longer text with CutUtf8.
  for (int id :
       {IDC_FTPSET_PASSWORD, IDC_FTPSET_NAME, IDC_FTPSET_HOST, IDC_FTPSET_LOGIN, IDC_FTPSET_PATH}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
      edit->setMaxLength(static_cast<int>(kFtpTextBytes));
  }
  m_selected = -1;
  m_profiles.clear();
  const FtpLoadOutcome loaded =
      LoadFTPSettings(m_file, m_protector, m_selected, m_settings, m_profiles);
  // With no file, the defaults are used and row 0 is picked; other results keep whatever the load
  // filled in.
  if (loaded.result == FtpLoadResult::Missing) {
    m_settings = FTPSettings_t{};
    m_selected = 0;
  }
  ListView(IDC_FTPSET_PROFILES)
      .InsertColumn(0, app::UiText(IDS_FTP_PROFILES), ui::LVCFMT_LEFT, 150);
  // An empty list gets one new profile, which becomes selected, so the dialog never shows without
  // a profile.
  if (m_profiles.empty()) {
    AddNewProfile();
  } else {
    FillList(m_selected);
  }
  // Passwords that could not be read are reported once, however many there are.
  if (loaded.unreadablePasswords > 0)
    warn(app::UiText(IDS_FTP_PASSWORDS_UNREADABLE));
  return true;
}

// Rebuilds the rows from m_profiles. For a valid index it also selects, focuses and scrolls to
// that row, makes it hot and shows it in the edits.
void CFTPSettingsDlg::FillList(int select) {
  ui::ListCtrl list = ListView(IDC_FTPSET_PROFILES);
  (void)list.DeleteAllItems();  // the template's list
  for (size_t i = 0; i < m_profiles.size(); ++i)
    list.InsertItem(static_cast<int>(i), m_profiles[i].name);
  // A stored index that names no profile leaves the list without selection.
  if (select < 0 || select >= static_cast<int>(m_profiles.size()))
    return;
  list.SetHotItem(select);
  // A row of the list, as checked.
  (void)list.SetItemState(select, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                          ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  (void)list.EnsureVisible(select);
  m_lastSelected = select;
  ShowProfile(select);
}

void CFTPSettingsDlg::ShowProfile(int row) {
  if (row < 0 || row >= static_cast<int>(m_profiles.size()))
    return;
  // The hot item is what OnSave stores as the selected profile, so it follows every shown row.
  ListView(IDC_FTPSET_PROFILES).SetHotItem(row);
  const FTPProfile_t& p = m_profiles[row];
  SetDlgItemText(IDC_FTPSET_HOST, p.host);
  SetDlgItemInt(IDC_FTPSET_PORT, p.port);
  CheckDlgButton(IDC_FTPSET_PASV, p.passive ? 1 : 0);
  SetDlgItemText(IDC_FTPSET_PATH, p.initialPath);
  SetDlgItemText(IDC_FTPSET_LOGIN, p.login);
  SetDlgItemText(IDC_FTPSET_PASSWORD, p.password);
  SetDlgItemText(IDC_FTPSET_NAME, p.name);
}

// Returns the selected row, or a negative value when none is selected, as the callers check; the
// list allows one selection.
int CFTPSettingsDlg::SelectedRow() {
  return ListView(IDC_FTPSET_PROFILES).GetNextSelected();
}

void CFTPSettingsDlg::KeepOneSelected() {
  const int row = SelectedRow();
  if (row >= 0) {
    m_lastSelected = row;
    return;
  }
  // Sets only LVIS_SELECTED, not focus, and only for an index still inside the list.
  if (m_lastSelected >= 0 && m_lastSelected < static_cast<int>(m_profiles.size()))
    (void)ListView(IDC_FTPSET_PROFILES)  // a row of the list, as checked
        .SetItemState(m_lastSelected, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
}

void CFTPSettingsDlg::AddNewProfile() {
  m_profiles.push_back(NewFTPProfile(app::UiText(IDS_FTP_NEW_PROFILE)));
  // The new profile is last, so it becomes the selected and shown row.
  FillList(static_cast<int>(m_profiles.size()) - 1);
}

void CFTPSettingsDlg::OnNew() {
  AddNewProfile();
}

void CFTPSettingsDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0)
    return;
  m_profiles.erase(m_profiles.begin() + row);
  // Deleting the only profile replaces it with a new one.
  if (m_profiles.empty()) {
    AddNewProfile();
    return;
  }
  // The row below moves up into the deleted row's place, and deleting the last row selects the new
  // last one: with three profiles, deleting row 2 selects row 1.
  FillList(std::min(row, static_cast<int>(m_profiles.size()) - 1));
}

// Returns true only when the file was written. The edits go into the selected profile first, and
// all profiles are written even when no row is selected.
bool CFTPSettingsDlg::OnSave() {
  const int row = SelectedRow();
  if (row >= 0) {
    // What the dialog has no edit for (the idle time-out) stays as read.
    FTPProfile_t p = m_profiles[row];
    p.host = CutUtf8(GetDlgItemText(IDC_FTPSET_HOST), kFtpTextBytes);
    p.port =
        static_cast<int32_t>(std::strtol(GetDlgItemText(IDC_FTPSET_PORT).c_str(), nullptr, 10));
    p.passive = IsDlgButtonChecked(IDC_FTPSET_PASV) ? 1 : 0;
    p.initialPath = NormaliseInitialPath(CutUtf8(GetDlgItemText(IDC_FTPSET_PATH), kFtpTextBytes));
    p.login = CutUtf8(GetDlgItemText(IDC_FTPSET_LOGIN), kFtpTextBytes);
    // The password is not cut here; SaveFTPSettings answers PasswordTooLong for one over
    // kFtpMaxPasswordBytes.
    p.password = GetDlgItemText(IDC_FTPSET_PASSWORD);
    p.name = CutUtf8(GetDlgItemText(IDC_FTPSET_NAME), kFtpTextBytes);
    m_profiles[row] = std::move(p);
    // Redrawn so a renamed profile shows its new name, with the same row kept selected.
    FillList(row);
  }
  // The hot row, set by ShowProfile, is stored as the file's selected index.
  const int hot = ListView(IDC_FTPSET_PROFILES).GetHotItem();
  const FtpSaveOutcome saved = SaveFTPSettings(m_file, m_protector, hot, m_settings, m_profiles);
  switch (saved.result) {
    case FtpSaveResult::Saved:
      return true;
    case FtpSaveResult::PasswordTooLong:
      warn(app::FillNumber(app::UiText(IDS_FTP_PASSWORD_TOO_LONG),
                           static_cast<int>(kFtpMaxPasswordBytes)));
      return false;
    case FtpSaveResult::NotProtected:
      warn(formatText(IDS_FTP_PASSWORD_NOT_PROTECTED, m_protector.KeyFile().string()));
      return false;
    case FtpSaveResult::WriteFailed:
      warn(formatText(IDS_FTP_SAVE_FAILED, m_file.string(), saved.reason));
      return false;
  }
  return false;
}

void CFTPSettingsDlg::OnOK() {
  // A failed save leaves the dialog open after its warning.
  if (OnSave())
    EndDialog(ui::IDOK);
}

void CFTPSettingsDlg::OnAdvanced() {
  // m_settings changes only through the advanced dialog's OK, and it reaches the file on the next
  // Save or OK.
  CFTPSettingsAdvDlg dlg(m_settings, this);
  dlg.DoModal();
}

}  // namespace delivery

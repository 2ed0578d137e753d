#pragma once
// CFTPSettingsDlg: the FTP profiles of the profile file, one of them shown
// for editing, with New, Delete, Save (writes the file and stays) and OK
// (writes and closes); Cancel and Esc close without writing. A missing file
// starts with the new-file settings and one new profile; a damaged one shows
// the profiles read before the damage. The list always keeps one row
// selected; edits of a row are kept only by Save or OK.

#include <kelnui/dialog.h>

#include <filesystem>
#include <string>
#include <vector>

#include <delivery/ftpprofile.h>
#include <win/userdataprotection.h>

namespace delivery {

class CFTPSettingsDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_FTP_SETTINGS

  // `file` is the profile file; passwords are protected under `protector`.
  CFTPSettingsDlg(ui::Wnd* parent, std::filesystem::path file,
                  keln::win::UserDataProtector protector);

  bool OnInitDialog() override;
  void OnOK() override;

  const std::vector<FTPProfile_t>& Profiles() const { return m_profiles; }
  const FTPSettings_t& Settings() const { return m_settings; }

 private:
  void FillList(int select);
  void ShowProfile(int row);
  void AddNewProfile();
  void OnNew();
  void OnDelete();
  bool OnSave();
  void OnAdvanced();
  void KeepOneSelected();
  int SelectedRow();

  std::filesystem::path m_file;
  keln::win::UserDataProtector m_protector;
  std::vector<FTPProfile_t> m_profiles;
  FTPSettings_t m_settings;
  int m_selected = -1;
  int m_lastSelected = -1;
};

}  // namespace delivery

#pragma once
// CPrefGeneralPage: the General page of the preferences: the bases of the
// projects and temporary folders, the default boot image and the media type
// it simulates, the welcome window and the batch-file switches. The page
// shows the bases; the settings keep the full folders.
#include <cstdint>
#include <functional>
#include <string>

#include <app/dialogs/kelnpropertypage.h>
#include <app/settings/guisettings.h>

namespace project {

class CPrefGeneralPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_GENERAL

  CPrefGeneralPage();

  void LoadSettings(const app::SGuiSettings& s);
  void StoreSettings(app::SGuiSettings& s) const;

  // Set before the sheet runs.
  void SetProjectOpen(bool open) { projectOpen_ = open; }
  void SetBootImageMaker(std::function<std::string()> maker) { makeBootImage_ = std::move(maker); }

  const std::string& WorkingFolder() const { return workingFolder_; }
  const std::string& TempFolder() const { return tempFolder_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void OnBrowseWorkingDir();
  void OnBrowseTempDir();
  void OnBrowseBootImage();
  void OnCreateBootImage();
  void OnMediaChange();
  void ShowBootImage(const std::string& path);

  int32_t bootMediaType_ = 0;
  int showWelcome_ = 0;
  std::string workingBase_;
  std::string tempBase_;
  std::string workingFolder_;
  std::string tempFolder_;
  int autoBatch_ = 0;
  std::string bootImage_;
  int batchInit_ = 0;
  bool projectOpen_ = false;
  std::function<std::string()> makeBootImage_;
};

}  // namespace project

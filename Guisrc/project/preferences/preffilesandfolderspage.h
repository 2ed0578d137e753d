#pragma once
// CPrefFilesAndFoldersPage: the Files and Folders page of the preferences:
// the nesting level and which files a folder loads. The generator's other
// file-system values (number of folders, UDF version, name handling, Rock
// Ridge with its ids and modes, start sectors, hidden files on the disc)
// sit behind hidden controls: they pass through unchanged and are never
// validated, so a value the user cannot see never keeps the page open.
#include <kelntk32/records.h>

#include <cstdint>

#include <app/dialogs/kelnpropertypage.h>

namespace project {

class CPrefFilesAndFoldersPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_FILES_FOLDERS

  CPrefFilesAndFoldersPage();

  void LoadSettings(const GenParams_t& p);
  void StoreSettings(GenParams_t& p) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  uint32_t maxDirs_ = 0;
  uint32_t nesting_ = 0;
  uint16_t udfVersion_ = 0;
  uint32_t rockRidge_ = 0;
  uint32_t nameHandling_ = 0;
  int archiveOnly_ = 0;
  int loadHidden_ = 0;
  int loadSystem_ = 0;
  int archiveReset_ = 0;
  uint32_t makeHidden_ = 0;
  uint32_t startSector_ = 0;
  uint32_t fileMode_ = 0;
  uint32_t dirMode_ = 0;
  uint32_t uid_ = 0;
  uint32_t gid_ = 0;
};

}  // namespace project

/*
 * Builds and runs the Files and Folders page of the preferences. Its dialog template is built once
 * during static initialisation and registered by the page's id. The page holds a copy of every
 * file-system field of the generator record: LoadSettings copies them in, OnInitDialog sets them
 * into the controls, DoDataExchange exchanges the nesting level and four load flags, and
 * StoreSettings writes every member back. Only those five visible values can be edited; the others
 * make the round trip unchanged.
 */
#include <project/preferences/preffilesandfolderspage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/preferences/preferencesids.h>

namespace project {

// The page's constructor and the template below both use this id, which ties the page to its
// registered layout.
const int CPrefFilesAndFoldersPage::IDD = IDD_PREF_FILES_FOLDERS;

namespace {

using ui::Ctl;

// The spin control and the check on save both use this one range, so they cannot disagree.
constexpr uint32_t kNestingMin = 1;
constexpr uint32_t kNestingMax = 24;

// The mode boxes, bit 0x100 (owner read) down to 0x1 (other execute).
constexpr int kFileModeBoxes[9] = {
    IDC_PREFFF_FILE_OWNER_R, IDC_PREFFF_FILE_OWNER_W, IDC_PREFFF_FILE_OWNER_X,
    IDC_PREFFF_FILE_GROUP_R, IDC_PREFFF_FILE_GROUP_W, IDC_PREFFF_FILE_GROUP_X,
    IDC_PREFFF_FILE_OTHER_R, IDC_PREFFF_FILE_OTHER_W, IDC_PREFFF_FILE_OTHER_X};
// Laid out in the same order as the file boxes, so index i stands for the same bit, 0x100 >> i, in
// both modes.
constexpr int kDirModeBoxes[9] = {
    IDC_PREFFF_DIR_OWNER_R, IDC_PREFFF_DIR_OWNER_W, IDC_PREFFF_DIR_OWNER_X,
    IDC_PREFFF_DIR_GROUP_R, IDC_PREFFF_DIR_GROUP_W, IDC_PREFFF_DIR_GROUP_X,
    IDC_PREFFF_DIR_OTHER_R, IDC_PREFFF_DIR_OTHER_W, IDC_PREFFF_DIR_OTHER_X};

// Built by a function rather than a plain initialiser because the eighteen mode boxes are appended
// in a loop after the fixed rows.
ui::DialogTemplate makeTemplate() {
  constexpr ui::Style kHidden = ui::WS_HIDDEN;
  ui::DialogTemplate t{
      CPrefFilesAndFoldersPage::IDD,
      "Files and Folders",
      300,
      236,
      ui::DS_CHILD,
      8,
      {
          {Ctl::Static, IDC_PREFFF_NESTING_LABEL, "Maximum directory &nesting level", 10, 12, 150,
           10, 0, IDS_PREF_NESTING},
          {Ctl::Edit, IDC_PREFFF_NESTING, "", 164, 10, 40, 12,
           ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
          {Ctl::UpDown, IDC_PREFFF_NESTING_SPIN, "", 204, 10, 11, 12,
           ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
          {Ctl::GroupBox, IDC_PREFFF_LOAD_GROUP, "", 6, 30, 288, 70, 0},
          {Ctl::CheckBox, IDC_PREFFF_LOAD_HIDDEN, "Load &hidden files", 14, 40, 270, 10,
           ui::WS_TABSTOP, IDS_PREF_LOAD_HIDDEN},
          {Ctl::CheckBox, IDC_PREFFF_LOAD_SYSTEM, "Load s&ystem files", 14, 54, 270, 10,
           ui::WS_TABSTOP, IDS_PREF_LOAD_SYSTEM},
          {Ctl::CheckBox, IDC_PREFFF_ARCHIVE_ONLY, "Only load files &with archive-bit", 14, 68, 270,
           10, ui::WS_TABSTOP, IDS_PREF_ARCHIVE_ONLY},
          {Ctl::CheckBox, IDC_PREFFF_ARCHIVE_RESET, "&Reset archive-bit after copy", 14, 82, 270,
           10, ui::WS_TABSTOP, IDS_PREF_ARCHIVE_RESET},
          // Hidden: their values pass through.
          {Ctl::CheckBox, IDC_PREFFF_START_SECTOR, "Ask for &start sector for each file", 14, 110,
           270, 10, kHidden, IDS_PREF_START_SECTOR},
          {Ctl::CheckBox, IDC_PREFFF_MAKE_HIDDEN, "&Make files hidden on the disc", 14, 124, 270,
           10, kHidden, IDS_PREF_MAKE_HIDDEN},
          {Ctl::Static, IDC_PREFFF_MAX_DIRS_LABEL, "Maximum number of &directories:", 10, 140, 150,
           10, kHidden, IDS_PREF_MAX_DIRS},
          {Ctl::Edit, IDC_PREFFF_MAX_DIRS, "", 164, 138, 40, 12,
           kHidden | ui::WS_DISABLED | ui::WS_BORDER | ui::ES_NUMBER},
          {Ctl::UpDown, IDC_PREFFF_MAX_DIRS_SPIN, "", 204, 138, 11, 12,
           kHidden | ui::WS_DISABLED | ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY},
          {Ctl::Static, IDC_PREFFF_UDF_LABEL, "UDF version", 10, 156, 100, 10, kHidden,
           IDS_PRJUDF_VERSION},
          {Ctl::ComboBox, IDC_PREFFF_UDF, "", 164, 154, 100, 60, kHidden},
          {Ctl::Static, IDC_PREFFF_VIDEO_UDF_LABEL, "UDF version for DVD-Video / DVD-Audio", 10,
           172, 150, 10, kHidden},
          {Ctl::ComboBox, IDC_PREFFF_VIDEO_UDF, "", 164, 170, 100, 60, kHidden | ui::WS_DISABLED},
          {Ctl::Static, IDC_PREFFF_NAMES_LABEL, "Name handling", 10, 188, 100, 10, kHidden,
           IDS_PRJISO_NAMES},
          {Ctl::ComboBox, IDC_PREFFF_NAMES, "", 164, 186, 120, 80, kHidden},
          {Ctl::CheckBox, IDC_PREFFF_JOLIET, "Generate &Joliet", 14, 204, 120, 10, kHidden,
           IDS_PREF_JOLIET},
          {Ctl::GroupBox, IDC_PREFFF_RR_GROUP, "", 6, 110, 288, 120, kHidden},
          {Ctl::CheckBox, IDC_PREFFF_ROCK_RIDGE, "Rock Ridge", 14, 118, 120, 10, kHidden,
           IDS_PRJISO_ROCK_RIDGE},
          {Ctl::Edit, IDC_PREFFF_OWNER_ID, "", 60, 132, 60, 12, kHidden | ui::WS_BORDER},
          {Ctl::Edit, IDC_PREFFF_GROUP_ID, "", 180, 132, 60, 12, kHidden | ui::WS_BORDER},
      },
      IDS_FILES_AND_FOLDERS};
  // Each mode box sits 12 units to the right of the one before it: i = 0 at x 60, i = 8 at x 156.
  // The file row is at y 150 and the folder row at y 164, and all of them are hidden.
  for (int i = 0; i < 9; ++i) {
    t.controls.push_back({Ctl::CheckBox, kFileModeBoxes[i], "", 60 + 12 * i, 150, 10, 10, kHidden});
    t.controls.push_back({Ctl::CheckBox, kDirModeBoxes[i], "", 60 + 12 * i, 164, 10, 10, kHidden});
  }
  return t;
}

// kTemplate is defined before kRegistration in this file, so static initialisation builds the
// template before it is registered.
const ui::DialogTemplate kTemplate = makeTemplate();
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CPrefFilesAndFoldersPage::CPrefFilesAndFoldersPage() : app::CKelnPropertyPage(IDD) {
  SetTitle(app::UiText(IDS_FILES_AND_FOLDERS));
}

// The four load flags are turned into 0 or 1 for the check boxes. Every other field is copied as
// it is, so StoreSettings can give it back unchanged.
void CPrefFilesAndFoldersPage::LoadSettings(const GenParams_t& p) {
  maxDirs_ = p.MaxNrDirsInVolume;
  nesting_ = p.MaxDirNestingLevel;
  udfVersion_ = p.UDFVersion;
  rockRidge_ = p.AddRockRidgeInfo;
  nameHandling_ = p.IsoJolietHandling;
  loadHidden_ = p.LoadHiddenFiles != 0;
  loadSystem_ = p.LoadSystemFiles != 0;
  archiveOnly_ = p.ArchiveOnly != 0;
  archiveReset_ = p.ArchiveReset != 0;
  makeHidden_ = p.MakeFilesHidden;
  startSector_ = p.SpecifyStartSector;
  fileMode_ = p.DefaultFileMode;
  dirMode_ = p.DefaultDirMode;
  uid_ = p.DefaultUID;
  gid_ = p.DefaultGID;
}

void CPrefFilesAndFoldersPage::StoreSettings(GenParams_t& p) const {
  // The record keeps the low 16 bits of the folder count.
  p.MaxNrDirsInVolume = maxDirs_ & 0xFFFFu;
  // A nesting level from the page has passed the 1..24 check and fits in 16 bits. On a page that
  // was never shown, it is still the loaded value.
  p.MaxDirNestingLevel = static_cast<uint16_t>(nesting_);
  p.UDFVersion = udfVersion_;
  p.AddRockRidgeInfo = rockRidge_;
  p.IsoJolietHandling = nameHandling_;
  // A flag the user left alone keeps its stored value, whatever nonzero
  // value that was.
  const auto flag = [](uint32_t stored, int shown) {
    // With a stored value of 5 and the box checked (1), both are nonzero and 5 is kept. With 5
    // stored and the box cleared, the result is 0. With 0 stored and the box checked, the result
    // is 1.
    return (stored != 0) == (shown != 0) ? stored : static_cast<uint32_t>(shown != 0);
  };
  p.LoadHiddenFiles = flag(p.LoadHiddenFiles, loadHidden_);
  p.LoadSystemFiles = flag(p.LoadSystemFiles, loadSystem_);
  p.ArchiveOnly = flag(p.ArchiveOnly, archiveOnly_);
  p.ArchiveReset = flag(p.ArchiveReset, archiveReset_);
  // These come from hidden controls that are never read back, so the loaded values are written
  // again as they are.
  p.MakeFilesHidden = makeHidden_;
  p.SpecifyStartSector = startSector_;
  p.DefaultFileMode = fileMode_;
  p.DefaultDirMode = dirMode_;
  p.DefaultUID = uid_;
  p.DefaultGID = gid_;
}

bool CPrefFilesAndFoldersPage::OnInitDialog() {
  ui::UpDownCtrl spin = Spin(IDC_PREFFF_NESTING_SPIN);
  spin.SetBuddy(IDC_PREFFF_NESTING);
  spin.SetRange(static_cast<int>(kNestingMin), static_cast<int>(kNestingMax));
  // The range only matters if the hidden, disabled folder-count control is ever shown.
  Spin(IDC_PREFFF_MAX_DIRS_SPIN).SetRange(1, 65533);
  for (int i = 0; i < 9; ++i) {
    // i = 0 gives 0x100 (owner read) and i = 8 gives 0x1. For example, a mode of 0x1A4 (256 + 128
    // + 32 + 4) checks owner read, owner write, group read and other read.
    const uint32_t bit = 0x100u >> i;
    CheckDlgButton(kFileModeBoxes[i], (fileMode_ & bit) ? 1 : 0);
    CheckDlgButton(kDirModeBoxes[i], (dirMode_ & bit) ? 1 : 0);
  }
  CheckDlgButton(IDC_PREFFF_ROCK_RIDGE, rockRidge_ ? 1 : 0);
  CheckDlgButton(IDC_PREFFF_START_SECTOR, startSector_ ? 1 : 0);
  CheckDlgButton(IDC_PREFFF_MAKE_HIDDEN, makeHidden_ ? 1 : 0);
  SetDlgItemText(IDC_PREFFF_MAX_DIRS, std::to_string(maxDirs_));
  // The ids are shown as signed numbers, so 0xFFFFFFFF appears as -1.
  SetDlgItemText(IDC_PREFFF_OWNER_ID, std::to_string(static_cast<int32_t>(uid_)));
  SetDlgItemText(IDC_PREFFF_GROUP_ID, std::to_string(static_cast<int32_t>(gid_)));
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void CPrefFilesAndFoldersPage::DoDataExchange(ui::DataExchange& dx) {
  // Only the visible controls: the hidden ones are shown by OnInitDialog
  // and never read back.
  ui::DDX_Text(dx, IDC_PREFFF_NESTING, nesting_);
  // On save, a typed nesting level of 0 or 25 fails this check. The spin arrows alone cannot leave
  // 1..24.
  ui::DDV_MinMaxUInt(dx, nesting_, kNestingMin, kNestingMax);
  ui::DDX_Check(dx, IDC_PREFFF_LOAD_HIDDEN, loadHidden_);
  ui::DDX_Check(dx, IDC_PREFFF_LOAD_SYSTEM, loadSystem_);
  ui::DDX_Check(dx, IDC_PREFFF_ARCHIVE_ONLY, archiveOnly_);
  ui::DDX_Check(dx, IDC_PREFFF_ARCHIVE_RESET, archiveReset_);
}

}  // namespace project

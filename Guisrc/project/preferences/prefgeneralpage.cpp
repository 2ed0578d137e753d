/*
 * Builds and runs the General page of the preferences. LoadSettings copies the settings record
 * into members and works out each data folder's shown base. The browse and boot image buttons
 * change those members and update only their own edit. DoDataExchange moves the three check boxes
 * both ways but writes the paths only into the controls. StoreSettings writes the full folders
 * back, not the bases. SetProjectOpen and SetBootImageMaker need to be called before the page is
 * created, because OnInitDialog and the Create button read what they set.
 */
#include <project/preferences/prefgeneralpage.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/shellutil/fileassociationdlg.h>
#include <app/shellutil/kelnfiledialog.h>
#include <app/shellutil/shellutilids.h>
#include <project/preferences/datafolderchoice.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>

namespace project {

const int CPrefGeneralPage::IDD = IDD_PREF_GENERAL;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CPrefGeneralPage::IDD,
    "General",
    300,
    236,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, IDC_PREFGEN_GROUP, "General Settings", 6, 4, 288, 228, 0,
         IDS_PREF_GENERAL_SETTINGS},
        {Ctl::Static, IDC_PREFGEN_WORKDIR_NOTE,
         "The working directory can only be changed when there is no open project.", 14, 16, 272,
         18, 0, IDS_PREF_WORKDIR_LOCKED},
        {Ctl::Static, IDC_PREFGEN_WORKDIR_LABEL,
         "Select a base folder for the 'KELN Projects' folder", 14, 36, 272, 10, 0},
        {Ctl::Edit, IDC_PREFGEN_WORKDIR, "", 14, 48, 248, 12, ui::WS_BORDER | ui::ES_READONLY},
        {Ctl::Button, IDC_PREFGEN_WORKDIR_BROWSE, "..", 266, 47, 20, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFGEN_TEMPDIR_LABEL, "Select a base folder for the 'KELN Temp' folder",
         14, 66, 272, 10, 0},
        {Ctl::Edit, IDC_PREFGEN_TEMPDIR, "", 14, 78, 248, 12, ui::WS_BORDER | ui::ES_READONLY},
        {Ctl::Button, IDC_PREFGEN_TEMPDIR_BROWSE, "..", 266, 77, 20, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFGEN_BOOT_IMAGE_LABEL, "&Default boot image:", 14, 96, 272, 10, 0},
        {Ctl::Edit, IDC_PREFGEN_BOOT_IMAGE, "", 14, 108, 248, 12, ui::WS_BORDER | ui::ES_READONLY},
        {Ctl::Button, IDC_PREFGEN_BOOT_IMAGE_BROWSE, "..", 266, 107, 20, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFGEN_MEDIA_LABEL, "Simulate &media type:", 14, 128, 90, 10, 0},
        {Ctl::ComboBox, IDC_PREFGEN_MEDIA, "", 106, 126, 100, 80, ui::WS_TABSTOP},
        {Ctl::Button, IDC_PREFGEN_CREATE_BOOT_IMAGE, "&Create a boot image...", 186, 144, 100, 14,
         ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFGEN_ASSOC_LABEL, "KELN File Associations", 14, 166, 150, 10, 0,
         app::IDS_ASSOC_CAPTION},
        {Ctl::Button, IDC_PREFGEN_ASSOC, "&Settings ...", 186, 163, 100, 14, ui::WS_TABSTOP,
         IDS_PREF_ASSOC_SETTINGS},
        {Ctl::CheckBox, IDC_PREFGEN_SHOW_WELCOME, "Show &welcome dialog", 14, 184, 272, 10,
         ui::WS_TABSTOP, IDS_PREF_SHOW_WELCOME},
        {Ctl::CheckBox, IDC_PREFGEN_AUTO_BATCH, "&Execute batch files in automatic mode", 14, 198,
         272, 10, ui::WS_TABSTOP, IDS_PREF_AUTO_BATCH},
        {Ctl::CheckBox, IDC_PREFGEN_BATCH_INIT,
         "A&utomatically initialize the selected recording device for batch file processing", 14,
         212, 272, 16, ui::WS_TABSTOP, IDS_PREF_BATCH_INIT},
    }};
// Defined after kTemplate, so static initialisation in this file builds the template before
// registering it.
const ui::TemplateRegistration kRegistration(kTemplate);

// Row i is stored as media type i through its item data: 0 is "None" and 4 is "Fixed disk".
// Reordering these rows would change the meaning of stored values.
const char* const kMediaRows[] = {"None", "Floppy 1.2MB", "Diskette 1.44MB", "Diskette 2.88MB",
                                  "Fixed disk"};

}  // namespace

CPrefGeneralPage::CPrefGeneralPage() : app::CKelnPropertyPage(IDD) {
  SetTitle(app::UiText(IDS_PREF_GENERAL));
  On(ui::BN_CLICKED, IDC_PREFGEN_WORKDIR_BROWSE, [this] { OnBrowseWorkingDir(); });
  On(ui::BN_CLICKED, IDC_PREFGEN_TEMPDIR_BROWSE, [this] { OnBrowseTempDir(); });
  On(ui::BN_CLICKED, IDC_PREFGEN_BOOT_IMAGE_BROWSE, [this] { OnBrowseBootImage(); });
  On(ui::BN_CLICKED, IDC_PREFGEN_CREATE_BOOT_IMAGE, [this] { OnCreateBootImage(); });
  // The associations dialog runs on its own, and the page keeps nothing from it.
  On(ui::BN_CLICKED, IDC_PREFGEN_ASSOC, [] {
    app::CFileAssociationDlg dlg(false);
    dlg.DoModal();
  });
  On(ui::CBN_SELCHANGE, IDC_PREFGEN_MEDIA, [this] { OnMediaChange(); });
}

// The bases are derived here: "/data/KELN Projects" is shown as "/data". A folder whose last
// component is not the name is shown whole.
void CPrefGeneralPage::LoadSettings(const app::SGuiSettings& s) {
  bootImage_ = FieldText(s.BootImagePath, sizeof s.BootImagePath);
  workingFolder_ = FieldText(s.WorkingDirectory, sizeof s.WorkingDirectory);
  tempFolder_ = FieldText(s.TempDirectory, sizeof s.TempDirectory);
  workingBase_ = BaseFolderOf(workingFolder_, kProjectsFolderName);
  tempBase_ = BaseFolderOf(tempFolder_, kTempFolderName);
  // Turned into 0 or 1 for the check boxes. StoreSettings turns them back into bools.
  showWelcome_ = s.ShowWelcomeDlg ? 1 : 0;
  autoBatch_ = s.AutomaticBatchMode ? 1 : 0;
  batchInit_ = s.BatchForcedInitCDR ? 1 : 0;
  bootMediaType_ = s.BootMediaType;
}

void CPrefGeneralPage::StoreSettings(app::SGuiSettings& s) const {
  s.ShowWelcomeDlg = showWelcome_ != 0;
  CopyTextField(s.WorkingDirectory, sizeof s.WorkingDirectory, workingFolder_);
  CopyTextField(s.TempDirectory, sizeof s.TempDirectory, tempFolder_);
  CopyTextField(s.BootImagePath, sizeof s.BootImagePath, bootImage_);
  s.BootMediaType = bootMediaType_;
  s.AutomaticBatchMode = autoBatch_ != 0;
  s.BatchForcedInitCDR = batchInit_ != 0;
}

bool CPrefGeneralPage::OnInitDialog() {
  // With a project open, only the working folder's button is greyed. The temp folder and boot
  // image stay editable.
  EnableDlgItem(IDC_PREFGEN_WORKDIR_BROWSE, !projectOpen_);
  ui::ComboBox media = Combo(IDC_PREFGEN_MEDIA);
  for (int i = 0; i < static_cast<int>(std::size(kMediaRows)); ++i) {
    const int row = media.AddString(kMediaRows[i]);
    media.SetItemData(row, i);
    // A stored type outside 0..4 selects no row. Unless the user picks one, it is stored back
    // unchanged.
    if (i == bootMediaType_)
      media.SetCurSel(row);
  }
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void CPrefGeneralPage::DoDataExchange(ui::DataExchange& dx) {
  // The three paths are read-only: the members change only by the buttons,
  // so only the load direction shows them.
  if (!dx.save) {
    // The edit shows the base, while workingFolder_ keeps the full path.
    ui::DDX_Text(dx, IDC_PREFGEN_WORKDIR, workingBase_);
    ui::DDX_Text(dx, IDC_PREFGEN_TEMPDIR, tempBase_);
    ui::DDX_Text(dx, IDC_PREFGEN_BOOT_IMAGE, bootImage_);
  }
  ui::DDX_Check(dx, IDC_PREFGEN_SHOW_WELCOME, showWelcome_);
  ui::DDX_Check(dx, IDC_PREFGEN_AUTO_BATCH, autoBatch_);
  ui::DDX_Check(dx, IDC_PREFGEN_BATCH_INIT, batchInit_);
}

void CPrefGeneralPage::OnMediaChange() {
  ui::ComboBox media = Combo(IDC_PREFGEN_MEDIA);
  const int row = media.GetCurSel();
  // GetCurSel gives a negative row when nothing is selected, and then the old type stays.
  if (row >= 0)
    bootMediaType_ = static_cast<int32_t>(media.GetItemData(row));
}

void CPrefGeneralPage::OnBrowseWorkingDir() {
  // ChooseDataFolder starts at the shown base and returns the full folder, or nothing on cancel.
  // The base is then derived again so the edit and the stored folder agree.
  const auto folder = ChooseDataFolder(app::UiText(app::IDS_DIR_SELECTION_PROMPT),
                                       kProjectsFolderName, workingBase_);
  if (!folder)
    return;
  workingFolder_ = *folder;
  workingBase_ = BaseFolderOf(*folder, kProjectsFolderName);
  SetDlgItemText(IDC_PREFGEN_WORKDIR, workingBase_);
}

void CPrefGeneralPage::OnBrowseTempDir() {
  // Same steps as for the working folder, using the temp folder's name.
  const auto folder = ChooseDataFolder("Select a base folder for the 'KELN Temp' folder",
                                       kTempFolderName, tempBase_);
  if (!folder)
    return;
  tempFolder_ = *folder;
  tempBase_ = BaseFolderOf(*folder, kTempFolderName);
  SetDlgItemText(IDC_PREFGEN_TEMPDIR, tempBase_);
}

void CPrefGeneralPage::OnBrowseBootImage() {
  app::CKelnFileDialog dlg(
      true, {}, {}, {}, this, "Boot images (*.kbt)|*.kbt||", "bootimg", "kbt",
      app::OFN_PATHMUSTEXIST | app::OFN_FILEMUSTEXIST | app::OFN_EXPLORER | app::OFN_HIDEREADONLY);
  // The file dialog opens in the full working folder, not its base.
  dlg.SetInitialDir(workingFolder_);
  if (dlg.DoModal() != ui::IDOK)
    return;
  ShowBootImage(dlg.GetPathName());
}

void CPrefGeneralPage::OnCreateBootImage() {
  // With no maker set, the button does nothing.
  if (!makeBootImage_)
    return;
  const std::string made = makeBootImage_();
  // An empty path means no image was made, so the current boot image stays.
  if (made.empty())
    return;
  ShowBootImage(made);
}

void CPrefGeneralPage::ShowBootImage(const std::string& path) {
  // Only the path's own edit: an exchange into every control would set the
  // check boxes back from members that have not taken the user's clicks.
  bootImage_ = path;
  SetDlgItemText(IDC_PREFGEN_BOOT_IMAGE, bootImage_);
}

}  // namespace project

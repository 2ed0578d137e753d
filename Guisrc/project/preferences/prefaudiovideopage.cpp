/*
 * Fills and checks the Audio page. LoadSettings copies the CDDB flag, server, script and audio
 * folder out of SGuiSettings into strings. OnInitDialog sets the check box, shows or hides the
 * server rows and fills the edits. On save, DoDataExchange reads the edits back and fails the
 * exchange on a base or server it cannot use. StoreSettings then writes the strings back into the
 * fixed-size fields. audioFolder_ changes only through the browse button or an accepted typed
 * base, and base_ is always derived from it or checked with it.
 */
#include <project/preferences/prefaudiovideopage.h>

#include <kelnui/dlgtemplate.h>

#include <optional>

#include <app/common/apptexts.h>
#include <app/shellutil/folderchoice.h>
#include <app/shellutil/shellutilids.h>
#include <project/preferences/datafolderchoice.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>

namespace project {

const int CPrefAudioVideoPage::IDD = IDD_PREF_AUDIO_VIDEO;

namespace {

using ui::Ctl;

// FreeDBServer and FreeDBScript hold 240 bytes with their terminator.
constexpr int kServerLimit = sizeof(app::SGuiSettings::FreeDBServer) - 1;
constexpr int kScriptLimit = sizeof(app::SGuiSettings::FreeDBScript) - 1;

// Sizes are in dialog units. The overwrite box is created hidden, and StoreSettings always stores
// false for it. The server and script rows are shown or hidden at run time by ShowServerControls.
const ui::DialogTemplate kTemplate{
    CPrefAudioVideoPage::IDD,
    "Audio",
    300,
    236,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, IDC_PREFAV_GROUP, "Audio Settings", 6, 4, 288, 150, 0,
         IDS_PREF_AUDIO_SETTINGS},
        {Ctl::Static, IDC_PREFAV_BASE_LABEL,
         "Select a base folder for the 'KELN Audio' folder to save audio files", 14, 18, 272, 10,
         0},
        {Ctl::Edit, IDC_PREFAV_BASE, "", 14, 30, 248, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Button, IDC_PREFAV_BROWSE, "..", 266, 29, 20, 14, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_PREFAV_OVERWRITE, "&Overwrite existing audio files", 14, 50, 272, 10,
         ui::WS_HIDDEN},
        {Ctl::CheckBox, IDC_PREFAV_USE_CDDB, "&Use FreeDB server to obtain album information", 14,
         66, 272, 10, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PREFAV_SERVER_LABEL, "S&erver:", 24, 84, 40, 10, 0},
        {Ctl::Edit, IDC_PREFAV_SERVER, "", 66, 82, 220, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Static, IDC_PREFAV_SCRIPT_LABEL, "&Script:", 24, 102, 40, 10, 0},
        {Ctl::Edit, IDC_PREFAV_SCRIPT, "", 66, 100, 220, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    }};
// Being defined at namespace scope, the registration is made during static initialisation, before
// any page is constructed.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CPrefAudioVideoPage::CPrefAudioVideoPage() : app::CKelnPropertyPage(IDD) {
  SetTitle("Audio");
  On(ui::BN_CLICKED, IDC_PREFAV_BROWSE, [this] { OnBrowseFolder(); });
  // The field is updated on the click itself because ShowServerControls reads useCddb_, not the
  // check box.
  On(ui::BN_CLICKED, IDC_PREFAV_USE_CDDB, [this] {
    useCddb_ = IsDlgButtonChecked(IDC_PREFAV_USE_CDDB) ? 1 : 0;
    ShowServerControls();
  });
}

// The append mode is ignored.
void CPrefAudioVideoPage::LoadSettings(int, const app::SGuiSettings& s) {
  useCddb_ = s.UseFreeDB ? 1 : 0;
  // loadedServer_ takes the same text so that an untouched server can be recognised later. For
  // example, a stored "FreeDB.Example.org" left alone is written back with its capitals, since
  // only a changed server is normalised.
  server_ = loadedServer_ = FieldText(s.FreeDBServer, sizeof s.FreeDBServer);
  script_ = FieldText(s.FreeDBScript, sizeof s.FreeDBScript);
  audioFolder_ = FieldText(s.TempWaveDirectory, sizeof s.TempWaveDirectory);
  // For example, "/home/u/KELN Audio" is shown as "/home/u", while a folder with any other last
  // component is shown whole.
  base_ = BaseFolderOf(audioFolder_, kAudioFolderName);
}

void CPrefAudioVideoPage::StoreSettings(int&, app::SGuiSettings& s) const {
  s.OverwriteWaveFiles = false;
  s.UseFreeDB = useCddb_ != 0;
  CopyTextField(s.TempWaveDirectory, sizeof s.TempWaveDirectory, audioFolder_);
  // DoDataExchange has refused a server that does not normalise; one left
  // as it was loaded is written back unchanged.
  std::string server = server_;
  // For a server that DoDataExchange accepted, this gives the same text it checked. The loaded
  // value is kept when normalising yields nothing.
  if (server_ != loadedServer_)
    server = NormalisedCddbServer(server_, kServerLimit).value_or(loadedServer_);
  CopyTextField(s.FreeDBServer, sizeof s.FreeDBServer, server);
  CopyTextField(s.FreeDBScript, sizeof s.FreeDBScript, script_);
}

bool CPrefAudioVideoPage::OnInitDialog() {
  // ShowServerControls reads useCddb_, so the rows match the loaded flag before the controls are
  // filled.
  CheckDlgButton(IDC_PREFAV_USE_CDDB, useCddb_);
  ShowServerControls();
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void CPrefAudioVideoPage::ShowServerControls() {
  for (int id :
       {IDC_PREFAV_SERVER, IDC_PREFAV_SCRIPT, IDC_PREFAV_SERVER_LABEL, IDC_PREFAV_SCRIPT_LABEL})
    ShowDlgItem(id, useCddb_ != 0);
}

void CPrefAudioVideoPage::DoDataExchange(ui::DataExchange& dx) {
  // On load the edit simply gets base_. On save the typed text goes through TakeTypedBase, so
  // base_ never holds a folder that was not checked.
  if (!dx.save)
    ui::DDX_Text(dx, IDC_PREFAV_BASE, base_);
  else
    TakeTypedBase(dx);
  ui::DDX_Check(dx, IDC_PREFAV_USE_CDDB, useCddb_);
  // The server and script are read and checked only while they are shown.
  if (!dx.save || useCddb_) {
    ui::DDX_Text(dx, IDC_PREFAV_SERVER, server_);
    ui::DDV_MaxChars(dx, server_, kServerLimit);
    // The test runs only if the length check passed and the text differs from the loaded one, so a
    // loaded server that would not normalise can still be kept.
    if (dx.save && !dx.Failed() && server_ != loadedServer_ &&
        !NormalisedCddbServer(server_, kServerLimit)) {
      dx.Fail("\"" + server_ +
              "\" is not a server name. Enter a host name, optionally with a port, such as "
              "\"freedb.example.org\" or \"https://freedb.example.org\".");
      // Returning here leaves the script unread, since the exchange has already failed.
      return;
    }
    ui::DDX_Text(dx, IDC_PREFAV_SCRIPT, script_);
    ui::DDV_MaxChars(dx, script_, kScriptLimit);
  }
}

// A base typed over the one shown passes what the button's choice passes:
// an existing folder that is no system folder, in which the 'KELN Audio'
// folder can be made or written.
void CPrefAudioVideoPage::TakeTypedBase(ui::DataExchange& dx) {
  std::string typed;
  ui::DDX_Text(dx, IDC_PREFAV_BASE, typed);
  // Text equal to base_ needs no check. This includes the text OnBrowseFolder writes into the
  // edit, so a browsed folder is not checked twice.
  if (dx.Failed() || typed == base_)
    return;
  const app::FolderCheck check = app::CheckTypedFolder(typed, false);
  if (check.refusal != app::FolderRefusal::None) {
    dx.Fail(app::FolderRefusalText(check, typed, app::IDS_FOLDER_FIELD_NO_FOLDER));
    return;
  }
  std::string why;
  // On success this gives the data folder inside the base; otherwise `why` holds the refusal shown
  // to the user.
  const std::optional<std::string> folder = UseDataFolderBase(check.folder, kAudioFolderName, &why);
  if (!folder) {
    dx.Fail(why);
    return;
  }
  // Both fields are set only after every check passed, so a refused base leaves the earlier folder
  // and base in place.
  audioFolder_ = *folder;
  base_ = check.folder;
}

void CPrefAudioVideoPage::OnBrowseFolder() {
  // The dialog starts at the current base.
  const auto folder = ChooseDataFolder(
      "Please select a folder to store audio files created by KELN", kAudioFolderName, base_);
  if (!folder)
    return;
  audioFolder_ = *folder;
  // The base is derived from the chosen folder rather than kept separately, so the edit always
  // shows the folder above "KELN Audio" or the chosen folder itself.
  base_ = BaseFolderOf(*folder, kAudioFolderName);
  SetDlgItemText(IDC_PREFAV_BASE, base_);
}

}  // namespace project

/*
 * Runs a modal dialog that makes a boot image file from a removable drive through the engine. The
 * drive list comes from an injected lister when one is given, otherwise from an engine disk scan,
 * and each drive is shown as a row that DriveTextOfChoice maps back to a drive name, falling back
 * to typed text. OnOK asks before replacing an existing file, calls mf_CreateBootImage under a
 * busy window, and either ends the dialog with IDOK or shows the engine's reason and stays open.
 * RunCreateBootImage sets the default path, runs the dialog and returns GetBootImagePath.
 */
#include <shell/devicecommands/createbootimgdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <cstring>
#include <filesystem>

#include <app/callbacks/statustargets.h>
#include <app/common/replacequestion.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <shell/devicecommands/devicecommandids.h>

namespace shell {

const int CCreateBootImgDlg::IDD = IDD_CREATE_BOOTIMG;

namespace {

// The label, path and drive texts are empty here because OnInitDialog fills them in.
const ui::DialogTemplate kTemplate{
    CCreateBootImgDlg::IDD,
    "Create boot image",
    230,
    92,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::Static, IDC_BOOTIMG_DRIVE_LABEL, "", 7, 7, 216, 10, 0},
        {ui::Ctl::ComboBox, IDC_BOOTIMG_DRIVES, "", 7, 19, 120, 60,
         ui::WS_TABSTOP | ui::CBS_DROPDOWN},
        {ui::Ctl::Static, IDC_BOOTIMG_FILE_LABEL, "", 7, 38, 216, 10, 0},
        {ui::Ctl::Edit, IDC_BOOTIMG_PATH, "", 7, 50, 194, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {ui::Ctl::Button, IDC_BOOTIMG_BROWSE, "..", 205, 49, 18, 14, ui::WS_TABSTOP},
        {ui::Ctl::Button, ui::IDOK, "Create", 56, 70, 55, 14,
         ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 119, 70, 55, 14, ui::WS_TABSTOP},
    }};
// As a namespace-scope object, it is constructed during static initialization, before any dialog
// can be built from the template.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

// Returns an empty list when there is no api or the scan fails. A chain entry whose drive text is
// empty is skipped.
std::vector<RemovableDrive> EngineRemovableDrives(CKELNApi* api) {
  std::vector<RemovableDrive> drives;
  TKDevicePre_t* chain = nullptr;
  TKError_t err{};
  if (!api || !api->mf_ScanDisk(&chain, &err, api->mf_GetCommandMode()))
    return drives;
  for (const TKDevicePre_t* e = chain; e; e = e->Next) {
    // strnlen bounded by the array size reads the drive name even when Extra holds no terminator.
    const std::string drive(e->Extra, strnlen(e->Extra, sizeof e->Extra));
    if (drive.empty())
      continue;
    char folder[4096] = {};
    // On failure the buffer is reset to empty, so the drive is listed without a mount folder.
    if (!api->mf_GetMountFolder(drive.c_str(), folder, sizeof folder, &err,
                                api->mf_GetCommandMode()))
      folder[0] = '\0';
    drives.push_back({drive, folder});
  }
  return drives;
}

std::string RemovableDriveRow(const RemovableDrive& drive) {
  // With drive "sdb" and folder "/media/usb" the row is "sdb (/media/usb)"; with an empty folder
  // it is just "sdb".
  return drive.mountFolder.empty() ? drive.drive : drive.drive + " (" + drive.mountFolder + ")";
}

// An exact row match gives its drive name. Otherwise spaces and tabs are trimmed from both ends:
// for "  sdc\t", first is 2 and the last non-blank is 4, giving substr(2, 3) = "sdc". All-blank or
// empty text gives an empty string.
std::string DriveTextOfChoice(const std::string& text, const std::vector<RemovableDrive>& drives) {
  for (const RemovableDrive& d : drives)
    if (text == RemovableDriveRow(d))
      return d.drive;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// With an empty lister, OnInitDialog asks the engine for the drives instead.
CCreateBootImgDlg::CCreateBootImgDlg(CKELNApi* api, ui::Wnd* parent, RemovableDriveLister drives)
    : ui::Dialog(IDD, parent), api_(api), lister_(std::move(drives)) {
  On(ui::BN_CLICKED, IDC_BOOTIMG_BROWSE, &CCreateBootImgDlg::OnBrowse);
}

// A folder "/tmp" gives "/tmp/bootimg.kbt", and "/tmp/" gets no second slash. An empty folder
// gives a bare "bootimg.kbt".
void CCreateBootImgDlg::SetBootImageFolder(const std::string& folder) {
  outputPath_ = folder;
  if (!outputPath_.empty() && outputPath_.back() != '/')
    outputPath_ += '/';
  outputPath_ += "bootimg.kbt";
}

bool CCreateBootImgDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetDlgItemText(IDC_BOOTIMG_DRIVE_LABEL, "Source &drive to read the boot image from:");
  SetDlgItemText(IDC_BOOTIMG_FILE_LABEL, "&Save boot image file as:");
  SetDlgItemText(IDC_BOOTIMG_PATH, outputPath_);
  SetDlgItemText(ui::IDOK, "Create");
  ui::ComboBox drives = Combo(IDC_BOOTIMG_DRIVES);
  // The list is kept in drives_ so that OnOK can map the chosen row back to its drive name.
  drives_ = lister_ ? lister_() : EngineRemovableDrives(api_);
  for (const RemovableDrive& drive : drives_)
    drives.AddString(RemovableDriveRow(drive));
  // The first drive is preselected only when one exists; otherwise the combo stays empty and OnOK
  // uses whatever was typed.
  if (drives.GetCount() > 0)
    drives.SetCurSel(0);
  return true;
}

void CCreateBootImgDlg::OnBrowse() {
  // A file that exists is asked about at OK, where a typed name is too.
  ui::FileRequest request;
  request.open = false;
  request.defaultExt = "kbt";
  request.fileName = "bootimg";
  request.filter = "Boot images (*.kbt)|*.kbt||";
  // The file chooser starts in the folder of the current path.
  request.initialDir = std::filesystem::path(outputPath_).parent_path().string();
  const std::vector<std::string> chosen = ui::Services().files->ChooseFiles(window(), request);
  // Cancelling the chooser, or getting an empty name from it, leaves the path as it was.
  if (chosen.empty() || chosen.front().empty())
    return;
  // The chosen file is kept as it is: a separator after it would name a
  // folder that the engine cannot create the image as.
  outputPath_ = chosen.front();
  SetDlgItemText(IDC_BOOTIMG_PATH, outputPath_);
}

void CCreateBootImgDlg::OnOK() {
  // The combo is a drop-down with an editable field, so its text may be a listed row or typed
  // text.
  driveText_ = DriveTextOfChoice(GetDlgItemText(IDC_BOOTIMG_DRIVES), drives_);
  outputPath_ = GetDlgItemText(IDC_BOOTIMG_PATH);
  const app::ReplaceAnswer answer =
      app::AskBeforeReplacing({outputPath_}, [this](const std::string& question) {
        return ui::Services().messageBoxes->Show(
            window(), {question, "Boot Image", app::kReplaceQuestionType});
      });
  // If the answer stops the action, the dialog stays open so another path can be given.
  if (!answer.go)
    return;
  // Replacing is requested from the engine only for a path the user agreed to replace.
  const uint32_t flags = answer.Agreed(outputPath_) ? TK_WRITE_REPLACE : 0;
  TKError_t err{};
  int made = 0;
  {
    app::BusyWindowScope busy("filecopy.avi", "Boot Image", "Creating boot image, please wait...",
                              false, false, {{app::TGT_ACTION, app::IDC_BUSY_LINE2}}, this);
    // Without an api the engine is not called and made stays 0, so only the general failure
    // sentence is shown, because err stays zeroed.
    made = api_ && api_->mf_CreateBootImage(api_->mf_GetCommandMode(), &err, driveText_.c_str(),
                                            outputPath_.c_str(), flags);
  }
  if (made) {
    created_ = true;
    EndDialog(ui::IDOK);
    return;
  }
  // The engine's reason says what failed: the disk, the drive or the file
  // the image was to go to. The advice about the disk is for the disk alone.
  ui::MessageBoxRequest box;
  box.text = "Boot image creation was not successful.";
  // The engine's text is added only when it is non-empty, and it is read no further than its
  // array's size.
  if (const std::size_t n = strnlen(err.ErrorText, sizeof err.ErrorText))
    box.text += "\n" + std::string(err.ErrorText, n);
  if (err.ErrorCode == TK_ERR_NO_BOOT_DISK || err.ErrorCode == TK_ERR_NO_DISC)
    box.text += "\nMake sure there is a valid disk in the selected drive.";
  box.caption = "Boot image creation error";
  box.type = ui::MB_OK;
  ui::Services().messageBoxes->Show(window(), box);
}

// No lister is passed, so the dialog lists the drives from the engine scan.
std::string RunCreateBootImage(CKELNApi* api, const std::string& folder, ui::Wnd* parent) {
  CCreateBootImgDlg dlg(api, parent);
  dlg.SetBootImageFolder(folder);
  dlg.DoModal();
  return dlg.GetBootImagePath();
}

}  // namespace shell

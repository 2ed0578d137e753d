#include <app/shellutil/dirselectiondlg.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/shellutil/folderguard.h>
#include <app/shellutil/shellutilids.h>
#include <controls/shell/shellfolders.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>
#include <win/knownfolders.h>

namespace app {

const int CDirSelectionDlg::IDD = IDD_DIR_SELECTION;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CDirSelectionDlg::IDD,
    "Directory Selection",
    238,
    132,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_DIRSEL_PROMPT, "", 7, 5, 224, 12, ui::SS_NOPREFIX},
        {Ctl::TreeView, IDC_DIRSEL_TREE, "", 7, 18, 223, 87,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::TVS_HASLINES | ui::TVS_HASBUTTONS |
             ui::TVS_LINESATROOT | ui::TVS_SHOWSELALWAYS},
        {Ctl::Button, IDC_DIRSEL_NEW_FOLDER, "&New Folder", 7, 112, 50, 14, ui::WS_TABSTOP,
         IDS_NEW_FOLDER},
        {Ctl::Button, ui::IDOK, "OK", 128, 112, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 181, 112, 50, 14, ui::WS_TABSTOP, IDS_CANCEL},
    },
    IDS_DIR_SELECTION};
const ui::TemplateRegistration kRegistration(kTemplate);

constexpr char kRefusedFormat[] =
    "It is not allowed to select: %s\nor a sub-directory of this directory";

}  // namespace

CDirSelectionDlg::CDirSelectionDlg(std::string caption, std::string prompt, bool showNewFolder,
                                   bool allowSystemFolders, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      showNewFolder_(showNewFolder),
      allowSystemFolders_(allowSystemFolders) {
  On(ui::BN_CLICKED, IDC_DIRSEL_NEW_FOLDER, &CDirSelectionDlg::OnNewFolder);
}

CDirSelectionDlg::~CDirSelectionDlg() = default;

bool CDirSelectionDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  tree_ = std::make_unique<keln::controls::ShellFolderTree>(Tree(IDC_DIRSEL_TREE));
  tree_->SetRoot("/");
  std::string start = initialDir_;
  if (start.empty() || !tree_->SelectPath(start)) {
    if (std::optional<std::filesystem::path> home = keln::win::homeFolder())
      tree_->SelectPath(home->string());
  }
  SetDlgItemText(IDC_DIRSEL_PROMPT, prompt_);
  SetWindowText(caption_);
  ShowDlgItem(IDC_DIRSEL_NEW_FOLDER, showNewFolder_);
  return true;
}

void CDirSelectionDlg::OnOK() {
  const std::string chosen = tree_ ? tree_->GetSelectedPath() : std::string();
  if (chosen.empty())
    return;
  if (!allowSystemFolders_) {
    if (std::optional<std::string> refused = FindProtectedFolder(chosen)) {
      std::string text = kRefusedFormat;
      text.replace(text.find("%s"), 2, *refused);
      ui::Services().messageBoxes->Show(
          GetSafeHwnd(), {text, UiText(IDS_DIR_SELECTION), ui::MB_OK | ui::MB_ICONEXCLAMATION});
      return;
    }
  }
  selectedDir_ = chosen;
  EndDialog(ui::IDOK);
}

void CDirSelectionDlg::OnCancel() {
  selectedDir_.clear();
  EndDialog(ui::IDCANCEL);
}

void CDirSelectionDlg::OnNewFolder() {
  const std::string parent = tree_ ? tree_->GetSelectedPath() : std::string();
  if (parent.empty())
    return;
  const std::string made = keln::controls::CreateNewFolder(parent, "New Folder");
  if (made.empty())
    return;
  tree_->RefreshFolder(parent);
  tree_->SelectPath(made);
}

}  // namespace app

/*
 * Runs a modal folder chooser: a shell folder tree rooted at "/" with a path field below it that
 * mirrors the tree's selection and also accepts a typed path. The constructor only connects the
 * handlers, because tree_ is created in OnInitDialog; every handler checks tree_ before using it.
 * OnOK picks either the typed path or the selected one, checks it through folderchoice.h, and
 * either explains the refusal or stores the checked folder and closes.
 */
#include <app/shellutil/dirselectiondlg.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/shellutil/folderchoice.h>
#include <app/shellutil/shellutilids.h>
#include <controls/shell/shellfolders.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <QWidget>

#include <win/knownfolders.h>
#include <optional>
#include <vector>

namespace app {

const int CDirSelectionDlg::IDD = IDD_DIR_SELECTION;

namespace {

using ui::Ctl;

// Larger than the other system's 238 by 132 units, with the selected
// folder's path under the tree where it can be read and typed; the window
// can grow from there.
const ui::DialogTemplate kTemplate{
    CDirSelectionDlg::IDD,
    "Directory Selection",
    280,
    230,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_DIRSEL_PROMPT, "", 7, 5, 266, 12, ui::SS_NOPREFIX},
        {Ctl::TreeView, IDC_DIRSEL_TREE, "", 7, 18, 266, 156,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::TVS_HASLINES | ui::TVS_HASBUTTONS |
             ui::TVS_LINESATROOT | ui::TVS_SHOWSELALWAYS},
        {Ctl::Static, IDC_DIRSEL_PATH_LABEL, "&Folder:", 7, 182, 32, 9, 0, IDS_DIRSEL_PATH_LABEL},
        {Ctl::Edit, IDC_DIRSEL_PATH, "", 40, 180, 233, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Button, IDC_DIRSEL_NEW_FOLDER, "&New Folder", 7, 209, 50, 14, ui::WS_TABSTOP,
         IDS_NEW_FOLDER},
        {Ctl::Button, ui::IDOK, "OK", 170, 209, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 223, 209, 50, 14, ui::WS_TABSTOP, IDS_CANCEL},
    },
    IDS_DIR_SELECTION};
// Registers kTemplate so that the dialog built with IDD gets this layout.
const ui::TemplateRegistration kRegistration(kTemplate);

// Only the tree grows in both directions. The prompt widens with the window, the path row and New
// Folder stay at the bottom edge, and OK and Cancel stay at the bottom-right corner.
const std::vector<ControlAnchor> kAnchors = {
    {IDC_DIRSEL_PROMPT, kGrowX},     {IDC_DIRSEL_TREE, kGrowX | kGrowY},
    {IDC_DIRSEL_PATH_LABEL, kMoveY}, {IDC_DIRSEL_PATH, kGrowX | kMoveY},
    {IDC_DIRSEL_NEW_FOLDER, kMoveY}, {ui::IDOK, kMoveX | kMoveY},
    {ui::IDCANCEL, kMoveX | kMoveY},
};

}  // namespace

CDirSelectionDlg::CDirSelectionDlg(std::string caption, std::string prompt, bool showNewFolder,
                                   bool allowSystemFolders, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      showNewFolder_(showNewFolder),
      allowSystemFolders_(allowSystemFolders) {
  // These run on later notifications; tree_ is still null at this point.
  On(ui::BN_CLICKED, IDC_DIRSEL_NEW_FOLDER, &CDirSelectionDlg::OnNewFolder);
  On(ui::TVN_SELCHANGED, IDC_DIRSEL_TREE, &CDirSelectionDlg::OnSelectionChanged);
}

CDirSelectionDlg::~CDirSelectionDlg() = default;

bool CDirSelectionDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The base OnInitDialog runs first, so the tree control exists when it is wrapped here.
  tree_ = std::make_unique<keln::controls::ShellFolderTree>(Tree(IDC_DIRSEL_TREE));
  (void)tree_->SetRoot("/");  // the root folder is always there
  // Falls back to the home folder when no initial folder was set or it cannot be selected. For
  // example, an initial "/gone" that no longer exists ends with the home folder selected.
  std::string start = initialDir_;
  if (start.empty() || !tree_->SelectPath(start)) {
    if (std::optional<std::filesystem::path> home = keln::win::homeFolder())
      (void)tree_->SelectPath(home->string());  // a home that is gone leaves none chosen
  }
  SetDlgItemText(IDC_DIRSEL_PROMPT, prompt_);
  SetWindowText(caption_);
  ShowDlgItem(IDC_DIRSEL_NEW_FOLDER, showNewFolder_);
  // Fills the path field with whatever ended up selected, which may be nothing.
  OnSelectionChanged();
  // The template's size is the smallest the window takes.
  window()->setMinimumSize(window()->size());
  window()->setSizeGripEnabled(true);
  // Anchors are attached after the minimum size is fixed, so they start from the template's
  // layout.
  anchors_.Attach(*this, kAnchors);
  return true;
}

void CDirSelectionDlg::OnSelectionChanged() {
  if (tree_)
    SetDlgItemText(IDC_DIRSEL_PATH, tree_->GetSelectedPath());
}

void CDirSelectionDlg::OnOK() {
  const std::string selected = tree_ ? tree_->GetSelectedPath() : std::string();
  const std::string typed = GetDlgItemText(IDC_DIRSEL_PATH);
  // A path typed over the selected one is taken when it names a folder.
  const bool typedOver = typed != selected && typed.find_first_not_of(" \t") != std::string::npos;
  const std::string path = typedOver ? typed : selected;
  // With nothing selected and nothing typed, OK does nothing and the dialog stays open.
  if (path.empty())
    return;
  // A typed path must also name an existing folder; a tree selection goes only through the
  // system-folder guard.
  const FolderCheck check = typedOver ? CheckTypedFolder(path, allowSystemFolders_)
                                      : CheckChosenFolder(path, allowSystemFolders_);
  if (check.refusal != FolderRefusal::None) {
    ui::Services().messageBoxes->Show(
        GetSafeHwnd(), {FolderRefusalText(check, path, IDS_DIRSEL_NO_FOLDER),
                        UiText(IDS_DIR_SELECTION), ui::MB_OK | ui::MB_ICONEXCLAMATION});
    // Focus goes back to the field only when its text names no folder, since that text is what
    // needs correcting.
    if (check.refusal == FolderRefusal::NoFolder)
      if (QWidget* field = GetDlgItem(IDC_DIRSEL_PATH))
        field->setFocus();
    return;
  }
  // Stores the checked, normalized folder, not the raw text from the field.
  selectedDir_ = check.folder;
  EndDialog(ui::IDOK);
}

void CDirSelectionDlg::OnCancel() {
  // Clears the result so that GetSelectedDir is empty after Cancel.
  selectedDir_.clear();
  EndDialog(ui::IDCANCEL);
}

void CDirSelectionDlg::OnNewFolder() {
  const std::string parent = tree_ ? tree_->GetSelectedPath() : std::string();
  if (parent.empty())
    return;
  // An empty result means no folder was made, so the tree is left as it is.
  const std::string made = keln::controls::CreateNewFolder(parent, "New Folder");
  if (made.empty())
    return;
  // The refresh comes first so that the new folder is in the tree before it is selected.
  tree_->RefreshFolder(parent);
  (void)tree_->SelectPath(made);  // the folder just made, shown by the refresh
}

}  // namespace app

#include <project/views/formviewexplorertree.h>

#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfoldertree.h>
#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/mdichildwnd.h>
#include <resource/commands.h>

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <project/views/datachildframe.h>
#include <project/views/projectviewids.h>
#include <project/views/viewdiscinfolist.h>

namespace project {

const int CFormViewExplorerTree::IDD = IDD_EXPLORER_TREE;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CFormViewExplorerTree::IDD,
    "",
    150,
    120,
    0,
    8,
    {
        {Ctl::Button, IDC_EXPLORER_TREE_REFRESH, "&Refresh", 0, 0, 150, 12, ui::WS_TABSTOP},
        {Ctl::TreeView, IDC_EXPLORER_TREE_FOLDERS, "", 0, 13, 150, 107,
         ui::WS_TABSTOP | ui::TVS_HASLINES | ui::TVS_HASBUTTONS | ui::TVS_LINESATROOT |
             ui::TVS_SHOWSELALWAYS},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The wait cursor while a drive is read on the GUI thread.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

CFormViewExplorerTree::CFormViewExplorerTree()
    : ui::FormView(IDD), discInfo_(std::make_unique<TKDiscInfoEx_t>()) {
  OnCommand(res::ID_VIEW_REFRESH, &CFormViewExplorerTree::OnRefresh);
  OnUpdateCommandUI(res::ID_VIEW_REFRESH,
                    [this](ui::CmdUI& cmd) { cmd.Enable(folders_ != nullptr); });
  On(ui::BN_CLICKED, IDC_EXPLORER_TREE_REFRESH, &CFormViewExplorerTree::OnRefresh);
  OnCommand(res::ID_VIEW_LEVEL_UP, [this] {
    if (ui::HTREEITEM up = ParentOfSelection())
      (void)folders_->Tree().SelectItem(up);  // an item of the tree
  });
  OnUpdateCommandUI(res::ID_VIEW_LEVEL_UP,
                    [this](ui::CmdUI& cmd) { cmd.Enable(ParentOfSelection() != nullptr); });
  On(ui::TVN_SELCHANGED, IDC_EXPLORER_TREE_FOLDERS, &CFormViewExplorerTree::OnSelectionChanged);
  On(ui::NM_RCLICK, IDC_EXPLORER_TREE_FOLDERS, &CFormViewExplorerTree::OnRightClick);
}

CFormViewExplorerTree::~CFormViewExplorerTree() = default;

ui::HTREEITEM CFormViewExplorerTree::ParentOfSelection() const {
  if (!folders_)
    return nullptr;
  ui::TreeCtrl& tree = folders_->Tree();
  const ui::HTREEITEM selected = tree.GetSelectedItem();
  return selected ? tree.GetParentItem(selected) : nullptr;
}

void CFormViewExplorerTree::OnInitialUpdate() {
  ui::FormView::OnInitialUpdate();
  if (folders_)
    return;
  folders_ =
      std::make_unique<keln::controls::ShellFolderTree>(Form().Tree(IDC_EXPLORER_TREE_FOLDERS));
  // A drive's folder shows the drive's name until a selection says more.
  folders_->SetLabeller([this](const std::string& path) -> std::optional<std::string> {
    if (std::optional<ExplorerDrive> drive = DriveAt(shownDrives_, path))
      return drive->name;
    return std::nullopt;
  });
  ShowRoots();
  folders_->SetFileList(list_);
  // The pane's keys are the folders': F6 into the pane puts the keyboard
  // there, as a click in the tree does.
  if (QWidget* tree = GetDlgItem(IDC_EXPLORER_TREE_FOLDERS))
    GetSafeHwnd()->setFocusProxy(tree);
}

void CFormViewExplorerTree::ShowRoots() {
  shownDrives_ = drives_ ? drives_->Drives() : std::vector<ExplorerDrive>{};
  // The recorders first, then "/" open: below an open "/" they would lie
  // out of sight under every folder of the host.
  std::vector<std::string> roots;
  for (const ExplorerDrive& d : shownDrives_)
    roots.push_back(d.folder);
  roots.push_back("/");
  (void)folders_->SetRoots(roots, roots.size() - 1);  // "/" is always there
}

void CFormViewExplorerTree::SetFileList(keln::controls::ShellFileList* list) {
  list_ = list;
  if (folders_)
    folders_->SetFileList(list);
}

void CFormViewExplorerTree::OnSize(int cx, int cy) {
  if (QWidget* button = GetDlgItem(IDC_EXPLORER_TREE_REFRESH))
    button->setGeometry(0, 0, cx, 20);
  if (QWidget* tree = GetDlgItem(IDC_EXPLORER_TREE_FOLDERS))
    tree->setGeometry(0, 21, cx, cy > 20 ? cy - 20 : 0);
}

void CFormViewExplorerTree::OnRefresh() {
  if (!folders_)
    return;
  const std::string kept = folders_->GetSelectedPath();
  // The drives are asked again: one may have come, gone or changed its
  // disc, and the labels start from the drives' names.
  ShowRoots();
  if (!kept.empty())
    (void)folders_->SelectPath(kept);  // a folder that went leaves none chosen
}

void CFormViewExplorerTree::OnRightClick() {
  // The item under the mouse is selected, so that what follows acts on it.
  ui::TreeCtrl& tree = folders_->Tree();
  const QWidget* w = GetDlgItem(IDC_EXPLORER_TREE_FOLDERS);
  if (!w)
    return;
  if (ui::HTREEITEM item = tree.HitTest(w->mapFromGlobal(QCursor::pos())))
    (void)tree.SelectItem(item);  // an item of the tree
}

DriveRead CFormViewExplorerTree::ReadDiscInfo(const std::string& folder) {
  CRecorder* recorder = drives_ ? drives_->TakeFreeRecorder(folder) : nullptr;
  if (!recorder)
    return DriveRead::NoRecorder;
  *discInfo_ = TKDiscInfoEx_t{};
  const bool read = ReadDiscWithOneTry(*recorder, discInfo_.get());
  drives_->GiveBack(recorder);
  return read ? DriveRead::Read : DriveRead::NoDisc;
}

void CFormViewExplorerTree::ShowPane(bool explorerList) {
  if (auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame()))
    frame->ShowPaneView(explorerList ? CDataChildFrame::kExplorerList
                                     : CDataChildFrame::kDiscInfoList);
}

void CFormViewExplorerTree::ShowDiscInfo(const std::string& drivePath) {
  if (!discInfoList_)
    return;
  switch (discInfoShows_) {
    case DiscInfoShows::Properties:
      discInfoList_->ShowDiscInformation(*discInfo_);
      break;
    case DiscInfoShows::Tracks:
      discInfoList_->ShowTracks(*discInfo_, 1, drivePath);
      break;
    case DiscInfoShows::NoDisc:
      discInfoList_->ShowNoDisc();
      break;
    case DiscInfoShows::DeviceLocked:
      discInfoList_->ShowDeviceLocked();
      break;
    case DiscInfoShows::Nothing:
      // The pane shows the folder's files: the list's lookup would answer
      // for tracks nobody sees.
      discInfoList_->StopLookup();
      break;
  }
}

void CFormViewExplorerTree::OnSelectionChanged(ui::NotifyInfo& n) {
  WaitCursor wait;
  if (!n.hItem) {
    ShowPane(true);
    path_.clear();
    discInfoShows_ = DiscInfoShows::Nothing;
    ShowDiscInfo({});
    return;
  }
  const std::string path = folders_->GetItemPath(n.hItem);
  const std::optional<ExplorerDrive> drive = DriveAt(shownDrives_, path);
  const DriveRead read = drive ? ReadDiscInfo(drive->folder) : DriveRead::NoRecorder;
  const ExplorerSelection s = ExplorerSelectionFor(drive, read, *discInfo_);
  if (drive && read == DriveRead::Read && s.explorerList) {
    // The list shows the files of the disc just read, not those of the
    // disc the folder last showed.
    drives_->Mount(drive->folder);
    if (list_)
      list_->Refresh();
  }
  ShowPane(s.explorerList);
  discInfoShows_ = s.shows;
  ShowDiscInfo(drive ? drive->folder : std::string());
  if (!s.label.empty())
    (void)folders_->Tree().SetItemText(n.hItem, s.label);  // the item just selected
  path_ = s.keepPath ? path : std::string();
}

}  // namespace project

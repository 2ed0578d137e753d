#include <project/views/formviewexplorerlist.h>

#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfolders.h>
#include <kelnui/dlgtemplate.h>
#include <resource/commands.h>

#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

#include <project/views/explorerrules.h>
#include <project/views/kelnprojectlistbase.h>
#include <project/views/projectviewids.h>

namespace project {

const int CFormViewExplorerList::IDD = IDD_EXPLORER_LIST;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{CFormViewExplorerList::IDD,
                                   "",
                                   200,
                                   120,
                                   0,
                                   8,
                                   {
                                       {Ctl::ListView, IDC_EXPLORER_LIST_FILES, "", 0, 0, 200, 120,
                                        ui::WS_TABSTOP | ui::LVS_SHOWSELALWAYS},
                                   }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The list's view for each view command.
int viewFor(int id) {
  switch (id) {
    case res::ID_VIEW_LARGE_ICONS:
      return ui::LV_VIEW_ICON;
    case res::ID_VIEW_SMALL_ICONS:
      return ui::LV_VIEW_SMALLICON;
    case res::ID_VIEW_LIST:
      return ui::LV_VIEW_LIST;
    default:
      return ui::LV_VIEW_DETAILS;
  }
}

constexpr int kViewCommands[] = {res::ID_VIEW_DETAILS, res::ID_VIEW_LARGE_ICONS, res::ID_VIEW_LIST,
                                 res::ID_VIEW_SMALL_ICONS};

}  // namespace

CFormViewExplorerList::CFormViewExplorerList() : ui::FormView(IDD) {
  OnCommand(res::ID_VIEW_REFRESH, &CFormViewExplorerList::OnRefresh);
  OnUpdateCommandUI(res::ID_VIEW_REFRESH,
                    [this](ui::CmdUI& cmd) { cmd.Enable(files_ != nullptr); });
  OnCommand(res::ID_EDIT_SELECT_ALL, [this] {
    if (files_)
      files_->SelectAll();
  });
  OnUpdateCommandUI(res::ID_EDIT_SELECT_ALL, [this](ui::CmdUI& cmd) {
    cmd.Enable(files_ && files_->List().GetItemCount() > 0);
  });
  OnCommand(res::ID_VIEW_LEVEL_UP, [this] {
    if (files_)
      (void)files_->UpOneLevel();  // at the top, or below one it cannot read, it stays
  });
  OnUpdateCommandUI(res::ID_VIEW_LEVEL_UP, [this](ui::CmdUI& cmd) {
    cmd.Enable(files_ && !keln::controls::ParentFolder(files_->GetFolder()).empty());
  });
  OnCommand(res::ID_EDIT_COPY_TO_PROJECT, &CFormViewExplorerList::OnCopyFiles);
  // Files chosen here, and a project list that takes files.
  OnUpdateCommandUI(res::ID_EDIT_COPY_TO_PROJECT, [this](ui::CmdUI& cmd) {
    CKELNProjectListBase* list = projectList_ ? projectList_() : nullptr;
    cmd.Enable(list && list->AcceptsFiles() && !PathsToCopy().empty());
  });
  for (int id : kViewCommands) {
    OnCommand(id, [this, id] { SetViewStyle(id); });
    OnUpdateCommandUI(id, &CFormViewExplorerList::OnUpdateViewStyle);
  }
  On(ui::LVN_BEGINDRAG, IDC_EXPLORER_LIST_FILES, &CFormViewExplorerList::OnBeginDrag);
}

CFormViewExplorerList::~CFormViewExplorerList() = default;

void CFormViewExplorerList::SetDrives(ExplorerDrives* drives) {
  drives_ = drives;
  Label();
}

void CFormViewExplorerList::OnInitialUpdate() {
  ui::FormView::OnInitialUpdate();
  if (files_)
    return;
  files_ =
      std::make_unique<keln::controls::ShellFileList>(Form().ListView(IDC_EXPLORER_LIST_FILES));
  (void)files_->List().SetView(ui::LV_VIEW_DETAILS);  // a view of the list's
  // Labels are worked out when the drives are read (Label), never while
  // the list paints: a lookup here must not open a recorder.
  files_->SetLabeller([this](const std::string& path) -> std::optional<std::string> {
    const std::optional<ExplorerDrive> drive = DriveAt(shownDrives_, path);
    if (!drive)
      return std::nullopt;
    const bool locked = std::find(lockedFolders_.begin(), lockedFolders_.end(), drive->folder) !=
                        lockedFolders_.end();
    return DriveListLabel(*drive, locked);
  });
  Label();
  // The pane's keys are the files': F6 into the pane puts the keyboard
  // there, as a click in the list does.
  if (QWidget* list = GetDlgItem(IDC_EXPLORER_LIST_FILES))
    GetSafeHwnd()->setFocusProxy(list);
}

void CFormViewExplorerList::Label() {
  shownDrives_ = drives_ ? drives_->Drives() : std::vector<ExplorerDrive>{};
  lockedFolders_.clear();
  for (const ExplorerDrive& d : shownDrives_)
    if (drives_->IsLocked(d.folder))
      lockedFolders_.push_back(d.folder);
}

void CFormViewExplorerList::OnSize(int cx, int cy) {
  if (QWidget* w = GetDlgItem(IDC_EXPLORER_LIST_FILES))
    w->setGeometry(0, 0, cx, cy);
}

void CFormViewExplorerList::OnRefresh() {
  Label();
  if (files_)
    files_->Refresh();
}

std::vector<std::string> CFormViewExplorerList::PathsToCopy() const {
  if (!files_)
    return {};
  return CopyablePaths(files_->GetSelectedPaths(), shownDrives_);
}

void CFormViewExplorerList::OnCopyFiles() {
  const std::vector<std::string> paths = PathsToCopy();
  if (paths.empty())
    return;
  CKELNProjectListBase* list = projectList_ ? projectList_() : nullptr;
  // A list that refuses drops (a physical image's track, which the engine
  // adds no file to) refuses the copy alike, with no box for each file.
  if (list && list->AcceptsFiles())
    list->AddFiles(paths);
}

void CFormViewExplorerList::OnBeginDrag(ui::NotifyInfo&) {
  const std::vector<std::string> paths = PathsToCopy();
  if (paths.empty())
    return;
  // The project's lists take the drag as they take files from the desktop.
  QList<QUrl> urls;
  for (const std::string& p : paths)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  auto* drag = new QDrag(GetDlgItem(IDC_EXPLORER_LIST_FILES));
  drag->setMimeData(mime);
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void CFormViewExplorerList::SetViewStyle(int id) {
  if (files_)
    (void)files_->List().SetView(viewFor(id));  // viewFor answers a view of the list's
}

void CFormViewExplorerList::OnUpdateViewStyle(ui::CmdUI& cmd) {
  cmd.SetCheck(files_ && files_->List().GetView() == viewFor(cmd.Id()) ? 1 : 0);
}

}  // namespace project

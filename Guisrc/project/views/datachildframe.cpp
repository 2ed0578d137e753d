/*
 * Builds and switches the four panes of a project frame on a 2x2 static splitter. The upper right
 * position stacks the explorer list and the disc-information list, and the lower right stacks the
 * track list and the file list; ShowView brings one view of a stack forward by its id. The two
 * shown flags mirror which view of each stack is forward, and ShowPaneView reads them to skip
 * switches already made. The typed accessors look a view up by id and dynamic_cast it, giving null
 * when the cast fails.
 */
#include <project/views/datachildframe.h>

#include <kelnui/view.h>

#include <QWidget>

#include <project/views/formviewexplorerlist.h>
#include <project/views/formviewexplorertree.h>
#include <project/views/viewdiscinfolist.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>

namespace project {

// Both flags are set to match the views this method brings forward at its end. A template view
// that is not a CViewImageFileList is replaced by a new one, and reassigning the unique_ptr
// destroys the template's view.
bool CDataChildFrame::OnCreateClient(const ui::CreateContext& context) {
  explorerListShown_ = true;
  fileListShown_ = true;
  // The template's view is the file list; the other panes' views are the frame's.
  std::unique_ptr<ui::View> fileList = TakeTemplateView();
  if (!dynamic_cast<CViewImageFileList*>(fileList.get()))
    fileList = std::make_unique<CViewImageFileList>();
  if (!splitter_.CreateStatic(ClientArea(), 2, 2))
    return false;
  explorerTreeId_ = splitter_.AddView(0, 0, std::make_unique<CFormViewExplorerTree>(), context);
  auto discInfo = std::make_unique<CViewDiscInfoList>();
  discInfo->SetDrives(drives_);
  discInfoListId_ = splitter_.AddView(0, 1, std::move(discInfo), context);
  explorerListId_ = splitter_.AddView(0, 1, std::make_unique<CFormViewExplorerList>(), context);
  // A failed project tree returns at once. The other ids are checked together below, so a failure
  // among them is only noticed after every later view has been added.
  projectTreeId_ = splitter_.AddView(1, 0, std::make_unique<CViewImageTree>(), context);
  if (!projectTreeId_)
    return false;
  trackListId_ = splitter_.AddView(1, 1, std::make_unique<CViewImageTrackList>(), context);
  fileListId_ = splitter_.AddView(1, 1, std::move(fileList), context);
  if (!explorerTreeId_ || !discInfoListId_ || !explorerListId_ || !trackListId_ || !fileListId_)
    return false;
  // The views were all made just above.
  (void)splitter_.ShowView(explorerListId_);
  (void)splitter_.ShowView(fileListId_);
  // The explorer list is made first, so that the tree drives it from its
  // first selection; copies go to the list the lower right pane shows.
  CFormViewExplorerList* files = ExplorerList();
  CFormViewExplorerTree* folders = ExplorerTree();
  // files and folders come from the casting accessors. Every id was checked as nonzero above, and
  // each view was made as the type its accessor casts to.
  files->SetDrives(drives_);
  // The list gets a callback rather than a pointer, so each copy looks up whatever view the lower
  // right pane shows at that moment. The cast yields null when that view is not a
  // CKELNProjectListBase.
  files->SetProjectList([this] { return dynamic_cast<CKELNProjectListBase*>(ListPaneView()); });
  files->SendInitialUpdate();
  folders->SetDrives(drives_);
  folders->SetFileList(files->Files());
  folders->SetDiscInfoList(DiscInfoList());
  // The upper row starts 240 px tall with a minimum of 0. The columns are then split to half the
  // client width each.
  splitter_.SetRowInfo(0, 240, 0);
  SplitColumnsEvenly();
  // The file list starts as the active view, matching fileListShown_ being true.
  SetActiveView(splitter_.GetView(fileListId_), false);
  return true;
}

// With no client area, both columns get width 0. Example: an 801 px wide area gives 400 and 400.
// RecalcLayout applies the widths, and repaint draws the new split at once.
void CDataChildFrame::SplitColumnsEvenly() {
  QWidget* area = ClientArea();
  const int half = area ? area->width() / 2 : 0;
  splitter_.SetColumnInfo(0, half, 0);
  splitter_.SetColumnInfo(1, half, 0);
  splitter_.RecalcLayout();
  if (QWidget* w = splitter_.widget())
    w->repaint();
}

CViewImageTrackList* CDataChildFrame::TrackList() const {
  return dynamic_cast<CViewImageTrackList*>(splitter_.GetView(trackListId_));
}

CViewImageTree* CDataChildFrame::Tree() const {
  return dynamic_cast<CViewImageTree*>(splitter_.GetView(projectTreeId_));
}

CFormViewExplorerTree* CDataChildFrame::ExplorerTree() const {
  return dynamic_cast<CFormViewExplorerTree*>(splitter_.GetView(explorerTreeId_));
}

CFormViewExplorerList* CDataChildFrame::ExplorerList() const {
  return dynamic_cast<CFormViewExplorerList*>(splitter_.GetView(explorerListId_));
}

CViewDiscInfoList* CDataChildFrame::DiscInfoList() const {
  return dynamic_cast<CViewDiscInfoList*>(splitter_.GetView(discInfoListId_));
}

CViewImageFileList* CDataChildFrame::FileList() const {
  return dynamic_cast<CViewImageFileList*>(splitter_.GetView(fileListId_));
}

// Returns whichever view pane (1,1) has forward, which is not necessarily the file list.
ui::View* CDataChildFrame::ListPaneView() const {
  return splitter_.GetPane(1, 1);
}

// Kinds outside PaneKind do nothing.
void CDataChildFrame::ShowPaneView(int kind) {
  // Every pane's view was made with the frame.
  switch (kind) {
    // Unlike kDiscInfoList, this switches even when the disc-information list is already forward,
    // and it always re-shows the folder tree.
    case kDiscInfoAlways:
      (void)splitter_.ShowView(explorerTreeId_);
      (void)splitter_.ShowView(discInfoListId_);
      explorerListShown_ = false;
      break;
    // Skips the switch when the explorer list is already forward.
    case kExplorerList:
      if (explorerListShown_)
        return;
      (void)splitter_.ShowView(explorerTreeId_);
      (void)splitter_.ShowView(explorerListId_);
      explorerListShown_ = true;
      break;
    // Skips the switch when the disc-information list is already forward.
    case kDiscInfoList:
      if (!explorerListShown_)
        return;
      (void)splitter_.ShowView(explorerTreeId_);
      (void)splitter_.ShowView(discInfoListId_);
      explorerListShown_ = false;
      break;
    case kTrackList:
    case kFileList: {
      const bool toFiles = kind == kFileList;
      if (fileListShown_ == toFiles)
        return;
      (void)splitter_.ShowView(toFiles ? fileListId_ : trackListId_);
      fileListShown_ = toFiles;
      // A frame with no active view takes the newly shown list as its active view.
      if (!GetActiveView())
        SetActiveView(ListPaneView(), false);
      // The list now shown shows the document as it is now.
      if (toFiles)
        FileList()->Refresh();
      else
        TrackList()->Refresh();
      break;
    }
    default:
      break;
  }
}

}  // namespace project

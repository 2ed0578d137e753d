/*
 * Puts a one-row, two-column splitter inside the view's window: the folder tree on the left, the
 * file list on the right, and both given the same drives. The splitter is kept two pixels past the
 * view's edges at creation and on every resize.
 */
#include <project/views/explorerview.h>

#include <QWidget>

#include <project/views/formviewexplorerlist.h>
#include <project/views/formviewexplorertree.h>

namespace project {

// Example: a 300x200 view gets a splitter at (-2,-2) sized 304x204. Nothing happens before the
// splitter has a widget.
void PlaceSplitterBeyondEdges(ui::SplitterWnd& splitter, int cx, int cy) {
  if (QWidget* w = splitter.widget()) {
    w->setGeometry(-2, -2, cx + 4, cy + 4);
    w->update();
  }
}

// Fails when the view has no window yet. The left column starts 240 px wide. The list's initial
// update runs before the tree is handed the list's files and updated, the same order
// CDataChildFrame uses.
bool CExplorerView::OnCreate(const ui::CreateContext& context) {
  if (!GetSafeHwnd() || !splitter_.CreateStatic(GetSafeHwnd(), 1, 2))
    return false;
  auto tree = std::make_unique<CFormViewExplorerTree>();
  auto list = std::make_unique<CFormViewExplorerList>();
  tree->SetDrives(drives_);
  list->SetDrives(drives_);
  treeId_ = splitter_.AddView(0, 0, std::move(tree), context);
  listId_ = splitter_.AddView(0, 1, std::move(list), context);
  if (!treeId_ || !listId_)
    return false;
  splitter_.SetColumnInfo(0, 240, 0);
  List()->SendInitialUpdate();
  Tree()->SetFileList(List()->Files());
  Tree()->SendInitialUpdate();
  PlaceSplitterBeyondEdges(splitter_, GetSafeHwnd()->width(), GetSafeHwnd()->height());
  return true;
}

void CExplorerView::OnSize(int cx, int cy) {
  PlaceSplitterBeyondEdges(splitter_, cx, cy);
}

CFormViewExplorerTree* CExplorerView::Tree() const {
  return dynamic_cast<CFormViewExplorerTree*>(splitter_.GetView(treeId_));
}

CFormViewExplorerList* CExplorerView::List() const {
  return dynamic_cast<CFormViewExplorerList*>(splitter_.GetView(listId_));
}

}  // namespace project

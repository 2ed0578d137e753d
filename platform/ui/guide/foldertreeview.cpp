#include <guide/foldertreeview.h>

namespace guide {

CFolderTreeView::CFolderTreeView() {
  OnNotifyReflect(ui::TVN_ITEMEXPANDING, &CFolderTreeView::OnItemExpanding);
  OnNotifyReflect(ui::TVN_SELCHANGED, &CFolderTreeView::OnSelChanged);
  OnCommand(ID_UP_ONE_LEVEL, &CFolderTreeView::OnUpOneLevel);
  OnUpdateCommandUI(ID_UP_ONE_LEVEL, &CFolderTreeView::OnUpdateUpOneLevel);
}

bool CFolderTreeView::PreCreateWindow(ui::CreateStruct& cs) {
  cs.style |= ui::TVS_HASBUTTONS | ui::TVS_HASLINES | ui::TVS_LINESATROOT;
  return true;
}

void CFolderTreeView::OnInitialUpdate() {
  ui::TreeCtrl tree = GetTreeCtrl();
  (void)tree.DeleteAllItems();  // fails only for a view without its tree
  folders_.clear();
  ui::HTREEITEM root = AddFolderNode(ui::TVI_ROOT, "\\", "Volume");
  (void)tree.Expand(root);      // a volume without folders has nothing to open
  (void)tree.SelectItem(root);  // the item was just inserted
}

ui::HTREEITEM CFolderTreeView::AddFolderNode(ui::HTREEITEM parent, const std::string& folder,
                                             const std::string& name) {
  ui::TreeCtrl tree = GetTreeCtrl();
  ui::HTREEITEM item = tree.InsertItem(name, parent);
  (void)tree.SetItemData(item, static_cast<ui::LPARAM>(folders_.size()));  // just inserted
  folders_.push_back(folder);
  // A button now; the subfolders are made when the folder opens.
  if (!GetDocument()->Subfolders(folder).empty())
    (void)tree.SetItemChildren(item, 1);  // the item was just inserted
  return item;
}

std::string CFolderTreeView::FolderOf(ui::HTREEITEM item) const {
  const ui::LPARAM i = GetTreeCtrl().GetItemData(item);
  return item && i >= 0 && static_cast<size_t>(i) < folders_.size()
             ? folders_[static_cast<size_t>(i)]
             : std::string();
}

void CFolderTreeView::OnItemExpanding(ui::NotifyInfo& n) {
  ui::TreeCtrl tree = GetTreeCtrl();
  if (n.action != static_cast<int>(ui::TVE_EXPAND) || tree.GetChildItem(n.hItem))
    return;
  const std::string folder = FolderOf(n.hItem);
  for (const std::string& name : GetDocument()->Subfolders(folder))
    AddFolderNode(n.hItem, JoinFolder(folder, name), name);
}

void CFolderTreeView::OnSelChanged(ui::NotifyInfo& n) {
  if (!n.hItem)
    return;
  GetDocument()->SetCurrentFolder(FolderOf(n.hItem));
  GetDocument()->UpdateAllViews(this, kHintFolderChanged);
}

void CFolderTreeView::OnUpOneLevel() {
  ui::TreeCtrl tree = GetTreeCtrl();
  if (ui::HTREEITEM parent = tree.GetParentItem(tree.GetSelectedItem()))
    (void)tree.SelectItem(parent);  // an item of the tree, and the view refuses no selection
}

void CFolderTreeView::OnUpdateUpOneLevel(ui::CmdUI& cmd) {
  ui::TreeCtrl tree = GetTreeCtrl();
  cmd.Enable(tree.GetParentItem(tree.GetSelectedItem()) != nullptr);
}

}  // namespace guide

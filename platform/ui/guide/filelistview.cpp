#include <guide/filelistview.h>

#include <kelnui/menu.h>

namespace guide {

namespace {

// The context menu as the resources hold it; the program relabels it.
const std::vector<ui::MenuItemTemplate> kFileMenu = {
    {0, "FILE LIST", {{ID_FILE_RENAME, "[Rename]", {}}, {ID_FILE_DELETE, "[Delete]", {}}}}};

}  // namespace

CFileListView::CFileListView() {
  OnNotifyReflect(ui::LVN_ENDLABELEDIT, &CFileListView::OnEndLabelEdit);
  OnNotifyReflect(ui::LVN_COLUMNCLICK, &CFileListView::OnColumnClick);
  OnCommand(ID_FILE_DELETE, &CFileListView::OnDelete);
  OnCommand(ID_FILE_RENAME, &CFileListView::OnRename);
  OnUpdateCommandUI(ID_FILE_DELETE, &CFileListView::OnUpdateNeedsSelection);
  OnUpdateCommandUI(ID_FILE_RENAME, &CFileListView::OnUpdateNeedsSelection);
}

bool CFileListView::PreCreateWindow(ui::CreateStruct& cs) {
  cs.style |= ui::LVS_REPORT | ui::LVS_EDITLABELS | ui::LVS_SHOWSELALWAYS;
  return true;
}

void CFileListView::OnInitialUpdate() {
  ui::ListCtrl list = GetListCtrl();
  list.InsertColumn(0, "Name", ui::LVCFMT_LEFT, 200);
  list.InsertColumn(1, "Size", ui::LVCFMT_RIGHT, 80);
  DragAcceptFiles(true);
  ui::ListView::OnInitialUpdate();  // fills through OnUpdate
}

void CFileListView::OnUpdate(ui::View*, ui::LPARAM, ui::UpdateHint*) {
  Fill();
}

void CFileListView::Fill() {
  ui::ListCtrl list = GetListCtrl();
  (void)list.DeleteAllItems();  // fails only for a view without its list
  const std::vector<Entry>& files = GetDocument()->Files(GetDocument()->GetCurrentFolder());
  for (size_t i = 0; i < files.size(); ++i) {
    const int row = list.InsertItem(static_cast<int>(i), files[i].name);
    // The row was just inserted.
    (void)list.SetItemText(row, 1, std::to_string(files[i].size));
    (void)list.SetItemData(row, static_cast<ui::LPARAM>(i));
  }
  if (list.GetItemCount() > 0)
    (void)list.SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                            ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
}

void CFileListView::OnEndLabelEdit(ui::NotifyInfo& n) {
  // No text: the edit ended with Escape. The list shows the document's
  // names after a rename, so the typed text itself is never taken.
  n.result = 0;
  if (!n.text)
    return;
  CGuideDoc* doc = GetDocument();
  const std::string old = GetListCtrl().GetItemText(n.item, 0);
  if (doc->RenameFile(doc->GetCurrentFolder(), old, *n.text))
    doc->UpdateAllViews(nullptr);
}

void CFileListView::OnColumnClick(ui::NotifyInfo& n) {
  // A second click on the same column turns the order round.
  ascending_ = n.subItem == sortColumn_ ? !ascending_ : true;
  sortColumn_ = n.subItem;
  const std::vector<Entry>& files = GetDocument()->Files(GetDocument()->GetCurrentFolder());
  const int sign = ascending_ ? 1 : -1;
  const bool bySize = sortColumn_ == 1;
  // A row's item data is its place in the document's folder.
  // A list that is not owner data always sorts.
  (void)GetListCtrl().SortItems([&](ui::LPARAM a, ui::LPARAM b) {
    const Entry& x = files[static_cast<size_t>(a)];
    const Entry& y = files[static_cast<size_t>(b)];
    const int order = bySize ? (x.size > y.size) - (x.size < y.size) : x.name.compare(y.name);
    return sign * order;
  });
}

void CFileListView::OnContextMenu(int, QPoint point) {
  ui::ListCtrl list = GetListCtrl();
  if (point == QPoint(-1, -1)) {
    // From the keyboard: the selected row's label, else the list's corner.
    const int row = list.GetNextItem(-1, ui::LVNI_SELECTED);
    point = list.ClientToScreen(row >= 0 ? list.GetItemRect(row, ui::LVIR_LABEL).center()
                                         : QPoint(0, 0));
  }
  ui::Menu menu;
  (void)menu.LoadMenu(kFileMenu);  // a table always makes a menu
  ui::Menu popup = menu.GetSubMenu(0);
  // Both commands are in the table.
  (void)popup.ModifyMenu(ID_FILE_RENAME, ui::MF_BYCOMMAND, ID_FILE_RENAME, "Re&name\tF2");
  (void)popup.ModifyMenu(ID_FILE_DELETE, ui::MF_BYCOMMAND, ID_FILE_DELETE, "D&elete\tDel");
  popup.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, point.x(), point.y(), this);
}

void CFileListView::OnKeyDown(int key, Qt::KeyboardModifiers mods) {
  if (key == Qt::Key_Delete)
    (void)RouteCommand(ID_FILE_DELETE);  // a key no window takes does nothing
  ui::ListView::OnKeyDown(key, mods);
}

void CFileListView::OnDropFiles(const std::vector<std::string>& paths) {
  GetDocument()->AddHostFiles(paths);
  GetDocument()->UpdateAllViews(nullptr);
}

void CFileListView::OnDelete() {
  ui::ListCtrl list = GetListCtrl();
  CGuideDoc* doc = GetDocument();
  for (int row = list.GetNextSelected(-1); row >= 0; row = list.GetNextSelected(row))
    doc->RemoveFile(doc->GetCurrentFolder(), list.GetItemText(row, 0));
  doc->UpdateAllViews(nullptr);
}

void CFileListView::OnRename() {
  const int row = GetListCtrl().GetNextSelected(-1);
  if (row >= 0)
    (void)GetListCtrl().EditLabel(row);  // the view itself may refuse it as it begins
}

void CFileListView::OnUpdateNeedsSelection(ui::CmdUI& cmd) {
  cmd.Enable(GetListCtrl().GetSelectedCount() > 0);
}

}  // namespace guide

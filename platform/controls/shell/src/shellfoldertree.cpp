#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfolders.h>
#include <controls/shell/shellfoldertree.h>
#include <kelnui/filetypes.h>

#include <QDir>
#include <QFileSystemWatcher>

#include <algorithm>
#include <vector>

namespace keln::controls {

namespace {

std::string nameOf(const std::string& path) {
  if (path == "/")
    return path;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when `path` is `root` or lies below it.
bool under(const std::string& path, const std::string& root) {
  if (path == root || root == "/")
    return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

}  // namespace

ShellFolderTree::ShellFolderTree(const ui::TreeCtrl& tree)
    : tree_(tree), watcher_(new QFileSystemWatcher(this)) {
  tree_.AddNotifyHook(this, [this](ui::NotifyInfo& n) { return Reflect(n); });
  tree_.SetImageList(ui::SystemImageList(true));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
          [this](const QString& path) { RefreshFolder(path.toStdString()); });
}

ShellFolderTree::~ShellFolderTree() = default;

bool ShellFolderTree::Reflect(ui::NotifyInfo& n) {
  // Filled first, so the owner sees the children it expands to.
  if (n.code == ui::TVN_ITEMEXPANDING && n.action == static_cast<int>(ui::TVE_EXPAND))
    FillChildren(n.hItem);
  // A folder that cannot be read leaves the list (and what its owner shows
  // of it) on the folder before.
  if (n.code == ui::TVN_SELCHANGED && list_ && n.hItem)
    (void)list_->SetFolder(GetItemPath(n.hItem));
  return false;
}

std::string ShellFolderTree::Label(const std::string& path, const std::string& name) const {
  if (labeller_)
    if (std::optional<std::string> own = labeller_(path))
      return *own;
  return name;
}

ui::HTREEITEM ShellFolderTree::AddItem(ui::HTREEITEM parent, const std::string& path,
                                       const std::string& name, ui::HTREEITEM after) {
  const int closed = ui::GetFileIconIndex(name, ui::FILE_ATTRIBUTE_DIRECTORY, true);
  const int open = ui::GetFileIconIndex(name, ui::FILE_ATTRIBUTE_DIRECTORY, true, true);
  ui::HTREEITEM item = tree_.InsertItem(Label(path, name), closed, open, parent, after);
  if (!item)
    return nullptr;
  const ui::LPARAM id = nextId_++;
  paths_[id] = path;
  // The item was just inserted.
  (void)tree_.SetItemData(item, id);
  if (HasSubfolders(path, hidden_))
    (void)tree_.SetItemChildren(item, 1);
  return item;
}

std::string ShellFolderTree::GetItemPath(ui::HTREEITEM item) const {
  auto it = paths_.find(tree_.GetItemData(item));
  return item && it != paths_.end() ? it->second : std::string();
}

ui::HTREEITEM ShellFolderTree::TopItemFor(const std::string& path) const {
  ui::HTREEITEM best = nullptr;
  std::size_t bestLength = 0;
  for (ui::HTREEITEM top = tree_.GetRootItem(); top; top = tree_.GetNextSiblingItem(top)) {
    const std::string here = GetItemPath(top);
    if (under(path, here) && (!best || here.size() > bestLength)) {
      best = top;
      bestLength = here.size();
    }
  }
  return best;
}

bool ShellFolderTree::UnderARoot(const std::string& path) const {
  return std::any_of(roots_.begin(), roots_.end(),
                     [&](const std::string& root) { return under(path, root); });
}

ui::HTREEITEM ShellFolderTree::FindItem(const std::string& path) const {
  const std::string clean = CleanPath(path);
  // Down from the top folder that holds the path, along the folders it names.
  ui::HTREEITEM item = TopItemFor(clean);
  while (item) {
    const std::string here = GetItemPath(item);
    if (here == clean)
      return item;
    if (!under(clean, here))
      return nullptr;
    ui::HTREEITEM child = tree_.GetChildItem(item);
    while (child && !under(clean, GetItemPath(child)))
      child = tree_.GetNextSiblingItem(child);
    item = child;
  }
  return nullptr;
}

void ShellFolderTree::Forget(ui::HTREEITEM item) {
  for (ui::HTREEITEM c = tree_.GetChildItem(item); c; c = tree_.GetNextSiblingItem(c))
    Forget(c);
  paths_.erase(tree_.GetItemData(item));
}

void ShellFolderTree::Watch(const std::string& path) {
  const QString p = QString::fromStdString(path);
  if (!watcher_->directories().contains(p) && QDir(p).exists())
    watcher_->addPath(p);
}

void ShellFolderTree::FillChildren(ui::HTREEITEM item) {
  const std::string path = GetItemPath(item);
  if (path.empty() || tree_.GetChildItem(item))
    return;
  ListOptions options;
  options.foldersOnly = true;
  options.hidden = hidden_;
  for (const ShellEntry& e : ListFolder(path, options))
    AddItem(item, e.path, e.name, ui::TVI_LAST);
  Watch(path);
}

bool ShellFolderTree::SetRoot(const std::string& folder) {
  return SetRoots({folder});
}

bool ShellFolderTree::SetRoots(const std::vector<std::string>& folders, size_t open) {
  std::vector<std::string> roots;
  std::string opened;
  for (size_t i = 0; i < folders.size(); ++i) {
    const std::string clean = CleanPath(folders[i]);
    if (!clean.empty() && QDir(QString::fromStdString(clean)).exists() &&
        std::find(roots.begin(), roots.end(), clean) == roots.end()) {
      roots.push_back(clean);
      if (i == open)
        opened = clean;
    }
  }
  if (roots.empty())
    return false;
  (void)tree_.DeleteAllItems();  // fails only without a tree
  paths_.clear();
  if (!watcher_->directories().isEmpty())
    watcher_->removePaths(watcher_->directories());
  roots_ = roots;
  root_ = opened.empty() ? roots_.front() : opened;
  for (const std::string& root : roots_) {
    ui::HTREEITEM top = AddItem(ui::TVI_ROOT, root, nameOf(root), ui::TVI_LAST);
    FillChildren(top);
    if (root == root_)
      (void)tree_.Expand(top);  // a root without subfolders has nothing to open
  }
  return true;
}

void ShellFolderTree::SetShowHidden(bool show) {
  if (hidden_ == show)
    return;
  hidden_ = show;
  if (!roots_.empty()) {
    const std::string selected = GetSelectedPath();
    const std::vector<std::string> roots = roots_;
    // Roots that are all gone leave the tree as it was; a selected folder
    // that is hidden now stays unselected.
    (void)SetRoots(
        roots, static_cast<size_t>(std::find(roots.begin(), roots.end(), root_) - roots.begin()));
    (void)SelectPath(selected);
  }
}

std::string ShellFolderTree::GetSelectedPath() const {
  return GetItemPath(tree_.GetSelectedItem());
}

bool ShellFolderTree::SelectPath(const std::string& path) {
  const std::string clean = CleanPath(path);
  if (clean.empty() || !UnderARoot(clean))
    return false;
  ui::HTREEITEM item = TopItemFor(clean);
  while (item && GetItemPath(item) != clean) {
    FillChildren(item);
    (void)tree_.Expand(item);  // one that does not open has no child to find below
    ui::HTREEITEM child = tree_.GetChildItem(item);
    while (child && !under(clean, GetItemPath(child)))
      child = tree_.GetNextSiblingItem(child);
    item = child;
  }
  if (!item)
    return false;
  (void)tree_.EnsureVisible(item);  // an item just found
  return tree_.SelectItem(item);
}

std::vector<ui::HTREEITEM> ShellFolderTree::ShownItems() const {
  std::vector<ui::HTREEITEM> shown;
  std::vector<ui::HTREEITEM> todo{tree_.GetRootItem()};
  while (!todo.empty()) {
    ui::HTREEITEM item = todo.back();
    todo.pop_back();
    if (!item)
      continue;
    shown.push_back(item);
    todo.push_back(tree_.GetNextSiblingItem(item));
    todo.push_back(tree_.GetChildItem(item));
  }
  return shown;
}

void ShellFolderTree::SetLabeller(Labeller labeller) {
  labeller_ = std::move(labeller);
  for (ui::HTREEITEM item : ShownItems()) {
    const std::string path = GetItemPath(item);
    (void)tree_.SetItemText(item, Label(path, nameOf(path)));  // an item shown
  }
}

void ShellFolderTree::RefreshFolder(const std::string& path) {
  const std::string clean = CleanPath(path);
  ui::HTREEITEM item = FindItem(clean);
  if (!item)
    return;
  if (!QDir(QString::fromStdString(clean)).exists()) {
    // The folder itself went: its parent shows that.
    const std::string parent = ParentFolder(clean);
    if (!parent.empty() && UnderARoot(parent) && parent != clean)
      RefreshFolder(parent);
    return;
  }
  ListOptions options;
  options.foldersOnly = true;
  options.hidden = hidden_;
  const std::vector<ShellEntry> now = ListFolder(clean, options);
  if (!tree_.GetChildItem(item) && !(tree_.GetItemState(item, ui::TVIS_EXPANDEDONCE))) {
    // Not read yet: only its button may change.
    (void)tree_.SetItemChildren(item, now.empty() ? 0 : 1);  // an item of the tree
    return;
  }
  const std::string selected = GetSelectedPath();
  // Children that went, and the ones that stay.
  for (ui::HTREEITEM child = tree_.GetChildItem(item); child;) {
    ui::HTREEITEM next = tree_.GetNextSiblingItem(child);
    const std::string p = GetItemPath(child);
    const bool stays =
        std::any_of(now.begin(), now.end(), [&](const ShellEntry& e) { return e.path == p; });
    if (!stays) {
      // Should the owner refuse the move, the selection goes with the child.
      if (under(selected, p))
        (void)tree_.SelectItem(item);
      Forget(child);
      (void)tree_.DeleteItem(child);  // a child of the tree
    }
    child = next;
  }
  // New ones in their places, the list's order kept.
  ui::HTREEITEM previous = ui::TVI_FIRST;
  ui::HTREEITEM child = tree_.GetChildItem(item);
  for (const ShellEntry& e : now) {
    if (child && GetItemPath(child) == e.path) {
      (void)tree_.SetItemChildren(child, HasSubfolders(e.path, hidden_) ? 1 : 0);  // a child
      previous = child;
      child = tree_.GetNextSiblingItem(child);
      continue;
    }
    previous = AddItem(item, e.path, e.name, previous);
  }
}

void ShellFolderTree::Refresh() {
  std::vector<std::string> shown;
  for (ui::HTREEITEM item : ShownItems())
    shown.push_back(GetItemPath(item));
  // By path: a folder read again may take items below it away.
  for (const std::string& p : shown)
    RefreshFolder(p);
  if (list_)
    list_->Refresh();
}

void ShellFolderTree::SetFileList(ShellFileList* list) {
  list_ = list;
  if (list_ && !GetSelectedPath().empty())
    (void)list_->SetFolder(GetSelectedPath());  // unreadable, the list stays on the folder before
}

}  // namespace keln::controls

#pragma once
// ShellFolderTree: the folders of the host shown in a tree control of the
// window layer, from a root folder down. A folder's subfolders are read
// when it is first expanded; a folder that holds folders shows its button
// before. Expanded folders are watched: a folder made, renamed or removed
// there shows at once. Selecting a folder shows it in the file list the
// tree drives.
//
// The tree control's own notifications still reach its owner's message
// map (TVN_SELCHANGED, NM_DBLCLK, NM_RCLICK, ...); the owner asks the
// tree for paths.
#include <kelnui/treectrl.h>

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QFileSystemWatcher;

namespace keln::controls {

class ShellFileList;

class ShellFolderTree : public QObject {
 public:
  // Takes over a tree control: from a template, a tree view or made anywhere.
  explicit ShellFolderTree(const ui::TreeCtrl& tree);
  ~ShellFolderTree() override;

  ui::TreeCtrl& Tree() { return tree_; }

  // The folder at the top; the tree is built afresh with it open.
  [[nodiscard]] bool SetRoot(const std::string& folder);
  // Several folders at the top, in order: the host's folders and beside
  // them the folders where drives show their discs. The one at `open` (the
  // first when that one is left out) is the root, shown open. A folder that
  // does not exist is left out; false when none is left.
  [[nodiscard]] bool SetRoots(const std::vector<std::string>& folders, size_t open = 0);
  const std::string& GetRoot() const { return root_; }
  void SetShowHidden(bool show);

  // The selected folder's path; empty without a selection.
  std::string GetSelectedPath() const;
  // Selects a folder under the root, opening the folders above it; false
  // for a path outside the root or one that does not exist.
  [[nodiscard]] bool SelectPath(const std::string& path);
  std::string GetItemPath(ui::HTREEITEM item) const;
  // The item of a shown folder; null when it is not shown.
  ui::HTREEITEM FindItem(const std::string& path) const;

  // The text an item shows instead of its folder's name (drive labels):
  // asked for every item made or read again; nothing keeps the name.
  using Labeller = std::function<std::optional<std::string>(const std::string& path)>;
  void SetLabeller(Labeller labeller);

  // Reads every shown folder again; the selected folder stays selected
  // while it exists, otherwise the nearest folder above it is.
  void Refresh();
  // Reads one shown folder again (the watcher calls it on a change).
  void RefreshFolder(const std::string& path);

  // The file list that shows the selected folder.
  void SetFileList(ShellFileList* list);

 private:
  [[nodiscard]] bool Reflect(ui::NotifyInfo& n);
  ui::HTREEITEM AddItem(ui::HTREEITEM parent, const std::string& path, const std::string& name,
                        ui::HTREEITEM after);
  void FillChildren(ui::HTREEITEM item);
  void Watch(const std::string& path);
  // Drops the paths of an item and everything below it.
  void Forget(ui::HTREEITEM item);
  std::string Label(const std::string& path, const std::string& name) const;
  // Every item of the tree, each parent before its children.
  std::vector<ui::HTREEITEM> ShownItems() const;
  // The top item whose folder holds `path` most closely; null for none.
  ui::HTREEITEM TopItemFor(const std::string& path) const;
  bool UnderARoot(const std::string& path) const;

  ui::TreeCtrl tree_;
  std::string root_;
  std::vector<std::string> roots_;
  bool hidden_ = false;
  Labeller labeller_;
  ShellFileList* list_ = nullptr;
  QFileSystemWatcher* watcher_;
  std::unordered_map<ui::LPARAM, std::string> paths_;  // item data -> path
  ui::LPARAM nextId_ = 1;
};

}  // namespace keln::controls

#pragma once
// ShellFileList: the entries of one host folder in a list control of the
// window layer: folders first, then the files that pass the filter, with
// the desktop's icons and type names, in any of the list's four views
// (details: name, size, type, modified). The folder shown is watched and
// read again when it changes. A double click on a folder opens it.
//
// The list control's own notifications still reach its owner's message map.
#include <kelnui/listctrl.h>

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <controls/shell/shellfolders.h>

class QFileSystemWatcher;

namespace keln::controls {

class ShellFileList : public QObject {
 public:
  explicit ShellFileList(const ui::ListCtrl& list);
  ~ShellFileList() override;

  ui::ListCtrl& List() { return list_; }

  // Shows a folder; false (and the old folder stays) when it cannot be read.
  [[nodiscard]] bool SetFolder(const std::string& folder);
  const std::string& GetFolder() const { return folder_; }
  // Files matching "*.wav;*.mp3" (without regard to case); empty: all.
  void SetFilter(const std::string& patterns);
  void SetShowHidden(bool show);
  // The folder above; false at the top.
  [[nodiscard]] bool UpOneLevel();
  // Reads the folder again; the selected entries stay selected.
  void Refresh();

  std::string GetItemPath(int row) const;
  bool IsFolder(int row) const;
  std::vector<std::string> GetSelectedPaths() const;
  void SelectAll();

  // The text an entry shows instead of its name (drive labels).
  using Labeller = std::function<std::optional<std::string>(const std::string& path)>;
  void SetLabeller(Labeller labeller);
  // Told when the list opens another folder itself (a double click).
  void OnFolderOpened(std::function<void(const std::string&)> told) { opened_ = std::move(told); }

 private:
  [[nodiscard]] bool Reflect(ui::NotifyInfo& n);
  void Fill(const std::vector<std::string>& keepSelected);
  // Widens the size, type and modified columns to their widest cell or
  // heading at the list's font (a 2 GB file's size, a date with its time);
  // never narrows one.
  void FitColumns();
  void Watch();

  ui::ListCtrl list_;
  std::string folder_;
  ListOptions options_;
  Labeller labeller_;
  std::function<void(const std::string&)> opened_;
  std::vector<ShellEntry> entries_;  // item data is the index here
  QFileSystemWatcher* watcher_;
};

}  // namespace keln::controls

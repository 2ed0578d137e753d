#pragma once
// CFormViewExplorerTree: the upper left pane of a project, the folder of
// each recorder's disc (labelled with the recorder's name) and under them
// the host's folders from "/", above a Refresh button. The tree
// drives the explorer list. Selecting a drive's folder reads its disc with
// one try: a disc of files shows them in the explorer list, any other disc,
// no disc or a drive a command holds shows the disc-information list, and
// the drive's item says which ("DVD-ROM (name)", "No Disc Loaded (name)",
// "Device locked (name)").
#include <kelntk32/records.h>
#include <kelnui/formview.h>
#include <kelnui/treectrl.h>

#include <memory>
#include <string>

#include <project/views/explorerdrives.h>
#include <project/views/explorerrules.h>

namespace keln::controls {
class ShellFileList;
class ShellFolderTree;
}  // namespace keln::controls

namespace project {

class CViewDiscInfoList;

class CFormViewExplorerTree : public ui::FormView {
 public:
  static const int IDD;  // IDD_EXPLORER_TREE

  CFormViewExplorerTree();
  ~CFormViewExplorerTree() override;

  // The drives shown beside the host's folders; null: none. Takes effect
  // at the initial update or the next refresh.
  void SetDrives(ExplorerDrives* drives) { drives_ = drives; }
  // The file list the tree drives (the frame's explorer list).
  void SetFileList(keln::controls::ShellFileList* list);
  // The disc-information list that shows a selected drive's disc; null:
  // none.
  void SetDiscInfoList(CViewDiscInfoList* list) { discInfoList_ = list; }
  // Null before the initial update.
  keln::controls::ShellFolderTree* Folders() const { return folders_.get(); }

  // The path selected last; empty when none, or when the selected drive
  // could not be read.
  const std::string& SelectedPath() const { return path_; }
  // What the disc-information list was last asked to show, and the disc
  // read for it.
  DiscInfoShows DiscInfoShown() const { return discInfoShows_; }
  const TKDiscInfoEx_t& DiscInfo() const { return *discInfo_; }

  // Reads the drives and every shown folder again; the selected folder
  // stays selected.
  void OnRefresh();

 protected:
  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;

 private:
  void OnSelectionChanged(ui::NotifyInfo& n);
  void OnRightClick();
  void ShowRoots();
  DriveRead ReadDiscInfo(const std::string& folder);
  void ShowPane(bool explorerList);
  void ShowDiscInfo(const std::string& drivePath);
  // The folder above the selected one; null at a root or without a tree.
  ui::HTREEITEM ParentOfSelection() const;

  std::unique_ptr<keln::controls::ShellFolderTree> folders_;
  keln::controls::ShellFileList* list_ = nullptr;
  CViewDiscInfoList* discInfoList_ = nullptr;
  ExplorerDrives* drives_ = nullptr;
  std::vector<ExplorerDrive> shownDrives_;
  std::string path_;
  std::unique_ptr<TKDiscInfoEx_t> discInfo_;
  DiscInfoShows discInfoShows_ = DiscInfoShows::Nothing;
};

}  // namespace project

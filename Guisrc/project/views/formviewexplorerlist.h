#pragma once
// CFormViewExplorerList: the upper right pane of a project, the files of
// the folder the explorer tree shows, in any of the list's four views.
// Ctrl+C (and dragging the selection onto the project's lists) adds the
// selected files and folders to the project through the list the project
// shows; a drive's own folder is never added. A drive's folder is labelled
// with the drive's name, or as locked while a command holds the drive.
#include <kelnui/formview.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <project/views/explorerdrives.h>

namespace keln::controls {
class ShellFileList;
}

namespace project {

class CKELNProjectListBase;

class CFormViewExplorerList : public ui::FormView {
 public:
  static const int IDD;  // IDD_EXPLORER_LIST

  CFormViewExplorerList();
  ~CFormViewExplorerList() override;

  // The drives whose folders the list labels; null: none.
  void SetDrives(ExplorerDrives* drives);
  // The project list that copies go to (the one the project frame shows).
  void SetProjectList(std::function<CKELNProjectListBase*()> list) {
    projectList_ = std::move(list);
  }
  // Null before the initial update.
  keln::controls::ShellFileList* Files() const { return files_.get(); }

  // Ctrl+C: the selected paths, drives' folders left out, to the project
  // list's AddFiles; nothing is called when none is left or when the list
  // takes no dropped files either.
  void OnCopyFiles();
  // The paths a copy or a drag takes now.
  std::vector<std::string> PathsToCopy() const;
  // Reads the folder again and labels the drives afresh.
  void OnRefresh();

 protected:
  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;

 private:
  void OnBeginDrag(ui::NotifyInfo& n);
  void OnUpdateViewStyle(ui::CmdUI& cmd);
  void SetViewStyle(int id);
  void Label();

  std::unique_ptr<keln::controls::ShellFileList> files_;
  ExplorerDrives* drives_ = nullptr;
  std::vector<ExplorerDrive> shownDrives_;
  std::vector<std::string> lockedFolders_;
  std::function<CKELNProjectListBase*()> projectList_;
};

}  // namespace project

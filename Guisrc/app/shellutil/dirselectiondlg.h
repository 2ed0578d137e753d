#pragma once
// CDirSelectionDlg: the modal folder chooser: the host's folders in a
// shell folder tree, a path field that shows the selected folder and takes
// a typed one, an optional New Folder button, and a guard that refuses the
// system's own folders (folderguard.h) unless the caller allows them. The
// window can be made larger, the tree and the field growing with it.
// Cancel leaves the selection empty.
#include <controls/shell/shellfoldertree.h>
#include <kelnui/dialog.h>

#include <memory>
#include <string>

#include <app/dialogs/dialoganchors.h>

namespace app {

class CDirSelectionDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_DIR_SELECTION

  CDirSelectionDlg(std::string caption, std::string prompt, bool showNewFolder,
                   bool allowSystemFolders, ui::Wnd* parent = nullptr);
  ~CDirSelectionDlg() override;

  // The folder selected when the dialog opens.
  void SetInitialDir(const std::string& folder) { initialDir_ = folder; }
  // The folder chosen with OK (the one selected in the tree, or one typed
  // into the path field); empty otherwise.
  const std::string& GetSelectedDir() const { return selectedDir_; }

  // The folder tree while the window exists.
  keln::controls::ShellFolderTree* FolderTree() const { return tree_.get(); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnNewFolder();
  void OnSelectionChanged();

  std::string caption_;
  std::string prompt_;
  std::string selectedDir_;
  std::string initialDir_;
  bool showNewFolder_;
  bool allowSystemFolders_;
  std::unique_ptr<keln::controls::ShellFolderTree> tree_;
  DialogAnchors anchors_;
};

}  // namespace app

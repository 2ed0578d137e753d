#pragma once
// CDataChildFrame: the frame of an open project, split into four panes.
// The upper row shows the computer's folders (a folder tree, and beside it
// the folder's files or a disc's information); the lower row shows the
// project (its tree, and beside it the file list or the track list, as the
// tree's selection asks). The file list is the list shown first;
// the tree's first selection shows the list its node asks for. The upper
// row's explorer panes show the recorders' discs through the drives the
// frame is given: a drive selected in the folder tree shows its disc's
// tracks, properties or a message in the disc-information list.
#include <kelnui/mdichildwnd.h>
#include <kelnui/splitterwnd.h>

namespace project {

class ExplorerDrives;

class CFormViewExplorerList;
class CFormViewExplorerTree;
class CViewDiscInfoList;
class CViewImageFileList;
class CViewImageTrackList;
class CViewImageTree;

class CDataChildFrame : public ui::MDIChildWnd {
 public:
  // ShowPaneView kinds.
  enum PaneKind {
    kExplorerList = 0,  // the upper right pane shows the folder's files
    kDiscInfoList = 1,  // ... a disc's information, when the files show
    kFileList = 2,      // the lower right pane shows the file list, when the track list shows
    kTrackList = 3,     // ... the track list, when the file list shows
    kDiscInfoAlways = 4,
  };

  // The drives the explorer panes show; null shows the host's folders only.
  explicit CDataChildFrame(ExplorerDrives* drives = nullptr) : drives_(drives) {}

  void ShowPaneView(int kind);
  // Both columns take half the client width.
  void SplitColumnsEvenly();

  bool ExplorerListShown() const { return explorerListShown_; }
  bool FileListShown() const { return fileListShown_; }
  CViewImageFileList* FileList() const;
  CViewImageTrackList* TrackList() const;
  CViewImageTree* Tree() const;
  CFormViewExplorerTree* ExplorerTree() const;
  CFormViewExplorerList* ExplorerList() const;
  CViewDiscInfoList* DiscInfoList() const;
  // The view the lower right pane shows.
  ui::View* ListPaneView() const;
  ui::SplitterWnd& Splitter() { return splitter_; }

 protected:
  bool OnCreateClient(const ui::CreateContext& context) override;

 private:
  ExplorerDrives* drives_ = nullptr;
  ui::SplitterWnd splitter_;
  bool explorerListShown_ = true;
  bool fileListShown_ = true;
  int explorerTreeId_ = 0;
  int discInfoListId_ = 0;
  int explorerListId_ = 0;
  int projectTreeId_ = 0;
  int trackListId_ = 0;
  int fileListId_ = 0;
};

}  // namespace project

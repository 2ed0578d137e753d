#pragma once
// CViewImageTree: the lower left pane of an open project. Its root stands
// for the volume (or its session), its children for the volume's tracks,
// and under the tracks that hold files it grows a node for each folder the
// project has shown. Selecting a node makes its track and folder the
// document's current ones and shows the track list (the root) or the file
// list (any other node) beside it. It deletes tracks and folders, takes
// dropped files for the list beside it, and shows a context menu for each
// kind of node.
//
// The tree keeps no project data: it is built again from the document on
// every volume notice, and follows the document's current folder on every
// notice of a folder's entries (the list's double click on a folder, an
// import), adding the folder nodes on the way.
#include <kelnui/ctrlview.h>
#include <kelnui/imagelist.h>

#include <string>
#include <vector>

#include <project/model/documentobserver.h>
#include <project/views/treerules.h>

namespace project {

class CKelnDoc;
class CKELNProjectListBase;

class CViewImageTree : public ui::TreeView, public DocumentObserver {
 public:
  CViewImageTree();
  ~CViewImageTree() override;

  CKelnDoc* GetKelnDoc() const;

  // Builds the tree again from the document.
  void Refresh();
  // Selects track node n (from 1), and shows its root folder also when the
  // node was selected; false when there is none (the selection stays).
  [[nodiscard]] bool SelectTrackNode(int track);
  // Selects the first child of the selected node named exactly so;
  // nothing when none is.
  void SelectChildByName(const std::string& name);
  // Selects the parent of the selected node; false at the root.
  [[nodiscard]] bool SelectParentNode();
  bool IsAudioTrackNodeSelected() const;
  // Folder nodes under the selected node, kept in step with its folder.
  void AddDirectoryNode(const std::string& name);
  void RemoveDirectoryNode(const std::string& name);
  // Gives each child not yet looked at an expand button when its folder
  // holds folders.
  void UpdateChildButtons();

  // Deletes the selected track, or the selected folder under the busy
  // window.
  void OnDelete();
  void OnDropFiles(const std::vector<std::string>& paths) override;

  // ---- what tests and the frame read
  // The kind of the selected node; -1 without a selection.
  int SelectedKind() const;
  bool PauseEditable() const { return pauseEditable_; }
  TreeState State() const;
  // The menu the selected node shows (TreeMenuFor), 0 for none.
  int SelectedMenu() const;

 protected:
  bool PreCreateWindow(ui::CreateStruct& cs) override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, ui::LPARAM hint, ui::UpdateHint* pHint) override;
  void OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) override;
  void OnContextMenu(int ctrlId, QPoint point) override;
  void OnDocumentChanged(const DocumentChange& change) override;

 private:
  void BuildCommandMap();
  void OnUpdateCommand(ui::CmdUI& cmd);
  void OnSelChanged(ui::NotifyInfo& n);
  void Rebuild();
  void Fill();
  void OfferImport(int lastKind);
  // The selection change: the track and folder of the node become current.
  void SelectionChanged();
  // The node's track (0 for the root) and its folder relative to the
  // track's root ("" for the track itself).
  int NodeTrack(ui::HTREEITEM item, std::string* folder) const;
  int NodeKind(ui::HTREEITEM item) const;
  // Selects, without the selection change, the node of the document's
  // current track and folder, making folder nodes on the way, and keeps
  // the folder nodes under it in step with the folder.
  void FollowDocument();
  void SyncChildFolders();
  bool HasSubdirectories(const std::string& folder, const std::string& returnTo);
  void UpdateSelectedNodeButton();
  void DeleteSelectedDirectory();
  CKELNProjectListBase* ListView() const;
  void ShowListPane(bool trackList);
  void SelectQuietly(ui::HTREEITEM item);

  ui::ImageList images_;
  bool suppressSelection_ = false;
  bool firstFill_ = true;
  bool pauseEditable_ = false;
  CKelnDoc* observed_ = nullptr;
};

}  // namespace project

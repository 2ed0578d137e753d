// The project tree's commands, their rules, its context menus, deleting
// and drops.
#include <resource/commands.h>

#include <app/common/apptexts.h>
#include <project/model/kelndoc.h>
#include <project/views/failurereport.h>
#include <project/views/kelnprojectlistbase.h>
#include <project/views/projectviewids.h>
#include <project/views/viewimagetree.h>
#include <project/views/viewmenus.h>

namespace project {

void CViewImageTree::BuildCommandMap() {
  auto withDoc = [this](auto action) {
    return [this, action] {
      if (CKelnDoc* doc = GetKelnDoc())
        action(*doc);
    };
  };
  // The selected item is read each time the lambda is called, so every command acts on the node
  // selected when it runs, not on the one selected when the map was built.
  auto nodeTrack = [this] { return NodeTrack(GetTreeCtrl().GetSelectedItem(), nullptr); };
  OnCommand(res::ID_VIEW_CLEAR_TRACK,
            // It says itself why a track was not cleared.
            withDoc([nodeTrack](CKelnDoc& doc) { (void)doc.ClearTrackContents(nodeTrack()); }));
  OnCommand(res::ID_VIEW_NEW_TRACK,
            withDoc([](CKelnDoc& doc) { doc.CreateTrack(Owner(Owner::MainWindow)); }));
  OnCommand(res::ID_EDIT_DELETE, &CViewImageTree::OnDelete);
  OnCommand(res::ID_VIEW_DELETE_TRACK, &CViewImageTree::OnDelete);
  // At the root there is no level up: nothing happens.
  OnCommand(res::ID_VIEW_LEVEL_UP, [this] { (void)SelectParentNode(); });
  // Taken here and left without action while the tree is active.
  OnCommand(res::ID_VIEW_IMPORT_AUDIO_TS, [] {});
  // Pause and ISRC act on the document's current track, not on the selected node, unlike the
  // commands that call nodeTrack.
  OnCommand(res::ID_VIEW_TRACK_PAUSE,
            withDoc([](CKelnDoc& doc) { doc.SetTrackPause(doc.GetCurrentTrack(), false); }));
  OnCommand(res::ID_VIEW_TRACK_ISRC,
            withDoc([](CKelnDoc& doc) { doc.SetTrackISRC(doc.GetCurrentTrack(), false); }));
  OnCommand(res::ID_VIEW_EDIT_CDTEXT,
            // The editor shows a refusal of the texts itself.
            withDoc([nodeTrack](CKelnDoc& doc) { (void)doc.EditCDText(nodeTrack()); }));
  // Conversion runs only when the selected node's track is the document's current track; any other
  // selection makes the command do nothing.
  OnCommand(res::ID_PROJECT_CONVERT_TRACK, withDoc([nodeTrack](CKelnDoc& doc) {
              // It says how it ended itself, as Verify does.
              if (nodeTrack() == doc.GetCurrentTrack())
                (void)doc.ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0);
            }));
  OnCommand(res::ID_PROJECT_TRACK_PROPERTIES, withDoc([nodeTrack](CKelnDoc& doc) {
              // Always true: the sheet tells its own failures.
              (void)doc.ShowTrackProperties(doc.GetTrackType(nodeTrack()), doc.IsVirtualTrack());
            }));
  OnCommand(res::ID_PROJECT_VERIFY_TRACK, withDoc([nodeTrack](CKelnDoc& doc) {
              if (nodeTrack() == doc.GetCurrentTrack())
                (void)doc.VerifyCurrentTrack();
            }));
  OnCommand(res::ID_VIEW_REFRESH, withDoc([](CKelnDoc& doc) { doc.RefreshListView(); }));
  // ID_VIEW_IMPORT_AUDIO_TS is left out of this list, so this view sets no enable state for it.
  for (int id :
       {res::ID_VIEW_CLEAR_TRACK, res::ID_VIEW_NEW_TRACK, res::ID_EDIT_DELETE,
        res::ID_VIEW_DELETE_TRACK, res::ID_VIEW_LEVEL_UP, res::ID_VIEW_TRACK_PAUSE,
        res::ID_VIEW_TRACK_ISRC, res::ID_PROJECT_CONVERT_TRACK, res::ID_PROJECT_TRACK_PROPERTIES,
        res::ID_PROJECT_VERIFY_TRACK, res::ID_VIEW_REFRESH, res::ID_VIEW_EDIT_CDTEXT})
    OnUpdateCommandUI(id, &CViewImageTree::OnUpdateCommand);
}

void CViewImageTree::OnUpdateCommand(ui::CmdUI& cmd) {
  // A fresh State snapshot is taken for every update, so enabling always follows the current
  // selection and document.
  cmd.Enable(TreeCommandEnabled(cmd.Id(), State()));
}

// Without a document the default-constructed TreeState is returned, with none of its fields filled
// from a document.
TreeState CViewImageTree::State() const {
  TreeState s;
  CKelnDoc* doc = GetKelnDoc();
  if (!doc)
    return s;
  const int kind = SelectedKind();
  const int track = doc->GetCurrentTrack();
  s.projectType = doc->GetProjectType();
  // A negative kind from SelectedKind means no node is selected.
  s.nodeSelected = kind >= 0;
  s.rootSelected = kind == kNodeRoot;
  s.audioNode = kind == kNodeAudioTrack;
  s.virtualTrack = doc->IsVirtualTrack();
  s.packetWritten = doc->IsPacketWrittenTrack();
  s.offlineFormatting = doc->UsesOfflineFormatting();
  s.dvdMedium = doc->IsDVDMedium();
  s.trackCount = doc->GetTrackCount();
  s.currentVideo = doc->IsVideoTrack(track);
  s.currentTrackType = doc->GetTrackType(track);
  // The pause flag comes from the view's own field, not from the document.
  s.pauseEditable = pauseEditable_;
  return s;
}

int CViewImageTree::SelectedMenu() const {
  CKelnDoc* doc = GetKelnDoc();
  const int kind = SelectedKind();
  // Zero means no menu: OnContextMenu returns without showing anything when it gets it.
  if (!doc || kind < 0)
    return 0;
  return TreeMenuFor(kind, doc->IsVideoTrack(doc->GetCurrentTrack()), pauseEditable_);
}

void CViewImageTree::OnContextMenu(int, QPoint point) {
  ui::TreeCtrl tree = GetTreeCtrl();
  // A point of (-1, -1) marks the keyboard case; the menu then opens at the centre of the selected
  // node's label rectangle, turned into screen coordinates.
  if (point == QPoint(-1, -1)) {
    // From the keyboard: at the selected node's label.
    const ui::HTREEITEM selected = tree.GetSelectedItem();
    if (!selected)
      return;
    point = tree.ClientToScreen(tree.GetItemRect(selected, true).center());
  } else {
    const ui::HTREEITEM hit = tree.HitTest(tree.ScreenToClient(point));
    if (!hit)
      return;
    // Right-clicking another node selects it first, so SelectedMenu, SelectedKind and State below
    // all describe the clicked node.
    if (hit != tree.GetSelectedItem())
      (void)tree.SelectItem(hit);  // an item of the tree
  }
  const int menuId = SelectedMenu();
  if (!menuId)
    return;
  ShowViewMenu("TREE", TreeMenuItems(menuId), TreeMenuGreyed(menuId, SelectedKind(), State()),
               point, this);
}

void CViewImageTree::OnKeyDown(int qtKey, Qt::KeyboardModifiers mods) {
  CKelnDoc* doc = GetKelnDoc();
  // Only a Delete with no modifier deletes, and never at the root or while the current track is a
  // video track. The key still goes on to the base class either way.
  if (doc && qtKey == Qt::Key_Delete && mods == Qt::NoModifier && SelectedKind() != kNodeRoot &&
      !doc->IsVideoTrack(doc->GetCurrentTrack()))
    OnDelete();
  ui::TreeView::OnKeyDown(qtKey, mods);
}

// ---------------------------------------------------------------- deleting

void CViewImageTree::OnDelete() {
  CKelnDoc* doc = GetKelnDoc();
  const int kind = SelectedKind();
  if (!doc)
    return;
  if (kind == kNodeDataTrack || kind == kNodeAudioTrack || kind == kNodeVideoTrack) {
    const int track = NodeTrack(GetTreeCtrl().GetSelectedItem(), nullptr);
    // The returned object lives until the function returns, across DeleteTrack.
    const auto wait = doc->UI().ShowWaitCursor();
    // It says itself why a track was not deleted.
    (void)doc->DeleteTrack(track, true);
    return;
  }
  // Any kind other than a track or a directory, the root included, deletes nothing.
  if (kind != kNodeDirectory)
    return;
  // Both the busy window and the wait cursor objects live until OnDelete returns, so they span the
  // whole of DeleteSelectedDirectory.
  const auto busy = doc->UI().ShowBusyWindow({"Filedel.avi", app::UiText(IDS_REMOVING_FILES),
                                              app::UiText(IDS_REMOVING_FILES_BUSY), false, true,
                                              kFollowSubAction, Owner::Of(this)});
  const auto wait = doc->UI().ShowWaitCursor();
  DeleteSelectedDirectory();
}

void CViewImageTree::DeleteSelectedDirectory() {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM item = tree.GetSelectedItem();
  if (NodeKind(item) != kNodeDirectory)
    return;
  // The name is copied before the selection moves to the parent, because the selection change is
  // what makes the parent's folder current.
  const std::string name = tree.GetItemText(item);
  // The parent's folder becomes the current one, where the folder lies:
  // the name is removed from there only.
  if (!tree.SelectItem(tree.GetParentItem(item)))
    return;
  // The count is taken before the delete and the error is read right after it and before the
  // refresh, so both belong to this delete when they reach ReportEngineFailure.
  const uint64_t shown = doc->UI().EngineMessagesShown();
  const bool removed = doc->DeleteTree(name);
  const TKError_t failure = doc->LastFileError();
  doc->RefreshProject(false);
  // The item is removed only on success; on failure it stays and the failure is reported once the
  // tree and list are refreshed.
  if (removed)
    (void)tree.DeleteItem(item);  // gone already where the refresh made the tree anew
  doc->RefreshListView();
  UpdateSelectedNodeButton();
  if (!removed)
    ReportEngineFailure(*doc, this, IDS_NOT_REMOVED, name, app::UiText(IDS_REMOVING_FILES), failure,
                        shown);
}

// ---------------------------------------------------------------- drops

void CViewImageTree::OnDropFiles(const std::vector<std::string>& paths) {
  CKelnDoc* doc = GetKelnDoc();
  CKELNProjectListBase* list = ListView();
  // A drop is ignored without a document or list view, when the list refuses files, or when no
  // paths came.
  if (!doc || !list || !list->AcceptsFiles() || paths.empty())
    return;
  // With a video current track the dropped paths go to the VIDEO_TS import; otherwise they are
  // added as plain files.
  if (doc->IsVideoTrack(doc->GetCurrentTrack()))
    list->ImportVideoTS(paths);
  else
    list->AddFiles(paths);
}

}  // namespace project

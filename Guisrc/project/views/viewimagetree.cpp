// The project tree: its rebuild, the selection that drives the document
// and the list pane, and the folder nodes that follow the document.
#include <project/views/viewimagetree.h>

#include <kelnui/mdichildwnd.h>
#include <kelnui/notify.h>
#include <resource/commands.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include <app/common/apptexts.h>
#include <app/common/typenames.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/kelnprojectlistbase.h>
#include <project/views/projectviewids.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewmenus.h>

namespace project {

namespace {

std::vector<std::string> splitFolder(const std::string& folder) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : folder) {
    if (c == '\\') {
      if (!part.empty())
        parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty())
    parts.push_back(std::move(part));
  return parts;
}

}  // namespace

CViewImageTree::CViewImageTree() {
  BuildCommandMap();
  OnNotifyReflect(ui::TVN_SELCHANGED, &CViewImageTree::OnSelChanged);
}

CViewImageTree::~CViewImageTree() {
  if (observed_ && GetDocument())
    observed_->RemoveObserver(*this);
  suppressSelection_ = true;
}

CKelnDoc* CViewImageTree::GetKelnDoc() const {
  return dynamic_cast<CKelnDoc*>(GetDocument());
}

bool CViewImageTree::PreCreateWindow(ui::CreateStruct& cs) {
  cs.style |= ui::TVS_HASBUTTONS | ui::TVS_HASLINES | ui::TVS_LINESATROOT | ui::TVS_SHOWSELALWAYS;
  return true;
}

void CViewImageTree::OnInitialUpdate() {
  images_ = ProjectNodeImages();
  CKelnDoc* doc = GetKelnDoc();
  if (doc) {
    doc->AddObserver(*this);
    observed_ = doc;
  }
  // Takes what the list beside it takes (the list switches it from now on).
  const CKELNProjectListBase* list = ListView();
  DragAcceptFiles(list && list->AcceptsFiles());
  ui::TreeView::OnInitialUpdate();
  pauseEditable_ = doc && doc->GetVolumeWriteMethod() == 1;
}

void CViewImageTree::OnUpdate(ui::View*, ui::LPARAM, ui::UpdateHint*) {
  Rebuild();
}

void CViewImageTree::Refresh() {
  Rebuild();
}

void CViewImageTree::OnDocumentChanged(const DocumentChange& change) {
  if (!GetSafeHwnd() || suppressSelection_)
    return;
  if (change.kind == DocumentChange::Volume)
    Rebuild();
  else if (change.kind == DocumentChange::Entries)
    FollowDocument();
  else if (change.kind == DocumentChange::Show && SelectTrackNode(change.track) &&
           !change.folder.empty())
    SelectChildByName(change.folder);
}

// ---------------------------------------------------------------- rebuild

void CViewImageTree::Rebuild() {
  CKelnDoc* doc = GetKelnDoc();
  if (!doc || !GetSafeHwnd())
    return;
  ui::TreeCtrl tree = GetTreeCtrl();
  int remembered = SelectedKind() == kNodeRoot ? 0 : doc->GetCurrentTrack();
  suppressSelection_ = true;
  (void)tree.DeleteAllItems();  // fails only without a tree
  suppressSelection_ = false;
  if (!doc->IsProjectOpen())
    return;
  tree.SetImageList(images_, ui::TVSIL_NORMAL);
  const int32_t projectType = doc->GetProjectType();
  const int tracks = doc->GetTrackCount();
  if (tracks == 0 && projectType != 0)
    return;
  if (projectType == 20)
    remembered = -1;

  const TxtGetFn texts = app::UiTextFunction();
  const std::string rootLabel =
      RootLabel(app::UiText(IDS_VOLUME), app::UiText(IDS_TREE_SESSION), doc->GetSessionNumber(),
                doc->GetVolumeName(), app::ProjectTypeName(projectType, texts));
  const ui::HTREEITEM root = tree.InsertItem(rootLabel, kNodeRoot, kNodeRoot);
  (void)tree.SetItemData(root, 0);  // just inserted
  ui::HTREEITEM noted = nullptr;
  int lastKind = -1;
  const std::string trackWord = app::UiText(IDS_TRACK);
  for (int n = 1; n <= tracks; ++n) {
    const int32_t type = doc->GetTrackType(n);
    std::string typeName;
    (void)app::TrackTypeName(type, projectType, texts, &typeName);  // none: an empty name
    lastKind = TrackNodeKind(type);
    const ui::HTREEITEM item =
        tree.InsertItem(TrackLabel(trackWord, n, typeName), lastKind, lastKind, root);
    (void)tree.SetItemData(item, n);  // just inserted
    if (n == remembered)
      noted = item;
  }
  (void)tree.Expand(root, ui::TVE_EXPAND);  // a volume without tracks has none to show
  const ui::HTREEITEM target = noted ? noted : root;
  // An item just made; the view refuses no selection.
  if (tree.GetSelectedItem() == target)
    SelectionChanged();
  else
    (void)tree.SelectItem(target);
  (void)tree.EnsureVisible(target);
  OfferImport(lastKind);
  firstFill_ = false;
}

void CViewImageTree::OfferImport(int lastKind) {
  CKelnDoc* doc = GetKelnDoc();
  if (!firstFill_ || lastKind != kNodeVideoTrack || !doc->IsVirtualTrack())
    return;
  if (!doc->IsImageDirectoryEmpty("\\VIDEO_TS") || !doc->IsImageDirectoryEmpty("\\AUDIO_TS"))
    return;
  firstFill_ = false;
  const int32_t type = doc->GetProjectType();
  if (type == 7)
    (void)doc->RunCommand(res::ID_VIEW_IMPORT_AUDIO_TS);  // its handler says how it ended
  else if (type == 6 || type == 9)
    (void)doc->ImportVideoTS({}, Owner::Of(this), true);  // it says how it ended
}

// ---------------------------------------------------------------- selection

void CViewImageTree::OnSelChanged(ui::NotifyInfo&) {
  if (!suppressSelection_)
    SelectionChanged();
}

int CViewImageTree::NodeKind(ui::HTREEITEM item) const {
  int image = -1, selected = -1;
  if (!item || !GetTreeCtrl().GetItemImage(item, image, selected))
    return -1;
  return image;
}

int CViewImageTree::SelectedKind() const {
  if (!GetSafeHwnd())
    return -1;
  return NodeKind(GetTreeCtrl().GetSelectedItem());
}

int CViewImageTree::NodeTrack(ui::HTREEITEM item, std::string* folder) const {
  ui::TreeCtrl tree = GetTreeCtrl();
  const int kind = NodeKind(item);
  if (folder)
    folder->clear();
  if (IsTrackNodeKind(kind))
    return static_cast<int>(tree.GetItemData(item));
  if (kind != kNodeDirectory)
    return 0;
  std::vector<std::string> folders{tree.GetItemText(item)};
  for (ui::HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up)) {
    const int upKind = NodeKind(up);
    if (upKind == kNodeDataTrack || upKind == kNodeVideoTrack || upKind == kNodeVcdTrack) {
      std::reverse(folders.begin(), folders.end());
      if (folder)
        *folder = DirectoryNodePath(folders);
      return static_cast<int>(tree.GetItemData(up));
    }
    folders.push_back(tree.GetItemText(up));
  }
  return 0;
}

void CViewImageTree::SelectionChanged() {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM item = tree.GetSelectedItem();
  if (!doc || !item)
    return;
  QWidget* w = GetSafeHwnd();
  w->setUpdatesEnabled(false);
  const int kind = NodeKind(item);
  const bool root = kind == kNodeRoot;
  ShowListPane(root);
  std::string folder;
  const int track = NodeTrack(item, &folder);
  if (!root)
    (void)tree.EnsureVisible(item);  // the item just selected
  // The notices this selection causes are its own: the tree is where the
  // document goes.
  suppressSelection_ = true;
  // A track the engine does not select leaves the document on the one
  // before, whose folder the list goes on showing.
  const bool opened = root || track == doc->GetCurrentTrack() || doc->OpenTrack(track);
  if (!root && IsVcdProject(doc->GetProjectType()) && track != 1) {
    // The Video CD's MPEG tracks have no files to list: the list beside the
    // tree must not go on showing the folder of the track before.
    (void)doc->OpenTrack(track);  // the list is cleared either way
    if (auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame()))
      if (CViewImageFileList* list = frame->FileList())
        list->Clear();
  } else {
    // The folder of a node the tree has just listed is there; one that is
    // not leaves the list on the track's root.
    if (!root && opened && doc->GetTrackType(track) != 200 && doc->IsVirtualTrack() &&
        doc->ChangeDirectory("\\") && !folder.empty())
      (void)doc->ChangeDirectory(folder);
    doc->RefreshListView();
  }
  suppressSelection_ = false;
  SyncChildFolders();
  w->setUpdatesEnabled(true);
  if (ui::MDIChildWnd* frame = GetParentFrame())
    frame->SetActiveView(this, false);
}

void CViewImageTree::SelectQuietly(ui::HTREEITEM item) {
  suppressSelection_ = true;
  (void)GetTreeCtrl().SelectItem(item);  // an item of the tree; the view refuses no selection
  suppressSelection_ = false;
}

bool CViewImageTree::SelectTrackNode(int track) {
  ui::TreeCtrl tree = GetTreeCtrl();
  ui::HTREEITEM child = tree.GetChildItem(tree.GetRootItem());
  for (int n = 1; child && n < track; ++n)
    child = tree.GetNextSiblingItem(child);
  if (!child || track < 1)
    return false;
  // A node selected already goes through the selection change again: the
  // track's root becomes the document's folder and its folder nodes are
  // made, which a search for a child by name needs.
  if (tree.GetSelectedItem() == child)
    SelectionChanged();
  else
    return tree.SelectItem(child);
  return true;
}

void CViewImageTree::SelectChildByName(const std::string& name) {
  ui::TreeCtrl tree = GetTreeCtrl();
  for (ui::HTREEITEM c = tree.GetChildItem(tree.GetSelectedItem()); c;
       c = tree.GetNextSiblingItem(c)) {
    if (tree.GetItemText(c) == name) {
      (void)tree.SelectItem(c);  // an item of the tree; the view refuses no selection
      return;
    }
  }
}

bool CViewImageTree::SelectParentNode() {
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM parent = tree.GetParentItem(tree.GetSelectedItem());
  if (!parent)
    return false;
  return tree.SelectItem(parent);
}

bool CViewImageTree::IsAudioTrackNodeSelected() const {
  return SelectedKind() == kNodeAudioTrack;
}

void CViewImageTree::FollowDocument() {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM selected = tree.GetSelectedItem();
  // The root shows the track list, whose notices move no node.
  if (!doc || !selected || NodeKind(selected) == kNodeRoot)
    return;
  const int track = doc->GetCurrentTrack();
  const std::string current = doc->GetCurrentDirectory();
  std::string folder;
  const int shown = NodeTrack(selected, &folder);
  if (shown != track || "\\" + folder != current) {
    ui::HTREEITEM node = tree.GetChildItem(tree.GetRootItem());
    for (int n = 1; node && n < track; ++n)
      node = tree.GetNextSiblingItem(node);
    if (!node) {
      // The document is on a track made since the tree was built (a disc's
      // track added as a new one): the tree is built again, on it.
      Rebuild();
      return;
    }
    SelectQuietly(node);
    if (doc->IsVirtualTrack() && !doc->IsAudioTrack(track)) {
      for (const std::string& part : splitFolder(current)) {
        AddDirectoryNode(part);
        ui::HTREEITEM child = tree.GetChildItem(tree.GetSelectedItem());
        while (child && tree.GetItemText(child) != part)
          child = tree.GetNextSiblingItem(child);
        if (!child)
          break;
        SelectQuietly(child);
      }
    }
    (void)tree.EnsureVisible(tree.GetSelectedItem());  // the node just selected
  }
  SyncChildFolders();
}

// ---------------------------------------------------------------- folder nodes

void CViewImageTree::AddDirectoryNode(const std::string& name) {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM selected = tree.GetSelectedItem();
  if (!doc || !TakesDirectoryNodes(NodeKind(selected)))
    return;
  // `name` is one the engine holds (a part of its current folder): the node
  // shows it as it is, so that selecting the node leads to that folder.
  const ui::HTREEITEM first = tree.GetChildItem(selected);
  for (ui::HTREEITEM c = first; c; c = tree.GetNextSiblingItem(c)) {
    if (tree.GetItemText(c) == name) {
      // Items of the tree.
      (void)tree.SetItemData(c, kDirectoryKnown);
      if (tree.GetItemChildren(selected) != 1)
        (void)tree.SetItemChildren(selected, 1);
      return;
    }
  }
  const ui::HTREEITEM added = tree.InsertItem(name, kNodeDirectory, 1, selected);
  // Items of the tree; the selected one has a child now to open to.
  (void)tree.SetItemData(added, kDirectoryUnknown);
  (void)tree.SortChildren(selected);
  (void)tree.Expand(selected, ui::TVE_EXPAND);
}

void CViewImageTree::RemoveDirectoryNode(const std::string& name) {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM selected = tree.GetSelectedItem();
  for (ui::HTREEITEM c = tree.GetChildItem(selected); c; c = tree.GetNextSiblingItem(c)) {
    if (tree.GetItemText(c) == name) {
      // Items of the tree.
      (void)tree.DeleteItem(c);
      const std::string current = doc->GetCurrentDirectory();
      if (!HasSubdirectories(current, current))
        (void)tree.SetItemChildren(selected, 0);
      return;
    }
  }
}

void CViewImageTree::SyncChildFolders() {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const ui::HTREEITEM selected = tree.GetSelectedItem();
  if (!doc || !TakesDirectoryNodes(NodeKind(selected)) || !doc->IsVirtualTrack() ||
      doc->IsAudioTrack(doc->GetCurrentTrack()))
    return;
  // The names the engine holds, which the list beside the tree shows and a
  // selected node changes to: a second computation of them (an upper case
  // of its own) would show a name no folder has.
  std::unordered_set<std::string> folders;
  FileInfo_t info{};
  for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info)) {
    if (info.IsDirectory)
      folders.insert(info.FileName);
  }
  std::unordered_set<std::string> shown;
  for (ui::HTREEITEM c = tree.GetChildItem(selected); c;) {
    const ui::HTREEITEM next = tree.GetNextSiblingItem(c);
    std::string text = tree.GetItemText(c);
    if (folders.count(text))
      shown.insert(std::move(text));
    else
      (void)tree.DeleteItem(c);  // a child of the tree
    c = next;
  }
  bool added = false;
  for (const std::string& name : folders) {
    if (shown.count(name))
      continue;
    const ui::HTREEITEM item = tree.InsertItem(name, kNodeDirectory, 1, selected);
    (void)tree.SetItemData(item, kDirectoryUnknown);  // just inserted
    added = true;
  }
  // Items of the tree; the selected one has a child now to open to.
  if (added) {
    (void)tree.SortChildren(selected);
    (void)tree.Expand(selected, ui::TVE_EXPAND);
  }
  (void)tree.SetItemChildren(selected, folders.empty() ? 0 : 1);
  UpdateChildButtons();
}

void CViewImageTree::UpdateChildButtons() {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  if (!doc)
    return;
  const std::string current = doc->GetCurrentDirectory();
  for (ui::HTREEITEM c = tree.GetChildItem(tree.GetSelectedItem()); c;
       c = tree.GetNextSiblingItem(c)) {
    if (tree.GetItemData(c) != kDirectoryUnknown)
      continue;
    const std::string folder =
        (current == "\\" ? std::string("\\") : current + "\\") + tree.GetItemText(c);
    // A child of the tree.
    if (HasSubdirectories(folder, current))
      (void)tree.SetItemChildren(c, 1);
    (void)tree.SetItemData(c, kDirectoryKnown);
  }
}

bool CViewImageTree::HasSubdirectories(const std::string& folder, const std::string& returnTo) {
  CKelnDoc* doc = GetKelnDoc();
  bool found = false;
  if (doc->ChangeDirectory(folder)) {
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more && !found; more = doc->GetNextFile(info))
      found = info.IsDirectory != 0;
  }
  // Back to the folder we came from, which is still there.
  (void)doc->ChangeDirectory(returnTo);
  return found;
}

void CViewImageTree::UpdateSelectedNodeButton() {
  CKelnDoc* doc = GetKelnDoc();
  ui::TreeCtrl tree = GetTreeCtrl();
  const std::string current = doc->GetCurrentDirectory();
  // The selected item; with none the tree is empty and shows nothing.
  (void)tree.SetItemChildren(tree.GetSelectedItem(), HasSubdirectories(current, current) ? 1 : 0);
}

// ---------------------------------------------------------------- the frame

CKELNProjectListBase* CViewImageTree::ListView() const {
  auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame());
  return frame ? dynamic_cast<CKELNProjectListBase*>(frame->ListPaneView()) : nullptr;
}

void CViewImageTree::ShowListPane(bool trackList) {
  if (auto* frame = dynamic_cast<CDataChildFrame*>(GetParentFrame()))
    frame->ShowPaneView(trackList ? CDataChildFrame::kTrackList : CDataChildFrame::kFileList);
}

}  // namespace project

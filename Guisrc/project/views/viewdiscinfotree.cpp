/*
 * Builds the tree pane of a track view and feeds its companion list. DiscInfoViewPanes makes the
 * tree and the list and links them. BuildTree reads the recorder's disc into disc_ and rebuilds
 * every item. Selection changes then pass that disc to the list. treeReady_ stays false while the
 * items are replaced, so a selection notice in that time shows nothing. Eject and retract act only
 * when a recorder is set, and a failed tray move is reported through ShowTrayRefusal.
 */
#include <project/views/viewdiscinfotree.h>

#include <kelnapi/recorder.h>
#include <kelnui/menu.h>
#include <resource/commands.h>

#include <QWidget>

#include <cstdio>

#include <app/common/apptexts.h>
#include <audio/trackimages.h>
#include <discops/discinforows.h>
#include <discops/discinfotexts.h>
#include <discops/discopsids.h>
#include <project/model/documentui.h>
#include <project/views/trackview.h>
#include <project/views/viewdiscinfolist.h>

namespace project {

namespace {

using app::UiText;
namespace d = discops;

}  // namespace

DiscInfoPanes DiscInfoViewPanes(ExplorerDrives* drives) {
  DiscInfoPanes panes;
  panes.makeTree = [] { return std::make_unique<CViewDiscInfoTree>(); };
  panes.makeList = [drives] {
    auto list = std::make_unique<CViewDiscInfoList>();
    list->SetDrives(drives);
    return list;
  };
  // When the list is not a CViewDiscInfoList, the cast gives null, and the tree then fills no list
  // at all.
  panes.link = [](ui::View& tree, ui::View& list) {
    if (auto* t = dynamic_cast<CViewDiscInfoTree*>(&tree))
      t->SetDiscInfoList(dynamic_cast<CViewDiscInfoList*>(&list));
  };
  panes.buildTree = [](ui::View& tree) {
    if (auto* t = dynamic_cast<CViewDiscInfoTree*>(&tree))
      t->BuildTree();
  };
  return panes;
}

CViewDiscInfoTree::CViewDiscInfoTree() : disc_(std::make_unique<TKDiscInfoEx_t>()) {
  // Reading shows "no disc" without a recorder; the tray needs one.
  const auto recorder = [this](ui::CmdUI& cmd) { cmd.Enable(recorder_ != nullptr); };
  OnCommand(res::ID_DISCVIEW_REFRESH, &CViewDiscInfoTree::BuildTree);
  OnUpdateCommandUI(res::ID_DISCVIEW_REFRESH, [](ui::CmdUI& cmd) { cmd.Enable(true); });
  OnCommand(res::ID_DISCVIEW_EJECT, &CViewDiscInfoTree::OnEject);
  OnUpdateCommandUI(res::ID_DISCVIEW_EJECT, recorder);
  OnCommand(res::ID_DISCVIEW_RETRACT, &CViewDiscInfoTree::OnRetract);
  OnUpdateCommandUI(res::ID_DISCVIEW_RETRACT, recorder);
  OnNotifyReflect(ui::TVN_SELCHANGED, &CViewDiscInfoTree::OnSelectionChanged);
}

CViewDiscInfoTree::~CViewDiscInfoTree() = default;

bool CViewDiscInfoTree::PreCreateWindow(ui::CreateStruct& cs) {
  cs.style |= ui::TVS_HASBUTTONS | ui::TVS_HASLINES | ui::TVS_LINESATROOT;
  return true;
}

void CViewDiscInfoTree::BuildTree() {
  ui::TreeCtrl tree = GetTreeCtrl();
  if (!images_.IsValid()) {
    images_ = audio::TrackImageList();
    tree.SetImageList(images_, ui::TVSIL_NORMAL);
  }
  *disc_ = TKDiscInfoEx_t{};
  // Without a recorder, read stays false, so the tree falls to the no-disc branch below.
  bool read = false;
  if (recorder_)
    read = ReadDiscWaiting(*this, *recorder_, *disc_, 1);
  // A new tree: no selection change may show the old disc meanwhile.
  treeReady_ = false;
  (void)tree.DeleteAllItems();  // fails only without a tree
  if (!read) {
    ui::HTREEITEM root =
        tree.InsertItem(UiText(d::IDS_DEVICE_NO_DISC), d::kImageDevice, d::kImageDevice);
    (void)tree.SetItemData(root, d::kTreeDevice);  // just inserted
    // The list may not be linked yet, so only the tree then shows the missing disc.
    if (list_)
      list_->ShowNoDisc();
    return;
  }
  ui::HTREEITEM root = tree.InsertItem(UiText(d::IDS_DEVICE), d::kImageDevice, d::kImageDevice);
  (void)tree.SetItemData(root, d::kTreeDevice);  // just inserted
  // The flags pick the word: an erasable DVD gives "DVD-RW", and a plain CD gives "CD".
  std::string medium = (disc_->mediaFlags & TK_MEDIA_LO_DVD) ? "DVD" : "CD";
  if (disc_->mediaFlags & TK_MEDIA_LO_ERASABLE)
    medium += "-RW";
  ui::HTREEITEM discItem = tree.InsertItem(medium, d::kImageDisc, d::kImageDisc, root);
  (void)tree.SetItemData(discItem, d::kTreeDisc);  // just inserted
  const std::string session = UiText(app::IDS_TREE_SESSION);
  // Sessions count from 1. A session whose firstTrack is 0 is labelled unfinished; for example,
  // the second one reads as the session word, "02" and the bracketed text.
  for (int n = 1; n <= d::SessionCount(*disc_); ++n) {
    char label[96];
    if (disc_->sessions[n].firstTrack == 0)
      std::snprintf(label, sizeof label, "%s %02d [%s]", session.c_str(), n,
                    UiText(d::IDS_SESSION_UNFINISHED).c_str());
    else
      std::snprintf(label, sizeof label, "%s %02d", session.c_str(), n);
    // The item data is kTreeSessionBase + n. OnSelectionChanged matches neither of its two values
    // for it, so choosing a session leaves the list as it was.
    ui::HTREEITEM item = tree.InsertItem(label, d::kImageSession, d::kImageSession, discItem);
    (void)tree.SetItemData(item, d::kTreeSessionBase + n);  // just inserted
  }
  // Items just made (a disc without sessions has nothing to open); the view
  // refuses no selection.
  (void)tree.Expand(discItem);
  (void)tree.Expand(root);
  // This is set before selecting, so the root's selection reaches the list. Clearing the selection
  // first makes choosing the root a real change.
  treeReady_ = true;
  (void)tree.SelectItem(nullptr);
  (void)tree.SelectItem(root);
}

void CViewDiscInfoTree::OnSelectionChanged(ui::NotifyInfo&) {
  if (!treeReady_ || !list_)
    return;
  ui::TreeCtrl tree = GetTreeCtrl();
  ui::HTREEITEM item = tree.GetSelectedItem();
  if (!item)
    return;
  // The item data set in BuildTree tells the device item from the disc item.
  const auto data = static_cast<int>(tree.GetItemData(item));
  if (data == d::kTreeDevice)
    list_->ShowDiscInformation(*disc_);
  else if (data == d::kTreeDisc)
    list_->ShowSessions(*disc_);
}

void CViewDiscInfoTree::OnEject() {
  TKError_t err{};
  // The refusal is shown only when a recorder exists and the call fails, with err holding the
  // engine's reason.
  if (recorder_ && !recorder_->mf_Eject(&err))
    ShowTrayRefusal(err, true);
}

void CViewDiscInfoTree::OnRetract() {
  TKError_t err{};
  if (recorder_ && !recorder_->mf_Retract(&err))
    ShowTrayRefusal(err, false);
}

void CViewDiscInfoTree::OnContextMenu(int, QPoint screenPos) {
  ui::Menu menu;
  // A popup just made, which takes every item.
  (void)menu.CreatePopupMenu();
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_REFRESH, UiText(d::IDS_REFRESH_INFO));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_EJECT, UiText(d::IDS_EJECT_TRAY));
  (void)menu.AppendMenu(ui::MF_STRING, res::ID_DISCVIEW_RETRACT, UiText(d::IDS_CLOSE_TRAY));
  QPoint at = screenPos;
  // A position of (-1,-1) carries no point, so the menu opens at the view's top-left corner.
  if (at == QPoint(-1, -1))
    at = GetSafeHwnd()->mapToGlobal(QPoint(0, 0));
  menu.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, at.x(), at.y(), this);
}

}  // namespace project

// The project tree and the track list on a real X display (a private
// Xvfb): dragging a row, the keys of a cell editor and the context menu
// from the keyboard need an active window, which the offscreen platform
// never gives; so does dragging tracks from the disc-information list onto
// the track list, where the window under the mouse takes the drop.
#include <kelnui/imagelist.h>
#include <kelnui/testing/activewindow.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

#include <app/dialogs/lvedit.h>
#include <discops/discinfoviewrows.h>
#include <project/model/tests/trackfixture.h>
#include <project/views/tests/enginedrives.h>
#include <project/views/viewdiscinfolist.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>

namespace project::test {
namespace {

class ViewsDisplayTest : public TrackDocTest {
 protected:
  void TearDown() override {
    tree.reset();
    list.reset();
    host.reset();
    TrackDocTest::TearDown();
  }
  // The track list (and the tree beside it) in an active window.
  void Show() {
    host = std::make_unique<QWidget>();
    host->resize(1000, 400);
    ui::CreateContext context;
    context.document = doc.get();
    tree = std::make_unique<CViewImageTree>();
    ASSERT_TRUE(tree->Create(host.get(), context));
    tree->GetSafeHwnd()->setGeometry(0, 0, 200, 400);
    list = std::make_unique<CViewImageTrackList>();
    ASSERT_TRUE(list->Create(host.get(), context));
    list->GetSafeHwnd()->setGeometry(200, 0, 800, 400);
    ASSERT_TRUE(ui::testing::ShowActive(host.get()));
    tree->SendInitialUpdate();
    list->SendInitialUpdate();
    list->Refresh();
  }
  QWidget* Viewport() {
    // The report's viewport: the one shown.
    for (QWidget* w : list->GetSafeHwnd()->findChildren<QWidget*>("qt_scrollarea_viewport"))
      if (w->isVisible())
        return w;
    return list->GetSafeHwnd();
  }
  QPoint CellCenter(int row, int column) {
    return list->GetListCtrl().GetSubItemRect(row, column).center();
  }

  ui::testing::ScopedServices services;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CViewImageTree> tree;
  std::unique_ptr<CViewImageTrackList> list;
};

TEST_F(ViewsDisplayTest, DraggingARowUpMovesItsTrackBeforeTheRowDroppedOn) {
  AudioProject(3);
  Show();
  QWidget* v = Viewport();
  const QPoint from = CellCenter(2, TCOL_TYPE);
  const QPoint onto = CellCenter(0, TCOL_TYPE);
  ui::ListCtrl rows = list->GetListCtrl();
  for (int r = 0; r < rows.GetItemCount(); ++r)
    EXPECT_TRUE(rows.SetItemState(r, r == 2 ? ui::LVIS_SELECTED | ui::LVIS_FOCUSED : 0,
                                  ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  QTest::mousePress(v, Qt::LeftButton, {}, from);
  // Sideways within the row until the drag begins, then up to the target.
  std::vector<QPoint> path;
  for (int dx = 4; dx <= 4 * QApplication::startDragDistance(); dx += 4)
    path.push_back(from + QPoint(dx, 0));
  const QPoint turn = path.back();
  for (int step = 1; step <= 8; ++step)
    path.push_back(turn + (onto + QPoint(turn.x() - from.x(), 0) - turn) * step / 8);
  for (const QPoint& at : path) {
    QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v, &move);
  }
  EXPECT_TRUE(list->IsDragging());
  QTest::mouseRelease(v, Qt::LeftButton, {}, onto);
  EXPECT_FALSE(list->IsDragging());
  EXPECT_EQ(Sources(1), std::vector<std::string>{"t3.wav"});
  EXPECT_EQ(Sources(2), std::vector<std::string>{"t1.wav"});
  EXPECT_EQ(Sources(3), std::vector<std::string>{"t2.wav"});
}

TEST_F(ViewsDisplayTest, ADoubleClickedTitleCellTakesTypedTextOnEnterAndDropsItOnEsc) {
  AudioProject(2);
  Show();
  QWidget* v = Viewport();
  QTest::mouseClick(v, Qt::LeftButton, {}, CellCenter(1, TCOL_TITLE));
  QTest::mouseDClick(v, Qt::LeftButton, {}, CellCenter(1, TCOL_TITLE));
  app::CLVEdit* editor = list->CellEditor();
  ASSERT_TRUE(editor) << "the double click opens the cell's editor";
  ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }));
  QTest::keyClicks(editor, "Night");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(list->CellEditor());
  EXPECT_EQ(CDTextTitle(*CDText(), 2), "Night");
  EXPECT_EQ(list->GetListCtrl().GetItemText(1, TCOL_TITLE), "Night");

  QTest::mouseDClick(v, Qt::LeftButton, {}, CellCenter(1, TCOL_TITLE));
  editor = list->CellEditor();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }));
  QTest::keyClicks(editor, "Day");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(list->CellEditor());
  EXPECT_EQ(CDTextTitle(*CDText(), 2), "Night");
}

TEST_F(ViewsDisplayTest, TheMenuKeyOpensOneContextMenuAtTheSelection) {
  AudioProject(2);
  ASSERT_TRUE(doc->OpenTrack(2));
  Show();
  EXPECT_TRUE(list->GetListCtrl().SetItemState(1, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                               ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  list->GetSafeHwnd()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
  ASSERT_EQ(services.menus.shown.size(), 1u) << "one menu, once";
  EXPECT_TRUE(services.menus.shown[0].Find(res::ID_VIEW_DELETE_TRACK));
  EXPECT_TRUE(services.menus.shown[0].Find(res::ID_VIEW_TRACK_ISRC));

  // The tree's root shows the disc's menu.
  tree->GetSafeHwnd()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
  ASSERT_EQ(services.menus.shown.size(), 2u);
  EXPECT_TRUE(services.menus.shown[1].Find(res::ID_PROJECT_VOLUME_PROPERTIES));
}

// A data project's tree beside its file list, as the data project's frame
// shows them, in an active window.
class FolderDisplayTest : public TrackDocTest {
 protected:
  void TearDown() override {
    tree.reset();
    files.reset();
    host.reset();
    TrackDocTest::TearDown();
  }
  void Show() {
    host = std::make_unique<QWidget>();
    host->resize(800, 400);
    ui::CreateContext context;
    context.document = doc.get();
    tree = std::make_unique<CViewImageTree>();
    ASSERT_TRUE(tree->Create(host.get(), context));
    tree->GetSafeHwnd()->setGeometry(0, 0, 300, 400);
    files = std::make_unique<CViewImageFileList>();
    ASSERT_TRUE(files->Create(host.get(), context));
    files->GetSafeHwnd()->setGeometry(300, 0, 500, 400);
    ASSERT_TRUE(ui::testing::ShowActive(host.get()));
    tree->SendInitialUpdate();
    files->SendInitialUpdate();
  }
  // A click on the node's label, where the user clicks.
  void Click(ui::HTREEITEM item) {
    ui::TreeCtrl t = tree->GetTreeCtrl();
    auto* view = qobject_cast<QAbstractItemView*>(t.widget());
    if (!view)
      view = t.widget()->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(t.EnsureVisible(item));
    const QPoint at = t.GetItemRect(item, true).center();
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    const ui::ListCtrl l = files->GetListCtrl();
    for (int row = 0; row < l.GetItemCount(); ++row)
      names.push_back(l.GetItemText(row, 0));
    return names;
  }

  ui::testing::ScopedServices services;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CViewImageTree> tree;
  std::unique_ptr<CViewImageFileList> files;
};

// On a track whose names are upper-cased (ASCII only), the folder made as
// "Café" is "CAFé" in the track. Clicked in the tree, its node shows that
// name, the list beside it shows that folder, and files added there land in
// it: the tree once showed "CAFÉ", the click left the list on the root's
// folders, and the files went into the root.
TEST_F(FolderDisplayTest, AClickedFolderNodeIsTheTracksFolderOfThatName) {
  NewProject(Choices(12, work.string(), "Names"));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  TrackParams_t p{};
  ASSERT_TRUE(doc->GetTrackParams(p));
  p.IsoJolietHandling = 4;
  TKError_t err{};
  ASSERT_TRUE(doc->TrackImage()->mf_SetParams(p, &err)) << err.ErrorText;
  doc->RefreshTrackInfo();
  ASSERT_TRUE(doc->NewDirectory("Café"));
  ASSERT_TRUE(doc->NewDirectory("Other"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("top.txt", "x")));
  Show();

  ui::TreeCtrl t = tree->GetTreeCtrl();
  const ui::HTREEITEM track = t.GetChildItem(t.GetRootItem());
  Click(track);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"CAFé", "OTHER", "TOP.TXT"}));
  const ui::HTREEITEM first = t.GetChildItem(track);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(t.GetItemText(first), "CAFé") << "the name the list and the track show";
  Click(first);
  ASSERT_EQ(t.GetSelectedItem(), first);
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\CAFé");
  EXPECT_TRUE(Shown().empty()) << "the folder's own entries, not the root's";
  files->AddFiles({TextFile("in.txt", "x")});
  EXPECT_EQ(Shown(), std::vector<std::string>{"IN.TXT"});
  ASSERT_TRUE(doc->ChangeDirectory("\\CAFé"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"IN.TXT"});
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"CAFé\\", "OTHER\\", "TOP.TXT"}));
}

class DiscDragDisplayTest : public MixedDiscWorld, public TrackDocTest {
 protected:
  void TearDown() override {
    discs.reset();
    list.reset();
    host.reset();
    TrackDocTest::TearDown();
  }

  ui::testing::ScopedServices services;
  EngineDrives drives;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CViewDiscInfoList> discs;
  std::unique_ptr<CViewImageTrackList> list;
};

// Two audio tracks dragged with the mouse from the disc's list and dropped
// on the audio project's track list are read and become its tracks.
TEST_F(DiscDragDisplayTest, DraggedAudioTracksBecomeTracksOfTheProject) {
  NewProject(Choices(20, work.string(), "Audio"));
  doc->RefreshProject(false);
  const int before = doc->GetTrackCount();
  drives.Add(api_.get(), "E:", 1, "KELN CD Writer");
  drives.settings.tempWaveDirectory = keln::test::freshFolder("dragged").string();
  host = std::make_unique<QWidget>();
  host->resize(1000, 400);
  ui::CreateContext context;
  context.document = doc.get();
  discs = std::make_unique<CViewDiscInfoList>();
  discs->SetDrives(&drives);
  ASSERT_TRUE(discs->Create(host.get(), context));
  discs->GetSafeHwnd()->setGeometry(0, 0, 500, 400);
  list = std::make_unique<CViewImageTrackList>();
  ASSERT_TRUE(list->Create(host.get(), context));
  list->GetSafeHwnd()->setGeometry(500, 0, 500, 400);
  ASSERT_TRUE(ui::testing::ShowActive(host.get()));
  discs->SendInitialUpdate();
  list->SendInitialUpdate();
  list->Refresh();

  TKDiscInfoEx_t disc{};
  TKError_t err{};
  ASSERT_TRUE(drives.rows[0].recorder->mf_DiscInfo(&disc, &err, 0, KELN_MODE_OWN));
  discs->ShowTracks(disc, 1, drives.rows[0].drive.folder);
  ui::ListCtrl rows = discs->GetListCtrl();
  ASSERT_EQ(rows.GetItemCount(), 3);
  for (int r = 0; r < 3; ++r)
    EXPECT_TRUE(rows.SetItemState(r, r == 1 ? ui::LVIS_SELECTED | ui::LVIS_FOCUSED : 0,
                                  ui::LVIS_SELECTED | ui::LVIS_FOCUSED));

  QWidget* v = discs->GetSafeHwnd();
  for (QWidget* w : v->findChildren<QWidget*>("qt_scrollarea_viewport")) {
    if (w->isVisible()) {
      v = w;
      break;
    }
  }
  // Ctrl held, the press adds track 3 to track 2, and the drag takes both.
  const QPoint from = rows.GetSubItemRect(2, discops::kColType).center();
  const QPoint onto = v->mapFrom(host.get(), QPoint(750, 200));
  QTest::mousePress(v, Qt::LeftButton, Qt::ControlModifier, from);
  ASSERT_EQ(rows.GetSelectedCount(), 2);
  std::vector<QPoint> path;
  for (int dx = 4; dx <= 4 * QApplication::startDragDistance(); dx += 4)
    path.push_back(from + QPoint(dx, 0));
  const size_t sideways = path.size();
  for (int step = 1; step <= 8; ++step)
    path.push_back(path.back() + (onto - path.back()) * step / 8);
  // The tracks' picture follows the mouse: centred on it over the disc's
  // own list, which takes no tracks; below and right of the arrow over the
  // track list.
  int refusedSeen = 0;
  for (size_t k = 0; k < path.size(); ++k) {
    const QPoint at = path[k];
    const bool wasDragging = discs->IsDragging();
    QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(v, &move);
    if (wasDragging && k < sideways) {
      ++refusedSeen;
      EXPECT_TRUE(ui::ImageList::IsDragging());
      EXPECT_EQ(ui::ImageList::DragImagePosition(), v->mapToGlobal(at) - QPoint(8, 8));
    }
  }
  EXPECT_GT(refusedSeen, 0) << "the drag began before the mouse left the disc's list";
  EXPECT_TRUE(discs->IsDragging());
  EXPECT_TRUE(ui::ImageList::IsDragging());
  EXPECT_EQ(ui::ImageList::DragImagePosition(), v->mapToGlobal(onto) + QPoint(5, 16));
  QTest::mouseRelease(v, Qt::LeftButton, Qt::ControlModifier, onto);
  EXPECT_FALSE(discs->IsDragging());
  EXPECT_FALSE(ui::ImageList::IsDragging());
  ASSERT_TRUE(discs->Copying()) << "the drop on the track list reads the tracks";
  while (discs->Copying())
    discs->OnTimer(31);
  EXPECT_EQ(doc->GetTrackCount(), before + 2);
  EXPECT_TRUE(services.boxes.shown.empty());
}

}  // namespace
}  // namespace project::test

// A disc dragged with the mouse from a slot onto the jukebox's drive, on a
// real X display: the button pressed on the slot, moved past the drag
// distance and over the drive, released there.
#include <kelnapi/jukebox.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <jukebox/jukeboxids.h>
#include <jukebox/tests/jukeboxfixture.h>

namespace jukebox::test {
namespace {

TEST_F(JukeboxTest, DraggingADiscFromASlotToTheDriveWithTheMouse) {
  ASSERT_NE(OpenJukebox(), nullptr);
  hostWidget_->show();
  bar_->window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(hostWidget_.get()));
  JukeboxTree& tree = bar_->TreeView();
  auto* view = tree.Ctrl().widget()->findChild<QAbstractItemView*>();
  if (!view)
    view = qobject_cast<QAbstractItemView*>(tree.Ctrl().widget());
  ASSERT_NE(view, nullptr);
  QWidget* viewport = view->viewport();
  const QPoint from = tree.Ctrl().GetItemRect(tree.Find(1), true).center();
  const QPoint to = tree.Ctrl().GetItemRect(tree.Find(1001), true).center();
  ASSERT_FALSE(from.isNull());
  ASSERT_FALSE(to.isNull());

  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  const int step = QApplication::startDragDistance() + 4;
  QTest::mouseMove(viewport, from + QPoint(step, 0));
  QTest::mouseMove(viewport, from + QPoint(step, step));
  EXPECT_TRUE(tree.Dragging());
  QTest::mouseMove(viewport, to);
  EXPECT_EQ(tree.Ctrl().GetDropHilightItem(), tree.Find(1001));
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_FALSE(tree.Dragging());

  const JukeInfo_t engine = EngineInfo();
  EXPECT_EQ(engine.SlotFlags[0] & 1, 0);
  EXPECT_EQ(engine.DriveFlags[0] & 1, 1);
  EXPECT_EQ(tree.KindOf(tree.Find(1001)), KIND_DRIVE_FULL);
  EXPECT_EQ(bar_->GetDlgItemText(IDC_JUKEBAR_STATUS), "Ready");
}

}  // namespace
}  // namespace jukebox::test

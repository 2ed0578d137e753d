// The device window's list over its snapshot of the device table: the cells
// a row shows before and after its first refresh, and a refresh that
// repaints only the rows that show something new.
#include <devices/devicelistsource.h>
#include <devices/progresslistctrl.h>

#include <QAbstractItemView>
#include <QSignalSpy>

#include <devices/tests/devicefixture.h>

namespace devices::test {
namespace {

TEST(DeviceListSource, CellsOfARowBeforeAndAfterItsFirstRefresh) {
  DeviceListSource rows;
  rows.SetDevices({{"E: (DVD Recorder):  KELN DVD Writer 1.00", IMG_DEVICE},
                   {"Tape    :  KELN DDP Tape Unit 1.00", IMG_TAPE}});
  ASSERT_EQ(rows.RowCount(), 2);
  RowView view;
  view.status = "Locked";
  view.statusImage = IMG_LOCKED;
  view.action = "Writing 16x";
  view.result = "Recording failed";
  view.resultImage = IMG_RESULT_ERROR;
  ASSERT_TRUE(rows.SetView(0, view));

  struct Cell {
    int row, column;
    std::string text;
    int image;
  } cells[] = {
      {0, 0, "E: (DVD Recorder):  KELN DVD Writer 1.00", IMG_DEVICE},
      {0, 1, "Locked", IMG_LOCKED},
      {0, 2, "Writing 16x", -1},
      {0, 3, "", -1},  // the bars' columns
      {0, 5, "", -1},
      {0, 6, "Recording failed", IMG_RESULT_ERROR},
      {1, 0, "Tape    :  KELN DDP Tape Unit 1.00", IMG_TAPE},
      {1, 1, "", -1},  // not refreshed yet: the name alone
      {1, 6, "", -1},
      {2, 0, "", -1},  // no such row
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    EXPECT_EQ(rows.Text(c.row, c.column), c.text);
    EXPECT_EQ(rows.Image(c.row, c.column), c.image);
  }

  EXPECT_FALSE(rows.SetView(0, view)) << "the same cells: nothing to repaint";
  view.bars[0] = 40;
  EXPECT_FALSE(rows.SetView(0, view)) << "bars are no cells";
  view.action = "Writing 8x";
  EXPECT_TRUE(rows.SetView(0, view));
  EXPECT_FALSE(rows.SetView(2, view));
}

class DeviceListTest : public DeviceTableTest {};

// Refreshes that change nothing leave the list still; a row that changes
// is the only one repainted.
TEST_F(DeviceListTest, RefreshRepaintsOnlyRowsThatChanged) {
  StartAndScan();
  CProgressListCtrl* list = dlg_->List();
  ASSERT_NE(list->GetRowSource(), nullptr) << "the list shows its snapshot";
  auto* view = list->widget()->findChild<QAbstractItemView*>();
  ASSERT_NE(view, nullptr);
  QSignalSpy repainted(view->model(), &QAbstractItemModel::dataChanged);
  table_->UpdateDeviceRows();
  EXPECT_EQ(repainted.count(), table_->Count()) << "the first refresh fills every row";

  repainted.clear();
  table_->UpdateDeviceRows();
  EXPECT_EQ(repainted.count(), 0);

  Select(1);
  ASSERT_NE(table_->LockSelectedRecorder(nullptr), nullptr);
  table_->UpdateDeviceRows();
  ASSERT_EQ(repainted.count(), 1);
  EXPECT_EQ(repainted[0][0].value<QModelIndex>().row(), 1);
  EXPECT_EQ(list->GetItemText(1, 1), "Locked");
  EXPECT_TRUE(table_->ReleaseRecorder(table_->Row(1).recorder.get(), false));
}

}  // namespace
}  // namespace devices::test

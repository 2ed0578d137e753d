// The device window's wiring, offscreen: keys that must not close it,
// double clicks reported to the main window, the selection that never goes
// away, the device menus by class and the bars laid over their cells.
#include <devices/devicetexts.h>
#include <devices/progresslistctrl.h>
#include <kelnui/messages.h>
#include <kelnui/testing/activewindow.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTest>
#include <QToolTip>

#include <devices/tests/devicefixture.h>

namespace devices::test {
namespace {

// Stands in for the main window and records each WM_DEVICE_ROW_DBLCLK as a (row, column) pair. The
// WPARAM goes through intptr_t so that a row of -1 comes back as -1.
class MainWindowStub : public ui::Wnd {
 public:
  MainWindowStub() {
    AttachWidget(new QWidget);
    OnMessage(ui::WM_DEVICE_ROW_DBLCLK, [this](ui::WPARAM w, ui::LPARAM l) {
      clicks.emplace_back(static_cast<int>(static_cast<intptr_t>(w)), static_cast<int>(l));
      return ui::LRESULT{0};
    });
  }
  std::vector<std::pair<int, int>> clicks;
};

// Reuses the device-table fixture, so StartAndScan, dlg_, table_ and host_widget_ are available to
// the window tests.
class DeviceWindowTest : public DeviceTableTest {};

TEST_F(DeviceWindowTest, EscapeAndReturnLeaveTheWindowOpen) {
  StartAndScan();
  host_widget_->show();
  QWidget* list = dlg_->List()->widget();
  list->setFocus();
  // Each key is sent to the focused list. The window must stay visible and the dialog must not
  // end, after every key in turn.
  for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(list, static_cast<Qt::Key>(key));
    EXPECT_TRUE(dlg_->window()->isVisible()) << key;
    EXPECT_FALSE(dlg_->IsEnded()) << key;
  }
}

TEST_F(DeviceWindowTest, CommandKeysGoToTheMainWindowsAccelerators) {
  StartAndScan();
  host_widget_->show();
  std::vector<QKeySequence> asked;
  // The callback records every key sequence offered to the accelerators. Ctrl+W must reach it,
  // while Down stays with the list, so exactly one sequence is expected.
  dlg_->SetAccelerators([&asked](const QKeySequence& keys) {
    asked.push_back(keys);
    return true;
  });
  QWidget* list = dlg_->List()->widget();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(list, Qt::Key_Down);  // the list's own key
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], QKeySequence(Qt::CTRL | Qt::Key_W));
}

TEST_F(DeviceWindowTest, DoubleClickSendsRowAndColumnToTheMainWindow) {
  StartAndScan();
  MainWindowStub main;
  dlg_->List()->SetMainWnd(&main);
  // Direct calls pass even a (-1, -1) click on unchanged.
  dlg_->List()->OnLButtonDblClk(2, 6);
  dlg_->List()->OnLButtonDblClk(-1, -1);
  ASSERT_EQ(main.clicks.size(), 2u);
  EXPECT_EQ(main.clicks[0], std::make_pair(2, 6));
  EXPECT_EQ(main.clicks[1], std::make_pair(-1, -1));

  // The same through the list's notification from a real double click.
  host_widget_->show();
  devices::CProgressListCtrl* list = dlg_->List();
  // Rows are refreshed before taking the cell's rectangle, so the double click lands on a painted
  // row 1, column 1.
  table_->UpdateDeviceRows();
  const QRect cell = list->GetSubItemRect(1, 1);
  QTest::mouseDClick(list->Viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(main.clicks.size(), 3u);
  EXPECT_EQ(main.clicks[2], std::make_pair(1, 1));
}

TEST_F(DeviceWindowTest, AClickBesideTheRowsKeepsTheFocusedRowSelected) {
  StartAndScan();
  devices::CProgressListCtrl* list = dlg_->List();
  list->SetFocused(2);
  // Clears the selection while row 2 keeps the focus. A click beside the rows (-1) must then
  // select the focused row again.
  list->SetSelected(0, false);
  list->OnClickSelect(-1);
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  list->OnClickSelect(1);
  EXPECT_TRUE(list->widget()->isEnabled());
  EXPECT_NE(list->GetSelectedIndex(), -1);
}

TEST_F(DeviceWindowTest, DeviceMenuByClassAndNoneWithoutSelection) {
  StartAndScan();
  devices::CProgressListCtrl* list = dlg_->List();
  std::vector<int> shown;
  // The first function reports the selected row's class and the second records the menu position
  // shown. Recorders and readers share position 4, the jukebox uses 5 and the tape 6.
  list->SetDeviceMenu([this] { return static_cast<int>(table_->GetSelectedDeviceClass()); },
                      [&shown](int position, QPoint) { shown.push_back(position); });
  struct Case {
    uint8_t cls;
    int position;
  } cases[] = {
      {DEVCLASS_RECORDER, 4}, {DEVCLASS_DVDROM, 4}, {DEVCLASS_JUKEBOX, 5}, {DEVCLASS_TAPE, 6}};
  for (const Case& c : cases) {
    Select(RowOfClass(c.cls));
    list->ShowDeviceMenu(QPoint(10, 10));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.position) << int(c.cls);
  }
  const size_t before = shown.size();
  // With no row selected, a context menu at (-1, -1) must show nothing.
  Select(-1);
  list->OnContextMenu(QPoint(-1, -1));
  EXPECT_EQ(shown.size(), before);
}

// The Action column holds its longest text whole.
TEST_F(DeviceWindowTest, ActionColumnHoldsItsLongestText) {
  StartAndScan();
  devices::CProgressListCtrl* list = dlg_->List();
  const QFontMetrics metrics(list->widget()->font());
  // The width is measured with the list widget's own font. The comparison is strict, so a column
  // exactly as wide as the text fails.
  for (const char* text : {"Converting to physical", "Cancelling Formatting", "Getting disc info"})
    EXPECT_GT(list->GetColumnWidth(2), metrics.horizontalAdvance(text)) << text;
}

// The rows reach across a window wider than the columns: the last column
// takes what is left, and keeps its own width in a narrow window.
TEST_F(DeviceWindowTest, LastColumnFillsTheWindowsWidth) {
  StartAndScan();
  host_widget_->show();
  devices::CProgressListCtrl* list = dlg_->List();
  QWidget* viewport = list->Viewport();
  auto columnsWidth = [&] {
    int sum = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c)
      sum += list->GetColumnWidth(c);
    return sum;
  };
  const int last = list->GetColumnCount() - 1;
  // processEvents lets the resize reach the list before its columns are summed.
  for (int width : {2400, 1800}) {
    dlg_->window()->resize(width, 200);
    QApplication::processEvents();
    EXPECT_EQ(columnsWidth(), viewport->width()) << width;
  }
  // In a narrow window the last column keeps 350 pixels instead of shrinking to fit.
  dlg_->window()->resize(400, 200);
  QApplication::processEvents();
  EXPECT_EQ(list->GetColumnWidth(last), 350);
}

TEST_F(DeviceWindowTest, BarsLieInTheirCellsAndShowOnlyPositiveValues) {
  StartAndScan();
  host_widget_->show();
  DeviceEntry_t& row = table_->Row(0);
  Select(0);
  // Locking gives row 0 a recorder, without which its bars are left alone.
  ASSERT_NE(table_->LockSelectedRecorder(nullptr), nullptr);
  row.live.totalPercent = 30;
  row.live.itemPercent = 0;
  row.live.bufferFill = 75;
  table_->UpdateDeviceRows();
  devices::CProgressListCtrl* list = dlg_->List();
  // Lays the bars over their cells after the refresh has set their values.
  list->PlaceBars();

  QProgressBar* total = nullptr;
  QProgressBar* track = nullptr;
  // The bar with ctrlId 6000 is taken as the total bar and the first with 5000 as the track bar.
  for (QProgressBar* b : list->BarParent()->findChildren<QProgressBar*>()) {
    if (b->property("ctrlId").toInt() == 6000)
      total = b;
    if (b->property("ctrlId").toInt() == 5000 && !track)
      track = b;
  }
  ASSERT_NE(total, nullptr);
  EXPECT_TRUE(total->isVisible());
  EXPECT_EQ(total->value(), 30);
  EXPECT_TRUE(total->isTextVisible());
  EXPECT_EQ(total->text().toStdString(), "30%");
  EXPECT_EQ(total->geometry(), list->GetSubItemRect(0, 3));

  // Rows without a recorder leave their bars alone (hidden since the scan).
  int visible = 0;
  for (QProgressBar* b : list->BarParent()->findChildren<QProgressBar*>())
    visible += b->isVisible();
  EXPECT_EQ(visible, 2);  // total 30 and buffer 75; the track bar at 0 is hidden
  EXPECT_TRUE(table_->ReleaseRecorder(table_->Row(0).recorder.get(), false));
}

// From the keyboard (Shift+F10, the menu key) the device menu opens at the
// corner of the label of the row the user last chose.
TEST_F(DeviceWindowTest, KeyboardOpensTheDeviceMenuAtTheChosenRow) {
  // Keyboard focus needs an active window, so the test is skipped where one cannot be made.
  StartAndScan();
  if (!ui::testing::ShowActive(host_widget_.get()))
    GTEST_SKIP() << "no window can be made active on this platform";
  devices::CProgressListCtrl* list = dlg_->List();
  std::vector<std::pair<int, QPoint>> shown;
  list->SetDeviceMenu([this] { return static_cast<int>(table_->GetSelectedDeviceClass()); },
                      [&shown](int position, QPoint at) { shown.emplace_back(position, at); });
  const int jukebox = RowOfClass(DEVCLASS_JUKEBOX);
  ASSERT_GE(jukebox, 0);
  // Clicking the jukebox row makes it both the selection and the row whose label the menu opens
  // from.
  QTest::mouseClick(list->Viewport(), Qt::LeftButton, {}, list->GetItemRect(jukebox).center());
  list->SetFocus();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
  QTest::keyClick(focus, Qt::Key_Menu);
  ASSERT_EQ(shown.size(), 2u);
  // The expected point is the label rectangle's top-left corner, mapped to screen coordinates.
  const QPoint corner = list->ClientToScreen(list->GetItemRect(jukebox, ui::LVIR_LABEL).topLeft());
  for (const auto& [position, at] : shown) {
    EXPECT_EQ(position, 5);
    EXPECT_EQ(at, corner);
  }
}

// A cell cut off by its column shows whole as a tip; a cell that fits shows none.
TEST_F(DeviceWindowTest, CutOffCellsShowWholeAsTips) {
  StartAndScan();
  host_widget_->show();
  devices::CProgressListCtrl* list = dlg_->List();
  table_->Row(0).SetResultText("a last action result far longer than its column is wide, and more");
  table_->Row(1).SetResultText("");
  table_->UpdateDeviceRows();
  // Narrows the result column to 60 pixels, so row 0's long text is cut off while row 1's empty
  // text still fits.
  EXPECT_TRUE(list->SetColumnWidth(6, 60));
  // Sends a tooltip help event to the viewport at the cell's centre, then reads the tip's text if
  // one is shown and an empty string otherwise.
  auto tipAt = [&](int row, int col) {
    const QPoint at = list->GetSubItemRect(row, col).center();
    QHelpEvent help(QEvent::ToolTip, at, list->ClientToScreen(at));
    QApplication::sendEvent(list->Viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  EXPECT_EQ(tipAt(1, 6), "");
  EXPECT_EQ(tipAt(0, 6), "a last action result far longer than its column is wide, and more");
  // Hides the tip so that it does not carry over into later tests.
  QToolTip::hideText();
}

}  // namespace
}  // namespace devices::test

// The main window on a real X display (a private Xvfb): keyboard shortcuts
// and the context-help popup need an active window, which the offscreen
// platform never gives.
#include <controls/audio/testing/audiofixtures.h>
#include <controls/shell/shellfoldertree.h>
#include <gtest/gtest.h>
#include <kelnui/splitterwnd.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/wnd.h>
#include <project/views/datachildframe.h>
#include <project/views/formviewexplorerlist.h>
#include <project/views/formviewexplorertree.h>
#include <project/views/viewimagetracklist.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <win/singleinstance.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <app/dialogs/contexthelp.h>
#include <app/logwindow/logresizebar.h>
#include <devicesettings/cdrset.h>
#include <shell/frame/frameids.h>
#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/tests/wmclose.h>
#include <shell/frame/welcomedlg.h>

namespace shell {

namespace {

using test::linesOf;
using test::MainFrameTest;

// Waits (events only) until the frame's window has the keyboard. The X
// focus can reach the window before the application has taken the event
// that makes it the active window, which the shortcuts follow: both are
// waited for.
::testing::AssertionResult activate(CMainFrame& frame) {
  QMainWindow* window = frame.MainWindow();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window) ||
      !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
    return ::testing::AssertionFailure() << "the main window never became active";
  return ::testing::AssertionSuccess();
}

// A new audio project `name` with one track of half a second, its track
// list shown and active; null when it could not be made.
project::CViewImageTrackList* oneTrackProject(CKelnGuiApp& keln, const std::string& name) {
  if (!test::NewProject(keln, 20, name))
    return nullptr;
  auto* child = dynamic_cast<project::CDataChildFrame*>(keln.MainFrame()->MDIGetActive());
  if (!child)
    return nullptr;
  const std::filesystem::path song = keln::test::freshFolder(name + " songs") / "song.wav";
  keln::controls::testing::WriteToneWave(song, {44100, 2, 16, 0.5, 440.0});
  project::CViewImageTrackList* list = child->TrackList();
  list->AddFiles({song.string()});
  child->ShowPaneView(project::CDataChildFrame::kTrackList);
  child->SetActiveView(list, false);
  return list;
}

// Each shortcut of the main window reaches its command, also from the log
// list, which passes command keys on to the frame.
TEST_F(MainFrameTest, ShortcutsReachTheirCommandsOnTheActiveWindow) {
  const struct Case {
    const char* name;
    QKeyCombination keys;
    bool inLogList;
    std::function<bool(CMainFrame&, ui::testing::ScopedServices&)> reached;
  } cases[] = {
      {"Ctrl+B asks for a batch file", Qt::CTRL | Qt::Key_B, false,
       [](CMainFrame&, ui::testing::ScopedServices& s) {
         return s.files.fileRequests.size() == 1;
       }},
      {"Ctrl+L asks for a log file", Qt::CTRL | Qt::Key_L, false,
       [](CMainFrame&, ui::testing::ScopedServices& s) {
         return s.files.fileRequests.size() == 1;
       }},
      {"Ctrl+B in the log list", Qt::CTRL | Qt::Key_B, true,
       [](CMainFrame&, ui::testing::ScopedServices& s) {
         return s.files.fileRequests.size() == 1;
       }},
      {"Shift+F1 starts help mode", Qt::SHIFT | Qt::Key_F1, false,
       [](CMainFrame& f, ui::testing::ScopedServices&) { return *f.HelpModeFlag() == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.files.fileRequests.clear();
    ui.files.fileAnswers = {{}};  // the dialog is cancelled
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    CMainFrame* frame = keln.MainFrame();
    ASSERT_TRUE(activate(*frame));
    QWidget* target = frame->MainWindow();
    if (c.inLogList) {
      target = frame->LogBar().ListBox();
      target->setFocus();
    }
    QTest::keyClick(target, c.keys.key(), c.keys.keyboardModifiers());
    EXPECT_TRUE(c.reached(*frame, ui));
    // Leave help mode with a click outside the frame.
    if (*frame->HelpModeFlag())
      frame->OnHelpClick(frame->MainWindow()->frameGeometry().bottomRight() + QPoint(50, 50));
    keln.ExitInstance();
  }
}

// With a project open its window sits in the frame; the main menu's keys
// still reach their commands (Ctrl+W is also the child window's own Close).
TEST_F(MainFrameTest, ShortcutsReachTheirCommandsWithAProjectOpen) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ASSERT_TRUE(test::NewProject(keln, 12, "Keys"));
  CMainFrame* frame = keln.MainFrame();
  ASSERT_TRUE(activate(*frame));
  ui.boxes.answers = {ui::IDNO};
  ui.boxes.shown.clear();
  keln.Settings().ConfirmRealWrite = true;
  QTest::keyClick(frame->MainWindow(), Qt::Key_W, Qt::ControlModifier);
  // Write Project asks first; No leaves the project open.
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_TRUE(keln.IsProjectOpen());
  keln.ExitInstance();
}

// With a track of an audio project open in the audio editor (chosen from
// the track list's context menu), Ctrl+W and Ctrl+S on the main window
// write and close nothing (Write and Close would close the project under
// the editor) and say why instead. Once the editor's window is closed,
// Ctrl+S closes the project.
TEST_F(MainFrameTest, TheAudioEditorKeepsTheProjectOpenAgainstItsKeys) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  project::CViewImageTrackList* list = oneTrackProject(keln, "Busy");
  ASSERT_NE(list, nullptr);
  CMainFrame* frame = keln.MainFrame();
  test::SelectFirstRowOfClass(*frame, 11);
  ASSERT_TRUE(activate(*frame));
  QAbstractItemView* rows = nullptr;
  for (auto* v : list->GetSafeHwnd()->findChildren<QAbstractItemView*>())
    if (v->isVisible())
      rows = v;
  ASSERT_NE(rows, nullptr);
  rows->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([rows] { return rows->hasFocus(); }));
  EXPECT_TRUE(list->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                               ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  ui.menus.choices = {res::ID_VIEW_EDIT_AUDIO_TRACK};
  QTest::keyClick(rows, Qt::Key_Menu);
  ASSERT_TRUE(list->IsAudioEditorOpen());
  QMainWindow* editor = nullptr;
  for (QMainWindow* w : frame->MainWindow()->findChildren<QMainWindow*>())
    if (w->isWindow())
      editor = w;
  ASSERT_NE(editor, nullptr);

  ASSERT_TRUE(activate(*frame));
  keln.Settings().ConfirmRealWrite = true;
  ui.boxes.shown.clear();
  QTest::keyClick(frame->MainWindow(), Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(frame->MainWindow(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(ui.boxes.shown.size(), 2u) << "Write never asked; both keys are told why";
  for (const auto& box : ui.boxes.shown)
    EXPECT_EQ(box.text.rfind("Track 1 of the project is open in the audio editor.", 0), 0u)
        << box.text;
  EXPECT_TRUE(keln.IsProjectOpen());

  editor->close();
  EXPECT_FALSE(list->IsAudioEditorOpen());
  ASSERT_TRUE(activate(*frame));
  QTest::keyClick(frame->MainWindow(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !keln.IsProjectOpen(); }));
  keln.ExitInstance();
}

// Under a window manager the audio editor that edits a track stays above
// the main window, also when the main window is raised and activated as a
// click on its menu does; and a command it holds back, tried with a key or
// the project bar's Close, brings it forward with a message saying why.
TEST_F(MainFrameTest, TheTrackEditorStaysAboveTheMainWindowAndSaysWhatItHoldsBack) {
  test::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  constexpr int kWindowManagerMs = 20000;
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  project::CViewImageTrackList* list = oneTrackProject(keln, "Held");
  ASSERT_NE(list, nullptr);
  CMainFrame* frame = keln.MainFrame();
  EXPECT_TRUE(list->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_VIEW_EDIT_AUDIO_TRACK));
  ASSERT_TRUE(list->IsAudioEditorOpen());
  QWidget* editor = frame->TrackEditor();
  ASSERT_NE(editor, nullptr);
  QWidget* main = frame->MainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, kWindowManagerMs));
  auto editorAbove = [&] {
    return test::WindowManager::StackedAbove(editor->winId(), main->winId());
  };
  EXPECT_TRUE(QTest::qWaitFor(editorAbove, kWindowManagerMs)) << "the editor opened behind";

  // The main window raised and given the keyboard, as a click on it does.
  main->raise();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return test::WindowManager::ActiveWindow() == main->winId(); },
                              kWindowManagerMs));
  EXPECT_TRUE(editorAbove()) << "the editor went behind the main window";

  // A held command tried: the editor comes forward, the message says why.
  const struct {
    const char* name;
    std::function<void()> tryIt;
  } tries[] = {
      {"Ctrl+S", [&] { QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier); }},
      {"the project bar's Close",
       [&] {
         for (auto* b : main->findChildren<QPushButton*>())
           if (b->property(ui::kCtrlIdProperty).toInt() == IDC_PROJECTBAR_BUTTON)
             emit b->clicked();
       }},
  };
  for (const auto& t : tries) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(activate(*frame));
    ui.boxes.shown.clear();
    t.tryIt();
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].text,
              "Track 1 of the project is open in the audio editor.\nClose the editor first (File "
              "> Save and Close, or File > Close): until then the project cannot be closed, "
              "written or converted.");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test::WindowManager::ActiveWindow() == editor->winId(); }, kWindowManagerMs))
        << "the editor was not brought forward";
    EXPECT_TRUE(keln.IsProjectOpen());
  }

  editor->close();
  EXPECT_FALSE(list->IsAudioEditorOpen());
  keln.ExitInstance();
}

// F6 and Shift+F6 walk the four panes of an audio project's window from
// wherever the user clicked last, with the user's folder open above the
// project: the keys land in the next pane's (or the one before's) rows,
// where the arrows and typing work, not on the pane's frame.
TEST_F(MainFrameTest, F6TakesTheKeysToTheRowsOfTheNextPane) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ASSERT_TRUE(test::NewProject(keln, 20, "Panes"));
  CMainFrame* frame = keln.MainFrame();
  auto* child = dynamic_cast<project::CDataChildFrame*>(frame->MDIGetActive());
  ASSERT_NE(child, nullptr);
  const std::filesystem::path song = keln::test::freshFolder("pane-songs") / "song.wav";
  keln::controls::testing::WriteToneWave(song, {44100, 2, 16, 0.5, 440.0});
  child->ShowPaneView(project::CDataChildFrame::kTrackList);
  ASSERT_TRUE(child->ExplorerTree()->Folders()->SelectPath(song.parent_path().string()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return child->ExplorerListShown(); }));
  ASSERT_TRUE(activate(*frame));
  ui::SplitterWnd& panes = child->Splitter();
  ASSERT_EQ(panes.GetPane(0, 1), child->ExplorerList());
  ASSERT_EQ(panes.GetPane(1, 1), child->TrackList());
  // The pane whose rows have the keys, -1 for none.
  auto paneWithTheKeys = [&]() -> int {
    auto* rows = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    for (int at = 0; rows && at < 4; ++at)
      if (ui::View* v = panes.GetPane(at / 2, at % 2); v && v->GetSafeHwnd()->isAncestorOf(rows))
        return at;
    return -1;
  };
  for (int start = 0; start < 4; ++start) {
    for (bool back : {false, true}) {
      SCOPED_TRACE(std::to_string(start) + (back ? " Shift+F6" : " F6"));
      QAbstractItemView* rows = nullptr;
      for (auto* v :
           panes.GetPane(start / 2, start % 2)->GetSafeHwnd()->findChildren<QAbstractItemView*>())
        if (v->isVisible())
          rows = v;
      ASSERT_NE(rows, nullptr);
      QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
      ASSERT_TRUE(QTest::qWaitFor([&] { return paneWithTheKeys() == start; }));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
      const int want = (start + (back ? 3 : 1)) % 4;
      EXPECT_TRUE(QTest::qWaitFor([&] { return paneWithTheKeys() == want; }))
          << "the keys are with "
          << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                          : "nobody");
    }
  }
  keln.ExitInstance();
}

// The recorder settings from the device table's context menu (the menu key
// on the selected row): on the active sheet Ctrl+Tab and Ctrl+PgUp change
// the page, and Esc closes it; nothing is stored and the recorder is free
// again.
TEST_F(MainFrameTest, RecorderSettingsFromTheDeviceMenuCloseWithEsc) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  ASSERT_TRUE(activate(*frame));
  test::SelectFirstRowOfClass(*frame, devices::DEVCLASS_RECORDER);
  devices::CDeviceManager* table = frame->DeviceTable();
  const int row = table->GetSelectedIndex();
  ASSERT_GE(row, 0);
  const std::string settingsBefore = test::FileText(keln.SettingsPath());

  bool sheetShown = false, pageStepped = false, endedByEsc = false;
  int endCode = 0;
  ui.modal.any = [&](ui::Dialog& d) {
    auto* sheet = dynamic_cast<devicesettings::CCDRSet*>(&d);
    ASSERT_NE(sheet, nullptr);
    QWidget* window = sheet->GetSafeHwnd();
    window->activateWindow();
    sheetShown = QTest::qWaitForWindowActive(window);
    // Ctrl+Tab steps through the pages from the focused control, wrapping.
    const int first = sheet->GetActiveIndex();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab,
                    Qt::ControlModifier);
    pageStepped = sheet->GetActiveIndex() == (first + 1) % sheet->GetPageCount();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                    Qt::Key_PageUp, Qt::ControlModifier);
    pageStepped = pageStepped && sheet->GetActiveIndex() == first;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                    Qt::Key_Escape);
    endedByEsc = d.IsEnded();
    endCode = d.EndCode();
  };
  // The menu key on the list, as a user opens the menu.
  QAbstractItemView* list = nullptr;
  for (auto* v : frame->DeviceBar().GetDeviceList()->widget()->findChildren<QAbstractItemView*>()) {
    if (v->isVisible())
      list = v;
  }
  ASSERT_NE(list, nullptr);
  list->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }));
  QTest::keyClick(list, Qt::Key_Menu);
  // The device menu is the Recorder menu, popped up at the row; its
  // Settings entry is clicked.
  QMenu* popup = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&popup] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  QAction* settings = nullptr;
  for (QAction* a : popup->actions()) {
    if (a->data().toInt() == res::ID_RECORDER_SETTINGS)
      settings = a;
  }
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->isEnabled());
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(settings).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.modal.ran.empty(); })) << "the sheet ran";
  EXPECT_TRUE(sheetShown);
  EXPECT_TRUE(pageStepped) << "Ctrl+Tab and Ctrl+PgUp change the page";
  EXPECT_TRUE(endedByEsc) << "Esc closes the sheet";
  EXPECT_EQ(endCode, ui::IDCANCEL);
  EXPECT_EQ(table->Row(row).locked, 0);
  EXPECT_EQ(test::FileText(keln.SettingsPath()), settingsBefore);
  keln.ExitInstance();
}

// Help mode, then a click on the device table: the popup shows the table's
// help and is still there once the click is over.
TEST_F(MainFrameTest, HelpPopupStaysAfterTheClickThatOpensIt) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->resize(1024, 768);
  ASSERT_TRUE(activate(*frame));
  frame->OnContextHelp();
  QAbstractItemView* view =
      frame->DeviceBar().GetDeviceList()->widget()->findChild<QAbstractItemView*>();
  ASSERT_NE(view, nullptr);
  QWidget* table = view->viewport();
  QTest::mouseClick(table, Qt::LeftButton, {}, table->rect().center());
  QTRY_VERIFY(frame->Help().Popup() != nullptr);
  QTRY_VERIFY(frame->Help().Popup()->IsShowing());
  // Whatever the window system still delivers of that click: it stays.
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  ASSERT_NE(frame->Help().Popup(), nullptr);
  EXPECT_TRUE(frame->Help().Popup()->IsShowing());
  EXPECT_EQ(frame->Help().Popup()->ShownText().rfind("The devices the engine found", 0), 0u)
      << frame->Help().Popup()->ShownText();
  EXPECT_EQ(*frame->HelpModeFlag(), 0);
  keln.ExitInstance();
}

// Help mode over each toolbar button shows that button's command's text
// (the line the status bar shows for it), never the general "no particular
// help" text; enabled or greyed, the click starts nothing.
TEST_F(MainFrameTest, HelpModeOverAToolbarButtonShowsItsCommandsText) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->resize(1024, 768);
  ASSERT_TRUE(activate(*frame));
  const std::string general = frame->Help().TextFor(0);
  int buttons = 0;
  for (QAction* action : frame->ToolBar()->actions()) {
    auto* button = qobject_cast<QToolButton*>(frame->ToolBar()->widgetForAction(action));
    if (!button || action->isSeparator())
      continue;
    ++buttons;
    const std::string prompt = action->statusTip().toStdString();
    SCOPED_TRACE(action->toolTip().toStdString());
    ASSERT_FALSE(prompt.empty());
    frame->OnContextHelp();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTRY_VERIFY(frame->Help().Popup() != nullptr && frame->Help().Popup()->IsShowing());
    EXPECT_EQ(frame->Help().Popup()->ShownText(), prompt);
    EXPECT_NE(frame->Help().Popup()->ShownText(), general);
    EXPECT_EQ(*frame->HelpModeFlag(), 0);
    // Gone before the next button, as a user's next click closes it.
    QTest::keyClick(frame->Help().Popup()->GetSafeHwnd(), Qt::Key_Escape);
    QTRY_VERIFY(!frame->Help().Popup()->IsShowing());
  }
  EXPECT_GT(buttons, 0);
  EXPECT_FALSE(keln.IsProjectOpen()) << "a help click on New runs nothing";
  keln.ExitInstance();
}

// The start window has no caption bar, but the window manager can still
// close it: the main window must not stay disabled for the rest of the run.
TEST_F(MainFrameTest, WelcomeClosedByTheWindowManagerGivesTheMainWindowBack) {
  shipSettings("[Generic]\nShowMaximized=FALSE\nShowWelcomeDlg=TRUE\n");
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CWelcomeDlg* welcome = keln.WelcomeDialog();
  ASSERT_NE(welcome, nullptr);
  QWidget* main = keln.MainFrame()->GetSafeHwnd();
  QWidget* window = welcome->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_FALSE(main->isEnabled());
  ASSERT_TRUE(test::CloseAsTheWindowManager(window->winId()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000));
  EXPECT_TRUE(main->isEnabled());
  EXPECT_FALSE(keln.IsProjectOpen()) << "closing starts nothing";
  keln.ExitInstance();
}

// Under a window manager the start window, which disables the main window,
// must not open behind it: it stays on top of the main window and has the
// keyboard, or nothing could be clicked.
TEST_F(MainFrameTest, WelcomeOpensOnTopOfTheMainWindowUnderAWindowManager) {
  test::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  shipSettings("[Generic]\nShowMaximized=FALSE\nShowWelcomeDlg=TRUE\n");
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  QWidget* main = keln.MainFrame()->GetSafeHwnd();
  ASSERT_NE(keln.WelcomeDialog(), nullptr);
  QWidget* welcome = keln.WelcomeDialog()->window();
  // The window manager works in its own process: on a busy machine it may
  // take a while to map, activate and restack, so the waits are generous.
  constexpr int kWindowManagerMs = 20000;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome, kWindowManagerMs));
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return test::WindowManager::ActiveWindow() == welcome->winId(); }, kWindowManagerMs))
      << "the start window does not have the keyboard";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return test::WindowManager::StackedAbove(welcome->winId(), main->winId()); },
      kWindowManagerMs))
      << "the start window lies behind the main window";
  keln.ExitInstance();
}

// A first start at the default size shows every device of the built-in
// world whole in the table, not two and a half of them.
TEST_F(MainFrameTest, FirstStartShowsEveryDeviceRowWhole) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->MainWindow()));
  QCoreApplication::processEvents();
  devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
  ASSERT_GE(list->GetItemCount(), 5);
  const QRect view = list->Viewport()->rect();
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const QRect r = list->GetItemRect(row);
    EXPECT_TRUE(r.top() >= view.top() && r.bottom() <= view.bottom())
        << "row " << row << " is cut off: " << r.top() << ".." << r.bottom() << " in "
        << view.height();
  }
  keln.ExitInstance();
}

// What a second start shows of the frame, measured once it is on screen.
struct FrameLayout {
  bool maximized = false;
  QRect device, log;
  int windowWidth = 0;
  std::vector<int> columns;
};

FrameLayout measure(CMainFrame& frame) {
  QMainWindow* window = frame.MainWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  QCoreApplication::processEvents();
  FrameLayout l;
  l.maximized = window->isMaximized();
  l.device = frame.DeviceBar().Dock()->geometry();
  l.log = frame.LogBar().Dock()->geometry();
  l.windowWidth = window->width();
  devices::CProgressListCtrl* list = frame.DeviceBar().GetDeviceList();
  for (int i = 0; i < list->GetColumnCount(); ++i)
    l.columns.push_back(list->GetColumnWidth(i));
  return l;
}

// A restart shows what the user left: the device table over the log, both
// at the frame's width, with the table's height and columns as they were,
// and a window that was maximised is maximised again.
TEST_F(MainFrameTest, SecondStartShowsTheLayoutTheFirstLeft) {
  for (bool maximize : {false, true}) {
    SCOPED_TRACE(maximize ? "maximised" : "normal");
    shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\n");
    FrameLayout first;
    {
      shell::CKelnGuiApp keln(services());
      ASSERT_TRUE(keln.InitInstance());
      CMainFrame* frame = keln.MainFrame();
      QMainWindow* window = frame->MainWindow();
      window->resize(900, 700);
      if (maximize)
        window->showMaximized();
      else
        window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
      window->resizeDocks({frame->DeviceBar().Dock()}, {230}, Qt::Vertical);
      first = measure(*frame);
      ASSERT_GE(first.device.width(), first.windowWidth * 9 / 10);
      frame->OnClose();
      keln.ExitInstance();
    }
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    CMainFrame* frame = keln.MainFrame();
    EXPECT_TRUE(frame->RestoredBarState());
    const FrameLayout second = measure(*frame);
    EXPECT_EQ(second.maximized, maximize);
    EXPECT_GE(second.device.width(), second.windowWidth * 9 / 10) << "the bars share one row";
    EXPECT_EQ(second.log.width(), second.device.width());
    EXPECT_GE(second.log.top(), second.device.bottom());
    if (second.windowWidth == first.windowWidth) {
      EXPECT_EQ(second.device.height(), first.device.height());
    }
    EXPECT_EQ(second.columns, first.columns);
    const std::filesystem::path settings = keln.SettingsPath();
    keln.ExitInstance();
    std::filesystem::remove(settings);
  }
}

// The text of the first message box that shows, after answering it with
// `button`; polled while `run` goes on, by a timer that goes with the call.
std::string answerQuestion(QMessageBox::StandardButton button, const std::function<void()>& run) {
  std::string question;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible())
        continue;
      poll.stop();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(box)) << "the question is a window of its own";
      question = box->text().toStdString();
      box->button(button)->click();
      return;
    }
  });
  poll.start();
  run();
  return question;
}

// A batch file opened from the desktop ("/D", as the desktop's association
// starts it) runs only once the user says so: a question on the display,
// its own window, names the file and shows the commands it runs; No runs
// nothing, Yes runs the batch, whose answers go to standard output too
// ("/X" from a terminal is the same run with a display as without one).
TEST_F(MainFrameTest, ADesktopBatchRunsOnlyOnceTheUserSaysYesInAWindow) {
  const std::filesystem::path job =
      batch("desktop.kbf",
            "# made on another machine\nNEWVOL Desk 1\nNEWTRK 1\nMKDIR Inner\nDIR\n"
            "CLOSEVOL\n");
  ui::Services().messageBoxes = ui::RealServices().messageBoxes;
  for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
    const bool yes = button == QMessageBox::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    exitCodes.clear();
    args = {"/B", "/D", job.string(), "/X"};
    shell::CKelnGuiApp keln(services());
    testing::internal::CaptureStdout();
    const std::string question = answerQuestion(button, [&] { ASSERT_TRUE(keln.InitInstance()); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(question.find(job.string()), std::string::npos) << question;
    EXPECT_NE(question.find("It runs these commands:\nNEWVOL Desk 1\n"), std::string::npos)
        << question;
    EXPECT_EQ(exitCodes, std::vector<int>{yes ? 0 : 1});
    EXPECT_EQ(out.find("Inner\\") != std::string::npos, yes) << out;
    keln.ExitInstance();
  }
}

// Thirty comment lines once hid the batch's ERASECD on line 32: the
// question showed the first eight lines. It shows the commands the batch
// runs, without comments and blank lines, and names the words among them
// that erase, format, delete or write a disc, a tape or a file, also those
// past the commands shown.
TEST_F(MainFrameTest, TheDesktopQuestionShowsTheCommandsAndNamesThoseThatChangeDiscsOrFiles) {
  std::string text;
  for (int i = 1; i <= 30; ++i)
    text += "# sent with the disc, note " + std::to_string(i) + "\n";
  text += "\nERASECD FULL\n";
  for (int i = 0; i < 20; ++i)
    text += "DIR\n";
  text += "FORMAT\n";
  const std::filesystem::path job = batch("erase.kbf", text);
  ui::Services().messageBoxes = ui::RealServices().messageBoxes;
  args = {"/B", "/D", job.string(), "/X"};
  shell::CKelnGuiApp keln(services());
  const std::string question =
      answerQuestion(QMessageBox::No, [&] { ASSERT_TRUE(keln.InitInstance()); });
  EXPECT_NE(question.find(job.string()), std::string::npos) << question;
  EXPECT_NE(question.find("It runs these commands:\nERASECD FULL\nDIR\n"), std::string::npos)
      << question;
  EXPECT_EQ(question.find("# sent with the disc"), std::string::npos) << question;
  EXPECT_NE(question.find("... and 7 more\n"), std::string::npos) << question;
  EXPECT_NE(question.find("Words among them that erase, format, delete or write a disc, a tape or "
                          "a file: ERASECD, FORMAT."),
            std::string::npos)
      << question;
  EXPECT_EQ(exitCodes, std::vector<int>{1}) << "No runs nothing";
  keln.ExitInstance();
}

// A batch file double-clicked while the program runs: the second start
// hands it over, and the running window asks the same question, a window
// of its own; Yes runs it there. The second start once only brought the
// window forward and said on standard error, where nobody looks, that the
// batch did not run.
TEST_F(MainFrameTest, ASecondDesktopBatchIsAskedAboutInTheRunningWindow) {
  const std::filesystem::path job = batch("second.kbf",
                                          "# from a colleague\nNEWVOL Second 1\n"
                                          "NEWTRK 1\nMKDIR Handed\nCLOSEVOL\n");
  ui::Services().messageBoxes = ui::RealServices().messageBoxes;
  shell::StartupServices s = services();
  const std::string name = s.instanceName;
  shell::CKelnGuiApp keln(std::move(s));
  ASSERT_TRUE(keln.InitInstance());
  std::atomic<bool> claimed{false};
  keln::win::InstanceClaim claim = keln::win::InstanceClaim::Failed;
  std::thread later;
  const std::string question = answerQuestion(QMessageBox::Yes, [&] {
    later = std::thread([&] {
      keln::win::SingleInstance second(name);
      second.setHandOver({"/B", "/D", job.string()});
      claim = second.claim();
      claimed = true;
    });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return claimed &&
                 !linesOf(keln.MainFrame()->LogBar().ListBox()).filter("Batch done: ").isEmpty();
        },
        60000));
  });
  later.join();
  EXPECT_EQ(claim, keln::win::InstanceClaim::RaiseRunning) << "the running window took it";
  EXPECT_NE(question.find(job.string()), std::string::npos) << question;
  EXPECT_NE(question.find("It runs these commands:\nNEWVOL Second 1\n"), std::string::npos)
      << question;
  keln.ExitInstance();
}

}  // namespace

}  // namespace shell

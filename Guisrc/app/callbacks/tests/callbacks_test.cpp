// The engine callbacks through the exported table, offscreen: each one
// reaches the window registered for it, from the GUI thread and from other
// threads. Qt prints a warning (a failure here) when a widget is touched
// from the wrong thread.
#include <gtest/gtest.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/unattended.h>
#include <kelnui/windowtext.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <app/callbacks/callbackrules.h>
#include <app/callbacks/enginecallbacks.h>
#include <app/callbacks/guithreadqueue.h>
#include <app/callbacks/kelnstatusbar.h>
#include <app/dialogs/dialogids.h>
#include <app/dialogs/genericdlg.h>
#include <app/dialogs/genericlayout.h>
#include <app/testing/testtexts.h>

namespace {

using namespace app;

// A window that records the animation messages it is sent.
class AnimationWindow : public ui::Wnd {
 public:
  AnimationWindow() {
    AttachWidget(new QWidget);
    // Both handlers record every message sent to the window, so tests can count the codes and
    // percents it received.
    OnMessage(ui::WM_ANIMATION_CODE, [this](ui::WPARAM w, ui::LPARAM l) {
      got.push_back({ui::WM_ANIMATION_CODE, static_cast<int>(w), static_cast<int>(l)});
      return ui::LRESULT{0};
    });
    OnMessage(ui::WM_ANIMATION_PERCENT, [this](ui::WPARAM w, ui::LPARAM l) {
      got.push_back({ui::WM_ANIMATION_PERCENT, static_cast<int>(w), static_cast<int>(l)});
      return ui::LRESULT{0};
    });
  }
  struct Message {
    ui::UINT msg;
    int code, percent;
  };
  std::vector<Message> got;
};

class CallbacksTest : public testing::Test {
 protected:
  // The app name is the prefix that item 1 writes; TearDown restores the usual name for later
  // tests.
  void SetUp() override { ui::SetAppName("KELN - Test"); }
  void TearDown() override { ui::SetAppName("Keln"); }
  StatusTargets& targets() { return cb.Targets(); }
  // Calls through f act on cb's targets, pump and interrupt flag, which is what every test below
  // relies on.
  SUserFunc f = EngineCallbacks::UserFunc();
  apptest::ScopedTexts texts;
  ui::testing::ScopedServices services;
  EngineCallbacks cb;
};

TEST_F(CallbacksTest, EachStatusItemReachesItsTarget) {
  const std::pair<int, int> items[] = {{1, 18}, {2, 17}, {3, 14}, {4, 10},  {5, 16},
                                       {6, 12}, {7, 15}, {8, 11}, {11, 11}, {20, 13}};
  for (auto [item, target] : items) {
    QLabel label;
    targets().RegisterStatusTarget(target, &label);
    f.DisplayStatus(nullptr, "D:\\VOL\\track 1", nullptr, item);
    // Only item 1 (target 18) gets the app-name prefix; every other item writes the text as given.
    std::string want = item == 1 ? "KELN - Test -  D:\\VOL\\track 1" : "D:\\VOL\\track 1";
    EXPECT_EQ(ui::WindowTextOf(&label), want) << "item " << item;
    targets().RegisterStatusTarget(target, static_cast<QWidget*>(nullptr));
  }
}

TEST_F(CallbacksTest, VolumeItemWithoutTextShowsTheBareTitleAndItem99NoWindow) {
  QLabel volume("old"), action("old");
  targets().RegisterStatusTarget(TGT_VOLUME, &volume);
  targets().RegisterStatusTarget(TGT_ACTION, &action);
  // An empty text at item 1 leaves the bare app name without the separator.
  f.DisplayStatus(nullptr, "", nullptr, 1);
  EXPECT_EQ(ui::WindowTextOf(&volume), "KELN - Test");
  // Item 99 maps to no target, so neither label changes.
  f.DisplayStatus(nullptr, "ignored", nullptr, 99);
  EXPECT_EQ(ui::WindowTextOf(&volume), "KELN - Test");
  EXPECT_EQ(action.text(), "old");
  // A null text clears the target instead of keeping the old text.
  f.DisplayStatus(nullptr, nullptr, nullptr, 4);
  EXPECT_EQ(action.text(), "");
}

TEST_F(CallbacksTest, PaneTargetsShowTheirTextInTheirPane) {
  CKELNStatusBar bar;
  bar.SetUpMainPanes();
  targets().RegisterStatusPane(TGT_ACTION, &bar, 0);
  targets().RegisterStatusPane(TGT_SUBACTION, &bar, 1);
  targets().RegisterStatusPane(TGT_FREE_SECTORS, &bar, 2);
  f.DisplayStatus(nullptr, "Writing", nullptr, 4);
  f.DisplayStatus(nullptr, "Track 2", nullptr, 5);
  f.DisplayStatus(nullptr, "1234 sectors", nullptr, 7);
  EXPECT_EQ(bar.GetPaneText(0), "Writing");
  EXPECT_EQ(bar.GetPaneText(1), "Track 2");
  EXPECT_EQ(bar.GetPaneText(2), "1234 sectors");
  // Pane 3 is not a target, so it still holds what SetUpMainPanes put there.
  EXPECT_EQ(bar.GetPaneText(3), "  ");
  // After an operation the panes are the targets again; its bars are not.
  QLabel device;
  QProgressBar total;
  // device is first put at TGT_ACTION so the reset can be seen to bring the pane back over it.
  targets().RegisterStatusTarget(TGT_ACTION, &device);
  targets().RegisterStatusTarget(TGT_DEVICE, &device);
  targets().RegisterStatusTarget(TGT_PROGRESS_TOTAL, &total);
  targets().ResetStatusTargets(&bar);
  EXPECT_TRUE(targets().Slot(TGT_ACTION).pane);
  EXPECT_EQ(targets().Slot(TGT_SUBACTION).paneIndex, 1);
  EXPECT_EQ(targets().GetStatusTarget(TGT_DEVICE), nullptr);
  EXPECT_EQ(targets().GetStatusTarget(TGT_PROGRESS_TOTAL), nullptr);
  f.DisplayStatus(nullptr, "Done", nullptr, 4);
  EXPECT_EQ(bar.GetPaneText(0), "Done");
  // A plain registration clears the pane flag.
  QLabel label;
  targets().RegisterStatusTarget(TGT_ACTION, &label);
  EXPECT_FALSE(targets().Slot(TGT_ACTION).pane);
}

// The panes' widths were set for another system's smaller font: a value
// pane widens to show its whole text in the bar's own font, and narrows
// again to its width; the message pane keeps its width whatever it shows.
TEST_F(CallbacksTest, ValuePanesShowTheirWholeTextInTheBarsFont) {
  QWidget window;
  auto* bar = new CKELNStatusBar(&window);
  bar->SetUpMainPanes();
  window.resize(1200, 100);
  bar->setGeometry(0, 0, 1200, 30);
  window.show();
  QLabel* free = bar->Pane(2);
  const QString longest = QStringLiteral("Free Space: -79:15.22");
  const int text = free->fontMetrics().horizontalAdvance(longest);
  // Checks the premise: the pane's content width, 130 less both frames, must be narrower than the
  // longest text plus a margin, else no widening is exercised.
  ASSERT_LT(130 - 2 * free->frameWidth(), text + 4)
      << "the case needs a text that the pane's own width cuts";
  for (const char* value :
       {"Free Space: -79:15.22", "Free Space: 79:15.22", "Free Space: -703MB"}) {
    bar->SetPaneText(2, value);
    // Events are run so the width change that follows the text is applied before it is measured.
    QCoreApplication::processEvents();
    EXPECT_GE(free->contentsRect().width(), free->fontMetrics().horizontalAdvance(value)) << value;
  }
  bar->SetPaneText(2, "  ");
  QCoreApplication::processEvents();
  // Back to a short text, the pane returns to its own width of 130.
  EXPECT_EQ(free->width(), 130);
  bar->SetPaneText(0, std::string(200, 'x'));
  QCoreApplication::processEvents();
  // Pane 0 is the message pane: 200 characters leave it at 250.
  EXPECT_EQ(bar->Pane(0)->width(), 250);
}

TEST_F(CallbacksTest, RegistryAnswersThePreviousWindowAndRefusesUnknownIds) {
  QLabel a, b;
  EXPECT_EQ(targets().RegisterStatusTarget(TGT_DEVICE, &a), nullptr);
  EXPECT_EQ(targets().RegisterStatusTarget(TGT_DEVICE, &b), &a);
  EXPECT_EQ(targets().RegisterStatusTarget(99, &a), nullptr);
  EXPECT_EQ(targets().GetStatusTarget(99), nullptr);
  // A non-pane id is refused and its slot keeps b.
  EXPECT_EQ(targets().RegisterStatusPane(TGT_DEVICE, nullptr, 1), nullptr);
  EXPECT_EQ(targets().GetStatusTarget(TGT_DEVICE), &b);
  StatusTargetRow table[] = {{TGT_TRACK, &a}, {TGT_TRACKS, &b}, {0, nullptr}};
  // The table ends at its {0, nullptr} row.
  targets().RegisterStatusTargets(table);
  EXPECT_EQ(targets().GetStatusTarget(TGT_TRACKS), &b);
  {
    QLabel gone;
    targets().RegisterStatusTarget(TGT_DIR, &gone);
  }
  // The QPointer in the slot went null when the label was destroyed at the end of the block.
  EXPECT_EQ(targets().GetStatusTarget(TGT_DIR), nullptr) << "a destroyed window is no target";
  // Item 6 maps to TGT_DIR; the call must not touch the destroyed label.
  f.DisplayStatus(nullptr, "x", nullptr, 6);  // and is not written to
}

TEST_F(CallbacksTest, PercentageSendsEachAnimationCodeOnceAndMinusOneResets) {
  AnimationWindow wnd;
  QProgressBar track;
  targets().RegisterStatusTarget(TGT_BUSYWND, &wnd);
  targets().RegisterStatusTarget(TGT_PROGRESS_TRACK, &track);
  // Type 12 goes to the track bar with animation code 11; the second call with the same code sends
  // no new message.
  f.DisplayPercentage(nullptr, 40, 12);
  f.DisplayPercentage(nullptr, 50, 12);
  ASSERT_EQ(wnd.got.size(), 1u);
  EXPECT_EQ(wnd.got[0].msg, ui::WM_ANIMATION_CODE);
  EXPECT_EQ(wnd.got[0].code, 11);
  EXPECT_EQ(track.value(), 50);
  // -1 resets: the window gets a percent message with code and percent -1, and the bar goes back
  // to 0.
  f.DisplayPercentage(nullptr, -1, 12);
  ASSERT_EQ(wnd.got.size(), 2u);
  EXPECT_EQ(wnd.got[1].msg, ui::WM_ANIMATION_PERCENT);
  EXPECT_EQ(wnd.got[1].code, -1);
  EXPECT_EQ(wnd.got[1].percent, -1);
  EXPECT_EQ(track.value(), 0);
  // After the reset the same code is sent again.
  f.DisplayPercentage(nullptr, 0, 12);
  EXPECT_EQ(wnd.got[2].msg, ui::WM_ANIMATION_CODE);
  EXPECT_EQ(wnd.got[3].msg, ui::WM_ANIMATION_PERCENT);
  // Without a window at 80 nothing is sent; the buffer bar still moves.
  targets().RegisterStatusTarget(TGT_BUSYWND, static_cast<ui::Wnd*>(nullptr));
  QProgressBar buffer;
  targets().RegisterStatusTarget(TGT_PROGRESS_BUFFER, &buffer);
  // Type 100 drives the buffer bar, target 32.
  f.DisplayPercentage(nullptr, 70, 100);
  // Type 7 carries animation code 7, but with target 80 empty nothing is sent.
  f.DisplayPercentage(nullptr, 0, 7);
  EXPECT_EQ(wnd.got.size(), 4u);
  EXPECT_EQ(buffer.value(), 70);
}

TEST_F(CallbacksTest, LogKeepsTheLast256LinesAndTemporaryLinesAreReplaced) {
  QListWidget box;
  targets().RegisterStatusTarget(TGT_LOGLINE, &box);
  targets().RegisterStatusTarget(TGT_TEMPLINE, &box);
  for (int i = 0; i < 300; ++i)
    f.WriteLine(nullptr, std::to_string(i).c_str());
  ASSERT_EQ(box.count(), 256);
  EXPECT_EQ(box.item(0)->text(), "44");
  EXPECT_EQ(box.item(255)->text(), "299");
  box.clear();
  f.TemporaryLine(nullptr, "Reading track 1 ...");
  // The log line replaces the temporary line, leaving one item.
  f.WriteLine(nullptr, "Track 1 read");
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.item(0)->text(), "Track 1 read");
  // A null message still adds a line, with a fixed text instead of the message.
  f.WriteLine(nullptr, nullptr);
  EXPECT_EQ(box.item(1)->text(), "pszMessage == NULL !?!");
}

TEST_F(CallbacksTest, AMegabyteLineReachesTheLogCutWithAMark) {
  QListWidget box;
  targets().RegisterStatusTarget(TGT_LOGLINE, &box);
  targets().RegisterStatusTarget(TGT_TEMPLINE, &box);
  const std::string huge(1 << 20, 'x');
  f.WriteLine(nullptr, ("1: " + huge).c_str());
  f.TemporaryLine(nullptr, huge.c_str());
  f.WriteLine(nullptr, "next");
  ASSERT_EQ(box.count(), 2);
  const std::string first = box.item(0)->text().toStdString();
  // The first line is cut to kMaxLogLineBytes bytes plus the mark, prefix included.
  EXPECT_EQ(first.size(), kMaxLogLineBytes + std::strlen(kLogLineCutMark));
  EXPECT_EQ(first.substr(0, 4), "1: x");
  EXPECT_TRUE(first.ends_with(kLogLineCutMark));
  EXPECT_EQ(box.item(1)->text(), "next") << "the cut temporary line is still replaced";
}

TEST_F(CallbacksTest, TemporaryLineInAnotherBoxNeverCostsALastingLine) {
  QListWidget log, startup;
  targets().RegisterStatusTarget(TGT_LOGLINE, &log);
  targets().RegisterStatusTarget(TGT_TEMPLINE, &startup);
  f.WriteLine(nullptr, "kept");
  f.TemporaryLine(nullptr, "passing");
  // The temporary line is taken from startup, not from log's last line, so "kept" survives.
  f.WriteLine(nullptr, "next");
  ASSERT_EQ(log.count(), 2);
  EXPECT_EQ(log.item(0)->text(), "kept");
  EXPECT_EQ(startup.count(), 0);
}

TEST_F(CallbacksTest, UserInterruptReadsTheFlagAndSaysSo) {
  QListWidget box;
  targets().RegisterStatusTarget(TGT_LOGLINE, &box);
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  // SetInterruptRequest answers the previous value; the poll then reports 1.
  EXPECT_FALSE(cb.SetInterruptRequest(true)) << "the previous value";
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 1);
  // Reading a set flag also writes a line to the log target.
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.item(0)->text(), "User interrupt detected");
}

TEST_F(CallbacksTest, DialogsAnswerWithTheirEndCodeAndFillTheEnginesBuffers) {
  services.modal.byTemplate[CGenericDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_GENERIC_ENTRY, "");
    // Clicking button 1 with an empty entry ends the dialog with 2, and the default is copied out.
    d.ClickDlgButton(IDC_GENERIC_BUTTON1);
  };
  char buf[16];
  EXPECT_EQ(f.GetText(nullptr, "Volume name:", nullptr, "DEFAULT", buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "DEFAULT") << "an empty entry takes the default";
  // A buffer of size 1 gets only the terminator.
  EXPECT_EQ(f.GetText(nullptr, "Volume name:", nullptr, "DEFAULT", buf, 1), 2);
  EXPECT_STREQ(buf, "");
  buf[0] = 'x';
  // A size of 0 writes nothing, so the x survives.
  f.GetText(nullptr, "Volume name:", nullptr, "DEFAULT", buf, 0);
  EXPECT_EQ(buf[0], 'x');

  services.modal.byTemplate[CGenericDlg::IDD] = [](ui::Dialog& d) {
    // A default of -1 is shown as its unsigned reading, as in FormatDefaultValue(-1, false).
    EXPECT_EQ(d.GetDlgItemText(IDC_GENERIC_ENTRY), "4294967295");
    d.ClickDlgButton(IDC_GENERIC_BUTTON1);
  };
  int32_t value = 0;
  f.GetValue(nullptr, "Copies:", nullptr, 0, -1, -1, 1, 0, &value);
  EXPECT_EQ(value, -1);
  // A null result pointer is ignored.
  f.GetValue(nullptr, "Copies:", nullptr, 0, -1, -1, 1, 0, nullptr);  // no crash

  services.modal.byTemplate[CGenericDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_GENERIC_BUTTON2), "Skip");
    // Only two captions were given, so the third button is hidden.
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_GENERIC_BUTTON3));
    d.ClickDlgButton(IDC_GENERIC_BUTTON2);
  };
  const char* captions[] = {"Retry", "Skip", ""};
  // Clicking the second button answers 1.
  EXPECT_EQ(f.QuestionDialog(nullptr, "Disc is not blank", nullptr, 2, 1, captions), 1);
  // A null caption list: one OK button, so the dialog can still be closed.
  services.modal.byTemplate[CGenericDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_GENERIC_BUTTON1), "OK");
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_GENERIC_BUTTON2));
    d.ClickDlgButton(IDC_GENERIC_BUTTON1);
  };
  EXPECT_EQ(f.MessageDialog(nullptr, "Disc is not blank", nullptr, 5, 0, nullptr), 0);
}

TEST_F(CallbacksTest, InterruptPollDeliversTheUsersInputAndDropsNone) {
  QLineEdit edit;
  edit.show();
  QCoreApplication::postEvent(&edit,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  // The key stays queued because the pump is disabled until Enable.
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  EXPECT_EQ(edit.text(), "") << "no busy window: nothing is pumped";
  cb.Pump().Enable();
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  EXPECT_EQ(edit.text(), "a") << "a key that is neither Esc nor Cancel still arrives";
  cb.Pump().Disable();
}

TEST_F(CallbacksTest, InterruptPollsPumpOncePerIntervalWhateverPumpedLast) {
  // The clock starts an hour past its epoch, so the first poll is already more than kPollInterval
  // after the zero lastPump_.
  auto now = MessagePump::Clock::time_point() + std::chrono::hours(1);
  cb.Pump().SetClock([&] { return now; });
  QLineEdit edit;
  edit.show();
  auto type = [&](char c) {
    QCoreApplication::postEvent(
        &edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(c))));
  };
  cb.Pump().Enable();
  type('a');
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  EXPECT_EQ(edit.text(), "a") << "the first poll pumps";
  type('b');
  // 9 ms after the last pump is under the 10 ms interval, so b stays queued.
  now += MessagePump::kPollInterval - std::chrono::milliseconds(1);
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  EXPECT_EQ(edit.text(), "a") << "a poll within the interval leaves the queue alone";
  // At exactly 10 ms the interval counts as passed, since only a shorter gap skips the pump.
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  EXPECT_EQ(edit.text(), "ab") << "the interval has passed: the key is delivered";

  // A status text pumps as before, and starts the interval again for the polls.
  type('c');
  now += MessagePump::kPollInterval;
  f.DisplayStatus(nullptr, "Reading", nullptr, 0);
  EXPECT_EQ(edit.text(), "abc");
  type('d');
  // 1 ms after the status text's pump, the poll is within the interval and d stays queued.
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 0);
  EXPECT_EQ(edit.text(), "abc");
  // A Cancel is read from the flag at every poll, pumped or not.
  EXPECT_FALSE(cb.SetInterruptRequest(true)) << "the previous value";
  EXPECT_EQ(f.GetUserInterrupt(nullptr), 1);
  (void)cb.SetInterruptRequest(false);  // cleared for what follows
  cb.Pump().Disable();
}

// ---- Other threads

// Runs fn on a worker while the GUI thread's event loop runs; the loop ends
// when the worker has finished.
void onWorker(std::function<void()> fn) {
  // The worker queues quit to the GUI thread, so exec returns only after fn has finished;
  // meanwhile the loop runs whatever work fn hands over.
  QEventLoop loop;
  std::thread t([&] {
    fn();
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  // Joined after the loop, since the thread still holds references to loop and fn.
  t.join();
}

TEST_F(CallbacksTest, LinesFromAWorkerLandOnlyWhenTheEventLoopRuns) {
  QListWidget box;
  QLabel action;
  QProgressBar total;
  targets().RegisterStatusTarget(TGT_LOGLINE, &box);
  targets().RegisterStatusTarget(TGT_ACTION, &action);
  targets().RegisterStatusTarget(TGT_PROGRESS_TOTAL, &total);
  std::thread t([this] {
    f.WriteLine(nullptr, "from the engine thread");
    f.DisplayStatus(nullptr, "Writing", nullptr, 4);
    f.DisplayPercentage(nullptr, 30, 1);
  });
  // Joined before any event loop runs, so the work handed over is still queued.
  t.join();
  EXPECT_EQ(box.count(), 0);
  EXPECT_EQ(action.text(), "");
  // One turn of the loop delivers all three calls in order.
  ui::testing::RunEventLoopOnce();
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.item(0)->text(), "from the engine thread");
  EXPECT_EQ(action.text(), "Writing");
  EXPECT_EQ(total.value(), 30);
}

TEST_F(CallbacksTest, QuestionFromAWorkerGetsTheScriptedAnswer) {
  services.modal.byTemplate[CGenericDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_GENERIC_BUTTON1);  // Yes
  };
  int32_t answer = -1;
  char text[32] = "";
  // Each call waits for its dialog's answer, so the GUI thread's loop must run meanwhile, which
  // onWorker provides.
  onWorker([&] {
    answer = f.QuestionDialog(nullptr, "Overwrite the disc?", nullptr, 1, 0, nullptr);
    f.GetText(nullptr, "Name:", nullptr, "FROM WORKER", text, sizeof text);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_STREQ(text, "FROM WORKER");
  // One scripted dialog ran for the question and one for the text.
  EXPECT_EQ(services.modal.ran.size(), 2u);
}

// Without a display nobody can answer a dialog: the engine's questions once
// ran one all the same and waited for ever. Each now writes its words where
// the message boxes' go and takes the answer that changes nothing, from the
// GUI thread and from an engine thread alike; Cancel where the dialog has it
// (a write's "OK to go on" was the answer before).
TEST_F(CallbacksTest, WithoutADisplayDialogsAnswerWhatChangesNothingAndSaySo) {
  // The unattended answers write their words here, read back at the end.
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  ui::UnattendedMessageBoxes unattended(stream);
  ui::Services().messageBoxes = &unattended;
  // Any dialog that runs fails the test: every answer must come from unattended.
  services.modal.byTemplate[CGenericDlg::IDD] = [](ui::Dialog&) {
    ADD_FAILURE() << "a dialog ran";
  };
  const char* cancelFirst[] = {"&Cancel", "Go on", ""};
  const char* noRefusal[] = {"Retry", "Skip", ""};
  const char* oneButton[] = {"Understood", ""};
  char text[16] = "";
  int32_t value = 5;
  const struct {
    const char* name;
    std::function<int32_t()> call;
    int32_t code;
  } cases[] = {
      {"OK and Cancel", [&] { return f.MessageDialog(nullptr, "Go on?", nullptr, 2, 0, nullptr); },
       3},
      {"warning with Cancel",
       [&] { return f.MessageDialog(nullptr, "Go on?", nullptr, 4, 0, nullptr); }, 3},
      {"a message", [&] { return f.MessageDialog(nullptr, "Done.", nullptr, 1, 0, nullptr); }, 2},
      {"yes or no", [&] { return f.QuestionDialog(nullptr, "Erase?", nullptr, 1, 0, nullptr); }, 0},
      {"free buttons with Cancel first",
       [&] { return f.QuestionDialog(nullptr, "Blank?", nullptr, 2, 1, cancelFirst); }, 0},
      {"free buttons without a refusal",
       [&] { return f.QuestionDialog(nullptr, "Blank?", nullptr, 2, 0, noRefusal); },
       kNoButtonEndCode},
      {"one free button",
       [&] { return f.MessageDialog(nullptr, "Note.", nullptr, 5, 0, oneButton); }, 0},
      {"a number", [&] { return f.GetValue(nullptr, "Copies:", nullptr, 1, 9, 3, 1, 1, &value); },
       3},
      {"a text", [&] { return f.GetText(nullptr, "Name:", nullptr, "DEFAULT", text, sizeof text); },
       3},
  };
  int asked = 0;
  // Each case runs on the GUI thread, then again from a worker.
  for (const bool worker : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (worker ? ", from an engine thread" : ""));
      int32_t code = -1;
      if (worker)
        onWorker([&] { code = c.call(); });
      else
        code = c.call();
      EXPECT_EQ(code, c.code);
      // Every call is counted once by the unattended boxes, so asked rises by one per case.
      EXPECT_EQ(unattended.Answered(), ++asked);
    }
  }
  // The number case leaves 0 rather than the default 3 or the old 5.
  EXPECT_EQ(value, 0) << "no number was accepted";
  // The text case copies its default into the buffer.
  EXPECT_STREQ(text, "DEFAULT");
  std::fflush(stream);
  std::rewind(stream);
  std::string written(4096, '\0');
  // Reads at most 4096 bytes and trims the string to what was read.
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fclose(stream);
  EXPECT_NE(written.find("KELN - Test QUESTION: Erase?\n"), std::string::npos) << written;
  EXPECT_NE(written.find("KELN - Test MESSAGE: Go on?\n"), std::string::npos) << written;
}

// Eats every event sent to the object it watches and notes that one came.
class EventEater : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    seen = true;
    // Returning true consumes the event, so the queue never sees its wake-up.
    return true;
  }
};

// A queue destroyed while a thread waits in Call releases that thread with
// "did not run", and its lock must outlive the thread's way out of Call.
TEST(GuiThreadQueueTest, DestroyedWhileAThreadWaitsReleasesItSafely) {
  auto queue = std::make_unique<GuiThreadQueue>();
  EventEater eater;  // holds the wake-up back: the work stays queued
  queue->installEventFilter(&eater);
  GuiThreadQueue* q = queue.get();
  bool ran = true;
  bool worked = false;
  // Call blocks the worker until the work runs or the queue goes away; its result says which.
  std::thread t([&] { ran = q->Call([&] { worked = true; }); });
  // Loop until the wake-up event reaches the queue, which shows the worker is inside Call with its
  // work queued.
  while (!eater.seen)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Destroying the queue while the worker waits must release it without running the work.
  queue.reset();
  t.join();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(worked);
}

TEST_F(CallbacksTest, InterruptFromAWorkerReadsTheFlagWithoutPumping) {
  EXPECT_FALSE(cb.SetInterruptRequest(true)) << "the previous value";
  int32_t seen = 0;
  // From a worker nothing is pumped; only the flag set above is read.
  std::thread t([&] { seen = f.GetUserInterrupt(nullptr); });
  t.join();
  EXPECT_EQ(seen, 1);
}

}  // namespace

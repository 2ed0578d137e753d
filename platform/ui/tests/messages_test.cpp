// Private messages (sent: at once; posted: when the event loop runs) and
// window timers by id.
#include <gtest/gtest.h>
#include <kelnui/dialog.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <vector>

#include "showntext.h"

namespace {

const ui::DialogTemplate kTemplate{9201, "Receiver", 100, 50, 0, 8, {}};

class Receiver : public ui::Dialog {
 public:
  Receiver() : ui::Dialog(kTemplate) { OnMessage(ui::WM_DEVICE_JOB_DONE, &Receiver::OnJobDone); }
  ui::LRESULT OnJobDone(ui::WPARAM w, ui::LPARAM l) {
    got.push_back({w, l});
    return 1;
  }
  void OnTimer(int id) override {
    timers.push_back(id);
    KillTimer(id);  // fire once, as the start-up window does
  }
  std::vector<std::pair<ui::WPARAM, ui::LPARAM>> got;
  std::vector<int> timers;
};

TEST(PrivateMessages, NumbersAreFixedAboveWmUser) {
  EXPECT_EQ(ui::WM_USER, 0x400u);
  EXPECT_EQ(ui::WM_DEVICE_JOB_DONE, 1041u);
  EXPECT_EQ(ui::WM_DEVICE_ROW_DBLCLK, 1039u);
  EXPECT_EQ(ui::WM_AUDIOEDITOR_CLOSED, 1027u);
  EXPECT_EQ(ui::WM_BUSY_CLOSE, 0x414u);
}

TEST(PrivateMessages, PostedArrivesWithItsValuesOnlyWhenTheLoopRuns) {
  ui::testing::ScopedServices services;
  Receiver r;
  ASSERT_TRUE(r.Create());
  int recorder = 0;
  auto lParam = reinterpret_cast<ui::LPARAM>(&recorder);
  ASSERT_TRUE(ui::PostMessage(r.Handle(), ui::WM_DEVICE_JOB_DONE, 0, lParam));
  EXPECT_TRUE(r.got.empty()) << "posted means queued";
  ui::testing::RunEventLoopOnce();
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0], std::make_pair(ui::WPARAM{0}, lParam));
}

TEST(PrivateMessages, SentIsHandledBeforeTheCallReturns) {
  ui::testing::ScopedServices services;
  Receiver r;
  ASSERT_TRUE(r.Create());
  EXPECT_EQ(r.SendMessage(ui::WM_DEVICE_JOB_DONE, 7, -3), 1);
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0], std::make_pair(ui::WPARAM{7}, ui::LPARAM{-3}));
  EXPECT_EQ(r.SendMessage(ui::WM_USER + 99), 0) << "no handler answers 0";
}

TEST(PrivateMessages, PostingToAWindowThatHasGoneIsRefused) {
  ui::testing::ScopedServices services;
  ui::HWND handle;
  {
    Receiver r;
    ASSERT_TRUE(r.Create());
    handle = r.Handle();
    ASSERT_TRUE(ui::PostMessage(handle, ui::WM_DEVICE_JOB_DONE, 1, 2));
  }
  EXPECT_FALSE(handle.IsWindow());
  EXPECT_FALSE(ui::PostMessage(handle, ui::WM_DEVICE_JOB_DONE, 1, 2));
  ui::testing::RunEventLoopOnce();  // the message queued before must not arrive anywhere
}

TEST(WindowTimers, FireByIdUntilKilled) {
  ui::testing::ScopedServices services;
  Receiver r;
  ASSERT_TRUE(r.Create());
  r.SetTimer(2, 500);
  r.SetTimer(3, 500);
  EXPECT_EQ(services.timers.Interval(r, 2), 500);
  r.SetTimer(3, 5000);  // the same id again replaces the interval
  EXPECT_EQ(services.timers.Interval(r, 3), 5000);
  EXPECT_TRUE(services.timers.Fire(r, 3));
  EXPECT_FALSE(services.timers.Fire(r, 3)) << "killed in its handler";
  EXPECT_TRUE(services.timers.Fire(r, 2));
  EXPECT_EQ(r.timers, (std::vector<int>{3, 2}));
  r.SetTimer(4, 10);
  r.DestroyWindow();
  EXPECT_EQ(services.timers.RunningCount(), 0) << "a window takes its timers with it";
}

// The real services: a zero-interval timer fires on the next pass of the
// event loop, and a real modal loop ends with the code given to EndDialog.
TEST(RealServices, QtTimerFiresAndModalLoopEndsWithTheCode) {
  ui::testing::ScopedServices services;
  ui::Services().timers = ui::RealServices().timers;
  ui::Services().modal = ui::RealServices().modal;
  Receiver r;
  ASSERT_TRUE(r.Create());
  r.SetTimer(5, 0);
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(r.timers, (std::vector<int>{5}));
  r.DestroyWindow();

  Receiver modal;
  QTimer::singleShot(0, [&modal] {
    modal.PostMessage(ui::WM_DEVICE_JOB_DONE, 3, 4);
    QTimer::singleShot(0, [&modal] { modal.EndDialog(ui::IDRETRY); });
  });
  EXPECT_EQ(modal.DoModal(), ui::IDRETRY);
  ASSERT_EQ(modal.got.size(), 1u) << "posted messages arrive inside the modal loop";
  EXPECT_EQ(modal.got[0], std::make_pair(ui::WPARAM{3}, ui::LPARAM{4}));
}

// A message carries text from outside, such as a server's reply, which
// Qt rendered as rich text when it looked like markup: the box shows it
// as it is.
TEST(RealServices, AMessageShowsItsTextAsItIs) {
  ui::testing::ScopedServices services;
  ui::Services().messageBoxes = ui::RealServices().messageBoxes;
  const std::string text =
      std::string("Connection failed.  FTP server said: ") + uitest::kMarkupReply;
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    shown = uitest::shownText(label->text(), label->textFormat());
    box->done(QMessageBox::Ok);
  });
  EXPECT_EQ(ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONERROR), ui::IDOK);
  EXPECT_EQ(shown.toStdString(), text);
}

}  // namespace

// Private messages (sent: at once; posted: when the event loop runs),
// window timers by id, and the real services' message box.
#include <gtest/gtest.h>
#include <kelnui/dialog.h>
#include <kelnui/messagefit.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/unattended.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <iterator>
#include <string>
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
    EXPECT_TRUE(KillTimer(id));  // fire once, as the start-up window does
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
    EXPECT_TRUE(modal.PostMessage(ui::WM_DEVICE_JOB_DONE, 3, 4));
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

// "Marker ... mation": a short text under a long caption once made a box
// whose title bar cut the caption; a 300-character name ran off the box,
// without its closing quote; a name that looks like markup is shown as it is.
TEST(RealServices, AMessageBoxShowsItsCaptionAndLongNamesWhole) {
  ui::testing::ScopedServices services;
  ui::Services().messageBoxes = ui::RealServices().messageBoxes;
  const std::string name = "\"" + std::string(300, 'n') + ".txt\"";
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  int width = 0;
  int captionNeeds = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    format = box->textFormat();
    width = box->width();
    QFont title = box->font();
    title.setBold(true);
    captionNeeds = ui::CaptionFitWidth(box->windowTitle(), QFontMetrics(title));
    box->accept();
  });
  ui::MessageBoxRequest request{"<b>" + name + "</b>: the name is too long", "Marker Information",
                                ui::MB_OK};
  ui::Services().messageBoxes->Show(nullptr, request);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_GE(width, captionNeeds);
  EXPECT_TRUE(shown.startsWith("<b>\"nnn")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(".txt\"</b>: the name is too long")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026)));
  EXPECT_LT(shown.size(), 200);
}

// Without a display nobody can press a button: the box's caption and text
// go to the stream, and it answers what leaves things as they are, never
// Yes, Retry or its default button. Nothing is shown, and nothing waits.
TEST(UnattendedMessageBoxes, WriteTheirWordsAndTakeTheAnswerThatChangesNothing) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ui::UnattendedMessageBoxes boxes(out);
  struct Case {
    ui::UINT type;
    int answer;
  };
  const Case cases[] = {
      {ui::MB_OK | ui::MB_ICONERROR, ui::IDOK},
      {ui::MB_OKCANCEL, ui::IDCANCEL},
      {ui::MB_YESNO | ui::MB_ICONQUESTION, ui::IDNO},
      {ui::MB_YESNO | ui::MB_DEFBUTTON1, ui::IDNO},
      {ui::MB_YESNOCANCEL, ui::IDCANCEL},
      {ui::MB_RETRYCANCEL, ui::IDCANCEL},
      {ui::MB_ABORTRETRYIGNORE | ui::MB_DEFBUTTON2, ui::IDABORT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boxes.Show(nullptr, {"Text", "Caption", c.type}), c.answer) << c.type;
    EXPECT_EQ(ui::UnattendedAnswer(c.type), c.answer) << c.type;
  }
  EXPECT_EQ(boxes.Show(nullptr, {"The world file cannot be read.\nLine 3", "Keln ERROR"}),
            ui::IDOK);
  EXPECT_EQ(boxes.Answered(), static_cast<int>(std::size(cases)) + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  std::rewind(out);
  std::string written;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
    written += static_cast<char>(c);
  std::fclose(out);
  std::string expected;
  for (size_t i = 0; i < std::size(cases); ++i)
    expected += "Caption: Text\n";
  expected += "Keln ERROR: The world file cannot be read.\nLine 3\n";
  EXPECT_EQ(written, expected);
}

TEST(MessageFit, OnlyRunsWiderThanTheLimitAreCutInTheirMiddle) {
  const QFontMetrics metrics(QApplication::font());
  const int limit = metrics.horizontalAdvance(QString(40, 'm'));
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"short words stay", "A name \"short.txt\" stays.\n\nNext line"},
      {"a long quoted name", "\"" + QString(200, 'x') + "\" could not be renamed."},
      {"a long name at the end", "Renaming: " + QString(200, 'y') + "."},
      {"two long names", QString(100, 'a') + "  " + QString(100, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString fitted = ui::ElideLongWords(c.text, metrics, limit);
    const QStringList before = c.text.split(QRegularExpression("\\s+"));
    const QStringList after = fitted.split(QRegularExpression("\\s+"));
    ASSERT_EQ(before.size(), after.size()) << "blanks stay where they were";
    EXPECT_EQ(fitted.count('\n'), c.text.count('\n'));
    for (qsizetype i = 0; i < before.size(); ++i) {
      const QString& word = after[i];
      EXPECT_LE(metrics.horizontalAdvance(word), limit) << word.toStdString();
      if (metrics.horizontalAdvance(before[i]) <= limit) {
        EXPECT_EQ(word, before[i]);
      } else {
        EXPECT_TRUE(word.contains(QChar(0x2026)));
        EXPECT_EQ(word.front(), before[i].front());
        EXPECT_EQ(word.back(), before[i].back()) << "a closing quote or full stop stays";
      }
    }
  }
}

}  // namespace

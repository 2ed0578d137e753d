// External programs: arguments reach the program exactly as given (no
// shell), the program's timers and posted messages keep running while it
// waits, the user's input is dropped, and the owner hears of the end once.
#include <app/shellutil/extappl.h>
#include <gtest/gtest.h>
#include <kelnui/messages.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr ui::UINT kPosted = ui::WM_USER + 60;

class KeyCounter : public QWidget {
 public:
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// The program's main window: a timer that lets the tool finish (so the
// tool ends only if timers run during the wait) and sends it a key.
class Owner : public ui::Wnd {
 public:
  explicit Owner(fs::path flag) : flag_(std::move(flag)) {
    widget = new KeyCounter;
    AttachWidget(widget);
    widget->show();
    OnMessage(ui::WM_EXTPROG_ENDED, [this](ui::WPARAM, ui::LPARAM) {
      ++ended;
      postedBeforeEnd = posted;
      return ui::LRESULT(0);
    });
    OnMessage(kPosted, [this](ui::WPARAM, ui::LPARAM) {
      ++posted;
      return ui::LRESULT(0);
    });
  }
  ~Owner() override { DestroyWindowNow(); }

  KeyCounter* widget;
  int ticks = 0, ended = 0, posted = 0, postedBeforeEnd = 0;

 protected:
  void OnTimer(int) override {
    if (++ticks == 1) {
      QCoreApplication::postEvent(widget,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
      std::ofstream(flag_) << "go";
    }
  }

 private:
  fs::path flag_;
};

TEST(ExtAppl, ArgumentsArriveIntactWhileTimersAndPostedMessagesRun) {
  const fs::path folder = keln::test::freshFolder("my tools");
  const fs::path script = folder / "record args.sh";
  std::ofstream(script) << "#!/bin/sh\n"
                           "out=\"$1\"; flag=\"$2\"; shift 2\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                           "i=0\n"
                           "while [ ! -e \"$flag\" ]; do\n"
                           "  i=$((i+1)); [ $i -gt 3000 ] && exit 3; sleep 0.01\n"
                           "done\n"
                           "exit 0\n";
  fs::permissions(script, fs::perms::owner_all);
  const fs::path out = folder / "args.txt";
  const fs::path flag = folder / "flag";
  const std::vector<std::string> args = {"it's a \"quoted\" name.wav", "$(touch pwned)",
                                         "semi;colon & amp", "trailing tab\t", ""};
  std::vector<std::string> all = {out.string(), flag.string()};
  all.insert(all.end(), args.begin(), args.end());

  Owner owner(flag);
  owner.SetTimer(1, 5);
  EXPECT_TRUE(owner.PostMessage(kPosted));
  CExtAppl runner(&owner);
  ASSERT_TRUE(runner.Run(script.string(), all, folder.string()));
  EXPECT_TRUE(owner.KillTimer(1));

  EXPECT_EQ(runner.ExitCode(), 0) << "the tool saw the flag its owner's timer made";
  EXPECT_FALSE(runner.Crashed());
  EXPECT_EQ(owner.ended, 1);
  EXPECT_EQ(owner.postedBeforeEnd, 1) << "posted messages run during the wait";
  std::ifstream in(out);
  std::vector<std::string> got;
  for (std::string line; std::getline(in, line);)
    got.push_back(line);
  EXPECT_EQ(got, args);
  EXPECT_FALSE(fs::exists(folder / "pwned")) << "no shell saw the arguments";

  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(owner.widget->keys, 0) << "input during the wait is dropped, not replayed";
  EXPECT_EQ(owner.ended, 1);
}

TEST(ExtAppl, ProgramThatCannotStartIsReportedAndNotNotified) {
  ui::testing::ScopedServices services;
  Owner owner(fs::path{});
  CExtAppl runner(&owner);
  EXPECT_FALSE(runner.Run("/no/such/tool", {"x"}));
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text, "Problem starting external function/application");
  EXPECT_EQ(services.boxes.shown[0].caption, "ERROR");
  EXPECT_EQ(owner.ended, 0);
}

TEST(ExtAppl, ProgramThatEndsAtOnceNotifiesOnce) {
  Owner owner(fs::path{});
  CExtAppl runner(&owner);
  ASSERT_TRUE(runner.Run("/bin/sh", {"-c", "exit 4"}));
  EXPECT_EQ(runner.ExitCode(), 4);
  EXPECT_EQ(owner.ended, 1);
  runner.SetTimer(1, 1);
  runner.DispatchTimer(1);  // the asynchronous check finds the same end
  EXPECT_EQ(owner.ended, 1);
}

// A program still running while the application ends (a termination
// signal ends its event loops) is waited for, not killed half-way through
// the file it writes; the owner hears of the end once.
TEST(ExtAppl, AProgramRunningWhileTheApplicationEndsIsWaitedFor) {
  const fs::path out = keln::test::freshFolder("ending") / "written.txt";
  Owner owner(fs::path{});
  CExtAppl runner(&owner);
  QCoreApplication::exit(0);
  // The program takes a moment, so the ended loop cannot outlast it.
  const bool ran = runner.Run("/bin/sh", {"-c", "sleep 0.2; echo done > \"$0\"", out.string()});
  // The cases after this one get event loops that run again.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  ASSERT_TRUE(ran);
  EXPECT_TRUE(runner.IsFinished());
  EXPECT_EQ(runner.ExitCode(), 0);
  EXPECT_EQ(owner.ended, 1);
  EXPECT_TRUE(fs::exists(out)) << "the program finished its file";
}

}  // namespace
}  // namespace app

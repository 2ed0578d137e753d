// The questions before a disc is erased or another is loaded, as a user
// meets them on a real X display (a private Xvfb): the program's own
// message boxes over a world of simulated recorders at time scale 0.
// Erase Disc names what the disc holds and its Esc erases nothing; a copy
// of a disc image to two recorders at once asks for another disc with a
// Cancel that Esc and the close button give, and ends saying so.
#include <gtest/gtest.h>
#include <kelnapi/recorder.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <devices/devicejobthreads.h>
#include <discops/copydiscdlg.h>
#include <discops/copymultidiscdlg.h>
#include <discops/discopsids.h>
#include <project/dialogs/extvolinfodlg.h>
#include <shell/devicecommands/eraseselectdlg.h>
#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/welcomedlg.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

std::string recorder(const std::string& id, int target, const std::string& disc,
                     const std::string& stack) {
  return "[device " + id + "]\nkind = 102\nvendor = KELN\nproduct = " + id +
         "\nrevision = 1.00\naddress = 0:" + std::to_string(target) + ":0\ndisc = " + disc +
         "\nstack = " + stack + "\nwritemethods = 0x7b11007f\nerase = 0xf\n\n";
}

std::string blankCd(const std::string& id) {
  return "[disc " + id + "]\nmedium = cd\ntype = r\ncapacity = 359847\n\n";
}

// Two recorders with a blank CD-R and one waiting, and one with the user's
// rewritable backup disc.
std::string world() {
  return "[engine]\ntimescale = 0\nrealdrives = 0\n\n" + recorder("Burner", 1, "a1", "a2") +
         recorder("Second", 2, "b1", "b2") + recorder("Rewriter", 3, "backup", "spare") +
         blankCd("a1") + blankCd("a2") + blankCd("b1") + blankCd("b2") + blankCd("spare") +
         "[disc backup]\nmedium = cd\ntype = rw\nstate = appendable\ncontent = data\n"
         "capacity = 359847\nused = 20000\n";
}

// Answers the program's message boxes as they come up on the display, each
// by the next step; what each said stays in `texts`.
class BoxAnswers {
 public:
  using Step = std::function<void(QMessageBox*)>;
  explicit BoxAnswers(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // One box after another may take the same address: each is marked
      // once answered.
      if (!box || box->property("answered").toBool())
        return;
      // A box without an owner comes up beside the main window, as a user
      // would see it, and takes the keys once it is the active window.
      if (!box->isActiveWindow()) {
        box->raise();
        box->activateWindow();
        return;
      }
      box->setProperty("answered", true);
      texts.push_back(box->text().toStdString());
      buttons.push_back(box->standardButtons());
      if (next_ < steps_.size())
        steps_[next_++](box);
      else
        box->close();
    });
    timer_.start();
  }

  std::vector<std::string> texts;
  std::vector<QMessageBox::StandardButtons> buttons;

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  QTimer timer_;
};

void pressEscape(QMessageBox* box) {
  QTest::keyClick(box, Qt::Key_Escape);
}

void pressEnter(QMessageBox* box) {
  QTest::keyClick(box, Qt::Key_Return);
}

class DiscWriteDisplayTest : public test::MainFrameTest {
 protected:
  void SetUp() override {
    const fs::path folder = keln::test::freshFolder("discwrite-world");
    std::ofstream(folder / "world.ini") << world();
    worldEnv_ = std::make_unique<ScopedEnv>("KELN_ENGINE_WORLD", (folder / "world.ini").c_str());
    state_ = keln::test::freshFolder("discwrite-state");
    stateEnv_ = std::make_unique<ScopedEnv>("KELN_ENGINE_STATE", state_.c_str());
    // The device rows poll their jobs without the half-second pause.
    devices::SetDevicePollWait([] { std::this_thread::yield(); });
    shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\nShowWelcomeDlg=FALSE\n");
    keln_ = std::make_unique<CKelnGuiApp>(services());
    ASSERT_TRUE(keln_->InitInstance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keln_->MainFrame()->MainWindow()));
    if (CWelcomeDlg* welcome = keln_->WelcomeDialog()) {
      welcome->ClickDlgButton(ui::IDCANCEL);
      ui::testing::RunEventLoopOnce();
    }
    // The program's own boxes on the display; dialogs stay scripted.
    ui::Services().messageBoxes = ui::RealServices().messageBoxes;
  }
  void TearDown() override {
    if (keln_)
      keln_->ExitInstance();
    keln_.reset();
    devices::SetDevicePollWait(nullptr);
  }

  devices::CDeviceManager& Table() { return *keln_->MainFrame()->DeviceTable(); }
  int RowOf(const std::string& product) {
    for (int i = 0; i < Table().Count(); ++i)
      if (std::string(Table().Row(i).displayName).find(product) != std::string::npos)
        return i;
    ADD_FAILURE() << "no row " << product;
    return 0;
  }
  void SelectRow(const std::string& product) {
    const int row = RowOf(product);
    devices::CProgressListCtrl* list = keln_->MainFrame()->DeviceBar().GetDeviceList();
    for (int i = 0; i < Table().Count(); ++i)
      list->SetSelected(i, i == row);
  }
  int Sessions(const std::string& product) {
    const int row = RowOf(product);
    if (!Table().Row(row).recorder) {
      EXPECT_TRUE(Table().OpenRecorder(row)) << product;
    }
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    TKError_t err{};
    EXPECT_TRUE(Table().Row(row).recorder->mf_DiscInfo(disc.get(), &err, 0, 0x1000))
        << err.ErrorText;
    return disc->sessionCount;
  }
  bool AnyRowLocked() {
    for (int i = 0; i < Table().Count(); ++i)
      if (Table().Row(i).locked)
        return true;
    return false;
  }

  std::unique_ptr<ScopedEnv> worldEnv_;
  std::unique_ptr<ScopedEnv> stateEnv_;
  fs::path state_;
  std::unique_ptr<CKelnGuiApp> keln_;
};

// Erase Disc erased a disc holding data after one OK that did not say what
// was on it: the question names the disc's sessions and the space they
// take, and Esc, as Cancel, leaves the disc as it was.
TEST_F(DiscWriteDisplayTest, TheEraseQuestionNamesWhatTheDiscHoldsAndEscErasesNothing) {
  SelectRow("Rewriter");
  ASSERT_EQ(Sessions("Rewriter"), 1);
  ui.modal.byTemplate[CEraseSelectDlg::IDD] = [](ui::Dialog& d) {
    d.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window()));
    d.ClickDlgButton(ui::IDOK);
  };
  BoxAnswers boxes({pressEscape});
  ASSERT_TRUE(keln_->MainFrame()->Router().Dispatch(res::ID_RECORDER_ERASE_DISC));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find(
                "holds:\nCD-RW: Sessions: 1, Tracks: 1\nLabel: BACKUP\nUsed space: 38.77 MB"),
            std::string::npos)
      << boxes.texts[0];
  EXPECT_EQ(boxes.buttons[0], QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_FALSE(AnyRowLocked());
  EXPECT_EQ(Sessions("Rewriter"), 1) << "nothing erased";
}

// A copy of a disc image to two recorders at once failed on every disc and
// its "Please load another writable disc" had only OK, which Esc and the
// close button gave too, so it asked on until the program was killed. The
// blank discs loaded take the first copies; Esc at one recorder's prompt
// and the close button at the other's end their parts, and the run says
// how many copies were not made.
TEST_F(DiscWriteDisplayTest, CopiesToTwoRecordersStopAtEscapeAndTheCloseButton) {
  const fs::path image = keln::test::freshFolder("images") / "data.iso";
  std::string bytes(300 * 2048, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i % 251);
  std::ofstream(image, std::ios::binary) << bytes;
  ui.files.fileAnswers = {{image.string()}};
  ui.modal.byTemplate[project::CExtVolInfoDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDOK);
  };
  int runs = 0;
  ui.modal.byTemplate[discops::CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    d.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window()));
    ui::testing::RunEventLoopOnce();
    if (++runs > 1) {
      d.ClickDlgButton(ui::IDCANCEL);
      return;
    }
    ui::ListCtrl strategies = d.ListView(discops::IDC_COPY_DISC_STRATEGIES);
    for (int i = 0; i < strategies.GetItemCount(); ++i)
      if (strategies.GetItemText(i, 0) == "Multiple copies to\nmultiple devices") {
        EXPECT_TRUE(strategies.SetItemState(i, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                            ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
      }
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const std::string row = list.GetItemText(i, 0);
      EXPECT_TRUE(list.SetCheck(
          i, row.find("Burner") != std::string::npos || row.find("Second") != std::string::npos));
    }
    // Two copies more than the recorders make at once: each is asked for
    // another disc, whichever ends first.
    d.SetDlgItemText(discops::IDC_COPY_DISC_COPIES, "4");
    d.ClickDlgButton(ui::IDOK);
  };
  ui.modal.byTemplate[discops::CCopyMultiDiscDlg::IDD] = [&](ui::Dialog& d) {
    d.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window()));
    ASSERT_TRUE(ui.timers.Fire(d, 1));
    for (int turn = 0; !d.IsEnded() && turn < 100000; ++turn) {
      Table().UpdateDeviceRows();
      ui::testing::RunEventLoopOnce();
      std::this_thread::yield();
    }
    if (!d.IsEnded()) {
      std::string rows;
      for (int i = 0; i < Table().Count(); ++i)
        rows += std::string(Table().Row(i).displayName) + ": locked " +
                std::to_string(Table().Row(i).locked) + " worker " +
                std::to_string(Table().IsWorkerRunning(i)) + " activity " +
                std::to_string(Table().Row(i).activity) + " " + Table().Row(i).ResultText() + "\n";
      ADD_FAILURE() << "the copies did not end; " << d.GetDlgItemText(discops::IDC_COPY_MULTI_COUNT)
                    << "\n"
                    << rows;
      d.EndDialog(ui::IDCANCEL);
    }
  };
  BoxAnswers boxes({pressEscape, [](QMessageBox* box) { box->close(); }, pressEnter});
  ASSERT_TRUE(keln_->MainFrame()->Router().Dispatch(res::ID_RECORDER_COPY_IMAGE));
  for (int turn = 0; AnyRowLocked() && turn < 100000; ++turn) {
    Table().UpdateDeviceRows();
    ui::testing::RunEventLoopOnce();
    std::this_thread::yield();
  }
  EXPECT_FALSE(AnyRowLocked());
  std::string told;
  for (const std::string& text : boxes.texts)
    told += text + "\n--\n";
  ASSERT_EQ(boxes.texts.size(), 3u) << told;
  for (int i : {0, 1}) {
    EXPECT_EQ(boxes.texts[i].rfind("Recorder: ", 0), 0u) << boxes.texts[i];
    EXPECT_EQ(boxes.buttons[i], QMessageBox::Ok | QMessageBox::Cancel);
  }
  EXPECT_EQ(boxes.texts[2], "The copies were stopped: 2 of 4 copies were not made.");
  for (const char* disc : {"a1", "b1"})
    EXPECT_TRUE(keln::test::readFile(state_ / "discs" / disc / "track01.iso") == bytes) << disc;
}

}  // namespace
}  // namespace shell

// Copy Disc Image as a user meets it on a display, over the built-in world:
// a Blu-ray-sized image opened from a file, the copy dialog's destinations,
// the disc prompt's Cancel, and the dialog offered again as it was left.
#include <gtest/gtest.h>
#include <kelnui/listctrl.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <discops/copydiscdlg.h>
#include <discops/discopsids.h>
#include <project/dialogs/extvolinfodlg.h>
#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/welcomedlg.h>

namespace shell {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

std::vector<std::string> rowsOf(ui::Dialog& d) {
  std::vector<std::string> out;
  ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
  for (int i = 0; i < list.GetItemCount(); ++i)
    out.push_back(list.GetItemText(i, 0));
  return out;
}

int rowWith(ui::Dialog& d, const std::string& product) {
  const std::vector<std::string> rows = rowsOf(d);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].find(product) != std::string::npos)
      return static_cast<int>(i);
  return -1;
}

void showAndWait(ui::Dialog& d) {
  d.window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.window()));
  ui::testing::RunEventLoopOnce();
}

// Message boxes answered by the scripted ones, noting the titles of the
// windows shown while each was asked.
class WindowsShown : public ui::MessageBoxService {
 public:
  explicit WindowsShown(ui::MessageBoxService& answers) : answers_(answers) {}
  int Show(QWidget* owner, const ui::MessageBoxRequest& request) override {
    std::vector<std::string> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        shown.push_back(w->windowTitle().toStdString());
    titles.push_back(shown);
    return answers_.Show(owner, request);
  }
  std::vector<std::vector<std::string>> titles;

 private:
  ui::MessageBoxService& answers_;
};

class CopyImageDisplayTest : public MainFrameTest {
 protected:
  // The program as a user starts it: its main window on the display, the
  // log shown, no welcome dialog over it.
  void StartShown(CKelnGuiApp& keln) {
    shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\nShowWelcomeDlg=FALSE\n");
    ASSERT_TRUE(keln.InitInstance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keln.MainFrame()->MainWindow()));
    if (CWelcomeDlg* welcome = keln.WelcomeDialog()) {
      welcome->ClickDlgButton(ui::IDCANCEL);
      ui::testing::RunEventLoopOnce();
    }
  }
};

// The DVD writer is not offered for a Blu-ray image; the Blu-ray writer's
// disc is asked for, under a progress window that says Blu-ray (it said
// "Writing to CD"), with a Cancel that stops without moving its tray; the
// dialog comes back with the strategy and recorder chosen, on the same
// image, and its Cancel lets the image's volume go.
TEST_F(CopyImageDisplayTest, ABlurayImageGoesOnlyToTheBlurayWriterAndAStopKeepsTheChoices) {
  CKelnGuiApp keln(services());
  ASSERT_NO_FATAL_FAILURE(StartShown(keln));
  // A 16 GB image, sparse: only its size says Blu-ray.
  const fs::path image = keln::test::freshFolder("images") / "film.iso";
  { std::ofstream(image) << ""; }
  fs::resize_file(image, uint64_t{8000000} * 2048);
  ui.files.fileAnswers = {{image.string()}};
  ui.modal.byTemplate[project::CExtVolInfoDlg::IDD] = [&](ui::Dialog& d) {
    showAndWait(d);
    d.ClickDlgButton(ui::IDOK);
  };
  int runs = 0;
  std::string imageInfo;
  ui.modal.byTemplate[discops::CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    showAndWait(d);
    ui::ListCtrl strategies = d.ListView(discops::IDC_COPY_DISC_STRATEGIES);
    if (++runs == 1) {
      imageInfo = d.GetDlgItemText(discops::IDC_COPY_DISC_IMAGE_INFO);
      EXPECT_TRUE(strategies.SetItemState(1, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                          ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
      ui::testing::RunEventLoopOnce();
      EXPECT_EQ(rowWith(d, "DVD Writer"), -1);
      const int bd = rowWith(d, "BD Writer");
      ASSERT_GE(bd, 0);
      EXPECT_TRUE(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS)
                      .SetItemState(bd, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                    ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
      ui.boxes.answers = {ui::IDCANCEL};
      d.ClickDlgButton(ui::IDOK);
      return;
    }
    EXPECT_EQ(strategies.GetNextSelected(), 1);
    ui::ListCtrl list = d.ListView(discops::IDC_COPY_DISC_DESTINATIONS);
    const int selected = list.GetNextSelected();
    ASSERT_GE(selected, 0);
    EXPECT_NE(list.GetItemText(selected, 0).find("BD Writer"), std::string::npos);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  WindowsShown windows(ui.boxes);
  ui::Services().messageBoxes = &windows;
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_RECORDER_COPY_IMAGE));
  ui::Services().messageBoxes = &ui.boxes;
  EXPECT_EQ(runs, 2);
  ASSERT_FALSE(windows.titles.empty());
  const std::vector<std::string>& during = windows.titles[0];
  EXPECT_NE(std::find(during.begin(), during.end(), "Writing to Blu-ray disc"), during.end())
      << ::testing::PrintToString(during);
  EXPECT_EQ(std::find(during.begin(), during.end(), "Writing to CD"), during.end());
  EXPECT_NE(imageInfo.find("BluRay"), std::string::npos) << imageInfo;
  ASSERT_FALSE(ui.boxes.shown.empty());
  EXPECT_EQ(ui.boxes.shown[0].text.find("Insert a blank or overwritable disc (type Blu-ray"),
            ui.boxes.shown[0].text.find('\n') + 1)
      << ui.boxes.shown[0].text;
  keln.ExitInstance();
}

// The program's own CUE sheet of a CD-ROM XA project, chosen as the image,
// showed as a "Digital Audio" track and was written as one sector of its
// text. It is refused in a box that names what writes the Bin/Cue image it
// describes; no image dialog, no copy dialog, no volume follows.
TEST_F(CopyImageDisplayTest, ACueSheetChosenAsTheImageIsRefusedBeforeAnythingOpens) {
  CKelnGuiApp keln(services());
  ASSERT_NO_FATAL_FAILURE(StartShown(keln));
  const fs::path images = keln::test::freshFolder("xa.images");
  std::ofstream(images / "xa.cue") << "FILE \"track01.bin\" BINARY\n  TRACK 01 MODE2/2352\n"
                                      "    INDEX 01 00:00:00\n";
  ui.files.fileAnswers = {{(images / "xa.cue").string()}};
  bool imageDialog = false, copyDialog = false;
  ui.modal.byTemplate[project::CExtVolInfoDlg::IDD] = [&](ui::Dialog& d) {
    imageDialog = true;
    d.ClickDlgButton(ui::IDCANCEL);
  };
  ui.modal.byTemplate[discops::CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    copyDialog = true;
    d.ClickDlgButton(ui::IDCANCEL);
  };
  ASSERT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_RECORDER_COPY_IMAGE));
  EXPECT_FALSE(imageDialog);
  EXPECT_FALSE(copyDialog);
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_NE(ui.boxes.shown[0].text.find("is a CUE sheet, not a disc image"), std::string::npos)
      << ui.boxes.shown[0].text;
  EXPECT_NE(ui.boxes.shown[0].text.find("Write Bin/Cue Image"), std::string::npos);
  EXPECT_FALSE(keln.IsProjectOpen());
  keln.ExitInstance();
}

}  // namespace

}  // namespace shell

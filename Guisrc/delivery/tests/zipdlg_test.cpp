// The zip dialog offscreen over a DDP set of the test's own: a completed
// compression puts the zip beside the set and closes by itself; Close while
// it runs ends it unsuccessful with no zip at the destination.
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <gtest/gtest.h>

#include <fstream>

#include <app/testing/englishtexts.h>
#include <delivery/deliveryids.h>
#include <delivery/zipdlg.h>

namespace delivery {
namespace {

namespace fs = std::filesystem;

class ZipDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(set / "SIDEALAYER0");
    std::ofstream(set / "IMAGE.DAT", std::ios::binary) << std::string(200000, 'i');
    std::ofstream(set / "SIDEALAYER0" / "IMAGE.DAT", std::ios::binary) << std::string(1000, 'j');
  }

  // Fires the poll timer until the dialog ends (the job's thread runs
  // beside it; each fire waits for nothing).
  void pollUntilEnded(ui::Dialog& d) {
    while (!d.IsEnded()) {
      ASSERT_TRUE(services.timers.Fire(d, CZIPDlg::kPollTimer));
      ui::testing::RunEventLoopOnce();
    }
  }

  fs::path parent = keln::test::freshFolder("zipdlg");
  fs::path set = parent / "DDP_x_001";
  fs::path temp = keln::test::freshFolder("zipdlgtemp");
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
};

TEST_F(ZipDlgTest, ACompletedCompressionPutsTheZipBesideTheSetAndCloses) {
  services.modal.byTemplate[CZIPDlg::IDD] = [this](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "File Compression");
    pollUntilEnded(d);
  };
  CZIPDlg dlg(set, parent, "DDP_x_001", "pass word", true, temp);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(dlg.IsSuccessful());
  EXPECT_TRUE(services.boxes.shown.empty());
  ASSERT_TRUE(fs::exists(parent / "DDP_x_001.zip"));
  EXPECT_TRUE(fs::is_empty(temp));
  EXPECT_EQ(
      keln::test::runTool({"7z", "t", "-ppass word", (parent / "DDP_x_001.zip").string()}).exitCode,
      0);
}

TEST_F(ZipDlgTest, CloseWhileRunningEndsUnsuccessfulWithoutAZip) {
  services.modal.byTemplate[CZIPDlg::IDD] = [this](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDCANCEL);
    EXPECT_FALSE(d.IsEnded()) << "the dialog waits for the job's end";
    pollUntilEnded(d);
  };
  CZIPDlg dlg(set, parent, "DDP_x_001", "", true, temp);
  dlg.DoModal();
  EXPECT_FALSE(dlg.IsSuccessful());
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text, "Operation was canceled");
  EXPECT_TRUE(fs::is_empty(temp));
  EXPECT_FALSE(fs::exists(parent / "DDP_x_001.zip"));
}

TEST_F(ZipDlgTest, AFailureShowsItsReasonAndCountsAsUnsuccessful) {
  services.modal.byTemplate[CZIPDlg::IDD] = [this](ui::Dialog& d) { pollUntilEnded(d); };
  CZIPDlg dlg(set, parent, "DDP_x_001", "", true, temp / "missing");
  dlg.DoModal();
  EXPECT_FALSE(dlg.IsSuccessful());
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(
      services.boxes.shown[0].text.rfind("An error occurred: " + (temp / "missing").string(), 0),
      0u)
      << services.boxes.shown[0].text;
  EXPECT_FALSE(fs::exists(parent / "DDP_x_001.zip"));
}

}  // namespace
}  // namespace delivery

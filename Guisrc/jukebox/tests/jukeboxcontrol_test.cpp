// The jukebox tree dialog over the engine's simulated jukebox.
#include <jukebox/jukeboxcontrol.h>

#include <kelnapi/jukebox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <jukebox/jukeboxids.h>
#include <jukebox/tests/jukeboxfixture.h>

namespace jukebox::test {
namespace {

// Each test starts with the simulated jukebox opened and the dialog created and filled from it,
// while the base fixture's bar shows the same jukebox.
class JukeboxControlTest : public JukeboxTest {
 protected:
  void SetUp() override {
    JukeboxTest::SetUp();
    jukebox_ = OpenJukebox();
    ASSERT_NE(jukebox_, nullptr);
    control_.SetJukebox(jukebox_);
    ASSERT_TRUE(control_.Create(hostWidget_.get()));
    ASSERT_TRUE(control_.FillTree());
  }
  void Select(int element) {
    JukeboxTree& tree = control_.TreeView();
    ASSERT_NE(tree.Find(element), nullptr) << element;
    EXPECT_TRUE(tree.Ctrl().SelectItem(tree.Find(element)));
  }
  std::string Status() { return control_.GetDlgItemText(IDC_JUKECONTROL_STATUS); }

  CJukebox* jukebox_ = nullptr;
  CJukeboxControl control_;
};

TEST_F(JukeboxControlTest, ShowsTheSameTreeAsTheBar) {
  EXPECT_EQ(control_.TreeView().Texts(), bar_->TreeView().Texts());
  EXPECT_EQ(control_.GetDlgItemText(ui::IDCANCEL), "Close");
  EXPECT_EQ(control_.GetDlgItemText(ui::ID_HELP), "Help");
}

// A double click on the empty drive offers Load disc, which brings the
// mailbox's disc; on a medium it opens the move-to list.
TEST_F(JukeboxControlTest, DoubleClicksOfferTheMovesOfTheirItem) {
  // The menu stub answers with Load disc, so the mailbox's disc moves into drive 1001.
  Select(1001);
  services_.menus.choices = {ID_JUKEBOX_LOAD_DISC};
  control_.OnTreeDoubleClick();
  JukeInfo_t engine = EngineInfo();
  EXPECT_EQ(engine.DriveFlags[0] & 1, 1);
  EXPECT_EQ(engine.MailboxFlags & 1, 0);
  EXPECT_EQ(Status(), "Ready");

  // The drive now holds the disc, so the same double click opens the move-to list, and Move sends
  // the disc back to its first entry, the mailbox.
  Select(1001);
  services_.modal.byTemplate[IDD_JUKEBOX_MOVE_TO] = [](ui::Dialog& d) {
    ui::ComboBox targets = d.Combo(IDC_JUKEMOVE_TARGETS);
    EXPECT_EQ(targets.GetLBText(0), "Mailbox");
    d.ClickDlgButton(IDC_JUKEMOVE_MOVE);
  };
  control_.OnTreeDoubleClick();
  engine = EngineInfo();
  EXPECT_EQ(engine.DriveFlags[0] & 1, 0);
  EXPECT_EQ(engine.MailboxFlags & 1, 1);

  // Groups and the root offer nothing.
  EXPECT_TRUE(
      control_.TreeView().Ctrl().SelectItem(control_.TreeView().FindGroup(KIND_DRIVE_GROUP)));
  // The counts are taken before the double click to show that it opened no menu and no dialog.
  const size_t menus = services_.menus.shown.size(), dialogs = services_.modal.ran.size();
  control_.OnTreeDoubleClick();
  EXPECT_EQ(services_.menus.shown.size(), menus);
  EXPECT_EQ(services_.modal.ran.size(), dialogs);
}

TEST_F(JukeboxControlTest, AFailedMoveIsReported) {
  const std::vector<std::string> before = control_.TreeView().Texts();
  // Slot 2 is empty, so the engine refuses and the refilled tree reads the same state as before.
  EXPECT_FALSE(control_.MoveMedium(2, 3));  // slot 2 holds nothing
  EXPECT_EQ(Status().rfind("The medium was not moved: ", 0), 0u) << Status();
  EXPECT_EQ(control_.TreeView().Texts(), before);
  // Slot 1 holds the disc and slot 3 is empty; SlotFlags[2] is slot 3, and bit 0 set there means
  // it now holds the disc.
  EXPECT_TRUE(control_.MoveMedium(1, 3));
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(EngineInfo().SlotFlags[2] & 1, 1);
}

}  // namespace
}  // namespace jukebox::test

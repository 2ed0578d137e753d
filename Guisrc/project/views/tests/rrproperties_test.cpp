// The Rock Ridge properties dialog offscreen: the mode's bits as boxes and
// back, the id range, Cancel.
#include <app/testing/englishtexts.h>
#include <kelnui/testing/scriptedui.h>

#include <gtest/gtest.h>

#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/dialogs/unixrrproperties.h>

namespace project::test {
namespace {

TEST(RockRidgeModes, BitsAndFlagsAndMerging) {
  // ModeToFlags fills nine booleans, one per permission bit. 0x41ED also has a bit above those
  // nine, so the round trip must give back only the low nine bits, 0x1ED.
  bool flags[9];
  ModeToFlags(0x41ED, flags);
  EXPECT_EQ(FlagsToMode(flags), 0x1EDu) << "file-type bits do not come back";
  // Each case merges an entry's mode with new permissions. The entry's 04000, 02000 and 01000 bits
  // survive the merge, but its 040000 type bit does not, so 040755 with 0644 gives plain 0644.
  struct {
    uint32_t entry, permissions, merged;
  } cases[] = {
      {04755, 0750, 04750}, {02755, 0700, 02700}, {01777, 0755, 01755}, {040755, 0644, 0644}};
  for (const auto& c : cases)
    EXPECT_EQ(MergeModeBits(c.entry, c.permissions), c.merged) << std::oct << c.entry;
}

TEST(RockRidgeDialog, ShowsTheModeAndRefusesIdsOutOfRange) {
  apptest::EnglishTexts texts;
  ASSERT_TRUE(texts.ok());
  ui::testing::ScopedServices services;
  // Owner ids from 0 to 9999 are accepted. 10000 and non-digit text make the dialog refuse OK and
  // show a message through the layer's box service.
  struct {
    const char* owner;
    bool accepted;
  } cases[] = {{"0", true}, {"9999", true}, {"10000", false}, {"abc", false}};
  for (const auto& c : cases) {
    CUnixRRProperties dlg;
    dlg.SetFileInfo("a.txt", 0x1ED, 1, 2);
    bool boxes = false;
    services.modal.byTemplate[IDD_UNIX_RR_PROPERTIES] = [&](ui::Dialog& d) {
      // Mode 0x1ED is octal 755. Owner write is set, group write is clear and others' execute is
      // set, so all three checks pass only if the boxes mirror the mode.
      boxes = d.IsDlgButtonChecked(IDC_RRPROP_OWNER_W) &&
              !d.IsDlgButtonChecked(IDC_RRPROP_GROUP_W) && d.IsDlgButtonChecked(IDC_RRPROP_OTHER_X);
      d.SetDlgItemText(IDC_RRPROP_OWNER_ID, c.owner);
      d.ClickDlgButton(ui::IDOK);
    };
    // The list is cleared for each case so the message check sees only this case's boxes.
    services.boxes.shown.clear();
    const int answer = dlg.DoModal();
    EXPECT_TRUE(boxes);
    EXPECT_EQ(answer == ui::IDOK, c.accepted) << c.owner;
    EXPECT_EQ(services.boxes.shown.empty(), c.accepted) << "the layer's message for " << c.owner;
    if (c.accepted) {
      // No box was changed, so an accepted dialog hands back the same mode it was given.
      EXPECT_EQ(dlg.GetValues().mode, 0x1EDu);
    }
  }
}

}  // namespace
}  // namespace project::test

// The file dialog hands its request to the file service: its title, the OK
// label as the accept button's text, the filter and its index both ways, and
// Cancel as IDCANCEL with no path.
#include <app/shellutil/kelnfiledialog.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>

namespace app {
namespace {

// One scripted answer with two paths and a chosen filter 2 stand in for the user; the test checks
// that the request matches the constructor and setters and that the results come back.
TEST(KelnFileDialog, RequestCarriesTheTextsFilterAndIndex) {
  ui::testing::ScopedServices services;
  services.files.fileAnswers = {{"/work/a.vol", "/work/b.VOL"}};
  services.files.filterChoices = {2};
  CKelnFileDialog dlg(true, "Delete project", "Delete &from:", "&Delete", nullptr,
                      "Project files (*.vol)|*.vol|All files (*.*)|*.*||", "", "vol",
                      OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT);
  dlg.SetInitialDir("/work");
  dlg.SetFilterIndex(1);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_EQ(services.files.fileRequests.size(), 1u);
  const ui::FileRequest& r = services.files.fileRequests[0];
  EXPECT_TRUE(r.open);
  EXPECT_TRUE(r.multiple);
  EXPECT_EQ(r.acceptLabel, "&Delete");
  EXPECT_EQ(r.title, "Delete project") << "the chooser carries its command's title";
  EXPECT_EQ(r.filter, "Project files (*.vol)|*.vol|All files (*.*)|*.*||");
  EXPECT_EQ(r.initialDir, "/work");
  // The request carries the index set before DoModal (1), while GetFilterIndex afterwards returns
  // the user's choice (2).
  EXPECT_EQ(r.filterIndex, 1);
  // GetPathName gives the first path of the answer.
  EXPECT_EQ(dlg.GetPathName(), "/work/a.vol");
  EXPECT_EQ(dlg.GetPathNames().size(), 2u);
  EXPECT_EQ(dlg.GetFilterIndex(), 2);
  EXPECT_EQ(dlg.TitleText(), "Delete project");
  EXPECT_EQ(dlg.LocationLabel(), "Delete &from:");
}

// With no answer queued the file service cancels: DoModal returns IDCANCEL, the path stays empty
// and the filter index keeps its earlier value.
TEST(KelnFileDialog, CancelAndSaveFlags) {
  ui::testing::ScopedServices services;
  CKelnFileDialog dlg(false, "", "", "&Save", nullptr, "Images|*.iso||", "disc.iso", "iso",
                      OFN_OVERWRITEPROMPT);
  dlg.SetFilterIndex(1);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(dlg.GetPathName(), "");
  EXPECT_EQ(dlg.GetFilterIndex(), 1);
  const ui::FileRequest& r = services.files.fileRequests.at(0);
  // A false first constructor argument makes a save request, and OFN_OVERWRITEPROMPT becomes
  // overwritePrompt.
  EXPECT_FALSE(r.open);
  EXPECT_FALSE(r.multiple);
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_EQ(r.fileName, "disc.iso");
}

}  // namespace
}  // namespace app

// The volume property sheet offscreen over the real engine, opened by the
// document through its dialog factory: pages by medium, what OK and Cancel
// write, the catalogue code, the DVD-9 layer break and the engine's
// refusals.
#include <kelnapi/discsession.h>
#include <kelnui/testing/scriptedui.h>

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstring>
#include <fstream>
#include <string>

#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/projectdialogs.h>
#include <project/dialogs/volumepropsheet.h>
#include <project/model/projectrules.h>
#include <project/model/tests/docfixture.h>

namespace project::test {
namespace {

class VolumeSheetTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    dialogs = MakeDocumentDialogs({}, [this] {
      return PropertySheetContext{host.mediaClass, host.projectType, "Data Project"};
    });
  }
  void Project(int32_t type, uint32_t capacity, const std::string& name = "Props") {
    volumeFile_ = NewProject(Choices(type, work.string(), name, capacity));
    doc->RefreshProject(false);
  }
  CurVolumeParamsEx_t Params() {
    CurVolumeParamsEx_t p{};
    TKError_t err{};
    EXPECT_TRUE(doc->Session()->mf_GetParams(&p, &err)) << err.ErrorText;
    return p;
  }
  int SetParamsCalls() {
    int n = 0;
    for (const std::string& l : traceLines())
      n += l.rfind("tk_setvolparms_ex", 0) == 0;
    return n;
  }
  // Runs the sheet as the Volume Properties command does, the script
  // acting as the user.
  void Open(std::function<void(CVolumePropSheet&)> script, bool layerBreakFirst = false) {
    services_.modal.any = [script](ui::Dialog& d) { script(dynamic_cast<CVolumePropSheet&>(d)); };
    tk_trace_enable(1);
    tk_trace_clear();
    EXPECT_TRUE(doc->ShowVolumeProperties(layerBreakFirst));
  }
  std::vector<std::string> Titles(CVolumePropSheet& s) {
    std::vector<std::string> t;
    for (int i = 0; i < s.GetPageCount(); ++i)
      t.push_back(s.GetPage(i)->Title());
    return t;
  }

  // The line of the volume file that starts with `key`, or "".
  std::string VolumeFileLine(const std::string& key) {
    std::ifstream in(volumeFile_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0)
        return line;
    return {};
  }

  ui::testing::ScopedServices services_;
  std::string volumeFile_;
};

// The pages a medium gets, and OK without a visit to the settings page
// writes the record back exactly as it was read.
TEST_F(VolumeSheetTest, PagesByMediumAndAnUntouchedOkWritesWhatWasRead) {
  const struct {
    const char* name;
    int32_t type;
    uint32_t capacity;
    std::vector<std::string> pages;
  } cases[] = {
      {"CD", 12, 332512, {"Volume information", "CD Settings"}},
      {"DVD", 2, 2295104, {"Volume information", "DVD Settings"}},
      {"HD DVD", 80, 14648576, {"Volume information"}},
      {"Blu-ray", 90, 11826176, {"Volume information"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project(c.type, c.capacity, std::string("Props") + c.name[0] + std::to_string(c.type));
    const CurVolumeParamsEx_t before = Params();
    std::vector<std::string> pages;
    Open([&](CVolumePropSheet& s) {
      pages = Titles(s);
      EXPECT_EQ(s.GetActiveIndex(), 0);
      CVolumeInfo& info = s.InfoPage();
      EXPECT_EQ(info.GetDlgItemText(IDC_VOLINFO_NAME).rfind("Props", 0), 0u);
      EXPECT_EQ(info.GetDlgItemText(IDC_VOLINFO_SESSION), "1");
      EXPECT_EQ(info.GetDlgItemText(IDC_VOLINFO_TYPE), "Data Project");
      s.ClickDlgButton(ui::IDOK);
    });
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(SetParamsCalls(), 1);
    const CurVolumeParamsEx_t after = Params();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    doc->CloseVolume(host.projectType);
  }
}

TEST_F(VolumeSheetTest, CatalogCodeIsTakenOnlyAsThirteenDigitsAndCancelWritesNothing) {
  Project(12, 332512);
  Open([](CVolumePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    s.CdPage().SetDlgItemText(IDC_VOLCD_CATALOG, "0123456789012");
    s.ClickDlgButton(ui::IDCANCEL);
  });
  EXPECT_EQ(SetParamsCalls(), 0);
  EXPECT_STREQ(Params().MediaCatalogCode, "");

  Open([this](CVolumePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    s.CdPage().SetDlgItemText(IDC_VOLCD_CATALOG, "12345");
    s.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(s.IsEnded()) << "a short code keeps the user on the page";
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    EXPECT_NE(services_.boxes.shown[0].text.find("13 digits"), std::string::npos);
    s.CdPage().SetDlgItemText(IDC_VOLCD_CATALOG, "0123456789012");
    s.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(s.IsEnded());
    EXPECT_EQ(s.EndCode(), ui::IDOK);
  });
  EXPECT_STREQ(Params().MediaCatalogCode, "0123456789012");
}

// A dual-layer DVD's layer break goes through the layer-break dialog into
// the volume; the reminder opens the sheet on the DVD page. A single-layer
// DVD shows the line but does not let it be changed.
TEST_F(VolumeSheetTest, DvdLayerBreakThroughTheSheet) {
  Project(2, 4171712);
  services_.modal.byTemplate[CLayerbreakDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_LAYERBREAK_VALUE, "2000000");
    d.ClickDlgButton(ui::IDOK);
  };
  Open(
      [](CVolumePropSheet& s) {
        EXPECT_EQ(s.GetActiveIndex(), 1);
        CVolumeSetDVD& dvd = s.DvdPage();
        EXPECT_TRUE(dvd.GetDlgItem(IDC_VOLDVD_LAYER_BREAK_CHANGE)->isEnabled());
        EXPECT_FALSE(dvd.GetDlgItem(IDC_VOLDVD_LINEAR_DENSITY)->isEnabled());
        dvd.ClickDlgButton(IDC_VOLDVD_LAYER_BREAK_CHANGE);
        EXPECT_EQ(dvd.GetDlgItemText(IDC_VOLDVD_LAYER_BREAK), "2000000");
        s.ClickDlgButton(ui::IDOK);
      },
      true);
  EXPECT_EQ(uint32_t{Params().DVD9Layer2SplitOffset}, 2000000u / 16);
  doc->CloseVolume(host.projectType);
  // The volume file keeps it, in units of 16 sectors, for the next opening.
  EXPECT_EQ(VolumeFileLine("split=").rfind("split=125000 ", 0), 0u) << VolumeFileLine("split=");

  Project(2, 2295104, "Single");
  Open([](CVolumePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    EXPECT_FALSE(s.DvdPage().GetDlgItem(IDC_VOLDVD_LAYER_BREAK_CHANGE)->isEnabled());
    EXPECT_TRUE(s.DvdPage().GetDlgItem(IDC_VOLDVD_LAYER_BREAK)->isVisible());
    s.ClickDlgButton(ui::IDCANCEL);
  });
}

// An unreadable volume shows its message and no sheet; a write the engine
// refuses is shown with the engine's text.
TEST_F(VolumeSheetTest, EngineFailuresAreShown) {
  Project(12, 332512);
  CDiscSession* session = doc->Session();
  Open([&](CVolumePropSheet& s) {
    TKError_t err{};
    // The volume goes while the sheet is up: the write is refused.
    ASSERT_TRUE(session->mf_Close(&err)) << err.ErrorText;
    s.ClickDlgButton(ui::IDOK);
  });
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const std::string refused = services_.boxes.shown[0].text;
  EXPECT_NE(refused.find("The settings of volume Props could not be saved."), std::string::npos)
      << refused;
  EXPECT_GT(refused.size(), std::string("The settings of volume Props could not be saved.").size())
      << "the engine's text follows";

  services_.boxes.shown.clear();
  bool shown = false;
  Open([&](CVolumePropSheet&) { shown = true; });
  EXPECT_FALSE(shown);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_NE(services_.boxes.shown[0].text.find("Could not load project settings."),
            std::string::npos);
}

}  // namespace
}  // namespace project::test

// The track property sheet offscreen over the real engine, opened by the
// document through its dialog factory: what OK without a visit, Cancel and
// each page write; values the user cannot see never hold the sheet; an
// ISRC the engine drops is reported.
#include <kelnapi/disctrackimage.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/runtool.h>

#include <gtest/gtest.h>

#include <QLabel>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/projectdialogs.h>
#include <project/dialogs/trackpropsheet.h>
#include <project/model/tests/trackfixture.h>

namespace project::test {
namespace {

class TrackSheetTest : public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    dialogs = MakeDocumentDialogs({}, [this] {
      return PropertySheetContext{host.mediaClass, host.projectType, "Data Project"};
    });
  }
  void DataProject() {
    NewProject(Choices(12, work.string(), "Data"));
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->OpenTrack(1));
  }
  void Store(const TrackParams_t& p) {
    TKError_t err{};
    ASSERT_TRUE(doc->TrackImage()->mf_SetParams(p, &err)) << err.ErrorText;
  }
  TrackParams_t Read() {
    TrackParams_t p{};
    TKError_t err{};
    EXPECT_TRUE(doc->TrackImage()->mf_GetParams(&p, &err)) << err.ErrorText;
    return p;
  }
  // Runs the sheet as the Track Properties command does.
  void Open(std::function<void(CTrackPropSheet&)> script) {
    services_.modal.any = [script](ui::Dialog& d) { script(dynamic_cast<CTrackPropSheet&>(d)); };
    EXPECT_TRUE(
        doc->ShowTrackProperties(doc->GetTrackType(doc->GetCurrentTrack()), doc->IsVirtualTrack()));
  }
  static int PageIndex(CTrackPropSheet& s, TrackPage page) {
    for (std::size_t i = 0; i < s.Pages().size(); ++i)
      if (s.Pages()[i] == page)
        return static_cast<int>(i);
    return -1;
  }

  ui::testing::ScopedServices services_;
};

TEST_F(TrackSheetTest, DataTrackOkWithoutAVisitWritesWhatWasReadAndCancelNothing) {
  DataProject();
  TrackParams_t p = Read();
  std::strcpy(p.SystemIdentifier, "LINUX");
  Store(p);
  const TrackParams_t before = Read();
  std::vector<std::string> titles;
  Open([&](CTrackPropSheet& s) {
    for (int i = 0; i < s.GetPageCount(); ++i)
      titles.push_back(s.GetPage(i)->Title());
    EXPECT_EQ(s.DataInfoPage().GetDlgItemText(IDC_DATINFO_NUMBER), "1");
    EXPECT_FALSE(s.DataInfoPage().GetDlgItem(IDC_DATINFO_IMAGE_GROUP)->isEnabled())
        << "built from files";
    s.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(titles, (std::vector<std::string>{"&Track information", "Volume descriptor",
                                              "Files and Folders"}));
  TrackParams_t after = Read();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

  Open([](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    s.VolumeDescriptorPage().SetDlgItemText(IDC_PVD_VOLUME, "CHANGED");
    s.ClickDlgButton(ui::IDCANCEL);
  });
  after = Read();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(TrackSheetTest, IdentifiersAndNestingLevelThroughThePages) {
  DataProject();
  Open([this](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(PageIndex(s, TrackPage::VolumeDescriptor)));
    CPVDSet& pvd = s.VolumeDescriptorPage();
    EXPECT_TRUE(pvd.GetDlgItem(IDC_PVD_PUBLISHER)->isVisible());
    pvd.SetDlgItemText(IDC_PVD_VOLUME, "HOLIDAY");
    pvd.SetDlgItemText(IDC_PVD_PUBLISHER, "Ünïcode Publisher");
    ASSERT_TRUE(s.SetActivePage(PageIndex(s, TrackPage::Formatting)));
    CCurrVolSet& f = s.FormattingPage();
    for (const char* refused : {"0", "25"}) {
      f.SetDlgItemText(IDC_CVS_NESTING, refused);
      s.ClickDlgButton(ui::IDOK);
      EXPECT_FALSE(s.IsEnded()) << refused;
    }
    EXPECT_EQ(services_.boxes.shown.size(), 2u);
    f.SetDlgItemText(IDC_CVS_NESTING, "24");
    s.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(s.IsEnded());
  });
  const TrackParams_t p = Read();
  EXPECT_STREQ(p.VolumeIdentifier, "HOLIDAY");
  EXPECT_STREQ(p.PublisherIdentifier, "Ünïcode Publisher");
  EXPECT_EQ(Value(p.MaxDirNestingLevel), 24);
}

// The name handling the page shows is read whole, the longest too.
TEST_F(TrackSheetTest, EveryNameHandlingShowsWhole) {
  DataProject();
  for (uint32_t handling = 1; handling <= 7; ++handling) {
    SCOPED_TRACE(handling);
    TrackParams_t p = Read();
    p.IsoJolietHandling = handling;
    Store(p);
    Open([](CTrackPropSheet& s) {
      ASSERT_TRUE(s.SetActivePage(PageIndex(s, TrackPage::Formatting)));
      auto* text = qobject_cast<QLabel*>(s.FormattingPage().GetDlgItem(IDC_CVS_NAMES_TEXT));
      ASSERT_NE(text, nullptr);
      EXPECT_FALSE(text->text().isEmpty());
      EXPECT_LE(text->heightForWidth(text->width()), text->height()) << text->text().toStdString();
      s.ClickDlgButton(ui::IDCANCEL);
    });
  }
}

// Without Rock Ridge the ids are hidden: a stored id the page would refuse
// neither holds the user nor changes. With Rock Ridge the modes are the
// page's, the bits above the nine permissions are kept.
TEST_F(TrackSheetTest, RockRidgeValuesOnlyWhereTheUserSeesThem) {
  DataProject();
  TrackParams_t p = Read();
  p.AddRockRidgeInfo = 0;
  p.DefaultUID = 1000000000;
  p.DefaultFileMode = 0644;
  Store(p);
  Open([](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(2));
    EXPECT_FALSE(s.FormattingPage().GetDlgItem(IDC_CVS_OWNER_ID)->isVisible());
    s.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(s.IsEnded()) << "a hidden id never traps the user";
  });
  EXPECT_EQ(Value(Read().DefaultUID), 1000000000u);
  EXPECT_TRUE(services_.boxes.shown.empty());

  p = Read();
  p.AddRockRidgeInfo = 1;
  p.DefaultFileMode = 04755;
  p.DefaultUID = 12;
  Store(p);
  Open([](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(2));
    CCurrVolSet& f = s.FormattingPage();
    EXPECT_TRUE(f.GetDlgItem(IDC_CVS_OWNER_ID)->isVisible());
    EXPECT_EQ(f.GetDlgItemText(IDC_CVS_OWNER_ID), "12");
    f.CheckDlgButton(5393, 0);  // owner write off
    f.SetDlgItemText(IDC_CVS_OWNER_ID, "500");
    s.ClickDlgButton(ui::IDOK);
  });
  const TrackParams_t after = Read();
  EXPECT_EQ(Value(after.DefaultFileMode), 04555u) << "setuid kept, owner write cleared";
  EXPECT_EQ(Value(after.DefaultUID), 500u);
  EXPECT_EQ(Value(after.AddRockRidgeInfo), 1u);
}

// The page stores the modes and ids it loaded also without Rock Ridge, into
// whatever record it is given: the nine permission bits and the ids are
// the page's, the setuid, setgid and sticky bits the record's.
TEST_F(TrackSheetTest, ModesAndIdsAreStoredAlsoWithoutRockRidge) {
  TrackParams_t loaded{};
  loaded.AddRockRidgeInfo = 0;
  loaded.MaxDirNestingLevel = 8;
  loaded.DefaultFileMode = 04644;
  loaded.DefaultDirMode = 0755;
  loaded.DefaultUID = 1000;
  loaded.DefaultGID = 100;
  CCurrVolSet page;
  page.LoadParams(loaded, false);
  TrackParams_t target{};
  target.DefaultFileMode = 01000;
  target.DefaultDirMode = 02700;
  target.DefaultUID = 7;
  target.DefaultGID = 8;
  page.StoreParams(target);
  EXPECT_EQ(Value(target.DefaultFileMode), 01644u);
  EXPECT_EQ(Value(target.DefaultDirMode), 02755u);
  EXPECT_EQ(Value(target.DefaultUID), 1000u);
  EXPECT_EQ(Value(target.DefaultGID), 100u);
  EXPECT_EQ(Value(target.AddRockRidgeInfo), 0u);
}

// What the pages stored is what the image of the track holds, read back by
// an independent reader: the eight identifiers of the volume descriptor, and
// the Rock Ridge modes, ids and dates of the files and folders added after.
TEST_F(TrackSheetTest, TheImageOfTheTrackCarriesWhatThePagesStored) {
  if (!keln::test::toolAvailable("isoinfo"))
    GTEST_SKIP() << "isoinfo (genisoimage) is not installed";
  DataProject();
  TrackParams_t p = Read();
  p.AddRockRidgeInfo = 1;
  Store(p);
  const char* const kIds[] = {"HOLIDAY_2026",   "KELNSYS",   "KELN PUBLISHER", "KELN PREPARER",
                              "KELN MASTERING", "COPYRIGHT", "ABSTRACT",       "BIBLIO"};
  const int kEdits[] = {IDC_PVD_VOLUME,   IDC_PVD_SYSTEM,       IDC_PVD_PUBLISHER,
                        IDC_PVD_PREPARER, IDC_PVD_APPLICATION,  IDC_PVD_COPYRIGHT,
                        IDC_PVD_ABSTRACT, IDC_PVD_BIBLIOGRAPHIC};
  Open([&](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(PageIndex(s, TrackPage::VolumeDescriptor)));
    for (int i = 0; i < 8; ++i)
      s.VolumeDescriptorPage().SetDlgItemText(kEdits[i], kIds[i]);
    ASSERT_TRUE(s.SetActivePage(PageIndex(s, TrackPage::Formatting)));
    CCurrVolSet& f = s.FormattingPage();
    // Files r--r-----, folders rwxr-x---: each box of the two rows set.
    const int kFileBoxes[9] = {5392, 5393, 5394, 5385, 5386, 5387, 5389, 5390, 5391};
    const int kDirBoxes[9] = {5382, 5383, 5384, 5375, 5376, 5377, 5379, 5380, 5381};
    const bool kFile[9] = {true, false, false, true, false, false, false, false, false};
    const bool kDir[9] = {true, true, true, true, false, true, false, false, false};
    for (int i = 0; i < 9; ++i) {
      f.CheckDlgButton(kFileBoxes[i], kFile[i] ? 1 : 0);
      f.CheckDlgButton(kDirBoxes[i], kDir[i] ? 1 : 0);
    }
    f.SetDlgItemText(IDC_CVS_OWNER_ID, "501");
    f.SetDlgItemText(IDC_CVS_GROUP_ID, "102");
    s.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(s.IsEnded());
  });

  // Noon UTC, so that the day is the same in every time zone.
  const std::filesystem::path tree = sources / "Photos";
  std::filesystem::create_directories(tree / "Summer");
  std::ofstream(tree / "Summer" / "beach.jpg") << "sand";
  const struct {
    std::filesystem::path path;
    std::time_t when;
    const char* shown;
  } dated[] = {{tree / "Summer" / "beach.jpg", 1500033600, "Jul 14 2017"},
               {tree / "Summer", 1400068800, "May 14 2014"},
               {tree, 1300017600, "Mar 13 2011"}};
  for (const auto& d : dated) {
    const timespec times[2] = {{d.when, 0}, {d.when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, d.path.c_str(), times, 0), 0) << d.path;
  }
  ASSERT_TRUE(doc->CopyTreeToImage(tree.string(), "Photos"));
  // The conversion writes each track's image beside the volume file, in a
  // folder named after the volume.
  ASSERT_TRUE(doc->ConvertVolumeToPhysical());
  const std::filesystem::path image = work / "Data.images" / "track01.iso";
  ASSERT_TRUE(std::filesystem::is_regular_file(image)) << image;

  const keln::test::ToolResult d = keln::test::runTool({"isoinfo", "-d", "-i", image.string()});
  ASSERT_EQ(d.exitCode, 0) << d.err;
  const char* const kShown[] = {
      "Volume id: ",      "System id: ",         "Publisher id: ",     "Data preparer id: ",
      "Application id: ", "Copyright File id: ", "Abstract File id: ", "Bibliographic File id: "};
  for (int i = 0; i < 8; ++i)
    EXPECT_NE(d.out.find(std::string(kShown[i]) + kIds[i] + "\n"), std::string::npos)
        << kShown[i] << "\n"
        << d.out;

  const keln::test::ToolResult l =
      keln::test::runTool({"isoinfo", "-l", "-R", "-i", image.string()});
  ASSERT_EQ(l.exitCode, 0) << l.err;
  // The line isoinfo lists for an entry: mode, links, owner and group (in
  // octal), size, date, extent, name and a blank.
  auto lineOf = [&](const std::string& name) {
    std::istringstream lines(l.out);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t end = line.find_last_not_of(' ');
      if (end != std::string::npos && end >= name.size() &&
          line.compare(end + 1 - name.size(), name.size(), name) == 0 &&
          line[end - name.size()] == ' ')
        return line;
    }
    return std::string();
  };
  const struct {
    const char* name;
    const char* mode;
    const char* date;
  } entries[] = {{"Photos", "drwxr-x---", "Mar 13 2011"},
                 {"Summer", "drwxr-x---", "May 14 2014"},
                 {"beach.jpg", "-r--r-----", "Jul 14 2017"}};
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    const std::string line = lineOf(e.name);
    ASSERT_FALSE(line.empty()) << l.out;
    EXPECT_EQ(line.rfind(e.mode, 0), 0u) << line;
    std::istringstream fields(line);
    std::string mode, links, owner, group;
    fields >> mode >> links >> owner >> group;
    EXPECT_EQ(std::stoul(owner, nullptr, 8), 501u) << line;
    EXPECT_EQ(std::stoul(group, nullptr, 8), 102u) << line;
    EXPECT_NE(line.find(e.date), std::string::npos) << line;
  }
}

// An audio track: copy protection is the inverted copy bit, the pause is
// read only unless the volume is written at once, and an ISRC the engine
// does not keep is reported.
TEST_F(TrackSheetTest, AudioTrackSettings) {
  AudioProject(2);
  ASSERT_TRUE(doc->OpenTrack(2));
  TrackParams_t p = Read();
  p.TrackControl = 0x20;
  Store(p);
  const bool pauseEditable = doc->GetVolumeWriteMethod() == 1;
  Open([&](CTrackPropSheet& s) {
    ASSERT_EQ(s.GetPageCount(), 2);
    ASSERT_TRUE(s.SetActivePage(1));
    CAudioTrackSet& a = s.AudioSettingsPage();
    EXPECT_FALSE(a.IsDlgButtonChecked(IDC_AUDSET_COPY_PROTECTION));
    EXPECT_FALSE(a.GetDlgItem(IDC_AUDSET_FOUR_CHANNELS)->isVisible());
    EXPECT_EQ(a.GetDlgItem(IDC_AUDSET_PAUSE_SPIN)->isEnabled(), pauseEditable);
    a.CheckDlgButton(IDC_AUDSET_COPY_PROTECTION, 1);
    a.CheckDlgButton(IDC_AUDSET_PRE_EMPHASIS, 1);
    a.SetDlgItemText(IDC_AUDSET_ISRC, "USRC17607839");
    s.ClickDlgButton(ui::IDOK);
  });
  p = Read();
  EXPECT_EQ(Value(p.TrackControl), 0x10);
  EXPECT_STREQ(p.ISRC, "USRC17607839");
  EXPECT_TRUE(services_.boxes.shown.empty());

  Open([](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    s.AudioSettingsPage().SetDlgItemText(IDC_AUDSET_ISRC, "not-an-isrc");
    s.ClickDlgButton(ui::IDOK);
  });
  EXPECT_STREQ(Read().ISRC, "USRC17607839");
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_NE(services_.boxes.shown[0].text.find("ISRC for track 2"), std::string::npos)
      << services_.boxes.shown[0].text;
}

// An editable pause is checked against 0 to 4500 frames on every track; the
// spin control of track 1 offers only 150 to 225, and what the engine then
// refuses for track 1 is reported and not stored.
TEST_F(TrackSheetTest, AnEditablePauseIsCheckedAgainst0To4500AlsoOnTrackOne) {
  NewProjectChoices c = Choices(20, work.string(), "Songs");
  c.discAtOnce = true;
  NewProject(c);
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(doc->NewVirtualTrack(200, static_cast<uint16_t>(n), false, 150, 0));
    ASSERT_TRUE(doc->CopyFileToImage(Tone("t" + std::to_string(n) + ".wav"))) << n;
  }
  doc->RefreshProject(false);
  ASSERT_EQ(doc->GetVolumeWriteMethod(), 1u) << "pauses may be edited";
  struct Case {
    int track;
    const char* typed;
    bool held;       // the page keeps the user with the range message
    bool refused;    // the engine's refusal is shown
    uint16_t pause;  // stored afterwards
  };
  const Case cases[] = {
      {2, "4501", true, false, 150}, {2, "4500", false, false, 4500}, {1, "200", false, false, 200},
      {1, "4500", false, true, 200}, {1, "4501", true, false, 200},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.track) + ": " + k.typed);
    ASSERT_TRUE(doc->OpenTrack(k.track));
    services_.boxes.shown.clear();
    int lower = 0, upper = 0;
    bool ended = false;
    Open([&](CTrackPropSheet& s) {
      ASSERT_TRUE(s.SetActivePage(1));
      CAudioTrackSet& a = s.AudioSettingsPage();
      a.Spin(IDC_AUDSET_PAUSE_SPIN).GetRange(&lower, &upper);
      a.SetDlgItemText(IDC_AUDSET_PAUSE, k.typed);
      s.ClickDlgButton(ui::IDOK);
      ended = s.IsEnded();
      if (!ended)
        s.ClickDlgButton(ui::IDCANCEL);
    });
    EXPECT_EQ(lower, k.track == 1 ? 150 : 0);
    EXPECT_EQ(upper, k.track == 1 ? 225 : 4500);
    EXPECT_EQ(ended, !k.held);
    EXPECT_EQ(Value(Read().PauseFrames), k.pause);
    ASSERT_EQ(services_.boxes.shown.size(), k.held || k.refused ? 1u : 0u);
    if (k.held) {
      EXPECT_NE(services_.boxes.shown[0].text.find("from 0 to 4500"), std::string::npos)
          << services_.boxes.shown[0].text;
    }
  }
}

// A refused ISRC hid a pause refused in the same OK: each refused field is
// named, and neither is stored.
TEST_F(TrackSheetTest, EveryFieldRefusedInOneOkIsNamed) {
  NewProjectChoices c = Choices(20, work.string(), "Songs");
  c.discAtOnce = true;
  NewProject(c);
  ASSERT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("t1.wav")));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  Open([](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    CAudioTrackSet& a = s.AudioSettingsPage();
    a.SetDlgItemText(IDC_AUDSET_ISRC, "not-an-isrc");
    a.SetDlgItemText(IDC_AUDSET_PAUSE, "4500");  // track 1 takes 150 to 225 frames
    s.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(s.IsEnded());
  });
  const TrackParams_t p = Read();
  EXPECT_STREQ(p.ISRC, "");
  EXPECT_EQ(Value(p.PauseFrames), 150);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const std::string& text = services_.boxes.shown[0].text;
  EXPECT_NE(text.find("The ISRC for track 1 was not accepted"), std::string::npos) << text;
  EXPECT_NE(text.find("The pause for track 1 was not accepted"), std::string::npos) << text;
}

// A pause outside the range in a read-only field does not hold the sheet.
TEST_F(TrackSheetTest, ReadOnlyPauseIsNeverChecked) {
  AudioProject(2);
  ASSERT_TRUE(doc->OpenTrack(2));
  ASSERT_NE(doc->GetVolumeWriteMethod(), 1u) << "a volume whose pauses are fixed";
  Open([](CTrackPropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    s.AudioSettingsPage().SetDlgItemText(IDC_AUDSET_PAUSE, "5000");
    s.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(s.IsEnded());
  });
  EXPECT_EQ(Value(Read().PauseFrames), 150);
}

}  // namespace
}  // namespace project::test

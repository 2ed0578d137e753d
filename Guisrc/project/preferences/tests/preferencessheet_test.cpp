// The Preferences sheet offscreen over the real engine and a settings file
// of its own: what an untouched OK, Cancel and edits write to the engine,
// the settings file and the settings record, the engine's refusals, and
// the choice of a data folder.
#include <app/testing/englishtexts.h>
#include <kelnapi/kelnapi.h>
#include <kelntk32/trace.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <app/settings/gensettings.h>
#include <app/shellutil/dirselectiondlg.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/tests/docfixture.h>
#include <project/preferences/preferencerules.h>
#include <project/preferences/preferencesids.h>
#include <project/preferences/preferencessheet.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so a rewrite of the settings file is caught even when it holds the
// same values; a file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A trace line counts when it starts with the name and an opening parenthesis, or is the name
// alone: for "tk_setgenparms", "tk_setgenparms(...)" counts once and "tk_setgenparmsx(" does not.
// Run clears the trace first, so the count covers one sheet run only.
int calls(const std::string& function) {
  int n = 0;
  for (const std::string& l : traceLines())
    n += l.rfind(function + "(", 0) == 0 || l == function;
  return n;
}

// Hands the sheet the test's own engine, record and settings file, and counts SetAppendMode calls
// and SettingsFileNotWritten reports so each test can check what OK stored.
class TestHost : public PreferencesHost {
 public:
  CKELNApi* Api() override { return api; }
  app::SGuiSettings& Settings() override { return settings; }
  keln::win::ProfileFile& Profile() override { return *profile; }
  int32_t AppendMode() const override { return appendMode; }
  void SetAppendMode(int32_t mode) override {
    appendMode = mode;
    ++appendModeSets;
  }
  bool IsProjectOpen() const override { return projectOpen; }
  // Answers whatever path the test put in bootImage; it is empty unless a test sets it.
  std::string CreateBootImage() override { return bootImage; }
  void SettingsFileNotWritten() override { ++notWritten; }

  CKELNApi* api = nullptr;
  app::SGuiSettings settings{};
  std::unique_ptr<keln::win::ProfileFile> profile;
  // The starting append mode, which snapshots compare; appendModeSets counts each store the sheet
  // makes, even of the same value.
  int32_t appendMode = 2;
  int appendModeSets = 0;
  bool projectOpen = false;
  std::string bootImage;
  int notWritten = 0;
};

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texts_.ok());
    // A new folder per test keeps the settings file and the data folders of one test away from
    // every other.
    root_ = keln::test::freshFolder("prefs");
    api_ = std::make_unique<CKELNApi>();
    api_->mf_LoadLib();
    SUserFunc callbacks{};
    TKError_t err{};
    // Without a running engine no later step can read or write the generator record, so SetUp
    // stops here with the engine's error text.
    ASSERT_TRUE(api_->mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
    host_.api = api_.get();

    // The projects, temporary and audio folders exist on disk before the record names them.
    const fs::path projects = root_ / kProjectsFolderName;
    fs::create_directories(projects / kTempFolderName);
    fs::create_directories(root_ / "music" / kAudioFolderName);
    // The engine starts in the same folder that the WorkingDirectory field is given below.
    ASSERT_TRUE(api_->mf_SetCurrentWorkingDirectory(projects.c_str(), &err)) << err.ErrorText;

    // The settings file lives in the test folder, never in the user's own.
    host_.profile = std::make_unique<keln::win::ProfileFile>(root_ / "KELN.INI");
    ASSERT_TRUE(host_.profile->load());
    app::SGuiSettings& s = host_.settings;
    ASSERT_TRUE(app::LoadGuiSettings(*host_.profile, &s));
    // Each settings field gets a value away from its default, so a field the sheet drops or resets
    // shows up when snapshots are compared.
    CopyTextField(s.WorkingDirectory, sizeof s.WorkingDirectory, projects.string());
    CopyTextField(s.TempDirectory, sizeof s.TempDirectory, (projects / kTempFolderName).string());
    CopyTextField(s.TempWaveDirectory, sizeof s.TempWaveDirectory,
                  (root_ / "music" / kAudioFolderName).string());
    CopyTextField(s.BootImagePath, sizeof s.BootImagePath, "/boot/images/floppy.kbt");
    CopyTextField(s.FreeDBServer, sizeof s.FreeDBServer, "https://cddb.example.org");
    CopyTextField(s.FreeDBScript, sizeof s.FreeDBScript, "/~cddb/cddb.cgi");
    s.UseFreeDB = true;
    s.ShowWelcomeDlg = false;
    s.AutomaticBatchMode = true;
    s.BatchForcedInitCDR = true;
    s.BootMediaType = 3;
    s.OverwriteWaveFiles = false;

    // Every field of the generator record away from its default, the
    // fields behind hidden controls too.
    GenParams_t g{};
    // Starts from the engine's own record, so fields not set below keep the engine's values.
    ASSERT_TRUE(api_->mf_GetGenParams(&g, &err)) << err.ErrorText;
    CopyTextField(g.SystemIdf, sizeof g.SystemIdf, "SYSTEM");
    CopyTextField(g.PublisherIdf, sizeof g.PublisherIdf, "Publisher \xc3\xa9");
    CopyTextField(g.DataPreparerIdf, sizeof g.DataPreparerIdf, "PREPARER");
    CopyTextField(g.ApplicationIdf, sizeof g.ApplicationIdf, "APPLICATION");
    CopyTextField(g.CopyRightFileIdf, sizeof g.CopyRightFileIdf, "COPYRIGHT.TXT");
    CopyTextField(g.AbstractFileIdf, sizeof g.AbstractFileIdf, "ABSTRACT.TXT");
    CopyTextField(g.BibliographicFileIdf, sizeof g.BibliographicFileIdf, "BIBLIO.TXT");
    g.MaxNrDirsInVolume = 3000;
    g.MaxDirNestingLevel = 12;
    g.IsoJolietHandling = 7;
    g.AddRockRidgeInfo = 1;
    g.MakeFilesHidden = 1;
    g.SpecifyStartSector = 1;
    g.ArchiveOnly = 1;
    g.ArchiveReset = 1;
    g.LoadHiddenFiles = 0;
    g.LoadSystemFiles = 1;
    g.DefaultDirMode = 0750;
    g.DefaultFileMode = 0640;
    g.DefaultUID = 1000000000;  // past the old range: hidden, never validated
    g.DefaultGID = 1000;
    g.UDFVersion = 0x201;
    g.DVDPart1Version = 2;
    g.DVDLinearDensity = 1;
    g.DVDTrackDensity = 1;
    g.DVDMinimalReadoutRate = 2;
    g.ParallelLayers = 1;
    g.CPMI = 0xA0;
    CopyTextField(g.ManufacturingInfo, sizeof g.ManufacturingInfo, "Plant 7\nLine 3");
    // The DVD page shows this value times 16: 130310 x 16 = 2084960, which the untouched OK test
    // reads back.
    g.DVD9Layer2SplitOffset = 130310;
    g.DVD10Side2SplitOffset = 130000;
    g.DVD18Side1Layer2SplitOffset = 120000;
    g.DVD18Side2Layer1SplitOffset = 250000;
    g.DVD18Side2Layer2SplitOffset = 400000;
    // Engine, settings file and record hold the same values before any run, so an untouched OK
    // must leave all three byte for byte as they are.
    ASSERT_TRUE(api_->mf_SetGenParams(&g, &err)) << err.ErrorText;
    ASSERT_TRUE(app::SaveGenParams(*host_.profile, &g));
    ASSERT_TRUE(app::SaveGuiSettings(*host_.profile, &s));
    // Kept to compare the engine's record with after OK.
    loaded_ = g;
  }
  void TearDown() override {
    // The engine is released first; tracing, switched on by Run, is switched off after it.
    api_.reset();
    tk_trace_enable(0);
  }

  // Uses EXPECT rather than ASSERT, so a failed read reports and answers a zeroed record instead
  // of leaving the test.
  GenParams_t EngineRecord() {
    GenParams_t g{};
    TKError_t err{};
    EXPECT_TRUE(api_->mf_GetGenParams(&g, &err)) << err.ErrorText;
    return g;
  }

  // Everything OK or Cancel could change: the engine's record, the settings record, the settings
  // file bytes and the append mode.
  struct Snapshot {
    GenParams_t engine;
    app::SGuiSettings settings;
    std::string file;
    int32_t appendMode;
  };
  Snapshot Take() {
    return {EngineRecord(), host_.settings, fileBytes(host_.profile->path()), host_.appendMode};
  }
  // Compares each part byte for byte, the message naming which part differs.
  static void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(std::memcmp(&a.engine, &b.engine, sizeof a.engine), 0) << "the engine's record";
    EXPECT_EQ(std::memcmp(&a.settings, &b.settings, sizeof a.settings), 0) << "the record";
    EXPECT_EQ(a.file, b.file) << "the settings file";
    EXPECT_EQ(a.appendMode, b.appendMode);
  }

  // Runs the sheet as the Preferences command does, the script acting as
  // the user.
  bool Run(std::function<void(CPreferencesSheet&)> script) {
    // Every modal dialog without a handler of its own runs the script; it takes the dialog as the
    // sheet, and a dialog of another type would make the reference dynamic_cast throw
    // std::bad_cast.
    services_.modal.any = [script](ui::Dialog& d) { script(dynamic_cast<CPreferencesSheet&>(d)); };
    // Tracing is switched on and emptied here, so calls() sees only what this run asked of the
    // engine.
    tk_trace_enable(1);
    tk_trace_clear();
    // The sheet lives for this call only; Run answers whether OK stored the preferences.
    CPreferencesSheet sheet(host_, "Preferences");
    return sheet.Run();
  }

  // Checked in SetUp before anything else, since the expected texts below are the English ones.
  apptest::EnglishTexts texts_;
  ui::testing::ScopedServices services_;
  fs::path root_;
  std::unique_ptr<CKELNApi> api_;
  TestHost host_;
  GenParams_t loaded_{};
};

// OK writes back exactly what was loaded, with no page visited and with
// every page visited: a sheet that read widgets instead of its members, or
// validated what the user cannot see, fails here.
TEST_F(PreferencesTest, UntouchedOkWritesBackWhatWasLoaded) {
  // Runs twice: once pressing OK on the first page only, once after opening every page, since a
  // page may fill its controls only when shown.
  for (bool visit : {false, true}) {
    SCOPED_TRACE(visit ? "every page visited" : "no page visited");
    const Snapshot before = Take();
    std::vector<std::string> titles;
    const bool stored = Run([&](CPreferencesSheet& s) {
      for (int i = 0; i < s.GetPageCount(); ++i)
        titles.push_back(s.GetPage(i)->Title());
      if (visit) {
        // Starts at 1 because page 0 is already active.
        for (int i = 1; i < s.GetPageCount(); ++i)
          ASSERT_TRUE(s.SetActivePage(i)) << i;
        // The nesting is shown as stored, 12; the layer break as 130310 x 16 = 2084960; the
        // working folder as its base root_, without the projects folder name that SetUp appended.
        EXPECT_EQ(s.FilesAndFoldersPage().GetDlgItemText(IDC_PREFFF_NESTING), "12");
        EXPECT_EQ(s.DvdPage().GetDlgItemText(IDC_PREFDVD_LAYER_BREAK), "2084960");
        EXPECT_EQ(s.GeneralPage().GetDlgItemText(IDC_PREFGEN_WORKDIR), root_.string());
      }
      s.ClickDlgButton(ui::IDOK);
      EXPECT_TRUE(s.IsEnded());
    });
    EXPECT_TRUE(stored);
    // No message box: nothing loaded is refused, the hidden owner id past the old range included.
    EXPECT_TRUE(services_.boxes.shown.empty());
    EXPECT_EQ(titles, (std::vector<std::string>{"General", "Files and Folders", "Audio", "DVD",
                                                "Disc Label"}));
    // Even an untouched OK reads the record once, writes it once and sets the working folder once.
    EXPECT_EQ(calls("tk_getgenparms"), 1);
    EXPECT_EQ(calls("tk_setgenparms"), 1);
    EXPECT_EQ(calls("tk_setworkingdir"), 1);
    // With every page visited, the append mode is stored one more time than with none.
    EXPECT_EQ(host_.appendModeSets, visit ? 2 : 1);
    ExpectSame(before, Take());
    const GenParams_t now = EngineRecord();
    // The engine ends with exactly the record SetUp gave it.
    EXPECT_EQ(std::memcmp(&now, &loaded_, sizeof now), 0);
  }
}

// Cancel after changes on every page changes neither the engine, nor the
// settings file, nor the record, nor the append mode.
TEST_F(PreferencesTest, CancelChangesNothing) {
  const Snapshot before = Take();
  // Edits on pages 0, 1, 2 and 4 before Cancel, so a page that stores on leaving would show here.
  Run([](CPreferencesSheet& s) {
    s.GeneralPage().CheckDlgButton(IDC_PREFGEN_SHOW_WELCOME, 1);
    ASSERT_TRUE(s.SetActivePage(1));
    s.FilesAndFoldersPage().SetDlgItemText(IDC_PREFFF_NESTING, "3");
    ASSERT_TRUE(s.SetActivePage(2));
    s.AudioVideoPage().SetDlgItemText(IDC_PREFAV_SERVER, "other.example.org");
    ASSERT_TRUE(s.SetActivePage(4));
    s.DiscLabelPage().SetDlgItemText(IDC_PREFLABEL_SYSTEM, "CHANGED");
    s.ClickDlgButton(ui::IDCANCEL);
  });
  // No write reached the engine, and the snapshot shows nothing else moved.
  EXPECT_EQ(calls("tk_setgenparms"), 0);
  EXPECT_EQ(calls("tk_setworkingdir"), 0);
  EXPECT_EQ(host_.appendModeSets, 0);
  ExpectSame(before, Take());
}

// The copyright management label reads whole, beside its list and above
// the manufacturing information.
TEST_F(PreferencesTest, TheCopyrightManagementLabelShowsWhole) {
  Run([](CPreferencesSheet& s) {
    ASSERT_TRUE(s.SetActivePage(3));
    CPrefDVDPage& page = s.DvdPage();
    auto* label = qobject_cast<QLabel*>(page.GetDlgItem(IDC_PREFDVD_CPMI_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Copyright Management CPMI (only for Pioneer DVR-S201)");
    // The height the label needs for its wrapped text at its width is no more than it has, so no
    // line is cut off.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    const QRect room = label->geometry();
    // The label sits left of its list, above the manufacturing label and below the readout rate
    // control.
    EXPECT_LT(room.right(), page.GetDlgItem(IDC_PREFDVD_CPMI)->geometry().left());
    EXPECT_LT(room.bottom(), page.GetDlgItem(IDC_PREFDVD_MANUFACTURING_LABEL)->geometry().top());
    EXPECT_GT(room.top(), page.GetDlgItem(IDC_PREFDVD_READOUT_RATE)->geometry().bottom());
    s.ClickDlgButton(ui::IDCANCEL);
  });
}

// Choosing or creating a boot image shows its path and leaves the check
// boxes as the user set them before.
TEST_F(PreferencesTest, ABootImageChosenOrMadeKeepsTheChecksTheUserSet) {
  const std::string made = (root_ / "made.kbt").string();
  const std::string chosen = (root_ / "chosen.kbt").string();
  // Two different files with content, so the path shown tells which button's path was taken.
  std::ofstream(made) << "m";
  std::ofstream(chosen) << "c";
  // The create button gets this path from the host; the browse button gets the chosen one from the
  // queued file answer.
  host_.bootImage = made;
  struct Case {
    const char* label;
    int button;
    std::string path;
  };
  const Case cases[] = {{"created", IDC_PREFGEN_CREATE_BOOT_IMAGE, made},
                        {"chosen", IDC_PREFGEN_BOOT_IMAGE_BROWSE, chosen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    app::SGuiSettings& settings = host_.settings;
    // Reset each round, since the previous round's OK stored the changed check boxes.
    settings.ShowWelcomeDlg = false;
    settings.AutomaticBatchMode = true;
    settings.BatchForcedInitCDR = true;
    // Queued again each round, as the browse case uses up the answer.
    services_.files.fileAnswers = {{chosen}};
    EXPECT_TRUE(Run([&](CPreferencesSheet& s) {
      CPrefGeneralPage& page = s.GeneralPage();
      // The checks change before the button is pressed, so the button's handler must keep what the
      // user set rather than reload from the record.
      page.CheckDlgButton(IDC_PREFGEN_SHOW_WELCOME, 1);
      page.CheckDlgButton(IDC_PREFGEN_AUTO_BATCH, 0);
      page.CheckDlgButton(IDC_PREFGEN_BATCH_INIT, 0);
      page.ClickDlgButton(c.button);
      EXPECT_EQ(page.GetDlgItemText(IDC_PREFGEN_BOOT_IMAGE), c.path);
      EXPECT_EQ(page.IsDlgButtonChecked(IDC_PREFGEN_SHOW_WELCOME), 1);
      s.ClickDlgButton(ui::IDOK);
    }));
    EXPECT_TRUE(settings.ShowWelcomeDlg);
    EXPECT_FALSE(settings.AutomaticBatchMode);
    EXPECT_FALSE(settings.BatchForcedInitCDR);
    EXPECT_EQ(std::string(settings.BootImagePath), c.path);
  }
}

// What the user changes reaches the engine, the settings file and the
// record, in the record's units and limits.
TEST_F(PreferencesTest, EditsAreStoredInTheRecordsUnits) {
  // The layer-break dialog is answered with 2000000 and OK, as a user would enter it.
  services_.modal.byTemplate[CLayerbreakDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_LAYERBREAK_VALUE, "2000000");
    d.ClickDlgButton(ui::IDOK);
  };
  std::string longId;
  // 64 two-byte sequences make 128 bytes, one under the 129-byte limit the refusal test checks.
  for (int i = 0; i < 64; ++i)
    longId += "\xc3\xa9";  // 128 bytes: the 65th letter would not fit
  EXPECT_TRUE(Run([&](CPreferencesSheet& s) {
    s.GeneralPage().CheckDlgButton(IDC_PREFGEN_SHOW_WELCOME, 1);
    ASSERT_TRUE(s.SetActivePage(1));
    s.FilesAndFoldersPage().SetDlgItemText(IDC_PREFFF_NESTING, "3");
    s.FilesAndFoldersPage().CheckDlgButton(IDC_PREFFF_LOAD_HIDDEN, 1);
    ASSERT_TRUE(s.SetActivePage(2));
    s.AudioVideoPage().SetDlgItemText(IDC_PREFAV_SERVER, "HTTP://Other.Example.ORG");
    ASSERT_TRUE(s.SetActivePage(3));
    s.DvdPage().ClickDlgButton(IDC_PREFDVD_LAYER_BREAK_CHANGE);
    EXPECT_EQ(s.DvdPage().GetDlgItemText(IDC_PREFDVD_LAYER_BREAK), "2000000");
    s.DvdPage().SetDlgItemText(IDC_PREFDVD_MANUFACTURING, "Plant 8");
    ASSERT_TRUE(s.SetActivePage(4));
    // 129 single-byte letters: exactly the limit, which must be kept whole.
    s.DiscLabelPage().SetDlgItemText(IDC_PREFLABEL_SYSTEM, std::string(129, 'S'));
    s.DiscLabelPage().SetDlgItemText(IDC_PREFLABEL_PUBLISHER, longId);
    s.ClickDlgButton(ui::IDOK);
  }));
  EXPECT_TRUE(services_.boxes.shown.empty());
  const GenParams_t g = EngineRecord();
  EXPECT_EQ(Value(g.MaxDirNestingLevel), 3);
  EXPECT_EQ(Value(g.LoadHiddenFiles), 1u);
  // The page value 2000000 is stored in the record's units of 16: 2000000 / 16 = 125000.
  EXPECT_EQ(Value(g.DVD9Layer2SplitOffset), 2000000u / 16);
  EXPECT_STREQ(g.ManufacturingInfo, "Plant 8");
  EXPECT_EQ(std::string(g.SystemIdf), std::string(129, 'S')) << "129 bytes are kept whole";
  EXPECT_EQ(std::string(g.PublisherIdf), longId);
  // The fields behind hidden controls are as they were.
  EXPECT_EQ(Value(g.DefaultUID), 1000000000u);
  EXPECT_EQ(Value(g.IsoJolietHandling), 7u);
  EXPECT_EQ(Value(g.UDFVersion), 0x201);
  EXPECT_EQ(Value(g.DVD10Side2SplitOffset), 130000u);
  EXPECT_EQ(Value(g.DVDLinearDensity), 1);
  // The settings file holds the keyed fields, the record the page values.
  GenParams_t fromFile{};
  ASSERT_TRUE(app::LoadGenParams(*host_.profile, &fromFile));
  EXPECT_EQ(Value(fromFile.MaxDirNestingLevel), 3);
  // The settings file holds 125000, the record's unit, not the 2000000 shown on the page.
  EXPECT_EQ(Value(fromFile.DVD9Layer2SplitOffset), 125000u);
  EXPECT_EQ(std::string(fromFile.SystemIdf), std::string(129, 'S'));
  EXPECT_TRUE(host_.settings.ShowWelcomeDlg);
  EXPECT_STREQ(host_.settings.FreeDBServer, "other.example.org");
  // An option no page touched keeps the value SetUp gave it.
  EXPECT_FALSE(host_.settings.OverwriteWaveFiles);
}

// Values the pages refuse keep the user on the page with a message; the
// hidden owner id past the old range never does.
TEST_F(PreferencesTest, RefusedValuesKeepTheSheetOpen) {
  const struct {
    const char* name;
    int page;
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {"nesting 25", 1, IDC_PREFFF_NESTING, "25", "from 1 to 24"},
      {"nesting 0", 1, IDC_PREFFF_NESTING, "0", "from 1 to 24"},
      {"server with a path", 2, IDC_PREFAV_SERVER, "host/cddb", "is not a server name"},
      {"server with blanks", 2, IDC_PREFAV_SERVER, "two words", "is not a server name"},
      // 65 two-byte letters: 130 bytes for a field of 129.
      {"identifier of 130 bytes", 4, IDC_PREFLABEL_PUBLISHER,
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9",
       "no more than 129"},
  };
  // Message boxes are cleared each round, so the count of one belongs to this case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services_.boxes.shown.clear();
    const Snapshot before = Take();
    Run([&](CPreferencesSheet& s) {
      ASSERT_TRUE(s.SetActivePage(c.page));
      ui::Dialog* page = s.GetPage(c.page);
      page->SetDlgItemText(c.id, c.text);
      // The refused OK leaves the sheet open with one message; Cancel then closes it, and the
      // unchanged snapshot shows the refused OK wrote nothing.
      s.ClickDlgButton(ui::IDOK);
      EXPECT_FALSE(s.IsEnded());
      ASSERT_EQ(services_.boxes.shown.size(), 1u);
      EXPECT_NE(services_.boxes.shown[0].text.find(c.message), std::string::npos)
          << services_.boxes.shown[0].text;
      s.ClickDlgButton(ui::IDCANCEL);
    });
    ExpectSame(before, Take());
  }
}

// A working folder the engine refuses is reported with the engine's text;
// the rest is stored.
TEST_F(PreferencesTest, RefusedWorkingFolderIsReported) {
  // The parent folder "gone" does not exist, so the engine refuses this working folder.
  const std::string gone = (root_ / "gone" / kProjectsFolderName).string();
  CopyTextField(host_.settings.WorkingDirectory, sizeof host_.settings.WorkingDirectory, gone);
  // Run answers false when the engine refuses the folder, even though the other settings are
  // stored.
  EXPECT_FALSE(Run([](CPreferencesSheet& s) { s.ClickDlgButton(ui::IDOK); }));
  // The engine is still asked once, and its own refusal text is shown.
  EXPECT_EQ(calls("tk_setworkingdir"), 1);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const auto& box = services_.boxes.shown[0];
  EXPECT_NE(box.text.find(gone), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("is not a folder"), std::string::npos) << "the engine's text";
  EXPECT_EQ(box.caption, ui::AppName() + " ERROR");
  // The append mode was still stored once: the refusal stops only the folder.
  EXPECT_EQ(host_.appendModeSets, 1);
}

// Project defaults and a working folder the engine refused were written
// all the same, to come back at the next start as if taken: neither goes
// into the settings file or the record now.
TEST_F(PreferencesTest, SettingsTheEngineRefusedAreNotWritten) {
  const fs::path base = keln::test::freshFolder("base");
  // The folder dialog is answered with base, so the sheet holds a new working folder to hand the
  // engine.
  services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(base.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  const std::string fileBefore = fileBytes(host_.profile->path());
  const std::string folderBefore = host_.settings.WorkingDirectory;
  EXPECT_FALSE(Run([&](CPreferencesSheet& s) {
    s.GeneralPage().ClickDlgButton(IDC_PREFGEN_WORKDIR_BROWSE);
    ASSERT_TRUE(s.SetActivePage(1));
    s.FilesAndFoldersPage().SetDlgItemText(IDC_PREFFF_NESTING, "3");
    // The engine stops while the sheet is open: it takes nothing.
    api_->mf_DeInitialize();
    s.ClickDlgButton(ui::IDOK);
  }));
  // Two boxes: one for the project defaults and one for the folder, each refused by the stopped
  // engine.
  ASSERT_EQ(services_.boxes.shown.size(), 2u) << "the defaults and the folder, each refused";
  // The settings file is unchanged and the record keeps the old folder, so neither comes back at
  // the next start as if taken.
  EXPECT_EQ(fileBytes(host_.profile->path()), fileBefore);
  EXPECT_EQ(std::string(host_.settings.WorkingDirectory), folderBefore);
}

TEST_F(PreferencesTest, UnreadableEngineParametersShowNoSheet) {
  // The engine is stopped before the sheet is made, so the current record cannot be read.
  api_->mf_DeInitialize();
  bool shown = false;
  // The script never runs: the sheet refuses to show instead of showing values it could not read.
  EXPECT_FALSE(Run([&](CPreferencesSheet&) { shown = true; }));
  EXPECT_FALSE(shown);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "Could not load the current preferences.\nPreferences can not be changed.");
  EXPECT_EQ(calls("tk_setgenparms"), 0);
}

// A base chosen for the projects folder gets "KELN Projects" made in it;
// with a project open the working folder cannot be changed at all.
TEST_F(PreferencesTest, ChoosingABaseMakesTheDataFolder) {
  const fs::path base = keln::test::freshFolder("base");
  // The folder dialog is answered with the fresh base folder.
  services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(base.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_TRUE(Run([&](CPreferencesSheet& s) {
    EXPECT_TRUE(s.GeneralPage().IsDlgItemEnabled(IDC_PREFGEN_WORKDIR_BROWSE));
    s.GeneralPage().ClickDlgButton(IDC_PREFGEN_WORKDIR_BROWSE);
    // The edit shows the chosen base; the projects folder name is added only when OK stores it.
    EXPECT_EQ(s.GeneralPage().GetDlgItemText(IDC_PREFGEN_WORKDIR), base.string());
    s.ClickDlgButton(ui::IDOK);
  }));
  // OK made base/kProjectsFolderName and stored that, not the base itself.
  const fs::path made = base / kProjectsFolderName;
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(std::string(host_.settings.WorkingDirectory), made.string());
  char folder[1025] = {};
  TKError_t err{};
  ASSERT_TRUE(api_->mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err));
  // Both paths are normalized lexically, so a trailing separator or dot from the engine does not
  // fail the compare.
  EXPECT_EQ(fs::path(folder).lexically_normal(), made.lexically_normal());

  // With a project open, only the working folder's browse button is disabled; the temporary folder
  // can still be chosen.
  host_.projectOpen = true;
  Run([](CPreferencesSheet& s) {
    EXPECT_FALSE(s.GeneralPage().IsDlgItemEnabled(IDC_PREFGEN_WORKDIR_BROWSE));
    EXPECT_TRUE(s.GeneralPage().IsDlgItemEnabled(IDC_PREFGEN_TEMPDIR_BROWSE));
    s.ClickDlgButton(ui::IDCANCEL);
  });
}

// The audio folder's base takes a typed folder, and the typed one passes
// what the Browse button's choice passes: a path that names no folder, a
// system folder or a base whose 'KELN Audio' cannot be written keeps the
// user on the page with the reason and changes nothing; a folder that
// passes gets its 'KELN Audio' folder made and stored.
TEST_F(PreferencesTest, ATypedAudioBaseIsTakenThroughTheButtonsChecks) {
  // The audio subfolder exists but allows only reading and listing, so a new audio folder cannot
  // be written into it.
  const fs::path locked = keln::test::freshFolder("locked audio");
  fs::create_directories(locked / kAudioFolderName);
  fs::permissions(locked / kAudioFolderName, fs::perms::owner_read | fs::perms::owner_exec);
  const struct {
    std::string typed;
    const char* message;
    // Set where file modes do not stop the root user, so that case is skipped when running as
    // root.
    bool skipAsRoot;
  } refused[] = {
      {(root_ / "missing").string(), "There is no folder", false},
      {"music", "There is no folder music.", false},
      {"/etc", "It is not allowed to select: /etc", false},
      {locked.string(), "don't have write permissions", true},
  };
  // Selects the whole text and types over it by key events, as a user would, instead of setting
  // the text directly.
  auto type = [](ui::Dialog& page, const std::string& text) {
    auto* field = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_PREFAV_BASE));
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QString::fromStdString(text));
  };
  for (const auto& r : refused) {
    if (r.skipAsRoot && keln::test::runningAsRoot())
      continue;
    SCOPED_TRACE(r.typed);
    services_.boxes.shown.clear();
    const Snapshot before = Take();
    Run([&](CPreferencesSheet& s) {
      ASSERT_TRUE(s.SetActivePage(2));
      type(*s.GetPage(2), r.typed);
      s.ClickDlgButton(ui::IDOK);
      EXPECT_FALSE(s.IsEnded());
      ASSERT_EQ(services_.boxes.shown.size(), 1u);
      EXPECT_NE(services_.boxes.shown[0].text.find(r.message), std::string::npos)
          << services_.boxes.shown[0].text;
      s.ClickDlgButton(ui::IDCANCEL);
    });
    ExpectSame(before, Take());
  }
  // Write access is given back once the refused cases are done.
  fs::permissions(locked / kAudioFolderName, fs::perms::owner_all);

  const fs::path base = keln::test::freshFolder("typed audio base");
  services_.boxes.shown.clear();
  EXPECT_TRUE(Run([&](CPreferencesSheet& s) {
    ASSERT_TRUE(s.SetActivePage(2));
    // Leading blank and a trailing "/ ": the stored path is base/kAudioFolderName, so the blanks
    // and the trailing separator are dropped.
    type(*s.GetPage(2), " " + base.string() + "/ ");
    s.ClickDlgButton(ui::IDOK);
  }));
  EXPECT_TRUE(services_.boxes.shown.empty());
  EXPECT_TRUE(fs::is_directory(base / kAudioFolderName));
  EXPECT_EQ(std::string(host_.settings.TempWaveDirectory), (base / kAudioFolderName).string());
}

// A base whose subfolder exists but takes no files keeps the old folder.
TEST_F(PreferencesTest, UnwritableDataFolderKeepsTheOldOne) {
  // File modes do not stop root, so the locked subfolder would be written and the test would mean
  // nothing.
  if (keln::test::runningAsRoot())
    GTEST_SKIP() << "file modes do not stop root";
  const fs::path base = keln::test::freshFolder("locked");
  fs::create_directories(base / kTempFolderName);
  // The temporary subfolder exists already but allows only reading and listing.
  fs::permissions(base / kTempFolderName, fs::perms::owner_read | fs::perms::owner_exec);
  services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(base.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  const std::string before = host_.settings.TempDirectory;
  Run([&](CPreferencesSheet& s) {
    s.GeneralPage().ClickDlgButton(IDC_PREFGEN_TEMPDIR_BROWSE);
    s.ClickDlgButton(ui::IDOK);
  });
  // Restored before the assertions, so a failing ASSERT, which leaves the test at once, does not
  // leave the folder unwritable.
  fs::permissions(base / kTempFolderName, fs::perms::owner_all);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].caption, "KELN Temp Folder Creation");
  EXPECT_NE(services_.boxes.shown[0].text.find("already exists"), std::string::npos);
  // The temporary folder stays the one SetUp stored.
  EXPECT_EQ(std::string(host_.settings.TempDirectory), before);
}

}  // namespace
}  // namespace project::test

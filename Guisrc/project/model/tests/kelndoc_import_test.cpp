// Importing VIDEO_TS and AUDIO_TS folders into a DVD project's video track
// over the real engine: the armed flag, the questions before anything is
// cleared, and the failure text.
#include <resource/commands.h>

#include <algorithm>

#include <project/model/tests/trackfixture.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

class ImportTest : public TrackDocTest {
 protected:
  void NewDvdVideo(const std::string& name = "Movie") {
    MakeDoc();
    ASSERT_TRUE(doc->NewVideoProject(true, work.string(), name, "2298496"));
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->IsVideoTrack(doc->GetCurrentTrack()));
  }
  // A host folder of DVD files.
  std::string TsFolder(const std::string& name, const std::vector<std::string>& files) {
    const fs::path folder = keln::test::freshFolder(name);
    for (const std::string& f : files)
      std::ofstream(folder / f) << f;
    return folder.string();
  }
  std::vector<std::string> In(const std::string& folder) {
    const std::string current = doc->GetCurrentDirectory();
    std::vector<std::string> names;
    if (doc->ChangeDirectory(folder))
      names = Entries();
    EXPECT_TRUE(doc->ChangeDirectory(current)) << current;
    return names;
  }
  void ChooseFolder(const std::string& folder) { ui_.folderAnswers = {folder}; }
  const std::vector<std::string> videoFiles{"VIDEO_TS.IFO", "VTS_01_1.VOB"};
};

// The first request after a new DVD-Video project comes from the project
// tree filling: it imports nothing and arms the next one.
TEST_F(ImportTest, TheFirstRequestOnlyArmsTheNext) {
  NewDvdVideo();
  const std::string folder = TsFolder("video", videoFiles);
  EXPECT_FALSE(doc->VideoTSImportArmed());
  notices.changes.clear();
  EXPECT_TRUE(doc->ImportVideoTS(folder, {}, true));
  EXPECT_TRUE(doc->VideoTSImportArmed());
  EXPECT_TRUE(ui_.asked.empty());
  EXPECT_TRUE(notices.changes.empty());
  EXPECT_TRUE(In("\\VIDEO_TS").empty());

  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->ImportVideoTS(folder, {}, true));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text,
            "Do you want to import the files from this directory into the VIDEO_TS directory?");
  EXPECT_EQ(In("\\VIDEO_TS"), videoFiles);
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\VIDEO_TS");
  EXPECT_EQ(notices.changes,
            (std::vector<DocumentChange>{{DocumentChange::Show, 1, "VIDEO_TS"},
                                         {DocumentChange::Entries, 0, "\\VIDEO_TS"}}))
      << "the views are asked to show the imported folder";
  EXPECT_TRUE(MainEnabled());
}

// The folder chosen is the VIDEO_TS folder or, as often, the folder above
// it: either way the files land in \VIDEO_TS, never in \VIDEO_TS\VIDEO_TS.
// A folder with neither is refused with the reason.
TEST_F(ImportTest, TheFolderAboveVideoTsImportsItsFilesAndAFolderWithNeitherIsRefused) {
  NewDvdVideo();
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  const fs::path disc = keln::test::freshFolder("disc");
  fs::rename(TsFolder("files", videoFiles), disc / "VIDEO_TS");
  fs::create_directories(disc / "AUDIO_TS");
  ChooseFolder(disc.string());
  EXPECT_TRUE(doc->RunCommand(res::ID_VIEW_IMPORT_VIDEO_TS));
  EXPECT_TRUE(ui_.asked.empty());
  EXPECT_EQ(In("\\"), std::vector<std::string>{"VIDEO_TS\\"});
  EXPECT_EQ(In("\\VIDEO_TS"), videoFiles);

  ASSERT_TRUE(doc->ClearTrackContents(1));
  const std::string neither = TsFolder("neither", {"README.TXT"});
  ChooseFolder(neither);
  EXPECT_TRUE(doc->RunCommand(res::ID_VIEW_IMPORT_VIDEO_TS));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Import VIDEO_TS");
  const std::string& text = ui_.asked[0].text;
  EXPECT_EQ(text.rfind("Import VIDEO_TS failed.\n", 0), 0u) << text;
  EXPECT_NE(text.find(neither + ": holds no DVD files"), std::string::npos) << text;
  EXPECT_TRUE(In("\\VIDEO_TS").empty());
}

TEST_F(ImportTest, DecliningTheImportQuestionImportsNothing) {
  NewDvdVideo();
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  ui_.answers = {ui::IDNO};
  EXPECT_FALSE(doc->ImportVideoTS(TsFolder("video", videoFiles), {}, true));
  EXPECT_TRUE(In("\\VIDEO_TS").empty());
}

// Files in the target folder are cleared only when the user says so.
TEST_F(ImportTest, AFullTargetAsksBeforeTheTrackIsCleared) {
  NewDvdVideo();
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  ui_.answers = {ui::IDYES};
  ASSERT_TRUE(doc->ImportVideoTS(TsFolder("first", videoFiles), {}, true));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("readme.txt", "r")));
  const std::string second = TsFolder("second", {"VIDEO_TS.IFO", "VTS_02_1.VOB"});

  ui_.asked.clear();
  ui_.answers = {ui::IDNO};
  EXPECT_FALSE(doc->ImportVideoTS(second, {}, true));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Import VIDEO_TS Files");
  EXPECT_EQ(ui_.asked[0].type & 0xF0, ui::MB_ICONWARNING);
  EXPECT_EQ(In("\\VIDEO_TS"), videoFiles);
  EXPECT_EQ(In("\\").size(), 2u);

  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->ImportVideoTS(second, {}, true));
  EXPECT_EQ(In("\\VIDEO_TS"), (std::vector<std::string>{"VIDEO_TS.IFO", "VTS_02_1.VOB"}));
  EXPECT_EQ(In("\\"), std::vector<std::string>{"VIDEO_TS\\"}) << "the track was cleared";
  EXPECT_EQ(doc->GetTrackCount(), 1);
  EXPECT_TRUE(doc->IsVideoTrack(1));
}

// The track is cleared for an import only when the import can run: a
// folder without DVD files, given after Yes to clearing a full VIDEO_TS or
// chosen from the menu (which clears an empty VIDEO_TS's track too), fails
// with the reason and leaves every file of the track in place.
TEST_F(ImportTest, AFolderTheImportCannotTakeClearsNothing) {
  struct Case {
    const char* name;
    bool fullTarget;
  } cases[] = {{"after Yes to clearing a full VIDEO_TS", true}, {"chosen from the menu", false}};
  int project = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDvdVideo("Movie" + std::to_string(++project));
    EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
    if (c.fullTarget) {
      ui_.answers = {ui::IDYES};
      ASSERT_TRUE(doc->ImportVideoTS(TsFolder("first", videoFiles), {}, true));
    }
    ASSERT_TRUE(doc->ChangeDirectory("\\"));
    ASSERT_TRUE(doc->CopyFileToImage(TextFile("readme.txt", "r")));
    const std::vector<std::string> before = In("\\");
    const std::string neither = TsFolder("neither", {"README.TXT"});
    ui_.asked.clear();
    ui_.answers = {ui::IDYES};
    if (c.fullTarget) {
      EXPECT_FALSE(doc->ImportVideoTS(neither, {}, true));
    } else {
      ChooseFolder(neither);
      EXPECT_TRUE(doc->RunCommand(res::ID_VIEW_IMPORT_VIDEO_TS));
    }
    ASSERT_FALSE(ui_.asked.empty());
    const std::string& text = ui_.asked.back().text;
    EXPECT_EQ(text.rfind("Import VIDEO_TS failed.\n", 0), 0u) << text;
    EXPECT_NE(text.find(neither + ": holds no DVD files"), std::string::npos) << text;
    EXPECT_EQ(In("\\"), before) << "nothing was cleared";
    EXPECT_EQ(In("\\VIDEO_TS"), c.fullTarget ? videoFiles : std::vector<std::string>{});
    EXPECT_TRUE(MainEnabled());
    doc->CloseVolume(host.projectType);
  }
}

// From the menu an empty VIDEO_TS clears the track first; files the user
// put into it besides the DVD folders go only after Yes. No keeps them and
// imports beside them; Cancel changes nothing.
TEST_F(ImportTest, ClearingATrackThatHoldsOtherFilesAsksFirst) {
  struct Case {
    int answer;
    bool imported;
    std::vector<std::string> root;
  } cases[] = {
      {ui::IDYES, true, {"VIDEO_TS\\"}},
      {ui::IDNO, true, {"VIDEO_TS\\", "notes\\", "readme.txt"}},
      {ui::IDCANCEL, false, {"notes\\", "readme.txt"}},
  };
  int project = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    NewDvdVideo("Movie" + std::to_string(++project));
    EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
    ASSERT_TRUE(doc->ChangeDirectory("\\"));
    ASSERT_TRUE(doc->CopyFileToImage(TextFile("readme.txt", "r")));
    ASSERT_TRUE(doc->NewDirectory("notes"));
    ui_.asked.clear();
    ui_.answers = {c.answer};
    ChooseFolder(TsFolder("video", videoFiles));
    EXPECT_EQ(doc->ImportVideoTS({}, {}, true), c.imported);
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].caption, "Import VIDEO_TS Files");
    EXPECT_EQ(ui_.asked[0].type & ui::MB_TYPEMASK, ui::MB_YESNOCANCEL);
    std::vector<std::string> root = In("\\");
    std::sort(root.begin(), root.end());
    EXPECT_EQ(root, c.root);
    EXPECT_EQ(In("\\VIDEO_TS"), c.imported ? videoFiles : std::vector<std::string>{});
    doc->CloseVolume(host.projectType);
  }

  // A track of nothing but its empty DVD folders is cleared without a word.
  NewDvdVideo("Movie" + std::to_string(++project));
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  ui_.asked.clear();
  ChooseFolder(TsFolder("video", videoFiles));
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true));
  EXPECT_TRUE(ui_.asked.empty());
  EXPECT_EQ(In("\\VIDEO_TS"), videoFiles);
}

// Choosing the AUDIO_TS folder does not wipe the VIDEO_TS files already in
// the track.
TEST_F(ImportTest, AnAudioImportKeepsTheVideoFiles) {
  NewDvdVideo();
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  ui_.answers = {ui::IDYES};
  ASSERT_TRUE(doc->ImportVideoTS(TsFolder("video", videoFiles), {}, true));
  ui_.asked.clear();

  ChooseFolder(TsFolder("audio", {"AUDIO_TS.IFO", "ATS_01_1.AOB"}));
  EXPECT_TRUE(doc->ImportAudioTS({}, {}));
  EXPECT_TRUE(ui_.asked.empty());
  EXPECT_EQ(In("\\AUDIO_TS"), (std::vector<std::string>{"ATS_01_1.AOB", "AUDIO_TS.IFO"}));
  EXPECT_EQ(In("\\VIDEO_TS"), videoFiles);
  EXPECT_EQ(host.projectType, 7) << "a DVD-Audio project now";
}

TEST_F(ImportTest, ChoosingNothingImportsNothing) {
  NewDvdVideo();
  EXPECT_FALSE(doc->ImportAudioTS({}, {}));
  ASSERT_EQ(ui_.folderChoices.size(), 1u);
  EXPECT_EQ(ui_.folderChoices[0].caption, "KELN DVD-Audio import selection");
  EXPECT_TRUE(In("\\AUDIO_TS").empty());
}

TEST_F(ImportTest, AFailedImportShowsTheEngineText) {
  NewDvdVideo();
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  ui_.answers = {ui::IDYES};
  EXPECT_FALSE(doc->ImportVideoTS((work / "no such folder").string(), {}, true));
  ASSERT_EQ(ui_.asked.size(), 2u);
  EXPECT_EQ(ui_.asked[1].caption, "Import VIDEO_TS");
  EXPECT_EQ(ui_.asked[1].text.rfind("Import VIDEO_TS failed.\n", 0), 0u);
  EXPECT_GT(ui_.asked[1].text.size(), std::string("Import VIDEO_TS failed.\n").size());
}

TEST_F(ImportTest, AHybridTrackGetsItsFileSystemsSetAfterTheImport) {
  NewDvdVideo();
  EXPECT_TRUE(doc->ImportVideoTS({}, {}, true)) << "arms the next";
  ASSERT_TRUE(doc->DeleteTrack(1, false));
  ASSERT_TRUE(doc->NewVirtualTrack(26, 1, false, 0, 0x4));
  ASSERT_EQ(host.projectType, 9);
  tk_trace_clear();
  tk_trace_enable(1);
  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->ImportVideoTS(TsFolder("video", videoFiles), {}, true));
  EXPECT_TRUE(traced("tk_setactivefilesystems(")) << "type 9";
}

TEST_F(ImportTest, AVideoCDTrackIsNoVideoTrack) {
  MakeDoc();
  ASSERT_TRUE(doc->NewVideoProject(false, work.string(), "Vcd", "333000"));
  doc->RefreshProject(false);
  EXPECT_TRUE(doc->VideoTSImportArmed());
  EXPECT_FALSE(doc->ImportVideoTS(TsFolder("video", videoFiles), {}, true));
  EXPECT_TRUE(ui_.asked.empty());
}

TEST_F(ImportTest, TheCommandsFollowTheProjectType) {
  NewDvdVideo();
  EXPECT_EQ(host.projectType, 6);
  ui::CmdUI video(res::ID_VIEW_IMPORT_VIDEO_TS);
  ui::CmdUI audio(res::ID_VIEW_IMPORT_AUDIO_TS);
  EXPECT_TRUE(doc->RunUpdateRule(video));
  EXPECT_TRUE(doc->RunUpdateRule(audio));
  EXPECT_TRUE(video.enabled());
  EXPECT_FALSE(audio.enabled());
}

}  // namespace
}  // namespace project::test

// Opening volumes and foreign images, closing, verifying and converting,
// over the real engine with scripted dialogs.
#include <project/model/tests/docfixture.h>

#include <filesystem>
#include <fstream>

#include <resource/commands.h>

#include <project/model/commandmode.h>
#include <project/model/projectrules.h>
#include <project/model/volumedirinfo.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

// Writes `sectors` copies of one sector filled with a single byte, so the file is exactly sectors
// * sectorSize bytes (300 * 2048 = 614400 for the movie image); opening the stream truncates any
// earlier file of that name.
void writeImage(const fs::path& file, size_t sectors, size_t sectorSize = 2048) {
  std::ofstream out(file, std::ios::binary);
  const std::string sector(sectorSize, '\x5a');
  for (size_t i = 0; i < sectors; ++i)
    out << sector;
}

// The mode set on the session must be restored when the bracket leaves scope, even though the read
// inside it fails because no volume is open.
TEST_F(DocTest, CommandModeComesBackAfterAFailingRead) {
  CDiscSession session(api_.get());
  session.mf_SetCommandMode(0x1);
  tk_trace_clear();
  tk_trace_enable(1);
  {
    // For its scope the bracket replaces the session's mode; the trace below shows the read went
    // out with the bracket's mode, not with the 0x1 set above.
    CommandModeBracket bracket(session, kModeVolumeInfo);
    CurVolumeInfo_t info{};
    TKError_t err{};
    EXPECT_FALSE(session.mf_GetInfo(&info, &err, KELN_MODE_OWN));  // no volume
  }
  // The destructor has run by here, so this proves the earlier mode came back after the failed
  // read.
  EXPECT_EQ(session.mf_GetCommandMode(), 0x1);
  EXPECT_TRUE(traced("tk_getvolinfo(mode=21,"));
}

// A refresh sends every engine read with added mode bits, yet leaves both the session and the
// track image at mode 1 afterwards.
TEST_F(DocTest, RefreshReadsWithTheExtraModeBits) {
  NewProject(Choices(12, work.string(), "Modes"));
  tk_trace_clear();
  tk_trace_enable(1);
  doc->RefreshProject(false);
  EXPECT_TRUE(traced("tk_getvolinfo(mode=21,"));
  EXPECT_TRUE(traced("tk_tdir(mode=17,"));
  EXPECT_TRUE(traced("tk_gettrackinfo(mode=17,"));
  EXPECT_TRUE(traced("tk_gettrackparms(mode=17,"));
  // The trace is cleared so that the next check sees only the call made for the write kind.
  tk_trace_clear();
  EXPECT_EQ(doc->GetCurrentTrackWriteKind(), 0u);
  EXPECT_TRUE(traced("tk_gettrackinfo(mode=319,"));
  EXPECT_EQ(doc->Session()->mf_GetCommandMode(), 1);
  EXPECT_EQ(doc->TrackImage()->mf_GetCommandMode(), 1);
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, ForeignImageBecomesAnExternalImageProject) {
  const fs::path image = keln::test::freshFolder("images") / "movie.iso";
  writeImage(image, 300);
  // With wrapper numbers 000 and 001 taken, the new wrapper must get the next free number, 002;
  // the check below accepts either case of the extension.
  std::ofstream(work / "Extern000.vol") << "";
  std::ofstream(work / "Extern001.vol") << "";
  bool disabledDuring = false;
  // The scripted dialog checks what detection found in the image and then picks a two-layer DVD,
  // which the volume parameters read below must reflect.
  dialogs.externalImage = [&](ExtVolInfo& v) {
    // Records whether the main window was disabled while the dialog was up; the check after the
    // open shows it is enabled again.
    disabledDuring = !MainEnabled();
    EXPECT_EQ(v.fileName, image.string());
    EXPECT_EQ(v.trackType, 1);
    EXPECT_EQ(v.sectorSize, 2048);
    v.medium = EXT_MEDIUM_DVD;
    v.dvdLayers = 2;
    return true;
  };
  host.projectType = kProjectExternalImage;
  ASSERT_TRUE(MakeDoc().OpenVolume(kProjectExternalImage, image.string()));
  EXPECT_TRUE(disabledDuring);
  EXPECT_TRUE(MainEnabled());
  EXPECT_TRUE(host.open);
  EXPECT_TRUE(fs::exists(work / "Extern002.VOL") || fs::exists(work / "Extern002.vol"));

  CurVolumeParamsEx_t params{};
  TKError_t err{};
  ASSERT_TRUE(doc->Session()->mf_GetParams(&params, &err)) << err.ErrorText;
  // The split offset expected for the two chosen layers is 2084960 / 16, which is 130310.
  EXPECT_EQ(Value(params.DVD9Layer2SplitOffset), 2084960u / 16);
  EXPECT_EQ(params.DVDOptions & 0x11u, 0x11u);
  doc->RefreshProject(false);
  // The refresh must show the image as one track of the type the dialog saw.
  EXPECT_EQ(doc->GetTrackCount(), 1);
  EXPECT_EQ(doc->GetTrackType(1), 1);

  // A single physical track cannot be converted, and the user is told.
  EXPECT_FALSE(doc->ConvertVolumeToPhysical());
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Convert Volume To Physical Image");
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, ForeignImageDescriptionAndWrapperPath) {
  // Ten sectors of 2336 bytes, which are no whole sectors of the 2048 a DVD
  // takes: refused in the engine's words once the medium is chosen.
  const fs::path folder = keln::test::freshFolder("images");
  // 10 sectors of 2336 bytes make 23360 bytes, and 23360 / 2048 is 11.40625, so the file is no
  // whole number of DVD sectors.
  writeImage(folder / "track.bin", 10, 2336);
  dialogs.externalImage = [](ExtVolInfo& v) {
    EXPECT_EQ(v.trackType, 110);  // undetected, typed by its 2336-byte sectors
    v.medium = EXT_MEDIUM_DVD;
    return true;
  };
  std::string description, wrapper;
  // The refusal must leave the work folder empty: no wrapper volume survives a failed open.
  EXPECT_FALSE(MakeDoc().OpenExternalImage((folder / "track.bin").string(), description, wrapper));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find("does not hold whole sectors of 2048 bytes"), std::string::npos)
      << ui_.asked[0].text;
  EXPECT_TRUE(fs::is_empty(work));
  // 64 sectors of 2336 bytes are 73 of 2048.
  const fs::path image = folder / "whole.bin";
  // 64 * 2336 = 149504 bytes, which is exactly 73 * 2048, so this image is accepted as a DVD.
  writeImage(image, 64, 2336);
  dialogs.externalImage = [](ExtVolInfo& v) {
    v.medium = EXT_MEDIUM_DVD;
    return true;
  };
  ASSERT_TRUE(MakeDoc().OpenExternalImage(image.string(), description, wrapper));
  // In the empty work folder the first wrapper is numbered 000.
  EXPECT_EQ(wrapper, (work / "Extern000.vol").string());
  EXPECT_EQ(description, "Disc type:  DVD\nTrack type:  mode 1\nSector size:  2048");
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, FailedWrapperTrackLeavesNoWrapperBehind) {
  const fs::path image = keln::test::freshFolder("images") / "gone.iso";
  writeImage(image, 20);
  dialogs.externalImage = [&](ExtVolInfo&) {
    // The image is deleted after detection but before the wrapper track is made, so the failure
    // comes after the user has accepted the dialog.
    fs::remove(image);  // the image goes while the dialog is up
    return true;
  };
  // A value other than -1 is set beforehand so the check below proves the failed open reset the
  // stored image type.
  host.extType = 5;
  std::string description, wrapper;
  EXPECT_FALSE(MakeDoc().OpenExternalImage(image.string(), description, wrapper));
  EXPECT_EQ(host.extType, -1);
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_EQ(ui_.asked.size(), 1u);
}

TEST_F(DocTest, ForeignImageChosenInTheFileDialog) {
  const fs::path image = keln::test::freshFolder("images") / "chosen.iso";
  writeImage(image, 8);
  dialogs.externalImage = [](ExtVolInfo&) { return true; };
  // Each entry answers one file dialog; an entry with no path stands for a cancelled dialog, as in
  // the second open below.
  ui_.fileAnswers = {{image.string()}};
  std::string wrapper, chosen, description;
  ASSERT_TRUE(MakeDoc().OpenExternalImageWithDialog(wrapper, chosen, description));
  EXPECT_EQ(chosen, image.string());
  EXPECT_EQ(wrapper, (work / "Extern000.vol").string());
  // The file dialog is opened in the work folder.
  EXPECT_EQ(ui_.fileChoices.at(0).initialDir, work.string());
  EXPECT_TRUE(host.open);
  doc->CloseVolume(host.projectType);

  ui_.fileAnswers = {{}};
  EXPECT_FALSE(MakeDoc().OpenExternalImageWithDialog(wrapper, chosen, description));
}

TEST_F(DocTest, CancelledImageDialogMakesNothing) {
  const fs::path image = keln::test::freshFolder("images") / "x.iso";
  writeImage(image, 4);
  dialogs.externalImage = [](ExtVolInfo&) { return false; };
  std::string description, wrapper;
  EXPECT_FALSE(MakeDoc().OpenExternalImage(image.string(), description, wrapper));
  EXPECT_EQ(host.extType, -1);
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_TRUE(ui_.asked.empty());
}

// A CUE sheet chosen as the image showed as "Digital Audio" and became a
// one-sector audio track that was written and reported as written; a torn
// raw image went the same way. A CUE sheet is refused before the image's
// dialog, naming the command that writes the Bin/Cue image it describes;
// a file that is no image of its sector size is refused by the engine in
// its words. Neither leaves a wrapper behind.
TEST_F(DocTest, ACueSheetOrAFileThatIsNoImageIsRefusedAndMakesNothing) {
  // Four inputs: a CUE sheet, the same sheet under an uppercase name to show the extension is
  // matched without regard to case, a raw image with 100 stray bytes, and a file shorter than one
  // sector.
  const fs::path images = keln::test::freshFolder("images");
  std::ofstream(images / "project.cue") << "FILE \"project.bin\" BINARY\n"
                                           "  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  fs::copy_file(images / "project.cue", images / "SHOUTED.CUE");
  // 3 * 2352 = 7056 bytes plus 100 gives 7156, which is no multiple of 2352.
  writeImage(images / "torn.rba", 3, 2352);
  std::ofstream(images / "torn.rba", std::ios::app) << std::string(100, 'x');
  std::ofstream(images / "tiny.bin") << "seventy bytes or so of something that is not an image";
  const struct Case {
    const char* file;
    bool dialogShown;
    const char* said;
  } cases[] = {
      {"project.cue", false, "is a CUE sheet, not a disc image"},
      {"SHOUTED.CUE", false, "Write Bin/Cue Image"},
      {"torn.rba", true, "does not hold whole sectors of 2352 bytes"},
      {"tiny.bin", true, "less than one sector"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ui_.asked.clear();
    bool dialogShown = false;
    // The assignment returns true, so the dialog is accepted and also records that it was shown;
    // only the CUE sheets must be refused before it.
    dialogs.externalImage = [&](ExtVolInfo&) { return dialogShown = true; };
    // Reset to -1 is checked below for every case, whether or not the dialog ran.
    host.extType = 5;
    std::string description, wrapper;
    EXPECT_FALSE(MakeDoc().OpenExternalImage((images / c.file).string(), description, wrapper));
    EXPECT_EQ(dialogShown, c.dialogShown);
    EXPECT_EQ(host.extType, -1);
    EXPECT_TRUE(fs::is_empty(work));
    ASSERT_EQ(ui_.asked.size(), 1u);
    // Each refusal must name the file as well as the reason.
    EXPECT_NE(ui_.asked[0].text.find(c.file), std::string::npos) << ui_.asked[0].text;
    EXPECT_NE(ui_.asked[0].text.find(c.said), std::string::npos) << ui_.asked[0].text;
  }
}

TEST_F(DocTest, OpenProjectFromTheFileDialog) {
  // The project is made and closed first so that its path can be handed to the file dialog.
  const std::string path = NewProject(Choices(12, work.string(), "Chosen"));
  doc->CloseVolume(host.projectType);
  ui_.fileAnswers = {{path}};
  host.projectType = kProjectOpening;
  // An empty path makes the open ask for the file through the dialog, whose button label and
  // filter are checked below.
  ASSERT_TRUE(MakeDoc().OpenProjectFile(""));
  ASSERT_EQ(ui_.fileChoices.size(), 1u);
  EXPECT_EQ(ui_.fileChoices[0].acceptLabel, "&Open");
  EXPECT_EQ(ui_.fileChoices[0].filter, "Project files (*.vol)|*.vol||");
  doc->RefreshProject(true);
  // After the refresh the type is the one the project was created with, not the marker for an open
  // in progress.
  EXPECT_EQ(host.projectType, 12);
  doc->CloseVolume(host.projectType);

  ui_.fileAnswers = {{}};  // cancelled
  host.projectType = kProjectOpening;
  EXPECT_FALSE(MakeDoc().OpenProjectFile(""));
  EXPECT_FALSE(host.open);
  EXPECT_TRUE(ui_.asked.empty());
}

// The type that marks an open in progress is kept in the settings: a failed
// open must not leave it behind.
TEST_F(DocTest, FailedOpenPutsThePreviousTypeBack) {
  host.projectType = kProjectOpening;
  EXPECT_FALSE(MakeDoc().OpenProjectFile((work / "Missing.VOL").string()));
  // The marker set before the failed open is what remains afterwards.
  EXPECT_EQ(host.projectType, kProjectOpening);
  EXPECT_FALSE(host.open);
  ASSERT_EQ(ui_.asked.size(), 1u) << "the user learns why nothing opened";
  // rfind at position 0 tests that the message starts with the path followed by "cannot be
  // opened".
  EXPECT_EQ(ui_.asked[0].text.rfind((work / "Missing.VOL").string() + " cannot be opened", 0), 0u);
  EXPECT_TRUE(MainEnabled());
}

TEST_F(DocTest, VolumeDirInfoOfPresentAndMissingVolumes) {
  const std::string path = NewProject(Choices(12, work.string(), "Listed"));
  doc->CloseVolume(host.projectType);
  _TKVDirVolumeInfo_t entry{};
  std::string otherCase = path;
  // The last four characters are swapped for a lowercase ".vol", so the lookup must match the
  // listed volume regardless of case, while the entry keeps the path as listed.
  otherCase.replace(otherCase.size() - 4, 4, ".vol");
  ASSERT_TRUE(FindVolumeDirInfo(ui_, *api_, entry, otherCase));
  EXPECT_STREQ(entry.VolumePath, path.c_str());
  EXPECT_EQ(Value(entry.FirstTrackType), 2);
  // A null Next shows this volume is the only entry returned.
  EXPECT_EQ(Value(entry.Next), nullptr);
  EXPECT_FALSE(NeedsLockedRecorder(entry));
  // A volume that is not listed is reported as not found, and no message box is shown for it.
  EXPECT_FALSE(FindVolumeDirInfo(ui_, *api_, entry, (work / "Other.VOL").string()));
  EXPECT_TRUE(ui_.asked.empty());
}

TEST_F(DocTest, VerifyShowsItsOutcome) {
  const fs::path source = keln::test::freshFolder("sources") / "notes.txt";
  std::ofstream(source) << "some notes";
  NewProject(Choices(12, work.string(), "Checked"));
  TKError_t err{};
  // The file copied in becomes a source that verify reads again; deleting it below makes the
  // second verify fail and name it.
  ASSERT_TRUE(doc->TrackImage()->mf_Copy(source.c_str(), &err)) << err.ErrorText;
  EXPECT_TRUE(doc->VerifyVolume());
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Verify volume");
  EXPECT_TRUE(MainEnabled());

  fs::remove(source);
  EXPECT_FALSE(doc->VerifyVolume());
  ASSERT_EQ(ui_.asked.size(), 2u);
  EXPECT_NE(ui_.asked[1].text.find("notes.txt"), std::string::npos) << ui_.asked[1].text;
  EXPECT_TRUE(MainEnabled());
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, FailedConversionIsReported) {
  // A Video CD whose MPEG track holds no MPEG stream.
  const fs::path source = keln::test::freshFolder("sources") / "notes.txt";
  std::ofstream(source) << "not a stream";
  NewProject(Choices(70, work.string(), "Vcd"));
  TKError_t err{};
  // An MPEG track is added to the Video CD project and given a text file, so the conversion fails
  // on that file.
  ASSERT_TRUE(doc->TrackImage()->mf_NewVirt(TK_TRACK_VCD_MPEG, 0, 0, 0, nullptr, &err))
      << err.ErrorText;
  ASSERT_TRUE(doc->TrackImage()->mf_Copy(source.c_str(), &err)) << err.ErrorText;
  EXPECT_FALSE(doc->ConvertVolumeToPhysical());
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find("notes.txt"), std::string::npos) << ui_.asked[0].text;
  EXPECT_TRUE(MainEnabled());
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, EndingIncrementalWritingWithoutAPacketTrackIsReported) {
  NewProject(Choices(12, work.string(), "AtOnce"));
  // The project made here has no packet track, so ending incremental writing is refused with one
  // message.
  EXPECT_FALSE(doc->EndIncrementalWriting());
  EXPECT_EQ(ui_.asked.size(), 1u);
  EXPECT_TRUE(MainEnabled());
  doc->CloseVolume(host.projectType);
}

// A save that fails on close is shown; the engine keeps the volume and
// saves it when it stops, so nothing the user made is lost.
TEST_F(DocTest, FailedSaveOnCloseIsReportedAndTheProjectKept) {
  const fs::path folder = keln::test::freshFolder("saved");
  const std::string path = NewProject(Choices(12, folder.string(), "Kept"));
  TKError_t err{};
  // A second track is added so the count of 2 after reopening shows the unsaved change was kept.
  ASSERT_TRUE(doc->TrackImage()->mf_NewVirt(TK_TRACK_AUDIO, 2, 0, 0, nullptr, &err));

  // The folder is moved away and a plain file put in its place, so saving into it on close fails.
  const fs::path away = folder.string() + ".away";
  fs::rename(folder, away);
  std::ofstream(folder) << "not a folder";
  doc->CloseVolume(host.projectType);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Save Project");
  EXPECT_NE(ui_.asked[0].text.find("Kept"), std::string::npos) << ui_.asked[0].text;
  EXPECT_FALSE(host.open);
  EXPECT_TRUE(MainEnabled());

  // With the folder back, stopping the engine lets it save the volume it kept, and the reopened
  // project shows both tracks.
  fs::remove(folder);
  fs::rename(away, folder);
  StopEngine();
  StartEngine();
  host.projectType = kProjectOpening;
  ASSERT_TRUE(MakeDoc().OpenProjectFile(path));
  doc->RefreshProject(false);
  EXPECT_EQ(doc->GetTrackCount(), 2);
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, OpeningOverAnOpenProjectAsksFirst) {
  const std::string first = NewProject(Choices(12, work.string(), "First"));
  // Answering No leaves the first project open, with its session still holding a handle.
  ui_.answers = {ui::IDNO};
  EXPECT_FALSE(doc->OpenVolume(12, first));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text, "This action will close the currently selected project.\nContinue?");
  EXPECT_TRUE(host.open);
  EXPECT_NE(doc->Session()->mf_GetHandle(), 0u);

  // Yes closes (and saves) the open volume, then opens the one asked for.
  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->OpenVolume(12, first));
  EXPECT_TRUE(host.open);
  doc->CloseVolume(host.projectType);
}

// A file the engine does not list as a volume (one that is none, or a
// damaged one) once opened nothing without a word: the user is told which
// file could not be opened.
TEST_F(DocTest, AFileThatIsNoVolumeSaysSo) {
  const fs::path foreign = work / "Foreign.vol";
  std::ofstream(foreign) << "this is a shopping list, not a volume\n";
  host.projectType = kProjectOpening;
  EXPECT_FALSE(MakeDoc().OpenProjectFile(foreign.string()));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(
      ui_.asked[0].text,
      foreign.string() + " cannot be opened: the file is missing, is not a volume, or is damaged.");
  EXPECT_EQ(ui_.asked[0].caption, "Open");
  EXPECT_FALSE(host.open);
  EXPECT_TRUE(MainEnabled());
}

TEST_F(DocTest, AppendWithoutAFreeRecorderIsRefused) {
  // No project is open and the append is refused with the locked-recorder text.
  EXPECT_FALSE(MakeDoc().AppendSession());
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Append to Volume");
  EXPECT_EQ(ui_.asked[0].text, "Recorder is locked, cannot append");
  EXPECT_FALSE(host.open);
}

TEST_F(DocTest, CommandsFollowTheProject) {
  MakeDoc();
  // Without an open project the verify command is disabled.
  ui::CmdUI verify(res::ID_PROJECT_VERIFY);
  ASSERT_TRUE(doc->RunUpdateRule(verify));
  EXPECT_FALSE(verify.enabled());
  doc.reset();
  NewProject(Choices(12, work.string(), "Commands"));
  ui::CmdUI convert(res::ID_PROJECT_CONVERT_TO_PHYSICAL);
  ASSERT_TRUE(doc->RunUpdateRule(convert));
  EXPECT_TRUE(convert.enabled());
  // Only the host's project type changes, yet conversion is disabled for an external image.
  host.projectType = kProjectExternalImage;
  ASSERT_TRUE(doc->RunUpdateRule(convert));
  EXPECT_FALSE(convert.enabled());
  // The type is set back before closing, since the close is passed the host's type.
  host.projectType = 12;
  doc->CloseVolume(host.projectType);
}

}  // namespace
}  // namespace project::test

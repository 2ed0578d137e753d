// The Tape and DDP commands over the simulated recorders and tape unit: a
// data project and an audio project with CD-Text and ISRCs written to DDP
// sets that the tests' own reader and the engine read back, each set
// written back to a disc that reads as the set; the DDP writer's interface
// kind put back on every way out; a project written to tape and restored
// into a folder; a hostile name on a tape kept inside the folder.
#include <kelnapi/kelnapi.h>
#include <kelnapi/tape.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>
#include <shell/mastering/projecttoddpdlg.h>
#include <shell/mastering/writetapedlg.h>

#include <shell/mastering/tests/masteringfixture.h>

namespace shell::test {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Answers the folder chooser with `folder` (empty: Cancel); `prompt`, when
// given, receives the text it asked with.
void answerChooser(ui::testing::ScopedServices& services, const fs::path& folder,
                   std::string* prompt = nullptr) {
  services.modal.byTemplate[app::CDirSelectionDlg::IDD] = [folder, prompt](ui::Dialog& d) {
    if (prompt)
      *prompt = d.GetDlgItemText(app::IDC_DIRSEL_PROMPT);
    if (folder.empty()) {
      d.ClickDlgButton(ui::IDCANCEL);
      return;
    }
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(folder.string()));
    d.ClickDlgButton(ui::IDOK);
  };
}

TEST_F(MasteringTest, AnAudioProjectBecomesADdpSetThatWritesBackToTheSameDisc) {
  BuildAlbum("Album");
  host_.volume = "Album";
  SetTapeDefaultsKind(2);
  std::vector<bool> openInDialog;
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [&](ui::Dialog& d) {
    openInDialog.push_back(host_.writerOpen);
    EXPECT_EQ(TapeDefaultsKind(), 0) << "the DDP writer addresses no tape unit";
    EXPECT_EQ(d.GetDlgItemText(IDC_PRJDDP_DESTINATION), out_.string());
    EXPECT_EQ(d.GetDlgItemText(IDC_PRJDDP_SET_NAME), "DDP_Album_000");
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnProjectToDDP();
  EXPECT_EQ(openInDialog, std::vector<bool>{true});
  EXPECT_EQ(host_.writerMarks, (std::vector<bool>{true, false}));
  EXPECT_EQ(host_.busyMarks, (std::vector<bool>{true, false}));
  EXPECT_EQ(TapeDefaultsKind(), 2) << "the interface kind is put back";
  EXPECT_EQ(host_.resets, 1);

  const fs::path set = out_ / "DDP_Album_000";
  // The user is told where the set is and how big, in a box and in the log.
  uint64_t files = 0, bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(set))
    if (e.is_regular_file()) {
      ++files;
      bytes += e.file_size();
    }
  char size[32];
  std::snprintf(size, sizeof size, "%.2f MB", bytes / 1048576.0);
  const std::string made = "The DDP image set was made in:\n" + set.string() + "\n\n" +
                           std::to_string(files) + " files, " + size;
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, made);
  EXPECT_EQ(services_.boxes.shown[0].caption, "Convert KELN project to DDP image");
  EXPECT_EQ(host_.logLines.back(), "The DDP image set was made in: " + set.string() + ": " +
                                       std::to_string(files) + " files, " + size);

  const std::string fromSet = ReadSet(set);
  EXPECT_TRUE(has(fromSet, "set level DDP 2.00")) << fromSet;
  EXPECT_TRUE(has(fromSet, "catalog 4006381333931")) << fromSet;
  EXPECT_NE(fromSet.find("set stream 0 S0 PQ DESCR - PQDESCR"), std::string::npos) << fromSet;
  EXPECT_NE(fromSet.find("set stream 0 S0 CDTEXT - CDTEXT.BIN"), std::string::npos) << fromSet;
  EXPECT_NE(fromSet.find("track 1 audio start 0 length 300 pregap 0 isrc USABC0912345 title "
                         "Song 1 performer Singer"),
            std::string::npos)
      << fromSet;
  EXPECT_NE(fromSet.find("isrc GBXYZ2400001 title Song 3 performer Singer"), std::string::npos)
      << fromSet;
  uint32_t flags = 99;
  TKError_t err{};
  ASSERT_NE(tk_getddpinfo(1, &err, &flags, set.c_str(), ""), 0) << err.ErrorText;
  EXPECT_EQ(flags, 0u) << "a CD";

  ASSERT_NE(WriteSetToDisc(set, "Burner"), 0);
  EXPECT_EQ(DiscLines(ReadDisc("cdr")), DiscLines(fromSet));
}

// The destination typed into its field, not chosen with its button, is
// where the set goes.
TEST_F(MasteringTest, ADataProjectBecomesADdpSetThatWritesBackToTheSameDisc) {
  BuildData("Files");
  host_.volume = "Files";
  const fs::path typed = keln::test::freshFolder("typed destination");
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [&](ui::Dialog& d) {
    auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_PRJDDP_DESTINATION));
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QString::fromStdString(typed.string() + "/"));
    d.SetDlgItemText(IDC_PRJDDP_SET_NAME, "master");
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnProjectToDDP();
  EXPECT_FALSE(fs::exists(out_ / "master")) << "not in the folder the dialog proposed";
  const fs::path set = typed / "master";
  const std::string fromSet = ReadSet(set);
  EXPECT_NE(fromSet.find("track 1 data"), std::string::npos) << fromSet;
  uint32_t flags = 99;
  TKError_t err{};
  ASSERT_NE(tk_getddpinfo(1, &err, &flags, set.c_str(), ""), 0) << err.ErrorText;
  EXPECT_EQ(flags, 0u);
  ASSERT_NE(WriteSetToDisc(set, "Spare"), 0);
  EXPECT_EQ(DiscLines(ReadDisc("cdr2")), DiscLines(fromSet));
}

TEST_F(MasteringTest, CancelWritesNothingAndPutsTheTapeDefaultsBack) {
  BuildAlbum("Album");
  host_.volume = "Album";
  host_.canSend = true;
  SetTapeDefaultsKind(2);
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_PRJDDP_SEND_FTP);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnProjectToDDP();
  EXPECT_TRUE(fs::is_empty(out_));
  EXPECT_EQ(TapeDefaultsKind(), 2);
  EXPECT_FALSE(host_.writerOpen);
  EXPECT_TRUE(host_.busyMarks.empty());
  EXPECT_TRUE(host_.sent.empty());
  keln::win::ProfileFile reread(iniPath_);
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.getInt("Tape", "TapeInterface", -1), 2) << "the interface keys are rewritten";
}

// The kind goes back even when the defaults cannot be read at the end (the
// engine stopped while the dialog was open): the settings file, where the
// DDP settings stored the writer's kind 0, gets the kind of before.
TEST_F(MasteringTest, TheTapeDefaultsKindIsPutBackWhenTheEndCannotReadThem) {
  BuildAlbum("Album");
  host_.volume = "Album";
  SetTapeDefaultsKind(2);
  services_.modal.any = [](ui::Dialog& sheet) { sheet.ClickDlgButton(ui::IDOK); };
  int storedDuring = -1;
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_PRJDDP_DDP_SETTINGS);
    keln::win::ProfileFile during(iniPath_);
    ASSERT_TRUE(during.load());
    storedDuring = during.getInt("Tape", "TapeInterface", -1);
    api_->mf_DeInitialize();
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnProjectToDDP();
  EXPECT_EQ(storedDuring, 0) << "the DDP settings stored the writer's kind";
  EXPECT_FALSE(host_.writerOpen);
  keln::win::ProfileFile reread(iniPath_);
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.getInt("Tape", "TapeInterface", -1), 2);
}

TEST_F(MasteringTest, SendingFollowsOnlyAWrittenSet) {
  host_.canSend = true;
  BuildAlbum("Album");
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_PRJDDP_SEND_FTP);
    d.SetDlgItemText(IDC_PRJDDP_PASSWORD, "secret");
    d.ClickDlgButton(ui::IDOK);
  };
  // No document: the volume write fails and no transfer starts.
  host_.volume.clear();
  commands_.OnProjectToDDP();
  EXPECT_TRUE(host_.sent.empty());
  EXPECT_FALSE(fs::exists(out_ / "DDP___000"));

  host_.volume = "Album";
  commands_.OnProjectToDDP();
  ASSERT_EQ(host_.sent.size(), 1u);
  const DdpDelivery& d = host_.sent[0];
  EXPECT_EQ(d.setName, "DDP_Album_000");
  EXPECT_EQ(d.destination, out_.string());
  EXPECT_EQ(d.setFolder, (out_ / "DDP_Album_000").string() + "/");
  EXPECT_EQ(d.zipPassword, "secret");
  EXPECT_TRUE(d.zip);
  EXPECT_FALSE(d.automatic);
}

// A set that cannot be made says where and why, and nothing is sent. The
// destination lies under a regular file: a folder that cannot be made,
// even for root, which file modes would not stop.
TEST_F(MasteringTest, ADdpSetThatCannotBeMadeSaysWhereAndWhy) {
  BuildAlbum("Album");
  host_.volume = "Album";
  host_.canSend = true;
  const fs::path destination = UnmakeableWorkingFolder();
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_PRJDDP_SEND_FTP);
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnProjectToDDP();
  const std::string lead =
      "The DDP image set could not be made in:\n" + (destination / "DDP_Album_000").string();
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  const ui::MessageBoxRequest& box = services_.boxes.shown[0];
  EXPECT_EQ(box.text.rfind(lead + "\n\n", 0), 0u) << box.text;
  EXPECT_NE(box.text.find(destination.string() + " is not a folder"), std::string::npos)
      << box.text;
  EXPECT_EQ(box.text.find("tk_"), std::string::npos) << "no internal name: " << box.text;
  EXPECT_TRUE(box.type & ui::MB_ICONERROR);
  ASSERT_FALSE(host_.logLines.empty());
  EXPECT_EQ(host_.logLines.back().rfind("The DDP image set could not be made in: ", 0), 0u);
  EXPECT_TRUE(host_.sent.empty()) << "a set not made is not sent";
}

// A name longer than Joliet holds was cut in a DDP set or on a tape without
// a word: both name it first, as a disc write does, and Cancel makes
// nothing.
TEST_F(MasteringTest, TheDdpSetAndTheTapeNameTheNamesTheyShortenFirst) {
  const fs::path files = keln::test::freshFolder("longnames");
  const std::string name = std::string(96, 'n') + ".txt";
  std::ofstream(files / name) << "long";
  ASSERT_TRUE(Run("NEWVOL Long\nNEWTRK 2\nCOPY \"" + (files / name).string() + "\"\nCLOSEVOL"));
  host_.volume = "Long";
  std::string setName;
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [&](ui::Dialog& d) {
    d.SetDlgItemText(IDC_PRJDDP_SET_NAME, setName);
    d.ClickDlgButton(ui::IDOK);
  };
  services_.modal.byTemplate[CWriteTapeDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDOK);
  };
  const struct Case {
    const char* what;
    std::function<void()> run;
    const char* question;
    std::string made;  // the first words of what the box says after the write
  } cases[] = {
      {"a DDP set", [&] { commands_.OnProjectToDDP(); }, "Do you want to make the DDP image set?",
       "The DDP image set was made in:"},
      {"a tape",
       [&] {
         SelectTape();
         commands_.OnWriteProjectToTape();
       },
       "Do you want to write the tape?", "Tape has been successfully recorded"},
  };
  for (const Case& c : cases) {
    for (const int answer : {ui::IDCANCEL, ui::IDOK}) {
      SCOPED_TRACE(std::string(c.what) + (answer == ui::IDOK ? ", OK" : ", Cancel"));
      setName = answer == ui::IDOK ? "written" : "cancelled";
      services_.boxes.shown.clear();
      services_.boxes.answers = {answer};
      c.run();
      ASSERT_FALSE(services_.boxes.shown.empty());
      const std::string& notice = services_.boxes.shown[0].text;
      EXPECT_EQ(notice.rfind("These names are longer than Joliet holds", 0), 0u) << notice;
      EXPECT_NE(notice.find("(Joliet: " + std::string(60, 'n') + ".txt)\n"), std::string::npos)
          << notice;
      EXPECT_EQ(notice.substr(notice.rfind('\n') + 1), c.question);
      if (answer == ui::IDCANCEL) {
        EXPECT_EQ(services_.boxes.shown.size(), 1u) << "nothing else is said";
        EXPECT_FALSE(fs::exists(out_ / "cancelled"));
      } else {
        ASSERT_EQ(services_.boxes.shown.size(), 2u);
        EXPECT_EQ(services_.boxes.shown[1].text.rfind(c.made, 0), 0u)
            << services_.boxes.shown[1].text;
      }
      EXPECT_EQ(table_->Row(RowOfClass(devices::DEVCLASS_TAPE)).locked, 0);
    }
  }
  EXPECT_TRUE(fs::exists(out_ / "written" / "DDPID"));
}

TEST_F(MasteringTest, AnExternalImageProjectGoesToTheSetFromItsImage) {
  // A plain data image of 300 sectors; the project's volume name names no
  // volume, so only the image can make the set.
  const fs::path image = keln::test::freshFolder("image") / "data.iso";
  std::ofstream(image, std::ios::binary) << std::string(300 * 2048, 'i');
  host_.projectType = 100;
  host_.extImage = image.string();
  host_.extImageType = 2;  // a data track
  host_.volume = "NoSuchVolume";
  services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_PRJDDP_SET_NAME, "image");
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnProjectToDDP();
  const std::string fromSet = ReadSet(out_ / "image");
  EXPECT_NE(fromSet.find("track 1 data start 0 length 300"), std::string::npos) << fromSet;
}

TEST_F(MasteringTest, AProjectWrittenToTapeIsRestoredIntoAFolder) {
  BuildAlbum("Album");
  host_.volume = "Album";
  SelectTape();
  int asked = 0;
  services_.modal.byTemplate[CWriteTapeDlg::IDD] = [&](ui::Dialog& d) {
    ++asked;
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnWriteProjectToTape();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text, "Tape has been successfully recorded");
  EXPECT_EQ(table_->Row(RowOfClass(devices::DEVCLASS_TAPE)).locked, 0) << "the tape is given back";

  // The same project as a DDP set: the tape holds its files.
  TKError_t err{};
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out_.c_str(), "expected", 0), 0) << err.ErrorText;
  const fs::path restored = keln::test::freshFolder("restored");
  std::string prompt;
  answerChooser(services_, restored, &prompt);
  commands_.OnRestoreTapeFiles();
  EXPECT_EQ(prompt, "Please select the folder to restore the tape's files into.")
      << "the chooser asks where the files go, not for a folder of DDP files";
  EXPECT_EQ(table_->Row(RowOfClass(devices::DEVCLASS_TAPE)).locked, 0);
  EXPECT_TRUE(fs::exists(restored / "DDPID"));
  EXPECT_EQ(DiscLines(ReadSet(restored)), DiscLines(ReadSet(out_ / "expected")));
  ASSERT_EQ(services_.boxes.shown.size(), 2u);
  EXPECT_EQ(services_.boxes.shown[1].text.rfind(
                "The files of the tape were restored into:\n" + restored.string() + "\n\n", 0),
            0u)
      << services_.boxes.shown[1].text;
}

// A tape write that fails says on which unit and why, in a box and in the
// tape's row, as a failed disc write does in its recorder's row.
TEST_F(MasteringTest, ATapeWriteThatFailsSaysWhichUnitAndWhy) {
  BuildAlbum("Album");
  const struct Case {
    const char* volume;
    const char* reason;
  } cases[] = {
      {"", "No project is open: there is nothing to write."},
      {"NoSuchVolume", "NoSuchVolume"},
  };
  services_.modal.byTemplate[CWriteTapeDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDOK);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    host_.volume = c.volume;
    SelectTape();
    const int row = RowOfClass(devices::DEVCLASS_TAPE);
    const std::string unit = table_->Row(row).displayName;
    services_.boxes.shown.clear();
    commands_.OnWriteProjectToTape();
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    const std::string& text = services_.boxes.shown[0].text;
    EXPECT_EQ(text.rfind("The project could not be written to the tape in " + unit + ".\n\n", 0),
              0u)
        << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_EQ(table_->Row(row).locked, 0);
    EXPECT_EQ(table_->Row(row).ResultText(),
              "The project could not be written to the tape in " + unit + ".");
    EXPECT_NE(table_->Row(row).Error().ErrorText[0], '\0');
  }
}

// Every file of a folder, by its place in it, with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[fs::relative(e.path(), folder).string()] = readFile(e.path());
  return files;
}

// A folder that holds another DDP set, and a file of the user's in place of
// its image: the restore asks once, naming every file the tape would
// replace; No leaves the folder byte for byte and says nothing was
// restored; Yes restores the tape's set, and the report counts the files
// written, not those the folder holds.
TEST_F(MasteringTest, ARestoreIntoAFolderOfTheUsersFilesAsksAndReportsWhatItWrote) {
  BuildAlbum("Album");
  host_.volume = "Album";
  SelectTape();
  services_.modal.byTemplate[CWriteTapeDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnWriteProjectToTape();
  // The tape's set, restored into an empty folder: nothing to ask about.
  const fs::path fresh = keln::test::freshFolder("tape-set");
  services_.boxes.shown.clear();
  answerChooser(services_, fresh);
  commands_.OnRestoreTapeFiles();
  ASSERT_EQ(services_.boxes.shown.size(), 1u) << services_.boxes.shown[0].text;
  const std::map<std::string, std::string> tapeSet = filesIn(fresh);
  ASSERT_TRUE(tapeSet.count("PQDESCR"));
  EXPECT_EQ(services_.boxes.shown[0].text.rfind("The files of the tape were restored into:\n" +
                                                    fresh.string() + "\n\n" +
                                                    std::to_string(tapeSet.size()) + " files, ",
                                                0),
            0u)
      << services_.boxes.shown[0].text;
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    const fs::path folder = keln::test::freshFolder("users-set");
    for (const auto& [name, bytes] : tapeSet)
      std::ofstream(folder / name, std::ios::binary) << "the user's " << name;
    std::ofstream(folder / "notes.txt", std::ios::binary) << "not on the tape";
    const std::map<std::string, std::string> mine = filesIn(folder);
    services_.boxes.shown.clear();
    services_.boxes.answers = {answer, ui::IDOK};
    answerChooser(services_, folder);
    commands_.OnRestoreTapeFiles();
    EXPECT_EQ(table_->Row(RowOfClass(devices::DEVCLASS_TAPE)).locked, 0);
    ASSERT_EQ(services_.boxes.shown.size(), 2u);
    const std::string& question = services_.boxes.shown[0].text;
    EXPECT_EQ(services_.boxes.shown[0].type & ui::MB_TYPEMASK, ui::MB_YESNO);
    for (const auto& [name, bytes] : tapeSet)
      EXPECT_NE(question.find((folder / name).string() + "\n"), std::string::npos) << question;
    EXPECT_EQ(question.find("notes.txt"), std::string::npos) << "the tape has no notes.txt";
    const std::string& report = services_.boxes.shown[1].text;
    if (answer == ui::IDNO) {
      EXPECT_EQ(filesIn(folder), mine);
      EXPECT_EQ(report,
                "Nothing was restored: the files in\n" + folder.string() + "\nare as they were.");
    } else {
      std::map<std::string, std::string> restored = tapeSet;
      restored["notes.txt"] = "not on the tape";
      EXPECT_EQ(filesIn(folder), restored);
      EXPECT_EQ(report.rfind("The files of the tape were restored into:\n" + folder.string() +
                                 "\n\n" + std::to_string(tapeSet.size()) + " files, ",
                             0),
                0u)
          << report;
    }
  }
}

// A file that takes a name while the restore runs keeps it; the report says
// which files were restored and which were not, never a count of the folder.
TEST_F(MasteringTest, ARestoreThatFailsPartWayNamesWhatWasWrittenAndWhatWasNot) {
  RestoredTapeFiles restored =
      RestoredFiles({TKTapeFile_t{"DDPID", 128, 1, 0, 1}, TKTapeFile_t{"PQDESCR", 384, 1, 1, 1},
                     TKTapeFile_t{"IMAGE.DAT", 2048, 1, 0, 0}});
  EXPECT_EQ(restored.written, (std::vector<std::string>{"DDPID", "PQDESCR"}));
  EXPECT_EQ(restored.notWritten, std::vector<std::string>{"IMAGE.DAT"});
  EXPECT_EQ(restored.bytes, 512u);
  EXPECT_EQ(RestoredFilesText(restored),
            "These files were restored before the restore ended:\nDDPID\nPQDESCR\n\n"
            "These files were not restored:\nIMAGE.DAT\n");
}

TEST_F(MasteringTest, CancelledTapeWriteAndRestoreLockNothing) {
  BuildAlbum("Album");
  host_.volume = "Album";
  SelectTape();
  services_.modal.byTemplate[CWriteTapeDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDCANCEL);
  };
  commands_.OnWriteProjectToTape();
  answerChooser(services_, {});
  commands_.OnRestoreTapeFiles();
  EXPECT_TRUE(services_.boxes.shown.empty());
  EXPECT_TRUE(host_.busyMarks.empty()) << "no engine call ran";
  EXPECT_EQ(host_.resets, 0) << "no progress window was shown";
  EXPECT_EQ(table_->Row(RowOfClass(devices::DEVCLASS_TAPE)).locked, 0);
  EXPECT_FALSE(fs::exists(state_ / "tapes" / "tape" / "tape01.dat"));
}

TEST_F(MasteringTest, AHostileNameOnATapeStaysInsideTheChosenFolder) {
  BuildAlbum("Album");
  host_.volume = "Album";
  SelectTape();
  services_.modal.byTemplate[CWriteTapeDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDOK);
  };
  commands_.OnWriteProjectToTape();
  fs::path tapeFile;
  for (const auto& e : fs::recursive_directory_iterator(state_ / "tapes"))
    if (e.path().filename() == "tape01.dat")
      tapeFile = e.path();
  ASSERT_FALSE(tapeFile.empty());
  std::string tape = readFile(tapeFile);
  for (const char* label : {"HDR1PQDESCR", "EOF1PQDESCR"}) {
    const std::size_t at = tape.find(label);
    ASSERT_NE(at, std::string::npos);
    tape.replace(at + 4, 17, "../../escape     ");
  }
  std::ofstream(tapeFile, std::ios::binary) << tape;

  const fs::path parent = keln::test::freshFolder("hostile");
  const fs::path inside = parent / "a" / "inside";
  fs::create_directories(inside);
  answerChooser(services_, inside);
  commands_.OnRestoreTapeFiles();
  EXPECT_TRUE(fs::is_empty(inside));
  EXPECT_FALSE(fs::exists(parent / "escape"));
  EXPECT_FALSE(fs::exists(parent / "a" / "escape"));
  EXPECT_EQ(table_->Row(RowOfClass(devices::DEVCLASS_TAPE)).locked, 0);
  // The refusal is told, with the folder.
  ASSERT_FALSE(services_.boxes.shown.empty());
  const std::string& text = services_.boxes.shown.back().text;
  EXPECT_EQ(
      text.rfind("The files of the tape could not be restored into:\n" + inside.string() + "\n\n",
                 0),
      0u)
      << text;
}

}  // namespace
}  // namespace shell::test

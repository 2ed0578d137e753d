// The file list over the real engine, offscreen: its rows and columns,
// sorting, drops, deletes, renames, new folders and Rock Ridge changes,
// with the scripted document UI answering.
#include <kelnui/dialog.h>
#include <kelnui/messages.h>
#include <testsupport/hermetic.h>
#include <testsupport/isorecords.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <fstream>
#include <functional>

#include <project/dialogs/projectdialogids.h>
#include <project/views/tests/enginedrives.h>
#include <project/views/tests/viewfixture.h>

namespace project::test {
namespace {

bool contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST_F(FileListTest, FoldersFirstFirstRowSelectedAndCells) {
  std::ofstream(sources / "empty.txt");
  ASSERT_TRUE(doc->CopyFileToImage((sources / "empty.txt").string()));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", std::string(1025, 'x'))));
  ASSERT_TRUE(doc->NewDirectory("Zeta"));
  ASSERT_TRUE(doc->NewDirectory("Alpha"));
  CViewImageFileList& l = List();
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0] == "Zeta" || names[0] == "Alpha", true) << names[0];
  EXPECT_TRUE(l.Rows().At(0)->directory && l.Rows().At(1)->directory);
  EXPECT_EQ(l.GetListCtrl().GetNextSelected(-1), 0);

  const ui::ListCtrl c = l.GetListCtrl();
  const int folder = 0, empty = l.Rows().FindName("empty.txt"), b = l.Rows().FindName("b.txt");
  EXPECT_EQ(c.GetItemText(folder, COL_SIZE), "") << "a folder shows no size";
  EXPECT_EQ(c.GetItemText(folder, COL_NEW_OLD), "");
  EXPECT_EQ(c.GetItemText(empty, COL_SIZE), "0 KB");
  EXPECT_EQ(c.GetItemText(b, COL_SIZE), "2 KB");
  EXPECT_EQ(c.GetItemText(b, COL_NEW_OLD), "New");
  EXPECT_EQ(c.GetItemData(folder), 0);
  EXPECT_EQ(c.GetItemData(b), 1);
  EXPECT_EQ(l.Layout(), CViewImageFileList::kFileSystemLayout);
  EXPECT_TRUE(contains({c.GetColumnText(0)}, "Name ("));
  EXPECT_TRUE(contains(std::vector<std::string>{ui_.statuses.back().first}, "Free Space: "));
}

// The engine takes files past the medium's size and refuses only the
// write: the status bar shows the excess and the user is warned when the
// project stops fitting, once, until it fits again. The free space goes
// with the project.
TEST_F(FileListTest, AnOverfullProjectShowsItsExcessAndWarnsWhenItHappens) {
  NewProject(Choices(12, work.string(), "Small", 1000));  // 2,048,000 bytes
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  List();
  auto add = [&](const std::string& name, size_t bytes) {
    ASSERT_TRUE(doc->CopyFileToImage(TextFile(name, std::string(bytes, 'x'))));
    doc->RefreshProject(false);
    doc->RefreshListView();
    QApplication::processEvents();  // the warning waits for the event loop
  };
  auto warnings = [&] {
    return std::count_if(ui_.asked.begin(), ui_.asked.end(), [](const Message& m) {
      return m.text.find("too much") != std::string::npos;
    });
  };
  add("small.txt", 1000);
  EXPECT_EQ(ui_.statuses.back(), (std::pair<std::string, int>{"Free Space: 1MB", 7}));
  EXPECT_EQ(warnings(), 0);

  add("big.bin", 3 << 20);
  const std::string excess = ui_.statuses.back().first;
  EXPECT_TRUE(excess.rfind("Free Space: -", 0) == 0) << excess;
  ASSERT_EQ(warnings(), 1);
  EXPECT_NE(ui_.asked.back().text.find("it holds " + excess.substr(13) + " too much"),
            std::string::npos)
      << ui_.asked.back().text;
  EXPECT_EQ(ui_.asked.back().type, ui::MB_OK | ui::MB_ICONEXCLAMATION);

  add("more.txt", 10);
  EXPECT_EQ(warnings(), 1) << "still too large: no second warning";

  doc->CloseCurrentVolume();
  EXPECT_EQ(ui_.statuses.back(), (std::pair<std::string, int>{"", 7}));
}

TEST_F(FileListTest, RockRidgeColumnsFollowTheTrack) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("f.txt", "x")));
  RockRidge(false);
  CViewImageFileList& l = List();
  EXPECT_EQ(l.GetColumnCount(), 7);
  RockRidge(true);
  ASSERT_TRUE(doc->SetFileModeOwnerGroup("f.txt", 04750, 12, 34, 0));
  doc->RefreshListView();
  EXPECT_EQ(l.GetColumnCount(), 10) << "the columns are built again when Rock Ridge comes on";
  EXPECT_EQ(l.GetListCtrl().GetColumnCount(), 10);
  const int row = l.Rows().FindName("f.txt");
  EXPECT_EQ(l.GetListCtrl().GetItemText(row, COL_RR_OWNER), "12");
  EXPECT_EQ(l.GetListCtrl().GetItemText(row, COL_RR_GROUP), "34");
  RockRidge(false);
  doc->RefreshListView();
  EXPECT_EQ(l.GetListCtrl().GetColumnCount(), 7);
}

TEST_F(FileListTest, HeaderClicksSortAndRegroupFolders) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", std::string(3000, 'x'))));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", std::string(5000, 'x'))));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("c.txt", "x")));
  ASSERT_TRUE(doc->NewDirectory("m"));
  CViewImageFileList& l = List();
  // The sort state is the process's: start from another column.
  l.OnHeaderItemClick(COL_TYPE);
  l.OnHeaderItemClick(COL_NAME);
  EXPECT_TRUE(CKELNProjectListBase::SortAscending());
  EXPECT_EQ(Names(), (std::vector<std::string>{"m", "a.txt", "b.txt", "c.txt"}));
  l.OnHeaderItemClick(COL_NAME);
  EXPECT_FALSE(CKELNProjectListBase::SortAscending());
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt", "m"}))
      << "descending: folders gather at the bottom";
  l.OnHeaderItemClick(COL_SIZE);
  EXPECT_TRUE(CKELNProjectListBase::SortAscending());
  EXPECT_EQ(Names(), (std::vector<std::string>{"m", "c.txt", "b.txt", "a.txt"}));
}

// A 2 GB file's size read "2097152…" and a date "12/16/2026 1…": the
// columns widen to their cells, and never narrow below the table's widths.
TEST_F(FileListTest, ColumnsShowTheirCellsWhole) {
  const std::string big = TextFile("big.bin", "");
  std::filesystem::resize_file(big, uint64_t{2} << 30);  // sparse
  ASSERT_TRUE(doc->CopyFileToImage(big));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "a")));
  CViewImageFileList& l = List();
  const ui::ListCtrl c = l.GetListCtrl();
  const QFontMetrics metrics(c.widget()->font());
  const int row = l.Rows().FindName("big.bin");
  EXPECT_EQ(c.GetItemText(row, COL_SIZE), "2097152 KB");
  for (int column : {COL_SIZE, COL_MODIFIED, COL_START_SECTOR}) {
    SCOPED_TRACE(column);
    EXPECT_GT(c.GetColumnWidth(column),
              metrics.horizontalAdvance(QString::fromStdString(c.GetItemText(row, column))));
  }
  EXPECT_EQ(c.GetColumnWidth(COL_ATTRIBUTES), 75) << "a column whose cells fit keeps its width";
}

// Sorted by Size, deleting rows with Del once put the list back in name
// order: every refill now keeps the order the user chose.
TEST_F(FileListTest, TheChosenOrderOutlastsDeletingAndAddingRows) {
  std::vector<std::string> bySize;
  for (int i = 0; i < 20; ++i) {
    // Names run against sizes: "f00" is the largest.
    const std::string name = "f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt";
    ASSERT_TRUE(doc->CopyFileToImage(TextFile(name, std::string(size_t(40 - i) * 1024, 'x'))));
    bySize.insert(bySize.begin(), name);
  }
  CViewImageFileList& l = List();
  l.OnHeaderItemClick(COL_TYPE);
  l.OnHeaderItemClick(COL_SIZE);
  ASSERT_TRUE(CKELNProjectListBase::SortAscending());
  ASSERT_EQ(Names(), bySize);

  Select(std::vector<std::string>(bySize.begin() + 5, bySize.end()));
  l.OnDelete();
  bySize.resize(5);
  EXPECT_EQ(Names(), bySize);

  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a-small.txt", "x")));
  doc->RefreshListView();
  bySize.insert(bySize.begin(), "a-small.txt");
  EXPECT_EQ(Names(), bySize);
  // Later tests of this program start from the order the engine gives.
  l.OnHeaderItemClick(COL_NAME);
}

TEST_F(FileListTest, DropAddsFilesAndFoldersAndReportsWhatFails) {
  const std::string music = Folder("Music");
  std::ofstream(sources / "Music" / "song.txt") << "la";
  const std::string file = TextFile("notes.txt", "n");
  CViewImageFileList& l = List();
  l.OnDropFiles({music + "/", file, (sources / "vanished").string()});
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Music\\", "notes.txt"}))
      << "a folder dropped with a trailing separator keeps its name";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Music", "notes.txt"}));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_TRUE(contains({ui_.asked[0].text}, "vanished cannot be read"));
  EXPECT_TRUE(MainEnabled());

  // A second copy of the same file is refused by the engine, and its text shown.
  ui_.asked.clear();
  l.OnDropFiles({file});
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_TRUE(contains({ui_.asked[0].text}, "notes.txt could not be added to the project."));
  EXPECT_GT(ui_.asked[0].text.size(),
            std::string("notes.txt could not be added to the project.").size() + 2)
      << "the engine's own text follows";
}

TEST_F(FileListTest, DeleteRemovesTheSelectionAndReportsFailures) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "a")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", "b")));
  ASSERT_TRUE(doc->NewDirectory("D"));
  ASSERT_TRUE(doc->ChangeDirectory("D"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("inner.txt", "i")));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  List();
  Select({"D", "a.txt"});
  List().OnDelete();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt"}));
  EXPECT_TRUE(ui_.asked.empty());
  EXPECT_TRUE(MainEnabled());
}

TEST_F(FileListTest, RenameRefusesPathsAndReportsClashes) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "a")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", "b")));
  CViewImageFileList& l = List();
  auto rename = [&](const std::string& from, const std::string& to, bool escape = false) {
    const int row = l.Rows().FindName(from);
    ui::ListCtrl c = l.GetListCtrl();
    EXPECT_TRUE(c.EditLabel(row));
    QWidget* editor = c.GetEditControl().widget();
    EXPECT_NE(editor, nullptr);
    if (!editor)
      return;
    EXPECT_TRUE(l.IsEditingLabel());
    c.GetEditControl().SetWindowText(to);
    QTest::keyClick(editor, escape ? Qt::Key_Escape : Qt::Key_Return);
    QApplication::processEvents();
  };
  for (const char* refused : {"..", ".", "x\\y", "x/y", "tab\there"}) {
    ui_.asked.clear();
    rename("a.txt", refused);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "b.txt"})) << refused;
    ASSERT_EQ(ui_.asked.size(), 1u) << refused;
    EXPECT_TRUE(contains({ui_.asked[0].text}, "A name cannot be")) << refused;
  }
  ui_.asked.clear();
  rename("a.txt", "b.txt");
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_TRUE(contains({ui_.asked[0].text}, "Rename failed, name already exists"));
  EXPECT_EQ(ui_.asked[0].type & ui::MB_ICONMASK, unsigned{ui::MB_ICONERROR}) << "an error";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));

  ui_.asked.clear();
  rename("a.txt", "gone.txt", true);
  EXPECT_TRUE(ui_.asked.empty()) << "Esc changes nothing";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_FALSE(l.IsEditingLabel());

  rename("a.txt", "c.txt");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b.txt", "c.txt"}));
  EXPECT_EQ(l.Rows().FindName("c.txt") >= 0, true);
}

// The editor took 64 characters and dropped the rest of what was typed, so
// a longer name was cut without a word. Now the whole typed name reaches
// the track: kept when a file system holds it, refused in words when none
// does.
TEST_F(FileListTest, ATypedNameIsNeverCutByTheEditor) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "a")));
  CViewImageFileList& l = List();
  auto type = [&](const std::string& from, const std::string& to) {
    ui::ListCtrl c = l.GetListCtrl();
    ASSERT_TRUE(c.EditLabel(l.Rows().FindName(from)));
    QWidget* editor = c.GetEditControl().widget();
    ASSERT_NE(editor, nullptr);
    c.GetEditControl().SetWindowText("");
    QTest::keyClicks(editor, QString::fromStdString(to));
    EXPECT_EQ(c.GetEditControl().GetWindowText(), to);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  };
  const std::string tooLong = std::string(296, 'a') + ".txt";
  type("a.txt", tooLong);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt"}));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_TRUE(contains({ui_.asked[0].text}, "255 bytes")) << ui_.asked[0].text;

  const std::string kept = std::string(100, 'k') + ".txt";
  type("a.txt", kept);
  EXPECT_EQ(Entries(), (std::vector<std::string>{kept}));
  EXPECT_EQ(ui_.asked.size(), 1u);
}

TEST_F(FileListTest, NewFolderTakesTheFirstFreeNameAndStartsItsRename) {
  ASSERT_TRUE(doc->NewDirectory("Folder"));
  ASSERT_TRUE(doc->NewDirectory("folder1"));
  CViewImageFileList& l = List();
  l.OnNewFolder();
  EXPECT_TRUE(contains(Entries(), "Folder2\\"));
  EXPECT_TRUE(l.IsEditingLabel()) << "the new folder's name is edited at once";
  EXPECT_TRUE(l.GetListCtrl().CancelEditLabel());
}

TEST_F(FileListTest, RockRidgeOnSeveralRowsKeepsEachEntrysSpecialBits) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "a")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", "b")));
  RockRidge(true);
  ASSERT_TRUE(doc->SetFileModeOwnerGroup("a.txt", 04755, 5, 6, 0));
  ASSERT_TRUE(doc->SetFileModeOwnerGroup("b.txt", 0644, 7, 8, 0));
  List();
  Select({"a.txt", "b.txt"});
  std::string shownName;
  services.modal.byTemplate[IDD_UNIX_RR_PROPERTIES] = [&](ui::Dialog& d) {
    shownName = d.GetDlgItemText(IDC_RRPROP_NAME);
    EXPECT_EQ(d.GetDlgItemText(IDC_RRPROP_OWNER_ID), "5") << "the first entry's own values";
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_RRPROP_OWNER_X));
    d.CheckDlgButton(IDC_RRPROP_OTHER_R, false);
    d.CheckDlgButton(IDC_RRPROP_OTHER_X, false);
    d.SetDlgItemText(IDC_RRPROP_OWNER_ID, "100");
    d.SetDlgItemText(IDC_RRPROP_GROUP_ID, "200");
    d.ClickDlgButton(ui::IDOK);
  };
  List().OnRockRidgeProperties();
  EXPECT_EQ(shownName, "Multiple files or folders are selected");
  auto entry = [&](const std::string& name) {
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info))
      if (name == info.FileName)
        return info;
    return FileInfo_t{};
  };
  EXPECT_EQ(entry("a.txt").FileMode & 07777u, 04750u) << "setuid stays";
  EXPECT_EQ(entry("b.txt").FileMode & 07777u, 0750u);
  EXPECT_EQ(Value(entry("b.txt").FileUID), 100);
  EXPECT_EQ(Value(entry("a.txt").FileGID), 200);
  EXPECT_TRUE(MainEnabled());

  // Cancel changes nothing.
  services.modal.byTemplate[IDD_UNIX_RR_PROPERTIES] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_RRPROP_OWNER_ID, "1");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  List().OnRockRidgeProperties();
  EXPECT_EQ(Value(entry("b.txt").FileUID), 100);
}

// The VIDEO_TS folder in the root of a video track is never deleted: the
// rest of the selection goes, and the refusal is said once. Delete on a
// selection whose first row is VIDEO_TS once did nothing and said nothing.
TEST_F(FileListTest, DeletingInAVideoTrackKeepsVideoTSAndSaysSoOnce) {
  MakeDoc();
  ASSERT_TRUE(doc->NewVideoProject(true, work.string(), "Movie", "2298496"));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->IsVideoTrack(doc->GetCurrentTrack()));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  ASSERT_TRUE(doc->NewDirectory("VIDEO_TS"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("notes.txt", "n")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("extra.txt", "e")));
  const std::string refused = "It is not allowed to delete the VIDEO_TS directory.";
  Select({"VIDEO_TS"});
  ASSERT_TRUE(Enabled(res::ID_EDIT_DELETE));
  List().OnDelete();
  EXPECT_TRUE(contains(Entries(), "VIDEO_TS"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{refused});

  ui_.asked.clear();
  Select({"VIDEO_TS", "notes.txt", "extra.txt"});
  ASSERT_TRUE(Enabled(res::ID_EDIT_DELETE));
  List().OnDelete();
  const std::vector<std::string> left = Entries();
  EXPECT_TRUE(contains(left, "VIDEO_TS"));
  EXPECT_FALSE(contains(left, "notes.txt"));
  EXPECT_FALSE(contains(left, "extra.txt"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{refused});
  EXPECT_TRUE(MainEnabled());
}

// A disc image opened as a project shows the image's own size, not the
// medium's (a small ISO on a CD once read 703.12 MB). A cut ISO, whose
// descriptor is intact, is still guessed as the data track it was, and then
// refused in the engine's words: it no longer holds whole sectors, and
// would reach a disc as a torn track.
TEST_F(FileListTest, AnImageOpenedAsAProjectShowsItsOwnSize) {
  doc->CloseVolume(host.projectType);
  struct Case {
    const char* name;
    int cut;
  } cases[] = {{"small.iso", 0}, {"cut.iso", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path image = sources / c.name;
    std::string bytes(1690 * 2048 - c.cut, '\0');
    bytes.replace(16 * 2048, 7,
                  std::string("\x01"
                              "CD001"
                              "\x01",
                              7));
    std::ofstream(image, std::ios::binary) << bytes;
    int guessedType = 0;
    dialogs.externalImage = [&](ExtVolInfo& v) {
      EXPECT_EQ(v.medium, EXT_MEDIUM_CD);
      guessedType = v.trackType;
      return true;
    };
    host.projectType = kProjectExternalImage;
    list.reset();
    ui_.asked.clear();
    const bool opened = MakeDoc().OpenVolume(kProjectExternalImage, image.string());
    EXPECT_EQ(guessedType, 1);
    if (c.cut) {
      EXPECT_FALSE(opened);
      ASSERT_EQ(ui_.asked.size(), 1u);
      EXPECT_NE(ui_.asked[0].text.find("does not hold whole sectors of 2048 bytes"),
                std::string::npos)
          << ui_.asked[0].text;
      continue;
    }
    ASSERT_TRUE(opened);
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->OpenTrack(1));
    const ui::ListCtrl l = List().GetListCtrl();
    ASSERT_EQ(l.GetItemCount(), 1);
    EXPECT_EQ(List().Layout(), CViewImageFileList::kPhysicalLayout);
    EXPECT_EQ(l.GetItemText(0, 1), "Data track");
    EXPECT_EQ(l.GetItemText(0, 2), "3.30 MB");
    EXPECT_EQ(l.GetItemText(0, 3), "2048");
    list.reset();
    doc->CloseVolume(host.projectType);
  }
}

TEST_F(FileListTest, DropOnAnAudioTrackRefusesFoldersAndAsksOnce) {
  dialogs = {};
  NewProject(Choices(20, work.string(), "Audio"));
  ASSERT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("first.wav")));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  ui_.answers = {ui::IDNO};  // a new track for every file
  List().OnDropFiles({Folder("Dir"), Tone("one.wav"), Tone("two.wav")});
  std::vector<std::string> texts = BoxTexts();
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) {
                            return t.find("Can not copy directories") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) {
                            return t.find("Do you want to add the selected files") !=
                                   std::string::npos;
                          }),
            1)
      << "asked once, the answer holds for the later files";
  doc->RefreshProject(false);
  EXPECT_EQ(doc->GetTrackCount(), 3);
  EXPECT_TRUE(MainEnabled());
}

// A disc's track added as a new track of a volume of 99 tracks went into
// the selected track without a word: it is refused with the engine's
// reason, and the selected track keeps what it had.
TEST_F(FileListTest, ADiscTrackThatFindsNoNewTrackGoesNowhereElse) {
  dialogs = {};
  NewProject(Choices(20, work.string(), "Full"));
  ASSERT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("first.wav")));
  TKError_t err{};
  for (uint16_t n = 2; n <= 99; ++n)
    ASSERT_TRUE(doc->TrackImage()->mf_NewVirt(TK_TRACK_AUDIO, n, 0, 0, nullptr, &err))
        << n << ": " << err.ErrorText;
  doc->RefreshProject(false);
  ASSERT_EQ(doc->GetTrackCount(), 99);
  ASSERT_TRUE(doc->OpenTrack(1));
  List();
  ui_.asked.clear();
  EXPECT_TRUE(List().AddTrackFile(Tone("ripped.wav"), "", "", false, true, true));
  EXPECT_EQ(Sources(1), std::vector<std::string>{"first.wav"});
  EXPECT_EQ(doc->GetTrackCount(), 99);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find("ripped.wav could not be added"), std::string::npos)
      << ui_.asked[0].text;
  EXPECT_NE(ui_.asked[0].text.find("99 tracks"), std::string::npos) << ui_.asked[0].text;
}

// On an audio track one selected file is played from its source, and the
// declick tool (while its program is in the program folder) runs on the
// source; when the tool has ended the project takes the changed file, and
// a file whose source went is kept and named.
TEST_F(FileListTest, AnAudioFileIsPlayedAndDeclickedFromItsSource) {
  dialogs = {};
  NewProject(Choices(20, work.string(), "Audio"));
  ASSERT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
  const std::string first = Tone("first.wav");
  const std::string second = Tone("second.wav");
  ASSERT_TRUE(doc->CopyFileToImage(first));
  ASSERT_TRUE(doc->CopyFileToImage(second));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  List().Refresh();
  auto run = [&](int id) { return ui::DispatchChain({&List()}, id); };
  auto entrySize = [&](const std::string& name) {
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info))
      if (name == info.FileName)
        return info.FileSize;
    return uint64_t{0};
  };

  Select({"second.wav"});
  EXPECT_FALSE(run(res::ID_VIEW_PLAY)) << "no player in the program";
  std::vector<std::string> played;
  CKELNProjectListBase::SetPlayer([&](const std::string& file) { played.push_back(file); });
  EXPECT_TRUE(run(res::ID_VIEW_PLAY));
  EXPECT_EQ(played, std::vector<std::string>{second});
  Select({"first.wav", "second.wav"});
  EXPECT_FALSE(run(res::ID_VIEW_PLAY)) << "one file at a time";
  CKELNProjectListBase::SetPlayer({});

  Select({"first.wav"});
  const std::filesystem::path program = keln::test::freshFolder("program");
  host.programFolder = program.string();
  EXPECT_FALSE(run(res::ID_VIEW_DECLICK)) << "the tool is not in the program folder";
  std::ofstream(program / "algoclic") << "#!/bin/sh\n";
  std::filesystem::permissions(program / "algoclic", std::filesystem::perms::owner_all);
  ASSERT_TRUE(run(res::ID_VIEW_DECLICK));
  ASSERT_EQ(ui_.runs.size(), 1u);
  EXPECT_EQ(ui_.runs[0].program, (program / "algoclic").string());
  ASSERT_FALSE(ui_.runs[0].arguments.empty());
  EXPECT_EQ(ui_.runs[0].arguments[0], first);
  EXPECT_EQ(ui_.runs[0].owner.window, &List());

  // The tool made the file longer; the runner tells the list it has ended.
  const uint64_t before = entrySize("first.wav");
  Tone("first.wav", 0.5);
  std::filesystem::remove(second);
  List().SendMessage(ui::WM_EXTPROG_ENDED, 0, 0);
  EXPECT_EQ(entrySize("first.wav"), std::filesystem::file_size(first));
  EXPECT_GT(entrySize("first.wav"), before);
  EXPECT_GT(entrySize("second.wav"), 0u) << "kept although its source is gone";
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("second.wav"), std::string::npos);
  EXPECT_EQ(texts[0].find("first.wav"), std::string::npos);
}

// The audio track's menu: "Audio filters" in place of the second separator,
// holding Declick; it and Play are greyed unless exactly one row is selected.
TEST_F(FileListTest, TheAudioMenuOffersDeclickUnderAudioFilters) {
  dialogs = {};
  NewProject(Choices(20, work.string(), "Audio"));
  ASSERT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("a.wav")));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("b.wav")));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  List().Refresh();
  auto showMenu = [&] {
    static_cast<ui::Wnd&>(List()).OnContextMenu(0, QPoint(-1, -1));
    EXPECT_FALSE(services.menus.shown.empty());
    return services.menus.shown.empty() ? std::vector<ui::PopupItem>{}
                                        : services.menus.shown.back().items;
  };
  Select({"a.wav"});
  std::vector<ui::PopupItem> items = showMenu();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[5].text, "&Audio filters");
  ASSERT_EQ(items[5].popup.size(), 1u);
  EXPECT_EQ(items[5].popup[0].id, res::ID_VIEW_DECLICK);
  EXPECT_EQ(items[5].popup[0].text, "&Declick");
  EXPECT_TRUE(items[5].enabled);

  Select({"a.wav", "b.wav"});
  items = showMenu();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_FALSE(items[5].enabled);
  EXPECT_FALSE(items[4].enabled) << "Play";
}

// A session appended to a disc of two files: the project is made as
// File > Append Session makes it, on the blank disc of a writer that the
// test writes first.
class AppendedSessionListTest : public OneWriterWorld, public FileListTest {
 protected:
  AppendedSessionListTest() : OneWriterWorld("", "writemethods = 0x7b11007f\n") {}
  void TearDown() override {
    list.reset();
    doc.reset();
    recorder.reset();
    FileListTest::TearDown();
  }
  // A disc whose one session holds a.txt and b.txt in a track of `type`.
  void WriteTwoFileDisc(int type = TK_TRACK_DATA_ISO9660) {
    recorder = std::make_unique<CRecorder>(api_.get(), 1);
    const tagKelnDeviceInfo_t at{11, 0, 1, 0};
    TKError_t err{};
    ASSERT_TRUE(recorder->mf_OpenDrive(&at, &err, KELN_MODE_OWN)) << err.ErrorText;
    ASSERT_TRUE(recorder->mf_SetMultiSession(1));
    for (const std::string& line :
         {std::string("NEWVOL One"), "NEWTRK " + std::to_string(type),
          "COPY \"" + TextFile("a.txt", "alpha") + "\"",
          "COPY \"" + TextFile("b.txt", "beta") + "\"", std::string("CLOSEVOL")})
      ASSERT_TRUE(api_->mf_ParseCommand(line.c_str(), api_->mf_GetCommandMode(), &err, nullptr))
          << line << ": " << err.ErrorText;
    ASSERT_NE(recorder->mf_WriteVolume(1, "One", &err, 16), 0) << err.ErrorText;
  }

  void AskForSessionTwo() {
    host.lockable = recorder.get();
    doc->Dialogs().append = [](CRecorder*) {
      AppendTarget target;
      target.volumeName = "SESSION02";
      target.trackType = TK_TRACK_DATA_ISO9660;
      return std::optional<AppendTarget>(target);
    };
  }

  std::unique_ptr<CRecorder> recorder;
};

// The earlier session's files are in the list, marked as such; what the
// project adds is new.
TEST_F(AppendedSessionListTest, EarlierFilesArePrevSessionAndAddedOnesNew) {
  WriteTwoFileDisc();
  AskForSessionTwo();
  ASSERT_TRUE(doc->AppendSession());
  ASSERT_TRUE(doc->OpenTrack(1));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("c.txt", "gamma")));
  doc->RefreshProject(false);

  const ui::ListCtrl l = List().GetListCtrl();
  ASSERT_EQ(l.GetItemCount(), 3);
  for (const auto& [name, mark] : {std::pair<std::string, std::string>{"a.txt", "Prev. session"},
                                   {"b.txt", "Prev. session"},
                                   {"c.txt", "New"}}) {
    const int row = List().Rows().FindName(name);
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(l.GetItemText(row, COL_NEW_OLD), mark) << name;
  }
}

// A session appended to an ISO/UDF disc keeps both file systems, so the
// project stays an ISO/UDF one. The append asks for a mode 1 data track,
// and the session was written as ISO 9660 alone: the project turned
// "CD-ROM (ISO)" ("DVD-ROM (ISO)" on a DVD) without a word.
TEST_F(AppendedSessionListTest, AnIsoUdfDiscStaysAnIsoUdfProject) {
  WriteTwoFileDisc(TK_TRACK_DATA_ISO_UDF);
  AskForSessionTwo();
  ASSERT_TRUE(doc->AppendSession());
  EXPECT_EQ(doc->GetProjectType(), 11) << "CD-ROM (ISO/UDF)";
  ASSERT_TRUE(doc->OpenTrack(1));
  EXPECT_EQ(List().GetListCtrl().GetItemCount(), 2) << "the earlier files are there";
}

// A disc whose first session cannot be carried (its volume descriptors
// gone, or a.txt's records pointing past the disc's end) once gave a project
// that started empty, or one whose a.txt would read what lies there: the
// append is refused with the reason, and no project is left open.
TEST_F(AppendedSessionListTest, AnEarlierSessionThatCannotBeCarriedIsRefusedInWords) {
  WriteTwoFileDisc();
  const std::filesystem::path track =
      std::filesystem::path(std::getenv("KELN_ENGINE_STATE")) / "discs" / "cd" / "track01.iso";
  const std::string sound = keln::test::readFile(track);
  struct Case {
    const char* name;
    std::function<bool(std::string&)> damage;
    const char* why;
  };
  const Case cases[] = {
      {"no volume descriptors",
       [](std::string& b) { return b.replace(16 * 2048, 2048, std::string(2048, '\0')), true; },
       "cannot be read"},
      {"a file past the disc's end",
       [](std::string& b) { return keln::test::pointFileRecords(b, "a.txt", 400000, 5) > 0; },
       "/a.txt"},
  };
  AskForSessionTwo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = sound;
    ASSERT_TRUE(c.damage(bytes));
    std::ofstream(track, std::ios::binary | std::ios::trunc) << bytes;
    ui_.asked.clear();

    EXPECT_FALSE(doc->AppendSession());
    ASSERT_EQ(ui_.asked.size(), 1u)
        << ::testing::PrintToString(ui_.engineMessages) << " " << host.lockable;
    EXPECT_EQ(ui_.asked[0].caption, "Append to Volume");
    EXPECT_TRUE(contains({ui_.asked[0].text}, "cannot be carried into a new session"))
        << ui_.asked[0].text;
    EXPECT_TRUE(contains({ui_.asked[0].text}, c.why)) << ui_.asked[0].text;
    EXPECT_FALSE(doc->IsProjectOpen());
  }
}

// Append Session on a writer whose tray is open, or whose disc cannot be
// read (the world's fault), once did nothing visible: it says why in the
// engine's words, asks nothing and leaves no project open.
class AppendWithoutADiscTest : public OneWriterWorld, public FileListTest {
 protected:
  explicit AppendWithoutADiscTest(const std::string& world = "") : OneWriterWorld(world) {}
  void TearDown() override {
    doc.reset();
    recorder.reset();
    FileListTest::TearDown();
  }
  void AppendSaysWhy(const std::string& why) {
    recorder = std::make_unique<CRecorder>(api_.get(), 1);
    const tagKelnDeviceInfo_t at{11, 0, 1, 0};
    TKError_t err{};
    ASSERT_TRUE(recorder->mf_OpenDrive(&at, &err, KELN_MODE_OWN)) << err.ErrorText;
    if (ejected) {
      ASSERT_TRUE(recorder->mf_Eject(&err)) << err.ErrorText;
    }
    host.lockable = recorder.get();
    bool asked = false;
    doc->Dialogs().append = [&](CRecorder*) {
      asked = true;
      return std::optional<AppendTarget>();
    };
    ui_.asked.clear();
    EXPECT_FALSE(doc->AppendSession());
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].caption, "Append to Volume");
    EXPECT_NE(ui_.asked[0].text.find(why), std::string::npos) << ui_.asked[0].text;
    EXPECT_FALSE(doc->IsProjectOpen());
    EXPECT_FALSE(asked);
    EXPECT_TRUE(MainEnabled());
  }
  bool ejected = false;
  std::unique_ptr<CRecorder> recorder;
};

TEST_F(AppendWithoutADiscTest, AnOpenTraySaysThereIsNoDisc) {
  ejected = true;
  AppendSaysWhy("no disc");
}

class AppendFromAnUnreadableDriveTest : public AppendWithoutADiscTest {
 protected:
  AppendFromAnUnreadableDriveTest()
      : AppendWithoutADiscTest(
            "\n[fault unreadable]\nop = info\ntarget = writer\n"
            "text = The drive does not answer\n") {}
};

TEST_F(AppendFromAnUnreadableDriveTest, SaysTheEnginesReason) {
  AppendSaysWhy("The drive does not answer");
}

}  // namespace
}  // namespace project::test

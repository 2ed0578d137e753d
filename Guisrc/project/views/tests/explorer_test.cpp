// The explorer panes: their rules from tables, and the folder tree and file
// list offscreen over the real engine's simulated drives (each shown in the
// mount folder the engine reports): what a drive's selection reads, shows
// and labels, the drive's read tries put back, Ctrl+C into the project's
// file list, and a refresh that keeps the folder.
#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfoldertree.h>
#include <kelnapi/recorder.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <app/testing/datavolume.h>
#include <project/model/tests/trackfixture.h>
#include <project/views/explorerrules.h>
#include <project/views/formviewexplorerlist.h>
#include <project/views/formviewexplorertree.h>
#include <project/views/projectviewids.h>
#include <project/views/tests/enginedrives.h>
#include <project/views/viewimagefilelist.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- rules

TKDiscInfoEx_t Disc(uint32_t kind, uint8_t sessions, uint8_t tracks, uint64_t media) {
  // Only kind, session count, track count and media flags are set and the rest is
  // value-initialised; firstWritable is -1, which the media-name table below pairs with the
  // read-only names, so every label built from this helper reads "CD-ROM" or "DVD-ROM".
  TKDiscInfoEx_t d{};
  d.discKind = kind;
  d.sessionCount = sessions;
  d.trackCount = tracks;
  d.mediaFlags = media;
  d.firstWritable = -1;
  return d;
}

// Each row gives ExplorerSelectionFor's three inputs (drive or host folder, how the read went, the
// disc) and the four outputs expected of it: whether the explorer list shows, what the
// disc-information pane shows, the tree label and whether the selected path is kept.
TEST(ExplorerRulesTest, SelectionOutcomes) {
  const ExplorerDrive drive{"/mnt/e", "KELN DVD Writer"};
  const uint64_t cd = TK_MEDIA_LO_CD;
  const uint64_t dvd = TK_MEDIA_LO_DVD;
  struct Case {
    const char* name;
    bool isDrive;
    DriveRead read;
    TKDiscInfoEx_t disc;
    bool explorerList;
    DiscInfoShows shows;
    std::string label;
    bool keepPath;
  };
  // Only a locked drive and an empty drive drop the path. A one-session, one-track data disc opens
  // the list, while two data tracks or an audio CD show tracks. An audio DVD (kind 0 on DVD flags)
  // and a blank disc (kind 1, no sessions) show properties.
  const Case cases[] = {
      {"a folder of the host",
       false,
       DriveRead::NoRecorder,
       {},
       true,
       DiscInfoShows::Nothing,
       "",
       true},
      {"a drive a command holds",
       true,
       DriveRead::NoRecorder,
       {},
       false,
       DiscInfoShows::DeviceLocked,
       "Device locked (KELN DVD Writer)",
       false},
      {"no disc",
       true,
       DriveRead::NoDisc,
       {},
       false,
       DiscInfoShows::NoDisc,
       "No Disc Loaded (KELN DVD Writer)",
       false},
      {"a data disc of one session", true, DriveRead::Read, Disc(4, 1, 1, dvd), true,
       DiscInfoShows::Nothing, "DVD-ROM (KELN DVD Writer)", true},
      {"a data CD of two tracks in one session", true, DriveRead::Read, Disc(4, 1, 2, cd), false,
       DiscInfoShows::Tracks, "CD-ROM (KELN DVD Writer)", true},
      {"an audio CD", true, DriveRead::Read, Disc(0, 1, 1, cd), false, DiscInfoShows::Tracks,
       "CD-ROM (KELN DVD Writer)", true},
      {"an audio DVD of its own kind", true, DriveRead::Read, Disc(0, 1, 3, dvd), false,
       DiscInfoShows::Properties, "DVD-ROM (KELN DVD Writer)", true},
      {"a blank disc", true, DriveRead::Read, Disc(1, 0, 0, cd), false, DiscInfoShows::Properties,
       "CD-ROM (KELN DVD Writer)", true},
  };
  // The host-folder row passes std::nullopt, so its read and disc fields are never looked at.
  // Every expectation streams the case name so a failing row names itself.
  for (const Case& c : cases) {
    const ExplorerSelection s = ExplorerSelectionFor(
        c.isDrive ? std::optional<ExplorerDrive>(drive) : std::nullopt, c.read, c.disc);
    EXPECT_EQ(s.explorerList, c.explorerList) << c.name;
    EXPECT_EQ(s.shows, c.shows) << c.name;
    EXPECT_EQ(s.label, c.label) << c.name;
    EXPECT_EQ(s.keepPath, c.keepPath) << c.name;
  }
}

TEST(ExplorerRulesTest, MediaNamesDriveFoldersAndCopies) {
  struct Media {
    uint64_t flags;
    uint8_t layers;
    int32_t firstWritable;
    const char* name;
  };
  // The name comes from flags, layers and firstWritable together: CD flags give "CD-ROM" at -1 and
  // "CD-R" at 0, adding the erasable flag gives "CD-RW", and two layers add " DL". The high media
  // flags are shifted 32 bits into the upper half of mediaFlags.
  const Media media[] = {
      {TK_MEDIA_LO_CD, 1, -1, "CD-ROM"},
      {TK_MEDIA_LO_CD, 1, 0, "CD-R"},
      {TK_MEDIA_LO_CD | TK_MEDIA_LO_ERASABLE, 1, 0, "CD-RW"},
      {TK_MEDIA_LO_DVDR, 2, 0, "DVD-R DL"},
      {TK_MEDIA_LO_DVDPRW, 1, 0, "DVD+RW"},
      {TK_MEDIA_LO_DVD, 1, -1, "DVD-ROM"},
      {uint64_t{TK_MEDIA_HI_BD_R} << 32, 1, 0, "BD-R"},
      {uint64_t{TK_MEDIA_HI_HDDVD_ROM} << 32, 1, -1, "HD DVD-ROM"},
  };
  for (const Media& m : media) {
    TKDiscInfoEx_t d{};
    d.mediaFlags = m.flags;
    d.layerCount = m.layers;
    d.firstWritable = m.firstWritable;
    EXPECT_EQ(DiscMediaTypeName(d), m.name);
  }

  // DriveAt matches the drive's own folder even with a trailing slash, but not a folder inside it
  // and not an empty path. CopyablePaths drops the drive's folder and, as the expected list shows,
  // "/media/", keeping the host files in order.
  const std::vector<ExplorerDrive> drives{{"/state/mounts/1", "Writer"}};
  EXPECT_TRUE(DriveAt(drives, "/state/mounts/1/"));
  EXPECT_FALSE(DriveAt(drives, "/state/mounts/1/inside")) << "only the drive's own folder";
  EXPECT_FALSE(DriveAt(drives, ""));
  EXPECT_EQ(CopyablePaths({"/state/mounts/1", "/home/a.wav", "/home/b.txt", "/media/"}, drives),
            (std::vector<std::string>{"/home/a.wav", "/home/b.txt"}));
  // The list label uses the same "Device locked (name)" form as the tree's selection label.
  EXPECT_EQ(DriveListLabel(drives[0], false), "Writer");
  EXPECT_EQ(DriveListLabel(drives[0], true), "Device locked (Writer)");
}

// ---------------------------------------------------------------- panes

class ExplorerTest : public TrackDocTest {
 protected:
  // Three drives are added, each opening its own recorder at targets 1 to 3. The list is built
  // before the tree because the tree is handed the list's file control. The tree is shown last, so
  // its initial update already sees the drives and the file list.
  void SetUp() override {
    TrackDocTest::SetUp();
    drives.Add(api_.get(), "E:", 1, "KELN DVD Writer");
    drives.Add(api_.get(), "F:", 2, "KELN BD Writer");
    drives.Add(api_.get(), "G:", 3, "KELN DVD Reader");
    host = std::make_unique<QWidget>();
    host->resize(800, 400);
    host->show();
    list = Make<CFormViewExplorerList>();
    list->SetDrives(&drives);
    tree = std::make_unique<CFormViewExplorerTree>();
    tree->SetDrives(&drives);
    tree->SetFileList(list->Files());
    Show(*tree);
  }
  // The tree is reset before the list because it holds the list's file control. The host goes
  // last, as every view was created with it as parent.
  void TearDown() override {
    tree.reset();
    list.reset();
    files.reset();
    host.reset();
    TrackDocTest::TearDown();
  }
  template <typename V>
  std::unique_ptr<V> Make() {
    auto view = std::make_unique<V>();
    Show(*view);
    return view;
  }
  // Create needs the host and a context carrying the document; the initial update is sent only
  // once the window exists and is shown. A failing ASSERT_TRUE here returns from this helper only,
  // and the test goes on.
  template <typename V>
  void Show(V& view) {
    ui::CreateContext context;
    context.document = doc.get();
    ASSERT_TRUE(view.Create(host.get(), context));
    view.GetSafeHwnd()->resize(400, 400);
    view.GetSafeHwnd()->show();
    view.SendInitialUpdate();
  }
  // Gives the mount folder the engine reported for that row's drive, which is the path the tree
  // and list show it under.
  std::string Folder(int row) { return drives.rows[static_cast<std::size_t>(row)].drive.folder; }
  std::string Label(const std::string& path) {
    ui::TreeCtrl& t = tree->Folders()->Tree();
    return t.GetItemText(tree->Folders()->FindItem(path));
  }

  // Each view keeps a pointer to drives through SetDrives, so drives must outlive both views.
  EngineDrives drives;
  ui::testing::ScopedServices services;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CFormViewExplorerList> list;
  std::unique_ptr<CFormViewExplorerTree> tree;
  std::unique_ptr<CViewImageFileList> files;
};

// Each drive shows beside the host's folders under its name; selecting it
// reads its disc (opening nothing else) and says what it found; a host
// folder is no drive. Every read puts the drive's own try count back.
TEST_F(ExplorerTest, SelectingDrivesReadsTheirDiscsAndLabelsThem) {
  // The 7 is only a marker: after the drives have been read, each recorder must report it again.
  for (auto& r : drives.rows)
    ASSERT_TRUE(r.recorder->mf_SetDiscInfoRetries(7));
  EXPECT_EQ(Label(Folder(0)), "KELN DVD Writer");
  // The first label is the bare name, built without TakeFreeRecorder.
  EXPECT_EQ(drives.taken, 0) << "labels read no drive";

  // E: holds a blank CD-R, so it shows properties and keeps its path.
  ASSERT_TRUE(tree->Folders()->SelectPath(Folder(0)));
  EXPECT_EQ(Label(Folder(0)), "CD-R (KELN DVD Writer)");
  EXPECT_EQ(tree->DiscInfoShown(), DiscInfoShows::Properties) << "a blank disc";
  EXPECT_EQ(tree->SelectedPath(), Folder(0));

  // G: holds a disc of files, so the list moves into the drive's folder.
  ASSERT_TRUE(tree->Folders()->SelectPath(Folder(2)));
  EXPECT_EQ(Label(Folder(2)), "DVD-ROM (KELN DVD Reader)");
  EXPECT_EQ(tree->DiscInfoShown(), DiscInfoShows::Nothing) << "a disc of files shows its files";
  EXPECT_EQ(list->Files()->GetFolder(), Folder(2));

  // F: has no disc, so the selected path is dropped and reads as empty.
  ASSERT_TRUE(tree->Folders()->SelectPath(Folder(1)));
  EXPECT_EQ(Label(Folder(1)), "No Disc Loaded (KELN BD Writer)");
  EXPECT_EQ(tree->DiscInfoShown(), DiscInfoShows::NoDisc);
  EXPECT_EQ(tree->SelectedPath(), "");

  // With the row locked, TakeFreeRecorder returns nullptr, so this selection counts no take.
  drives.rows[0].locked = true;
  ASSERT_TRUE(tree->Folders()->SelectPath(Folder(0)));
  EXPECT_EQ(Label(Folder(0)), "Device locked (KELN DVD Writer)");
  EXPECT_EQ(tree->DiscInfoShown(), DiscInfoShows::DeviceLocked);

  ASSERT_TRUE(tree->Folders()->SelectPath(work.string()));
  EXPECT_EQ(tree->DiscInfoShown(), DiscInfoShows::Nothing);
  EXPECT_EQ(tree->SelectedPath(), work.string());

  // E:, G: and F: are each taken once; neither the locked E: nor the host folder counts. Each take
  // is matched by a GiveBack.
  EXPECT_EQ(drives.taken, 3);
  EXPECT_EQ(drives.givenBack, drives.taken);
  for (auto& r : drives.rows)
    EXPECT_EQ(r.recorder->mf_GetDiscInfoRetries(), 7) << r.drive.name;
}

// The list labels a drive's folder by name, or as locked after a refresh;
// Ctrl+C hands the selected files, not the drive's folder, to the
// project's list, and nothing at all when nothing is selected.
TEST_F(ExplorerTest, CopyAddsTheSelectedFilesToTheProject) {
  // The callback counts how often the list asks for the project's list, so the test can tell
  // whether a copy ever reached the project.
  NewProject(Choices(12, work.string(), "Data"));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  files = Make<CViewImageFileList>();
  int asked = 0;
  list->SetProjectList([&] {
    ++asked;
    return files.get();
  });
  // The parent of a drive's folder holds every drive folder, so the list shows them beside the two
  // new files.
  const fs::path shown = fs::path(Folder(0)).parent_path();
  const fs::path a = shown / "a.txt", b = shown / "b.txt";
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  ASSERT_TRUE(list->Files()->SetFolder(shown.string()));
  ui::ListCtrl rows = list->Files()->List();
  // Finds the row whose path matches and returns its first cell, or "(none)" if no row matches.
  auto text = [&](const std::string& path) {
    for (int r = 0; r < rows.GetItemCount(); ++r)
      if (list->Files()->GetItemPath(r) == path)
        return rows.GetItemText(r, 0);
    return std::string("(none)");
  };
  EXPECT_EQ(text(Folder(0)), "KELN DVD Writer");
  drives.rows[0].locked = true;
  EXPECT_TRUE(list->RunCommand(res::ID_VIEW_REFRESH));
  EXPECT_EQ(text(Folder(0)), "Device locked (KELN DVD Writer)");
  // The list reads locks through IsLocked alone, so refreshing a locked label still takes no
  // recorder.
  EXPECT_EQ(drives.taken, 0) << "the list's labels open no recorder";

  // With nothing selected the command still succeeds, but never asks for the project's list.
  EXPECT_TRUE(list->RunCommand(res::ID_EDIT_COPY_TO_PROJECT));
  EXPECT_EQ(asked, 0) << "nothing selected, nothing added";

  // Select all also selects the drive folders, yet only a.txt and b.txt become entries, because
  // the drive folders are dropped as in CopyablePaths.
  EXPECT_TRUE(list->RunCommand(res::ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(list->RunCommand(res::ID_EDIT_COPY_TO_PROJECT));
  EXPECT_EQ(asked, 1);
  std::vector<std::string> names = Entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A track that is a physical image takes no files: Ctrl+C onto its list
// adds nothing and tells of no failure, as a drop there is refused (it once
// handed every file to the engine, which refused each one in a box).
TEST_F(ExplorerTest, CopyOntoAPhysicalImageTrackAddsNothing) {
  // The image file is sized to 300 sectors of 2048 bytes, 614400 bytes in all. The track is opened
  // and checked to be physical and to refuse files.
  NewProject(Choices(12, work.string(), "Data"));
  const fs::path image = sources / "track.iso";
  std::ofstream(image).close();
  fs::resize_file(image, 300 * 2048);
  ASSERT_TRUE(doc->NewExternalTrack(image.string(), 1, 1, 2048, 0, 0, 300, true));
  doc->RefreshProject(false);
  const int tracks = doc->GetTrackCount();
  ASSERT_TRUE(doc->OpenTrack(tracks));
  ASSERT_FALSE(doc->IsVirtualTrack());
  files = Make<CViewImageFileList>();
  ASSERT_FALSE(files->AcceptsFiles());
  list->SetProjectList([&] { return files.get(); });
  const fs::path shown = keln::test::freshFolder("to copy");
  std::ofstream(shown / "a.txt") << "a";
  std::ofstream(shown / "b.txt") << "b";
  ASSERT_TRUE(list->Files()->SetFolder(shown.string()));
  EXPECT_TRUE(list->RunCommand(res::ID_EDIT_SELECT_ALL));
  // Two paths are ready to copy, so empty message lists below mean the copy was refused quietly,
  // not that nothing was chosen.
  ASSERT_EQ(list->PathsToCopy().size(), 2u);

  EXPECT_TRUE(list->RunCommand(res::ID_EDIT_COPY_TO_PROJECT));
  EXPECT_TRUE(ui_.asked.empty()) << ui_.asked.size() << " message(s)";
  EXPECT_TRUE(ui_.engineMessages.empty()) << ui_.engineMessages.size() << " engine message(s)";
  EXPECT_EQ(doc->GetTrackCount(), tracks);
}

// Refresh (the button or F5) reads the drives and folders again and keeps
// the folder selected; the list's view commands check the view shown.
TEST_F(ExplorerTest, RefreshKeepsTheFolderAndViewsAreChecked) {
  // The folder is two levels below work. Both the form button and the refresh command must leave
  // it selected, and the list follows the tree.
  const fs::path deep = work / "x" / "y";
  fs::create_directories(deep);
  ASSERT_TRUE(tree->Folders()->SelectPath(deep.string()));
  tree->Form().ClickDlgButton(IDC_EXPLORER_TREE_REFRESH);
  EXPECT_EQ(tree->Folders()->GetSelectedPath(), deep.string());
  EXPECT_TRUE(tree->RunCommand(res::ID_VIEW_REFRESH));
  EXPECT_EQ(tree->Folders()->GetSelectedPath(), deep.string());
  EXPECT_EQ(list->Files()->GetFolder(), deep.string());

  // After switching to list view, the update rules check List (1) and clear Details (0). Level up
  // moves the list from y to its parent x.
  EXPECT_TRUE(list->RunCommand(res::ID_VIEW_LIST));
  ui::CmdUI details(res::ID_VIEW_DETAILS), asList(res::ID_VIEW_LIST);
  EXPECT_TRUE(list->RunUpdateRule(details));
  EXPECT_TRUE(list->RunUpdateRule(asList));
  EXPECT_EQ(details.check(), 0);
  EXPECT_EQ(asList.check(), 1);
  EXPECT_TRUE(list->RunCommand(res::ID_VIEW_LEVEL_UP));
  EXPECT_EQ(list->Files()->GetFolder(), (work / "x").string());
}

// The recorders stand above "/", which is open: under an open "/" they
// lay out of sight below every folder of the host.
TEST_F(ExplorerTest, TheDrivesComeFirstAndTheHostsFoldersOpenBelowThem) {
  // Top-level items are read in sibling order: the three drive folders in row order, then "/". The
  // item after G:'s must be "/" and expanded.
  ui::TreeCtrl& t = tree->Folders()->Tree();
  std::vector<std::string> tops;
  for (ui::HTREEITEM top = t.GetRootItem(); top; top = t.GetNextSiblingItem(top))
    tops.push_back(tree->Folders()->GetItemPath(top));
  EXPECT_EQ(tops, (std::vector<std::string>{Folder(0), Folder(1), Folder(2), "/"}));
  EXPECT_EQ(tree->Folders()->GetRoot(), "/");
  EXPECT_NE(
      t.GetItemState(t.GetNextSiblingItem(tree->Folders()->FindItem(Folder(2))), ui::TVIS_EXPANDED),
      0u);
}

// A data disc written in a drive shows its files in the explorer list when
// the drive is selected (its folder stayed empty).
TEST_F(ExplorerTest, ADataDiscShowsItsFilesInTheList) {
  // A volume holding notes.txt is written to E:'s disc; a nonzero return means the write
  // succeeded, and otherwise the engine's error text is shown.
  const fs::path source = keln::test::freshFolder("disc-files");
  std::ofstream(source / "notes.txt") << "notes";
  ASSERT_TRUE(apptest::MakeDataVolume(*api_, "Notes", source / "notes.txt"));
  TKError_t err{};
  ASSERT_NE(drives.rows[0].recorder->mf_WriteVolume(1, "Notes", &err, 16), 0) << err.ErrorText;

  // Selecting E: mounts it exactly once, and the list then shows the written file from the drive's
  // folder.
  ASSERT_TRUE(tree->Folders()->SelectPath(Folder(0)));
  EXPECT_EQ(tree->DiscInfoShown(), DiscInfoShows::Nothing) << "a disc of files";
  EXPECT_EQ(list->Files()->GetFolder(), Folder(0));
  EXPECT_EQ(drives.mounts, 1);
  std::vector<std::string> names;
  ui::ListCtrl rows = list->Files()->List();
  for (int r = 0; r < rows.GetItemCount(); ++r)
    names.push_back(fs::path(list->Files()->GetItemPath(r)).filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace project::test

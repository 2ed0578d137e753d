// The project tree over the real engine, offscreen: its rebuild, the
// selection that moves the document (and with it the file list), the
// folder nodes, deleting, and the notices it follows.
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>

#include <QTest>
#include <QWidget>

#include <fstream>
#include <memory>

#include <project/dialogs/projectdialogs.h>
#include <project/dialogs/trackpropsheet.h>
#include <project/dialogs/volumepropsheet.h>
#include <project/model/tests/trackfixture.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetracklist.h>
#include <project/views/viewimagetree.h>

namespace project::test {
namespace {

class TreeTest : public TrackDocTest {
 protected:
  void TearDown() override {
    tree.reset();
    list.reset();
    host.reset();
    TrackDocTest::TearDown();
  }
  template <typename V>
  std::unique_ptr<V> Make() {
    if (!host) {
      host = std::make_unique<QWidget>();
      host->resize(600, 400);
      host->show();
    }
    auto view = std::make_unique<V>();
    ui::CreateContext context;
    context.document = doc.get();
    EXPECT_TRUE(view->Create(host.get(), context));
    view->GetSafeHwnd()->resize(300, 400);
    view->GetSafeHwnd()->show();
    view->SendInitialUpdate();
    return view;
  }
  CViewImageTree& Tree() {
    if (!tree)
      tree = Make<CViewImageTree>();
    return *tree;
  }
  CViewImageFileList& List() {
    if (!list)
      list = Make<CViewImageFileList>();
    return *list;
  }
  ui::TreeCtrl Ctrl() { return Tree().GetTreeCtrl(); }
  // The texts of the nodes, each indented by its depth.
  std::vector<std::string> Nodes() {
    std::vector<std::string> out;
    ui::TreeCtrl t = Ctrl();
    std::function<void(ui::HTREEITEM, int)> walk = [&](ui::HTREEITEM item, int depth) {
      for (; item; item = t.GetNextSiblingItem(item)) {
        out.push_back(std::string(static_cast<std::size_t>(depth), ' ') + t.GetItemText(item));
        walk(t.GetChildItem(item), depth + 1);
      }
    };
    walk(t.GetRootItem(), 0);
    return out;
  }
  ui::HTREEITEM Child(ui::HTREEITEM parent, const std::string& text) {
    ui::TreeCtrl t = Ctrl();
    for (ui::HTREEITEM c = t.GetChildItem(parent); c; c = t.GetNextSiblingItem(c))
      if (t.GetItemText(c) == text)
        return c;
    return nullptr;
  }
  std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    const ui::ListCtrl l = List().GetListCtrl();
    for (int row = 0; row < l.GetItemCount(); ++row)
      names.push_back(l.GetItemText(row, 0));
    std::sort(names.begin(), names.end());
    return names;
  }
  void DataProjectWithFolders() {
    NewProject(Choices(12, work.string(), "Data"));
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->OpenTrack(1));
    ASSERT_TRUE(doc->NewDirectory("A"));
    ASSERT_TRUE(doc->ChangeDirectory("A"));
    ASSERT_TRUE(doc->NewDirectory("B"));
    ASSERT_TRUE(doc->ChangeDirectory("B"));
    ASSERT_TRUE(doc->CopyFileToImage(TextFile("deep.txt", "x")));
    ASSERT_TRUE(doc->ChangeDirectory("\\"));
    ASSERT_TRUE(doc->CopyFileToImage(TextFile("top.txt", "x")));
  }

  ui::testing::ScopedServices services;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CViewImageTree> tree;
  std::unique_ptr<CViewImageFileList> list;
};

TEST_F(TreeTest, RebuildShowsTheVolumeItsTracksAndReselectsTheCurrentTrack) {
  DataProjectWithFolders();
  ASSERT_TRUE(doc->NewVirtualTrack(200, 2, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("t.wav")));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(2));
  Tree();
  const std::vector<std::string> nodes = Nodes();
  ASSERT_GE(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].rfind("Volume: Data (", 0), 0u) << nodes[0];
  EXPECT_EQ(nodes[1].rfind(" Track 1 (", 0), 0u) << nodes[1];
  EXPECT_EQ(nodes[2].rfind(" Track 2 (", 0), 0u) << nodes[2];
  EXPECT_EQ(Tree().SelectedKind(), kNodeAudioTrack) << "the current track is selected again";
  EXPECT_TRUE(Tree().IsAudioTrackNodeSelected());
  EXPECT_EQ(doc->GetCurrentTrack(), 2);

  // A volume notice builds the tree again on the track now current.
  ASSERT_TRUE(doc->OpenTrack(1));
  doc->RefreshTreeView();
  EXPECT_EQ(Tree().SelectedKind(), kNodeDataTrack);
}

TEST_F(TreeTest, AnAudioCdSelectsTheRootAndAnEmptyProjectShowsNothing) {
  AudioProject(2);
  ASSERT_TRUE(doc->OpenTrack(2));
  Tree();
  EXPECT_EQ(Tree().SelectedKind(), kNodeRoot);
  EXPECT_EQ(Nodes().size(), 3u);
  EXPECT_EQ(Tree().SelectedMenu(), 1360);
  // Without tracks a project of a type other than 0 shows no node.
  ASSERT_TRUE(doc->DeleteTrack(2, false));
  ASSERT_TRUE(doc->DeleteTrack(1, false));
  doc->RefreshProject(true);
  ASSERT_EQ(doc->GetTrackCount(), 0);
  // A volume of no tracks is of type 0, whose tree is the root alone.
  EXPECT_EQ(Nodes().size(), doc->GetProjectType() == 0 ? 1u : 0u) << doc->GetProjectType();
}

TEST_F(TreeTest, SelectingAFolderTwoLevelsDownShowsItInTheFileList) {
  DataProjectWithFolders();
  List();
  Tree();
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"A", "top.txt"}));
  ui::TreeCtrl t = Ctrl();
  const ui::HTREEITEM track = t.GetChildItem(t.GetRootItem());
  const ui::HTREEITEM a = Child(track, "A");
  ASSERT_TRUE(a) << "the track's folders are shown under it";
  EXPECT_TRUE(t.SelectItem(a));
  EXPECT_EQ(std::string(doc->GetCurrentDirectory()), "\\A");
  const ui::HTREEITEM b = Child(a, "B");
  ASSERT_TRUE(b);
  EXPECT_TRUE(t.SelectItem(b));
  EXPECT_EQ(std::string(doc->GetCurrentDirectory()), "\\A\\B");
  EXPECT_EQ(ListNames(), std::vector<std::string>{"deep.txt"});
  EXPECT_EQ(Tree().SelectedMenu(), 1392);

  EXPECT_TRUE(Tree().SelectParentNode());
  EXPECT_EQ(std::string(doc->GetCurrentDirectory()), "\\A");
  EXPECT_EQ(ListNames(), std::vector<std::string>{"B"});
  EXPECT_TRUE(Tree().SelectParentNode());
  EXPECT_TRUE(Tree().SelectParentNode());
  EXPECT_EQ(Tree().SelectedKind(), kNodeRoot);
  EXPECT_FALSE(Tree().SelectParentNode()) << "the root has no parent";
  EXPECT_FALSE(TreeCommandEnabled(res::ID_VIEW_LEVEL_UP, Tree().State()));
}

TEST_F(TreeTest, TheTreeFollowsTheListIntoAFolderAndAnImportedOne) {
  DataProjectWithFolders();
  List();
  Tree();
  // The list's double click on a folder moves the document; the tree follows.
  List().OpenFolderRow(List().Rows().FindName("A"));
  EXPECT_EQ(Ctrl().GetItemText(Ctrl().GetSelectedItem()), "A");
  List().OpenFolderRow(List().Rows().FindName("B"));
  EXPECT_EQ(Ctrl().GetItemText(Ctrl().GetSelectedItem()), "B");
  // A folder made elsewhere appears under the selected node when its
  // folder's entries are shown again.
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  ASSERT_TRUE(doc->NewDirectory("New"));
  doc->RefreshListView();
  EXPECT_EQ(Tree().SelectedKind(), kNodeDataTrack);
  EXPECT_TRUE(Child(Ctrl().GetSelectedItem(), "New"));
  EXPECT_TRUE(Child(Ctrl().GetSelectedItem(), "A"));
}

// After an import the tree shows the imported folder, also when it showed
// the volume's track list before.
TEST_F(TreeTest, AnImportSelectsItsTrackAndFolderAlsoFromTheVolumeNode) {
  MakeDoc();
  ASSERT_TRUE(doc->NewVideoProject(true, work.string(), "Movie", "2298496"));
  doc->RefreshProject(false);
  List();
  Tree();  // its first fill only arms the import
  ASSERT_TRUE(Tree().SelectParentNode());
  ASSERT_EQ(Tree().SelectedKind(), kNodeRoot);
  const std::filesystem::path folder = sources / "VIDEO_TS";
  std::filesystem::create_directories(folder);
  for (const char* name : {"VIDEO_TS.IFO", "VTS_01_1.VOB"})
    std::ofstream(folder / name) << name;
  ui_.answers = {ui::IDYES};
  ASSERT_TRUE(doc->ImportVideoTS(folder.string(), {}, true));
  EXPECT_EQ(Tree().SelectedKind(), kNodeDirectory);
  EXPECT_EQ(Ctrl().GetItemText(Ctrl().GetSelectedItem()), "VIDEO_TS");
  EXPECT_EQ(Ctrl().GetItemData(Ctrl().GetParentItem(Ctrl().GetSelectedItem())), 1u);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"VIDEO_TS.IFO", "VTS_01_1.VOB"}));
}

// Folder nodes show the names the engine holds. Where a track upper-cases
// its names (ASCII only), "Café" is "CAFé" in the tree as in the track, not
// an upper case of the tree's own ("CAFÉ"), which once led nowhere: the
// node showed the root's folders, and files added there went to the root.
TEST_F(TreeTest, FolderNodesShowTheNamesTheEngineHolds) {
  NewProject(Choices(12, work.string(), "Names"));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(1));
  TrackParams_t p{};
  ASSERT_TRUE(doc->GetTrackParams(p));
  p.IsoJolietHandling = 4;
  TKError_t err{};
  ASSERT_TRUE(doc->TrackImage()->mf_SetParams(p, &err)) << err.ErrorText;
  doc->RefreshTrackInfo();
  ASSERT_TRUE(doc->NewDirectory("Café"));
  ASSERT_TRUE(doc->NewDirectory("Other"));
  ASSERT_EQ(Entries(), (std::vector<std::string>{"CAFé\\", "OTHER\\"}));

  List();
  Tree();
  ui::TreeCtrl t = Ctrl();
  const ui::HTREEITEM track = t.GetChildItem(t.GetRootItem());
  EXPECT_TRUE(t.SelectItem(track));
  const ui::HTREEITEM folder = Child(track, "CAFé");
  ASSERT_NE(folder, nullptr) << ::testing::PrintToString(Nodes());
  EXPECT_EQ(Child(track, "CAFÉ"), nullptr);
  EXPECT_TRUE(t.SelectItem(folder));
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\CAFé");
  EXPECT_TRUE(ListNames().empty()) << "the folder's own entries, not the root's";
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("in.txt", "x")));
  EXPECT_EQ(Entries(), std::vector<std::string>{"IN.TXT"});
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"CAFé\\", "OTHER\\"})) << "none in the root";
}

TEST_F(TreeTest, DeletingAFolderNodeRemovesItsTreeUnderTheBusyWindow) {
  DataProjectWithFolders();
  List();
  Tree();
  ui::TreeCtrl t = Ctrl();
  const ui::HTREEITEM track = t.GetChildItem(t.GetRootItem());
  EXPECT_TRUE(t.SelectItem(Child(track, "A")));
  const std::size_t windows = ui_.windows.size();
  Tree().OnDelete();
  EXPECT_EQ(Tree().SelectedKind(), kNodeDataTrack) << "the parent is selected";
  EXPECT_FALSE(Child(t.GetSelectedItem(), "A"));
  EXPECT_EQ(ListNames(), std::vector<std::string>{"top.txt"});
  EXPECT_EQ(Entries(), std::vector<std::string>{"top.txt"});
  ASSERT_EQ(ui_.windows.size(), windows + 1);
  EXPECT_EQ(ui_.windows.back().busy.clip, "Filedel.avi");
  EXPECT_EQ(ui_.OpenWindows(), 0);
  EXPECT_TRUE(ui_.asked.empty());
}

// A disc's track added as a new track did not appear in the tree until
// something else built it again, from the file list as from the track list,
// and the file list asked whether to add it to the selected track although
// a new track was asked for already, so that its answer changed nothing.
TEST_F(TreeTest, ADiscTrackAddedAsANewTrackAppearsInTheTreeWithoutAQuestion) {
  NewProject(Choices(12, work.string(), "Mixed"));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->NewVirtualTrack(200, 2, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("first.wav")));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(2));
  List();
  Tree();
  ASSERT_EQ(Nodes().size(), 3u);
  ui_.asked.clear();
  EXPECT_TRUE(List().AddTrackFile(Tone("ripped.wav"), "", "", true, true, true));
  EXPECT_TRUE(ui_.asked.empty()) << ui_.asked.front().text;
  std::vector<std::string> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[3].rfind(" Track 3 (", 0), 0u) << nodes[3];
  EXPECT_EQ(static_cast<int>(Ctrl().GetItemData(Ctrl().GetSelectedItem())), 3)
      << "the new track is selected";
  EXPECT_EQ(Sources(3), std::vector<std::string>{"ripped.wav"});

  // The track list, shown for the volume's node, adds the next one.
  auto tracks = Make<CViewImageTrackList>();
  ASSERT_TRUE(Tree().SelectParentNode());
  EXPECT_TRUE(tracks->AddTrackFile(Tone("second.wav"), "Second", "Band", true, true, true));
  nodes = Nodes();
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[4].rfind(" Track 4 (", 0), 0u) << nodes[4];
  EXPECT_EQ(tracks->GetListCtrl().GetItemCount(), 4);
}

TEST_F(TreeTest, DeleteKeyOnATrackNodeDeletesTheTrack) {
  NewProject(Choices(12, work.string(), "Mixed"));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->NewVirtualTrack(200, 2, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("m.wav")));
  doc->RefreshProject(false);
  ASSERT_TRUE(doc->OpenTrack(2));
  Tree();
  ASSERT_EQ(Tree().SelectedKind(), kNodeAudioTrack);
  ui_.answers.push_back(ui::IDYES);
  QTest::keyClick(Tree().GetSafeHwnd(), Qt::Key_Delete);
  EXPECT_EQ(doc->GetTrackCount(), 1);
  EXPECT_EQ(Nodes().size(), 2u) << "the tree is built again without the track";
}

}  // namespace
}  // namespace project::test

namespace project::test {
namespace {

// The property commands of the tree (the volume on the root, a track on
// its node) and of the track list open the document's property sheets
// through its dialog factories, on the track the view names.
TEST_F(TreeTest, PropertyCommandsOpenTheSheetsOfTheirNodes) {
  DataProjectWithFolders();
  ASSERT_TRUE(doc->NewVirtualTrack(200, 2, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("t.wav")));
  doc->RefreshProject(false);
  doc->Dialogs().volumeProperties = MakeDocumentDialogs({}, {}).volumeProperties;
  doc->Dialogs().trackProperties = MakeDocumentDialogs({}, {}).trackProperties;
  std::vector<std::string> opened;
  services.modal.any = [&](ui::Dialog& d) {
    if (dynamic_cast<CVolumePropSheet*>(&d))
      opened.push_back("volume");
    else if (auto* s = dynamic_cast<CTrackPropSheet*>(&d))
      opened.push_back("track " + s->GetPage(0)->Title());
    d.EndDialog(ui::IDCANCEL);
  };

  ASSERT_TRUE(Tree().SelectTrackNode(1));
  EXPECT_TRUE(Tree().RouteCommand(res::ID_PROJECT_TRACK_PROPERTIES));
  ASSERT_TRUE(Tree().SelectParentNode());
  EXPECT_FALSE(Tree().QueryCommand(res::ID_PROJECT_TRACK_PROPERTIES).enabled);
  EXPECT_TRUE(Tree().QueryCommand(res::ID_PROJECT_VOLUME_PROPERTIES).enabled);
  EXPECT_TRUE(Tree().RouteCommand(res::ID_PROJECT_VOLUME_PROPERTIES));

  std::unique_ptr<CViewImageTrackList> tracks = Make<CViewImageTrackList>();
  ui::ListCtrl rows = tracks->GetListCtrl();
  ASSERT_EQ(rows.GetItemCount(), 2);
  EXPECT_TRUE(rows.SetItemState(0, 0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  EXPECT_TRUE(rows.SetItemState(1, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  EXPECT_TRUE(tracks->RouteCommand(res::ID_PROJECT_TRACK_PROPERTIES));
  EXPECT_EQ(doc->GetCurrentTrack(), 2) << "the sheet is the selected row's";
  EXPECT_EQ(opened, (std::vector<std::string>{"track &Track information", "volume",
                                              "track &Track information"}));
}

}  // namespace
}  // namespace project::test

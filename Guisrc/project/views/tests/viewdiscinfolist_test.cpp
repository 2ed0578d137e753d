// The disc-information list offscreen over a mixed disc (a data track and
// two audio tracks) in a simulated recorder: what a drive's selection shows
// in it, titles from the test's own CDDB server or placeholders after one
// "Couldn't connect" box, a lookup beside the view's thread that a silent
// server holds from nothing, in-place edits cut to 79 characters, set-all,
// Eject, Retract and Refresh on a free or a locked drive, and audio tracks
// dropped onto an audio project's track list, read into WAV files and
// added, with the data track refused and a second drop asking first.
#include <kelnui/messages.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/localhttpserver.h>

#include <QLineEdit>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/lvedit.h>
#include <audio/trackimages.h>
#include <controls/shell/shellfoldertree.h>
#include <discops/discinfoviewrows.h>
#include <project/model/tests/trackfixture.h>
#include <project/views/formviewexplorertree.h>
#include <project/views/tests/enginedrives.h>
#include <project/views/trackview.h>
#include <project/views/viewdiscinfolist.h>
#include <project/views/viewdiscinfotree.h>
#include <project/views/viewimagetracklist.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;
using keln::test::HttpAnswer;
using Mode = CViewDiscInfoList::Mode;
constexpr int kLookupTimer = 32;  // the list's timer for its lookup

class DiscInfoListTest : public MixedDiscWorld, public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    drives.Add(api_.get(), "E:", 1, "KELN CD Writer");
    drives.settings.tempWaveDirectory = waves.string();
    drives.settings.freeDB.connectTimeout = std::chrono::milliseconds(500);
    drives.settings.freeDB.receiveTimeout = std::chrono::milliseconds(500);
    host = std::make_unique<QWidget>();
    host->resize(900, 400);
    list = std::make_unique<CViewDiscInfoList>();
    list->SetDrives(&drives);
    Show(*list);
  }
  void TearDown() override {
    list.reset();
    tree.reset();
    tracks.reset();
    host.reset();
    TrackDocTest::TearDown();
  }
  template <typename V>
  void Show(V& view) {
    ui::CreateContext context;
    context.document = doc.get();
    ASSERT_TRUE(view.Create(host.get(), context));
    view.GetSafeHwnd()->resize(800, 300);
    view.GetSafeHwnd()->show();
    view.SendInitialUpdate();
  }
  // The drive selected in an explorer tree that drives the list.
  void SelectDrive() {
    tree = std::make_unique<CFormViewExplorerTree>();
    tree->SetDrives(&drives);
    tree->SetDiscInfoList(list.get());
    Show(*tree);
    ASSERT_TRUE(tree->Folders()->SelectPath(Folder()));
  }
  std::string Folder() const { return drives.rows[0].drive.folder; }
  std::vector<std::string> Column(int column) const {
    ui::ListCtrl rows = list->GetListCtrl();
    std::vector<std::string> out;
    for (int r = 0; r < rows.GetItemCount(); ++r)
      out.push_back(rows.GetItemText(r, column));
    return out;
  }
  void SelectRows(std::initializer_list<int> rows) {
    ui::ListCtrl l = list->GetListCtrl();
    for (int r = 0; r < l.GetItemCount(); ++r)
      EXPECT_TRUE(l.SetItemState(r, 0, ui::LVIS_SELECTED));
    for (int r : rows)
      EXPECT_TRUE(l.SetItemState(r, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  }
  // Fires the list's lookup timer until the lookup's answer is shown.
  void FinishLookup() {
    while (list->LookingUp()) {
      ASSERT_TRUE(services.timers.Fire(*list, kLookupTimer));
      std::this_thread::yield();
    }
  }
  void WaitForDrop() {
    while (list->Copying())
      list->OnTimer(31);
  }
  uint32_t DiscId() const {
    return audio::CFreeDBClient(&tree->DiscInfo(), nullptr, nullptr).GetDiscId();
  }

  ScopedEnv noProxy_{"no_proxy", "*"};
  ui::testing::ScopedServices services;
  EngineDrives drives;
  fs::path waves = keln::test::freshFolder("waves");
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CViewDiscInfoList> list;
  std::unique_ptr<CFormViewExplorerTree> tree;
  std::unique_ptr<CViewImageTrackList> tracks;
};

// A mixed disc shows its tracks with placeholder titles and the album of
// its CDDB disc id; no disc, a locked drive and a blank disc show their own.
TEST_F(DiscInfoListTest, SelectedDriveShowsTracksOrMessages) {
  SelectDrive();
  EXPECT_EQ(list->ListMode(), Mode::Tracks);
  EXPECT_EQ(list->DrivePath(), Folder());
  EXPECT_EQ(Column(discops::kColTrack), (std::vector<std::string>{"01", "02", "03"}));
  EXPECT_EQ(Column(discops::kColType), (std::vector<std::string>{"Mode 1", "Audio", "Audio"}));
  EXPECT_EQ(Column(discops::kColTitle), std::vector<std::string>(3, "Unknown Title"));
  EXPECT_EQ(Column(discops::kColArtist), std::vector<std::string>(3, "Unknown Artist"));
  EXPECT_EQ(Column(discops::kColAlbum),
            std::vector<std::string>(3, "AlbumID_" + std::to_string(DiscId())));
  EXPECT_TRUE(services.boxes.shown.empty()) << "no lookup without the setting";
  ui::ListCtrl rows = list->GetListCtrl();
  EXPECT_EQ(rows.GetImageList(ui::LVSIL_SMALL).GetImageCount(), audio::kTrackImageCount);
  EXPECT_EQ(rows.GetItemImage(0, 0), audio::kTrackImageData);
  EXPECT_EQ(rows.GetItemImage(1, 0), audio::kTrackImageAudio);

  list->ShowDiscInformation(tree->DiscInfo());
  EXPECT_EQ(list->ListMode(), Mode::Properties);
  EXPECT_EQ(Column(1).size(), 13u);
  list->ShowSessions(tree->DiscInfo());
  EXPECT_EQ(Column(0), (std::vector<std::string>{"01"}));

  drives.rows[0].locked = true;
  ASSERT_TRUE(tree->Folders()->SelectPath(waves.string()));
  ASSERT_TRUE(tree->Folders()->SelectPath(Folder()));
  EXPECT_EQ(list->ListMode(), Mode::DeviceLocked);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Device is locked, cannot get info"}));
}

// Titles come from the first match's entry; without a server one box says
// so and the placeholders stay.
TEST_F(DiscInfoListTest, TitlesFromTheCddbServerOrOneBoxWithout) {
  keln::test::LocalHttpServer server;
  drives.settings.useFreeDB = true;
  drives.settings.freeDBServer = server.HostPort();
  server.Script(HttpAnswer::Status(200, "200 misc 0a0b0c0d Band / Mixed\r\n"));
  server.Script(HttpAnswer::Status(200,
                                   "210 entry\r\nDTITLE=Band / Mixed\r\nTTITLE0=Data\r\n"
                                   "TTITLE1=Two\r\nTTITLE2=Three\r\n.\r\n"));
  SelectDrive();
  // The rows are there at once; the answer retitles them once it is in.
  ASSERT_TRUE(list->LookingUp());
  EXPECT_EQ(Column(discops::kColTitle), std::vector<std::string>(3, "Unknown Title"));
  EXPECT_TRUE(list->GetListCtrl().SetItemState(1, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  FinishLookup();
  EXPECT_TRUE(list->TitlesLookedUp());
  EXPECT_EQ(list->GetListCtrl().GetNextSelected(), 1) << "the rows stay, retitled in place";
  EXPECT_EQ(Column(discops::kColTitle), (std::vector<std::string>{"Data", "Two", "Three"}));
  EXPECT_EQ(Column(discops::kColArtist), std::vector<std::string>(3, "Band"));
  EXPECT_EQ(Column(discops::kColAlbum), std::vector<std::string>(3, "Mixed"));
  ASSERT_EQ(server.Targets().size(), 2u);
  EXPECT_NE(server.Targets()[1].find("cddb+read+misc+0a0b0c0d"), std::string::npos);
  EXPECT_TRUE(services.boxes.shown.empty());

  // A port nobody listens on.
  drives.settings.freeDBServer = "127.0.0.1:1";
  list->ShowTracks(tree->DiscInfo(), 1, Folder());
  FinishLookup();
  EXPECT_FALSE(list->TitlesLookedUp());
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text,
            "Couldn't connect to FreeDB, make sure you are connected to the Internet");
  EXPECT_EQ(services.boxes.shown[0].caption, "FreeDB Connection");
  EXPECT_EQ(Column(discops::kColTitle), std::vector<std::string>(3, "Unknown Title"));

  // A server that knows no such disc says so in its own words.
  keln::test::LocalHttpServer unknown;
  unknown.Script(HttpAnswer::Status(200, "202 No match for disc ID 0a0b0c0d.\r\n"));
  drives.settings.freeDBServer = unknown.HostPort();
  list->ShowTracks(tree->DiscInfo(), 1, Folder());
  FinishLookup();
  ASSERT_EQ(services.boxes.shown.size(), 2u);
  EXPECT_EQ(services.boxes.shown[1].caption, "FreeDB Query Response");
}

// A server that takes the query and never answers: the rows are there at
// once with their placeholders while what takes the titles waits (no
// editor, set-all greyed, no drop); Eject ends the lookup at once, long
// before its 30-second time-outs, and without a message, as do the
// explorer's moving to a folder of files, a new display of the tracks and
// the view's end.
TEST_F(DiscInfoListTest, ASilentServerHoldsNeitherTheViewNorItsCommands) {
  keln::test::LocalHttpServer server;
  for (int i = 0; i < 4; ++i)
    server.Script(HttpAnswer::Stall());
  drives.settings.useFreeDB = true;
  drives.settings.freeDBServer = server.HostPort();
  drives.settings.freeDB.connectTimeout = std::chrono::seconds(30);
  drives.settings.freeDB.receiveTimeout = std::chrono::seconds(30);
  auto waitForRequests = [&](size_t n) {
    while (server.Targets().size() < n)
      std::this_thread::yield();
  };
  using Clock = std::chrono::steady_clock;

  SelectDrive();
  waitForRequests(1);
  ASSERT_TRUE(list->LookingUp());
  EXPECT_TRUE(services.timers.Fire(*list, kLookupTimer));
  EXPECT_TRUE(list->LookingUp()) << "no answer yet";
  EXPECT_EQ(Column(discops::kColTitle), std::vector<std::string>(3, "Unknown Title"));
  EXPECT_FALSE(list->BeginCellEdit(1, discops::kColTitle));
  static_cast<ui::Wnd&>(*list).OnContextMenu(0, QPoint(-1, -1));
  ASSERT_EQ(services.menus.shown.size(), 1u);
  ASSERT_NE(services.menus.shown[0].Find(res::ID_DISCVIEW_SET_ALBUM), nullptr);
  EXPECT_FALSE(services.menus.shown[0].Find(res::ID_DISCVIEW_SET_ALBUM)->enabled);
  EXPECT_TRUE(services.menus.shown[0].Find(res::ID_DISCVIEW_EJECT)->enabled);
  NewProject(Choices(20, work.string(), "Audio"));
  tracks = std::make_unique<CViewImageTrackList>();
  Show(*tracks);
  SelectRows({1});
  list->DropTracks(*tracks);
  EXPECT_FALSE(list->Copying()) << "the drop waits for the titles";

  auto start = Clock::now();
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_EJECT));
  EXPECT_FALSE(list->LookingUp());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(list->ListMode(), Mode::NoDisc);

  // Retract reads the disc again and looks it up again; another display
  // of the tracks replaces that lookup with its own.
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_RETRACT));
  ASSERT_TRUE(list->LookingUp());
  waitForRequests(2);
  list->ShowTracks(tree->DiscInfo(), 1, Folder());
  ASSERT_TRUE(list->LookingUp());
  waitForRequests(3);
  ASSERT_TRUE(tree->Folders()->SelectPath(waves.string()));
  EXPECT_FALSE(list->LookingUp()) << "the pane shows the folder's files";

  ASSERT_TRUE(tree->Folders()->SelectPath(Folder()));
  ASSERT_TRUE(list->LookingUp());
  waitForRequests(4);
  start = Clock::now();
  list.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(services.boxes.shown.empty());
}

// Title, artist and album are edited in place and kept to 79 bytes; other
// columns take no editor; set-all fills a column of every row.
TEST_F(DiscInfoListTest, EditsCellsAndSetsAlbumAndArtistOfAllRows) {
  SelectDrive();
  EXPECT_FALSE(list->BeginCellEdit(1, discops::kColType));
  for (int column : {discops::kColTitle, discops::kColArtist, discops::kColAlbum}) {
    ASSERT_TRUE(list->BeginCellEdit(1, column)) << column;
    list->CellEditor()->setText(QString(100, QChar('x')));
    list->SendMessage(ui::WM_CELLEDIT_DONE, 0, 0);
    EXPECT_EQ(list->GetListCtrl().GetItemText(1, column), std::string(79, 'x')) << column;
  }
  ui::testing::RunEventLoopOnce();

  services.modal.any = [](ui::Dialog& d) {
    d.SetDlgItemText(app::IDC_GETTEXT_TEXT, "Night Songs");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_SET_ALBUM));
  EXPECT_EQ(Column(discops::kColAlbum), std::vector<std::string>(3, "Night Songs"));
  services.modal.any = [](ui::Dialog& d) {
    d.SetDlgItemText(app::IDC_GETTEXT_TEXT, "The Band");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_SET_ARTIST));
  EXPECT_EQ(Column(discops::kColArtist), std::vector<std::string>(3, "The Band"));
  services.modal.any = [](ui::Dialog& d) { d.ClickDlgButton(ui::IDCANCEL); };
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_SET_ARTIST));
  EXPECT_EQ(Column(discops::kColArtist), std::vector<std::string>(3, "The Band"));
}

// Eject shows no disc; Retract and Refresh read the disc again; a locked
// drive, or none yet, says so and reads nothing.
TEST_F(DiscInfoListTest, EjectRetractAndRefreshActOnTheShownDrive) {
  // In the project's frame, as the program shows it: its busy windows are
  // the document's.
  MakeDoc();
  list = std::make_unique<CViewDiscInfoList>();
  list->SetDrives(&drives);
  Show(*list);
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_REFRESH));
  EXPECT_EQ(list->ListMode(), Mode::DeviceLocked) << "no track display yet";
  SelectDrive();
  const int taken = drives.taken;
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_EJECT));
  EXPECT_EQ(list->ListMode(), Mode::NoDisc);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"No disc loaded"}));
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_RETRACT));
  EXPECT_EQ(list->ListMode(), Mode::Tracks);
  EXPECT_EQ(Column(0).size(), 3u);
  ui_.windows.clear();
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_REFRESH));
  EXPECT_EQ(Column(0).size(), 3u);
  // The drive is read under the busy window of a disc read, which keeps the
  // main window disabled while it is up.
  ASSERT_EQ(ui_.windows.size(), 1u);
  EXPECT_EQ(ui_.windows[0].busy.clip, "Discinfo.avi");
  EXPECT_EQ(ui_.windows[0].busy.title, "Disc Information");
  EXPECT_EQ(ui_.windows[0].busy.line, "Reading Disc Information...");
  EXPECT_FALSE(ui_.windows[0].open);
  EXPECT_EQ(drives.givenBack - drives.taken, 0);
  EXPECT_GT(drives.taken, taken);

  drives.rows[0].locked = true;
  EXPECT_TRUE(list->RunCommand(res::ID_DISCVIEW_EJECT));
  EXPECT_EQ(list->ListMode(), Mode::DeviceLocked);
}

// A drop of the data track and both audio tracks refuses the data track
// with its number, reads the two audio tracks into WAV files and adds them
// to the audio project; a second drop of one of them asks for a new name,
// and Cancel overwrites the file it has.
TEST_F(DiscInfoListTest, DroppedAudioTracksAreReadAndAddedToTheProject) {
  NewProject(Choices(20, work.string(), "Audio"));
  doc->RefreshProject(false);
  tracks = std::make_unique<CViewImageTrackList>();
  Show(*tracks);
  SelectDrive();
  const int before = doc->GetTrackCount();
  SelectRows({0, 1, 2});
  list->DropTracks(*tracks);
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text,
            "Only audio tracks can be copied. Track 1 is not an audio track.");
  EXPECT_EQ(services.boxes.shown[0].caption, "CD Track Copy");
  EXPECT_TRUE(list->Copying());
  WaitForDrop();
  const std::string album = "AlbumID_" + std::to_string(DiscId());
  const fs::path second = waves / ("Unknown Artist - " + album + " - 02 - Unknown Title.wav");
  const fs::path third = waves / ("Unknown Artist - " + album + " - 03 - Unknown Title.wav");
  ASSERT_TRUE(fs::exists(second));
  ASSERT_TRUE(fs::exists(third));
  EXPECT_EQ(fs::file_size(second), 44u + 1500u * 2352u) << "a whole WAV file of the track";
  EXPECT_EQ(doc->GetTrackCount(), before + 2);
  EXPECT_EQ(drives.givenBack, drives.taken);

  // Again: the name is asked for; a new one is read beside the first.
  std::vector<std::string> offered;
  services.modal.byTemplate[app::IDD_GET_TEXT] = [&](ui::Dialog& d) {
    offered.push_back(d.GetDlgItemText(app::IDC_GETTEXT_TEXT));
    d.SetDlgItemText(app::IDC_GETTEXT_TEXT, "again.wav");
    d.ClickDlgButton(ui::IDOK);
  };
  SelectRows({1});
  list->DropTracks(*tracks);
  WaitForDrop();
  EXPECT_EQ(offered, (std::vector<std::string>{second.filename().string()}));
  EXPECT_TRUE(fs::exists(waves / "again.wav"));
  EXPECT_EQ(doc->GetTrackCount(), before + 3);

  // Cancel overwrites the file it has.
  services.modal.byTemplate[app::IDD_GET_TEXT] = [](ui::Dialog& d) {
    d.ClickDlgButton(ui::IDCANCEL);
  };
  std::ofstream(third, std::ios::trunc) << "old";
  SelectRows({2});
  list->DropTracks(*tracks);
  WaitForDrop();
  EXPECT_EQ(fs::file_size(third), 44u + 1500u * 2352u);
  EXPECT_EQ(doc->GetTrackCount(), before + 4);

  // A drive a command holds reads nothing and says so for each track.
  drives.rows[0].locked = true;
  drives.settings.overwriteWaveFiles = true;
  SelectRows({1, 2});
  list->DropTracks(*tracks);
  EXPECT_FALSE(list->Copying());
  ASSERT_EQ(services.boxes.shown.size(), 3u);
  EXPECT_EQ(services.boxes.shown[2].text, "The device is locked, cannot read track");
  EXPECT_EQ(services.boxes.shown[2].caption, "Device Status");
  EXPECT_EQ(doc->GetTrackCount(), before + 4);
}

// Tracks that cannot be read (their WAV folder is gone) were once left out
// without a word: one box for the drop names each with its reason, and
// nothing is added.
TEST_F(DiscInfoListTest, TracksThatCannotBeReadAreNamedOnceWithTheirReasons) {
  NewProject(Choices(20, work.string(), "Audio"));
  doc->RefreshProject(false);
  tracks = std::make_unique<CViewImageTrackList>();
  Show(*tracks);
  SelectDrive();
  const int before = doc->GetTrackCount();
  const fs::path gone = waves / "gone";
  drives.settings.tempWaveDirectory = gone.string();
  SelectRows({1, 2});
  list->DropTracks(*tracks);
  WaitForDrop();
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  const std::string& text = services.boxes.shown[0].text;
  EXPECT_EQ(services.boxes.shown[0].caption, "CD Track Copy");
  const size_t second = text.find("Track 2 could not be read: ");
  const size_t third = text.find("\nTrack 3 could not be read: ");
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(third, std::string::npos) << text;
  EXPECT_GT(third, second + std::string("Track 2 could not be read: ").size()) << "a reason each";
  EXPECT_NE(text.find(gone.string()), std::string::npos) << text;
  EXPECT_EQ(doc->GetTrackCount(), before);
  EXPECT_EQ(drives.givenBack, drives.taken);
}

// The tree of a track view: device, disc and sessions read from its
// recorder; the device shows the properties in the list, the disc its
// sessions; without a recorder the device alone says there is no disc.
TEST_F(DiscInfoListTest, TreeShowsDeviceDiscAndSessionsAndFillsTheList) {
  CTrackView view(DiscInfoViewPanes(&drives));
  ui::CreateContext context;
  context.document = &MakeDoc();
  ASSERT_TRUE(view.Create(host.get(), context));
  view.GetSafeHwnd()->resize(600, 300);
  ASSERT_TRUE(view.OnCreate(context));
  auto* discTree = dynamic_cast<CViewDiscInfoTree*>(view.TreePane());
  auto* discList = dynamic_cast<CViewDiscInfoList*>(view.ListPane());
  ASSERT_TRUE(discTree && discList);

  view.BuildTree();
  ui::TreeCtrl t = discTree->GetTreeCtrl();
  EXPECT_FALSE(discTree->TreeReady());
  EXPECT_EQ(t.GetItemText(t.GetRootItem()), "Device [no disc]");
  EXPECT_EQ(discList->ListMode(), Mode::NoDisc);

  discTree->SetRecorder(drives.rows[0].recorder.get());
  ui_.windows.clear();
  EXPECT_TRUE(discTree->RunCommand(res::ID_DISCVIEW_REFRESH));
  ASSERT_TRUE(discTree->TreeReady());
  ASSERT_EQ(ui_.windows.size(), 1u) << "the read's busy window";
  EXPECT_EQ(ui_.windows[0].busy.line, "Reading Disc Information...");
  EXPECT_FALSE(ui_.windows[0].open);
  EXPECT_EQ(t.GetImageList().GetImageCount(), audio::kTrackImageCount);
  const ui::HTREEITEM root = t.GetRootItem();
  const ui::HTREEITEM disc = t.GetChildItem(root);
  EXPECT_EQ(t.GetItemText(root), "Device");
  EXPECT_EQ(t.GetItemText(disc), "CD");
  EXPECT_EQ(t.GetItemText(t.GetChildItem(disc)), "Session 01");
  int image = -1, selected = -1;
  ASSERT_TRUE(t.GetItemImage(disc, image, selected));
  EXPECT_EQ(image, audio::kTrackImageDisc);
  EXPECT_EQ(t.GetNextSiblingItem(t.GetChildItem(disc)), nullptr);
  EXPECT_EQ(discList->ListMode(), Mode::Properties);
  EXPECT_TRUE(t.SelectItem(disc));
  EXPECT_EQ(discList->ListMode(), Mode::Sessions);
  EXPECT_TRUE(t.SelectItem(t.GetChildItem(disc)));
  EXPECT_EQ(discList->ListMode(), Mode::Sessions) << "a session item changes nothing";
}

}  // namespace
}  // namespace project::test

// The track list over the real engine, offscreen: its rows, deleting with
// the renumbered pauses, cell edits (the ISRC read back), adding audio
// files and playlists, and the audio editor's hand-over.
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <functional>
#include <memory>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/lvedit.h>
#include <project/model/projectrules.h>
#include <project/model/tests/trackfixture.h>
#include <project/views/filelistrules.h>
#include <project/views/viewimagetracklist.h>

namespace project::test {
namespace {

class TrackListTest : public TrackDocTest {
 protected:
  void TearDown() override {
    CViewImageTrackList::SetAudioEditor({});
    CKELNProjectListBase::SetPlayer({});
    CViewImageTrackList::SetProjectWriter({});
    list.reset();
    host.reset();
    TrackDocTest::TearDown();
  }
  CViewImageTrackList& List() {
    if (!list) {
      host = std::make_unique<QWidget>();
      host->resize(900, 400);
      list = std::make_unique<CViewImageTrackList>();
      ui::CreateContext context;
      context.document = doc.get();
      EXPECT_TRUE(list->Create(host.get(), context));
      list->GetSafeHwnd()->resize(900, 400);
      host->show();
      list->SendInitialUpdate();
      list->Refresh();
    }
    return *list;
  }
  std::string Cell(int row, int column) { return List().GetListCtrl().GetItemText(row, column); }
  void Select(std::initializer_list<int> rows) {
    ui::ListCtrl l = List().GetListCtrl();
    for (int r = 0; r < l.GetItemCount(); ++r)
      EXPECT_TRUE(l.SetItemState(r, 0, ui::LVIS_SELECTED));
    for (int r : rows)
      EXPECT_TRUE(l.SetItemState(r, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  }
  void DiscAtOnceAudioProject(int count) {
    NewProjectChoices c = Choices(20, work.string(), "Audio");
    c.discAtOnce = true;
    NewProject(c);
    for (int n = 1; n <= count; ++n) {
      ASSERT_TRUE(doc->NewVirtualTrack(200, static_cast<uint16_t>(n), false, 150, 0));
      ASSERT_TRUE(doc->CopyFileToImage(Tone("t" + std::to_string(n) + ".wav"))) << n;
    }
    doc->RefreshProject(false);
  }
  void Pause(int track, uint16_t frames) {
    TrackParams_t p = Params(track);
    p.PauseFrames = frames;
    TKError_t err{};
    ASSERT_TRUE(doc->TrackImage()->mf_SetParams(p, &err)) << err.ErrorText;
    ASSERT_EQ(Params(track).PauseFrames, frames);
  }
  // Types `text` into the open cell editor and ends it with `key`.
  void TypeIntoCell(const std::string& text, Qt::Key key) {
    app::CLVEdit* editor = List().CellEditor();
    ASSERT_TRUE(editor);
    QApplication::setActiveWindow(host.get());
    editor->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(editor->hasFocus());
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromStdString(text));
    QTest::keyClick(editor, key);
  }

  ui::testing::ScopedServices services;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<CViewImageTrackList> list;
};

TEST_F(TrackListTest, RowsShowTracksWithTheirCDTextAndHeaderClicksSortNothing) {
  AudioProject(3);
  auto block = CDText();
  ASSERT_TRUE(SetCDTextTitle(*block, 2, "Second"));
  ASSERT_TRUE(SetCDTextPerformer(*block, 2, "Band"));
  block->LastTrack = 3;
  ASSERT_TRUE(doc->AddCDText(*block));
  SetParams(2, 150, "USRC17607839");
  CViewImageTrackList& l = List();
  ASSERT_EQ(l.GetListCtrl().GetItemCount(), 3);
  EXPECT_EQ(l.GetListCtrl().GetColumnCount(), 8);
  EXPECT_EQ(Cell(1, TCOL_TITLE), "Second");
  EXPECT_EQ(Cell(1, TCOL_ARTIST), "Band");
  EXPECT_EQ(Cell(1, TCOL_ISRC), "USRC17607839");
  EXPECT_EQ(Cell(0, TCOL_PAUSE), "2.00");
  const int column = CKELNProjectListBase::LastSortedColumn();
  auto* header = l.GetSafeHwnd()->findChild<QHeaderView*>();
  ASSERT_TRUE(header);
  emit header->sectionClicked(TCOL_TITLE);
  EXPECT_EQ(CKELNProjectListBase::LastSortedColumn(), column) << "header clicks are ignored";
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(Cell(r, TCOL_TRACK), std::to_string(r + 1));
}

// A DVD project's track showed its sectors as minutes, seconds and frames
// ("524:17.52" for a full DVD); the column counts sectors on every medium
// but a CD, whose playing time it keeps.
TEST_F(TrackListTest, TheTimeColumnCountsSectorsOnADvdAndTimesACd) {
  const struct Case {
    int32_t projectType;
    const char* header;
    bool time;
  } cases[] = {{12, "Track Time", true}, {2, "Sectors", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    NewProject(Choices(c.projectType, work.string(), "Medium" + std::to_string(c.projectType)));
    ASSERT_TRUE(doc->CopyFileToImage(Tone("tone" + std::to_string(c.projectType) + ".wav")));
    doc->RefreshProject(false);
    list.reset();
    CViewImageTrackList& l = List();
    ASSERT_EQ(l.GetListCtrl().GetItemCount(), 1);
    EXPECT_EQ(l.GetListCtrl().GetColumnText(TCOL_TIME), c.header);
    CurTrackInfo_t info{};
    ASSERT_TRUE(doc->OpenTrack(1));
    doc->GetTrackInfo(info);
    const uint32_t sectors = info.TrackSize;
    ASSERT_GT(sectors, 0u);
    EXPECT_EQ(Cell(0, TCOL_TIME), c.time ? FormatSectorsAsTime(sectors) : std::to_string(sectors));
    doc->CloseVolume(TrackDocTest::host.projectType);
  }
}

TEST_F(TrackListTest, DeletingTheFirstTwoOfThreeRenumbersAndPullsThePauseBack) {
  DiscAtOnceAudioProject(3);
  Pause(3, 300);
  CViewImageTrackList& l = List();
  ASSERT_TRUE(l.PauseEditable());
  EXPECT_EQ(Cell(2, TCOL_PAUSE), "4.00");
  Select({0, 1});
  ui_.answers.assign(4, ui::IDYES);
  l.DeleteSelectedTracks();
  ASSERT_EQ(doc->GetTrackCount(), 1);
  EXPECT_EQ(Sources(1), std::vector<std::string>{"t3.wav"}) << "the old track 3 is track 1";
  EXPECT_EQ(Params(1).PauseFrames, 150);
  ASSERT_EQ(l.GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(Cell(0, TCOL_PAUSE), "2.00");

  Select({0});
  l.DeleteSelectedTracks();
  EXPECT_EQ(doc->GetTrackCount(), 0);
  EXPECT_EQ(l.GetListCtrl().GetItemCount(), 0);
}

// An audio CD's free space is its 80 minutes less what the written disc
// takes: 2 seconds before track 1, then each track's frames and the pause
// before every later one. It follows each edit that changes them, and the
// project opened again shows what it showed when closed.
TEST_F(TrackListTest, FreeSpaceOfAnAudioCdFollowsEveryEditAndTheReopenedProject) {
  NewProjectChoices c = Choices(20, work.string(), "Free");
  c.discAtOnce = true;
  const std::string path = NewProject(c);
  doc->RefreshProject(false);
  CViewImageTrackList& l = List();
  auto freeSpace = [&] { return ui_.statuses.empty() ? "" : ui_.statuses.back().first; };
  EXPECT_EQ(freeSpace(), "Free Space: 80:00.00") << "an empty audio CD";

  // Tracks of 1 to 4 seconds: 150 + 750 frames and three pauses of 150.
  l.AddFiles({Tone("a.wav", 1), Tone("b.wav", 2), Tone("c.wav", 3), Tone("d.wav", 4)});
  ASSERT_EQ(doc->GetTrackCount(), 4);
  EXPECT_EQ(freeSpace(), "Free Space: 79:42.00");

  // The same tracks in another order take the same room.
  l.DropRow(3, 0);
  ASSERT_EQ(Sources(1), std::vector<std::string>{"d.wav"});
  EXPECT_EQ(freeSpace(), "Free Space: 79:42.00");

  doc->Dialogs().pause = [](int, int, int, int) { return std::optional<int>(300); };
  Select({1});
  l.SetPauseOfSelection();
  ASSERT_EQ(Params(2).PauseFrames, 300);
  EXPECT_EQ(freeSpace(), "Free Space: 79:40.00");

  // Track 1 lies behind the disc's 2 seconds whatever its own pause says.
  doc->Dialogs().pause = [](int, int, int, int) { return std::optional<int>(225); };
  Select({0});
  l.SetPauseOfSelection();
  ASSERT_EQ(Params(1).PauseFrames, 225);
  EXPECT_EQ(freeSpace(), "Free Space: 79:40.00");

  list.reset();
  doc->CloseVolume(DocTest::host.projectType);
  ui_.statuses.clear();
  DocTest::host.projectType = kProjectOpening;
  ASSERT_TRUE(MakeDoc().OpenProjectFile(path));
  doc->RefreshProject(false);
  List();
  EXPECT_EQ(freeSpace(), "Free Space: 79:40.00");
}

TEST_F(TrackListTest, TrackAtOnceFillsSetEveryPauseToTheStandard) {
  AudioProject(2);
  Pause(2, 300);
  List();
  EXPECT_EQ(Params(2).PauseFrames, 150) << "a fill writes every pause";
  EXPECT_EQ(Cell(1, TCOL_PAUSE), "2.00");
}

TEST_F(TrackListTest, CellEditsWriteCDTextAndShowTheEnginesIsrc) {
  AudioProject(2);
  CViewImageTrackList& l = List();
  ASSERT_TRUE(l.BeginCellEdit(1, TCOL_TITLE));
  TypeIntoCell(std::string(170, 'x'), Qt::Key_Return);
  EXPECT_FALSE(l.CellEditor());
  EXPECT_EQ(CDTextTitle(*CDText(), 2), std::string(160, 'x')) << "cut to the field";
  ASSERT_TRUE(l.BeginCellEdit(1, TCOL_TITLE));
  TypeIntoCell("other", Qt::Key_Escape);
  EXPECT_EQ(CDTextTitle(*CDText(), 2), std::string(160, 'x')) << "Esc keeps the title";

  ASSERT_TRUE(l.BeginCellEdit(0, TCOL_ISRC));
  TypeIntoCell("usrc17607839", Qt::Key_Return);
  EXPECT_STREQ(Params(1).ISRC, "USRC17607839");
  EXPECT_EQ(Cell(0, TCOL_ISRC), "USRC17607839");
  EXPECT_TRUE(ui_.asked.empty());

  // A code of the right form that the engine refuses: the cell shows what
  // it kept, and the refusal is said.
  ASSERT_TRUE(l.BeginCellEdit(0, TCOL_ISRC));
  TypeIntoCell("123456789012", Qt::Key_Return);
  EXPECT_STREQ(Params(1).ISRC, "USRC17607839");
  EXPECT_EQ(Cell(0, TCOL_ISRC), "USRC17607839");
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text,
            "The ISRC for track 1 was not accepted because it was an invalid code.");

  EXPECT_FALSE(l.BeginCellEdit(0, TCOL_LENGTH)) << "the length is not edited";
}

// A title the engine did not store showed in its cell as if it had: the
// cell keeps the stored one and the refusal is said with the engine's
// reason (here the volume was closed under the list).
TEST_F(TrackListTest, ACDTextCellShowsOnlyWhatTheEngineStored) {
  AudioProject(2);
  auto block = CDText();
  ASSERT_TRUE(SetCDTextTitle(*block, 2, "Kept"));
  block->LastTrack = 2;
  ASSERT_TRUE(doc->AddCDText(*block));
  CViewImageTrackList& l = List();
  ASSERT_EQ(Cell(1, TCOL_TITLE), "Kept");
  ASSERT_TRUE(l.BeginCellEdit(1, TCOL_TITLE));
  TKError_t err{};
  ASSERT_TRUE(api_->mf_CloseVolume(doc->Session()->mf_GetHandle(), &err)) << err.ErrorText;
  ui_.asked.clear();
  TypeIntoCell("Lost", Qt::Key_Return);
  EXPECT_EQ(Cell(1, TCOL_TITLE), "Kept");
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text.rfind("The CD-Text could not be stored in the project: ", 0), 0u)
      << ui_.asked[0].text;
}

TEST_F(TrackListTest, AddFilesOutcomes) {
  AudioProject(1);
  CViewImageTrackList& l = List();
  std::vector<bool> writes;
  CViewImageTrackList::SetProjectWriter([&] { writes.push_back(true); });
  const std::string a = Tone("a.wav"), b = Tone("b.wav"), c = Tone("c.wav");
  const std::string folder = (sources / "folder").string();
  std::filesystem::create_directories(folder);

  // A folder as the third of five stops the run; the two before it stay.
  l.AddFiles({a, b, folder, c, Tone("d.wav")});
  EXPECT_EQ(doc->GetTrackCount(), 3);
  EXPECT_EQ(l.GetListCtrl().GetItemCount(), 3) << "what was added is shown";
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find("Can not copy directories"), std::string::npos);

  // A playlist whose files are all gone imports nothing and writes nothing.
  ui_.asked.clear();
  std::ofstream(sources / "gone.m3u") << "missing1.wav\nmissing2.wav\n";
  ui_.answers = {ui::IDYES, ui::IDOK};
  l.AddFiles({(sources / "gone.m3u").string()});
  EXPECT_EQ(doc->GetTrackCount(), 3);
  EXPECT_TRUE(writes.empty()) << "no write without an added file";

  // A playlist in lower case is read; declining the write still imports.
  std::ofstream(sources / "list.m3u") << "a.wav\nmissing.wav\nb.wav\n";
  ui_.answers = {ui::IDNO};
  l.AddFiles({(sources / "list.m3u").string()});
  EXPECT_EQ(doc->GetTrackCount(), 5);
  EXPECT_TRUE(writes.empty());

  // Accepting the write writes once the files are in.
  ui_.answers = {ui::IDYES, ui::IDOK};
  l.AddFiles({(sources / "list.m3u").string()});
  EXPECT_EQ(doc->GetTrackCount(), 7);
  EXPECT_EQ(writes.size(), 1u);

  // A playlist that cannot be read says so with the reason, and asks
  // nothing about a write: it once dropped out without a word after the
  // question.
  ui_.asked.clear();
  ui_.answers = {ui::IDYES, ui::IDOK};
  const std::string away = (sources / "away.m3u").string();
  l.AddFiles({away});
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text,
            "The playlist " + away + " cannot be read: No such file or directory");
  EXPECT_EQ(ui_.asked[0].caption, "Import Playlist");
  EXPECT_EQ(doc->GetTrackCount(), 7);
  EXPECT_EQ(writes.size(), 1u);
  ui_.answers.clear();

  // Two playlists are two files that are not audio.
  ui_.asked.clear();
  l.AddFiles({(sources / "list.m3u").string(), (sources / "gone.m3u").string()});
  EXPECT_EQ(doc->GetTrackCount(), 7);
  EXPECT_EQ(ui_.asked.size(), 2u);
}

TEST_F(TrackListTest, ADiscFileGoesIntoAnEmptyAudioTrack2ThenIntoNewTracks) {
  NewProject(Choices(50, work.string(), "Mixed"));
  doc->RefreshProject(false);
  if (doc->GetTrackCount() < 2) {
    ASSERT_TRUE(doc->NewVirtualTrack(200, 2, false, 150, 0));
  }
  doc->RefreshProject(false);
  ASSERT_EQ(doc->GetTrackCount(), 2);
  ASSERT_TRUE(Entries(2).empty());
  CViewImageTrackList& l = List();
  EXPECT_TRUE(l.AddTrackFile(Tone("one.wav"), "One", "Band", true, true, true));
  EXPECT_EQ(doc->GetTrackCount(), 2);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(Sources(2), std::vector<std::string>{"one.wav"});
  EXPECT_TRUE(l.AddTrackFile(Tone("two.wav"), "Two", "Band", true, true, true));
  EXPECT_EQ(doc->GetTrackCount(), 3);
  EXPECT_EQ(Sources(3), std::vector<std::string>{"two.wav"});
}

TEST_F(TrackListTest, AnEmptyDataTrack2TakesNoAudioFile) {
  NewProject(Choices(12, work.string(), "Data"));
  ASSERT_TRUE(doc->NewVirtualTrack(1, 2, false, 0, 0));
  doc->RefreshProject(false);
  EXPECT_TRUE(List().AddTrackFile(Tone("one.wav"), "One", "Band", true, true, false));
  EXPECT_EQ(doc->GetTrackCount(), 3);
  EXPECT_TRUE(Entries(2).empty());
  EXPECT_EQ(doc->GetTrackType(3), 200);
}

TEST_F(TrackListTest, TheAudioEditorsLateCloseReachesNoListThatWentAway) {
  AudioProject(2);
  std::function<void(int)> closed;
  int opened = 0;
  CViewImageTrackList::SetAudioEditor(
      [&](int track, const std::string& file, std::function<void(int)> done) {
        opened = track;
        EXPECT_NE(file.find("t2.wav"), std::string::npos);
        closed = std::move(done);
      });
  CViewImageTrackList& l = List();
  Select({1});
  EXPECT_TRUE(TrackListCommandEnabled(res::ID_VIEW_EDIT_AUDIO_TRACK, l.State()));
  l.EditAudioTrack();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(l.IsAudioEditorOpen());
  EXPECT_FALSE(TrackListCommandEnabled(res::ID_VIEW_DELETE_TRACK, l.State()));
  closed(2);
  EXPECT_FALSE(l.IsAudioEditorOpen());

  Select({1});
  l.EditAudioTrack();
  list.reset();
  closed(2);  // the list is gone: nothing happens
  SUCCEED();
}

// The editor leaves a file the engine no longer takes for the track (here
// no longer audio): closing it keeps the track's file and says so, as the
// file list does after an outside tool.
TEST_F(TrackListTest, ClosingTheEditorKeepsAFileItCannotReloadAndSaysSo) {
  AudioProject(2);
  std::function<void(int)> closed;
  CViewImageTrackList::SetAudioEditor(
      [&](int, const std::string&, std::function<void(int)> done) { closed = std::move(done); });
  CViewImageTrackList& l = List();
  Select({1});
  l.EditAudioTrack();
  ASSERT_TRUE(closed);
  std::ofstream(sources / "t2.wav", std::ios::trunc) << "no longer audio";
  ui_.asked.clear();
  closed(2);
  EXPECT_FALSE(l.IsAudioEditorOpen());
  EXPECT_EQ(Entries(2), std::vector<std::string>{"t2.wav"});
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text,
            "These files were kept as they were, because their source files could not be read "
            "again:\nt2.wav");
  EXPECT_EQ(ui_.asked[0].type & 0xF0, ui::MB_ICONWARNING);
}

}  // namespace
}  // namespace project::test

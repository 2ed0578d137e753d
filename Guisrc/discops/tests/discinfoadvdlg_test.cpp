// The Disc Information dialog offscreen over fixture records with scripted
// answers: the tree and the list modes it chooses, the message rows of a
// failed read, the outcomes for the opener, and copying tracks to files
// (names, the question before replacing a file, Cancel between tracks and
// the list of tracks that failed).
#include <gtest/gtest.h>
#include <kelnui/listctrl.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/treectrl.h>
#include <testsupport/hermetic.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <app/testing/englishtexts.h>
#include <discops/discinfoadvdlg.h>
#include <discops/discopsids.h>
#include <discops/tests/discfixtures.h>

namespace discops::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh working folder and scripted message boxes, file choosers and modal runs
// from ui_; the members below record what the reader and the log were given so that tests can
// check them after DoModal returns.
class DiscInfoDlgTest : public ::testing::Test {
 protected:
  // Every expected caption and message below is English text, so a test cannot run unless the
  // English texts have loaded.
  void SetUp() override { ASSERT_TRUE(texts_.ok()); }

  // A reader that writes the track number into the file, and fails for the
  // tracks in `failing`.
  DiscInfoDlgContext Context() {
    // A context with the recorder name, the working folder, a scripted reader and a log sink;
    // tests change its fields or add callbacks such as isProjectOpen and startErase before they
    // move it into the dialog.
    DiscInfoDlgContext c;
    c.recorderName = "KELN Writer";
    c.workingDir = dir_.string();
    // The reader checks its cases in this order: the blocking track waits for Cancel and fails, a
    // failing track returns before it writes anything, and any other track writes "track N" and
    // succeeds.
    c.reader = [this](int track, const std::string& file, bool audio, app::JobContext& context,
                      std::string&) {
      EXPECT_FALSE(audio) << "tracks are copied as their sectors";
      read_.push_back(track);
      // blocked_ is atomic because the test thread polls it while the copy runs this lambda; it is
      // set before the wait starts so that CancelCopy lands while a track is being read.
      if (track == blockTrack_) {
        blocked_ = true;
        // The wait ends only when the job context reports a cancel request. Returning false then
        // means the interrupted track leaves no file, which is why Song02.rba must not exist after
        // the cancel.
        while (!context.CancelRequested())
          std::this_thread::yield();
        return false;
      }
      if (std::find(failing_.begin(), failing_.end(), track) != failing_.end())
        return false;
      // Another program makes a file of the copy's name meanwhile.
      if (track == appearTrack_)
        std::ofstream(appearing_) << "theirs";
      // The contents let a later test tell this copy's file from one written in a later round; a
      // failed track returns above, so its earlier file keeps "track N".
      std::ofstream(file) << "track " << track;
      return true;
    };
    // Every log line is kept in order, so a test can compare the whole log at once.
    c.logLine = [this](const std::string& line) { log_.push_back(line); };
    return c;
  }

  // The text of one column, read from every row in row order; an empty list gives an empty vector.
  static std::vector<std::string> Column(ui::Dialog& d, int column) {
    ui::ListCtrl list = d.ListView(IDC_DISC_INFO_ADV_LIST);
    std::vector<std::string> out;
    for (int row = 0; row < list.GetItemCount(); ++row)
      out.push_back(list.GetItemText(row, column));
    return out;
  }
  // The tree item with this item data, searched below the device.
  static ui::HTREEITEM Item(ui::Dialog& d, int data) {
    // A depth-first search from the root, which is checked too. The next sibling is pushed before
    // the first child so the child is popped first, and the null ends of sibling chains are
    // skipped. It returns nullptr when no item carries this data.
    ui::TreeCtrl tree = d.Tree(IDC_DISC_INFO_ADV_TREE);
    std::vector<ui::HTREEITEM> open = {tree.GetRootItem()};
    while (!open.empty()) {
      ui::HTREEITEM item = open.back();
      open.pop_back();
      if (!item)
        continue;
      if (static_cast<int>(tree.GetItemData(item)) == data)
        return item;
      open.push_back(tree.GetNextSiblingItem(item));
      open.push_back(tree.GetChildItem(item));
    }
    return nullptr;
  }
  // Rows are added to the current selection and no earlier selection is cleared, so a test must
  // unselect a row itself, as the Append case does.
  static void SelectRows(ui::Dialog& d, std::initializer_list<int> rows) {
    ui::ListCtrl list = d.ListView(IDC_DISC_INFO_ADV_LIST);
    for (int row : rows)
      EXPECT_TRUE(list.SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  }
  // The loop stops only when Copying() turns false, calling the dialog's timer handler with id 31
  // each time round. A copy that never finishes would hang the test here.
  static void RunCopy(CDiscInfoAdvDlg& dlg) {
    while (dlg.Copying()) {
      dlg.OnTimer(31);
      std::this_thread::yield();
    }
  }

  apptest::EnglishTexts texts_;
  ui::testing::ScopedServices ui_;
  // A new folder for each test, so a file left by another test never counts as a file that exists
  // already.
  fs::path dir_ = keln::test::freshFolder("discinfo");
  std::vector<int> read_;
  std::vector<int> failing_;
  // Zero matches no track, because the fixtures number their tracks from 1; the same holds for
  // appearTrack_.
  int blockTrack_ = 0;
  std::atomic<bool> blocked_{false};
  int appearTrack_ = 0;
  fs::path appearing_;
  std::vector<std::string> log_;
};

TEST_F(DiscInfoDlgTest, TreeChoosesPropertiesSessionsAndTracks) {
  DiscBuilder disc = MixedCdrw();
  // State 2 gives a filled tree, while 0 and 1 give the message rows checked in the failed-read
  // test. MixedCdrw has sessions of tracks 1–2 and 3–4 and a third, unfinished session.
  CDiscInfoAdvDlg dlg(disc.disc.get(), 2, Context());
  ui_.modal.any = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Disc Information  KELN Writer");
    ui::TreeCtrl tree = d.Tree(IDC_DISC_INFO_ADV_TREE);
    EXPECT_EQ(tree.GetCount(), 5) << "device, disc and three sessions";
    EXPECT_EQ(tree.GetItemText(Item(d, kTreeDisc)), "CD-RW, CD ROM XA");
    EXPECT_EQ(tree.GetItemText(Item(d, kTreeSessionBase + 3)), "Session 03");
    // When the dialog opens, the list shows the property table, before anything in the tree is
    // selected.
    EXPECT_EQ(dlg.Mode(), ListMode::Properties);
    EXPECT_EQ(d.ListView(IDC_DISC_INFO_ADV_LIST).GetItemCount(), kPropertyRows);
    EXPECT_EQ(Column(d, 1)[0], "Medium type");
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_DISC_INFO_ADV_ERASE)) << "an erasable disc with data";
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_DISC_INFO_ADV_COPY));

    EXPECT_TRUE(tree.SelectItem(Item(d, kTreeDisc)));
    EXPECT_EQ(dlg.Mode(), ListMode::Sessions);
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"01", "02", "03 [Unfinished]"}));

    EXPECT_TRUE(tree.SelectItem(Item(d, kTreeSessionBase + 2)));
    EXPECT_EQ(dlg.Mode(), ListMode::Tracks);
    // Session 2 holds tracks 3 and 4. In item data, the hundreds digit is the track mode plus one
    // in these fixtures and the rest is the track number, so Mode 2 track 4 gives 304.
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"03", "04"}));
    EXPECT_EQ(d.ListView(IDC_DISC_INFO_ADV_LIST).GetItemData(1), 304);
    // "Time" is the third column only because the disc is a CD, as ColumnsPerMode shows.
    EXPECT_EQ(d.ListView(IDC_DISC_INFO_ADV_LIST).GetColumnText(2), "Time");
    // Copy stays disabled until at least one track row is selected.
    SelectRows(d, {0});
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_DISC_INFO_ADV_COPY));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_DISC_INFO_ADV_APPEND)) << "the disc is appendable";

    EXPECT_TRUE(tree.SelectItem(Item(d, kTreeSessionBase + 3)));
    EXPECT_EQ(d.ListView(IDC_DISC_INFO_ADV_LIST).GetItemCount(), 0) << "unfinished session";
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_DISC_INFO_ADV_COPY));
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  // Closing with OK reports none of the three outcomes to the opener.
  EXPECT_FALSE(dlg.RefreshRequested() || dlg.AppendRequested() || dlg.EraseStarted());
}

// The six buttons show their pictures above their captions and their tips
// (the switches their state, pushed in or out); tree and list show the
// pictures of device, disc, sessions and tracks; the window grows its tree
// and list and leaves the buttons where they are.
TEST_F(DiscInfoDlgTest, PicturesTipsAndSizeFollowTheWindow) {
  DiscBuilder disc = MixedCdrw();
  CDiscInfoAdvDlg dlg(disc.disc.get(), 2, Context());
  // isrcOn is set before DoModal, so the ISRC switch starts pushed in with the "On" caption, while
  // CDText starts out with "Off".
  dlg.isrcOn = true;
  ui_.modal.any = [&](ui::Dialog& d) {
    EXPECT_FALSE(d.window()->windowIcon().isNull());
    const struct {
      int id;
      const char* tip;
    } buttons[] = {
        {IDC_DISC_INFO_ADV_REFRESH, "Refresh Info"},      {IDC_DISC_INFO_ADV_APPEND, "Append to.."},
        {IDC_DISC_INFO_ADV_COPY, "Copy track"},           {IDC_DISC_INFO_ADV_ERASE, "Erase disc"},
        {IDC_DISC_INFO_ADV_ISRC, "Check for ISRC Codes"}, {IDC_DISC_INFO_ADV_CDTEXT, "CDText"}};
    for (const auto& b : buttons) {
      SCOPED_TRACE(b.tip);
      auto* button = qobject_cast<QAbstractButton*>(d.GetDlgItem(b.id));
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(button->icon().isNull());
      EXPECT_EQ(button->toolTip().toStdString(), b.tip);
      EXPECT_EQ(dlg.TipOf(b.id), b.tip);
    }
    auto* isrc = qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_DISC_INFO_ADV_ISRC));
    auto* cdText = qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_DISC_INFO_ADV_CDTEXT));
    EXPECT_TRUE(isrc->isCheckable() && isrc->isChecked());
    EXPECT_EQ(isrc->text().toStdString(), "&ISRC On");
    EXPECT_TRUE(cdText->isCheckable() && !cdText->isChecked());
    EXPECT_EQ(cdText->text().toStdString(), "&CDText Off");

    ui::TreeCtrl tree = d.Tree(IDC_DISC_INFO_ADV_TREE);
    ui::ListCtrl list = d.ListView(IDC_DISC_INFO_ADV_LIST);
    // Tree and list share one image list of five pictures, so a track row's image index means the
    // same in both.
    EXPECT_EQ(tree.GetImageList().GetImageCount(), 5);
    EXPECT_TRUE(list.GetImageList(ui::LVSIL_SMALL) == tree.GetImageList());
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(Item(d, kTreeSessionBase + 1), image, selected));
    EXPECT_EQ(image, kImageSession);
    EXPECT_TRUE(tree.SelectItem(Item(d, kTreeSessionBase + 2)));
    // Rows whose item data has 2 in the hundreds place (the audio tracks) use the audio picture
    // and all others use the data picture.
    for (int row = 0; row < list.GetItemCount(); ++row)
      EXPECT_EQ(list.GetItemImage(row, 0),
                list.GetItemData(row) / 100 == 2 ? kImageAudioTrack : kImageDataTrack);

    QWidget* window = d.window();
    const QSize start = window->size();
    const int ids[] = {IDC_DISC_INFO_ADV_TREE,   IDC_DISC_INFO_ADV_LIST,
                       IDC_DISC_INFO_ADV_FRAME,  IDC_DISC_INFO_ADV_REFRESH,
                       IDC_DISC_INFO_ADV_APPEND, IDC_DISC_INFO_ADV_COPY,
                       IDC_DISC_INFO_ADV_ERASE,  IDC_DISC_INFO_ADV_ISRC,
                       IDC_DISC_INFO_ADV_CDTEXT, ui::IDOK};
    std::map<int, QRect> before;
    for (int id : ids)
      before[id] = d.GetDlgItemRect(id);
    // Before the resize, every control but the tree and the list lies wholly above the list, so
    // only the two of them may grow downwards.
    for (int id : ids) {
      if (id != IDC_DISC_INFO_ADV_TREE && id != IDC_DISC_INFO_ADV_LIST) {
        EXPECT_LT(before[id].bottom(), before[IDC_DISC_INFO_ADV_LIST].top()) << id;
      }
    }
    const int dx = 200, dy = 120;
    window->resize(start.width() + dx, start.height() + dy);
    // Events are processed so the layout applies the new size before the rectangles are read
    // again.
    QApplication::processEvents();
    for (int id : ids) {
      SCOPED_TRACE(id);
      // The list grows both ways, the frame only wider and the tree only taller, and no control
      // moves: each top-left corner stays where it was.
      const bool wider = id == IDC_DISC_INFO_ADV_LIST || id == IDC_DISC_INFO_ADV_FRAME;
      const bool taller = id == IDC_DISC_INFO_ADV_LIST || id == IDC_DISC_INFO_ADV_TREE;
      const QRect now = d.GetDlgItemRect(id);
      EXPECT_EQ(now.topLeft(), before[id].topLeft());
      EXPECT_EQ(now.width(), before[id].width() + (wider ? dx : 0));
      EXPECT_EQ(now.height(), before[id].height() + (taller ? dy : 0));
    }
    d.ClickDlgButton(ui::IDOK);
  };
  dlg.DoModal();
}

TEST_F(DiscInfoDlgTest, AFailedReadShowsOneMessageRowAndKeepsTheButtonsOff) {
  const struct {
    int state;
    const char* text;
  } cases[] = {{1, "No disc loaded"}, {0, "Error"}};
  for (const auto& c : cases) {
    // A default builder gives an all-zero record, so only the state argument picks the message.
    DiscBuilder disc;
    CDiscInfoAdvDlg dlg(disc.disc.get(), c.state, Context());
    ui_.modal.any = [&](ui::Dialog& d) {
      EXPECT_EQ(dlg.Mode(), ListMode::Message);
      EXPECT_EQ(Column(d, 0), std::vector<std::string>{c.text});
      EXPECT_EQ(d.Tree(IDC_DISC_INFO_ADV_TREE).GetCount(), 1) << "the device alone";
      // Selecting nothing and then the device must both leave the single message row in place.
      EXPECT_TRUE(d.Tree(IDC_DISC_INFO_ADV_TREE).SelectItem(nullptr));
      EXPECT_TRUE(d.Tree(IDC_DISC_INFO_ADV_TREE).SelectItem(Item(d, kTreeDevice)));
      EXPECT_EQ(dlg.Mode(), ListMode::Message) << "selecting the device changes nothing";
      for (int id : {IDC_DISC_INFO_ADV_COPY, IDC_DISC_INFO_ADV_APPEND, IDC_DISC_INFO_ADV_ERASE})
        EXPECT_FALSE(d.IsDlgItemEnabled(id)) << id;
      d.ClickDlgButton(ui::IDOK);
    };
    dlg.DoModal();
  }
}

TEST_F(DiscInfoDlgTest, OutcomesForTheOpener) {
  DiscBuilder disc = MixedCdrw();
  {
    CDiscInfoAdvDlg dlg(disc.disc.get(), 2, Context());
    // Clicking CDText ends the dialog with a refresh request and flips cdTextOn from its initial
    // off; isrcOn is left as it was.
    ui_.modal.any = [](ui::Dialog& d) { d.ClickDlgButton(IDC_DISC_INFO_ADV_CDTEXT); };
    dlg.DoModal();
    EXPECT_TRUE(dlg.RefreshRequested());
    EXPECT_TRUE(dlg.cdTextOn) << "the switch goes back to the opener";
    EXPECT_FALSE(dlg.isrcOn);
  }
  {
    // Append To with an open project asks first; Yes closes it.
    bool open = true;
    DiscInfoDlgContext context = Context();
    context.isProjectOpen = [&] { return open; };
    context.closeProject = [&] { open = false; };
    CDiscInfoAdvDlg dlg(disc.disc.get(), 2, std::move(context));
    // The answers are used in order: OK dismisses the "more than one track" message, No keeps the
    // open project on the second click, and Yes closes it on the third, which ends the dialog.
    ui_.boxes.answers = {ui::IDOK, ui::IDNO, ui::IDYES};
    ui_.modal.any = [&](ui::Dialog& d) {
      EXPECT_TRUE(d.Tree(IDC_DISC_INFO_ADV_TREE).SelectItem(Item(d, kTreeSessionBase + 2)));
      SelectRows(d, {0, 1});
      d.ClickDlgButton(IDC_DISC_INFO_ADV_APPEND);
      EXPECT_FALSE(d.IsEnded()) << "two tracks chosen";
      // Unselecting row 0 leaves only row 1 (track 4) selected, so the next Append passes the
      // single-track check and reaches the project question.
      EXPECT_TRUE(d.ListView(IDC_DISC_INFO_ADV_LIST).SetItemState(0, 0, ui::LVIS_SELECTED));
      d.ClickDlgButton(IDC_DISC_INFO_ADV_APPEND);
      EXPECT_FALSE(d.IsEnded()) << "the user kept the project";
      EXPECT_TRUE(open);
      d.ClickDlgButton(IDC_DISC_INFO_ADV_APPEND);
    };
    dlg.DoModal();
    ASSERT_EQ(ui_.boxes.shown.size(), 3u);
    EXPECT_EQ(ui_.boxes.shown[0].text,
              "More than one track selected, please select only one track");
    EXPECT_FALSE(open);
    EXPECT_TRUE(dlg.AppendRequested());
    int session = 0, track = 0;
    // The range reports the session chosen in the tree and the one track left selected.
    dlg.GetSelectedTrackRange(session, track);
    EXPECT_EQ(session, 2);
    EXPECT_EQ(track, 4);
  }
  {
    int asked = 0;
    DiscInfoDlgContext context = Context();
    // The erase callback refuses the first time and agrees the second time, so only the second
    // click ends the dialog; starting an erase requests no refresh.
    context.startErase = [&] { return ++asked == 2; };
    CDiscInfoAdvDlg dlg(disc.disc.get(), 2, std::move(context));
    ui_.modal.any = [&](ui::Dialog& d) {
      d.ClickDlgButton(IDC_DISC_INFO_ADV_ERASE);
      EXPECT_FALSE(d.IsEnded()) << "the erase choice was cancelled";
      d.ClickDlgButton(IDC_DISC_INFO_ADV_ERASE);
    };
    dlg.DoModal();
    EXPECT_TRUE(dlg.EraseStarted());
    EXPECT_FALSE(dlg.RefreshRequested());
  }
}

TEST_F(DiscInfoDlgTest, CopiesTracksAskingBeforeReplacingAndListingFailures) {
  DiscBuilder disc = MixedCdrw();
  CDiscInfoAdvDlg dlg(disc.disc.get(), 2, Context());
  // The chosen base gets the two-digit track number and an extension from the track's mode: Mode 0
  // track 3 gives KelnTrack03.iso and Mode 2 track 4 gives KelnTrack04.cdi.
  const std::string base = (dir_ / "KelnTrack").string();
  ui_.modal.any = [&](ui::Dialog& d) {
    EXPECT_TRUE(d.Tree(IDC_DISC_INFO_ADV_TREE).SelectItem(Item(d, kTreeSessionBase + 2)));
    SelectRows(d, {0, 1});
    // The answer for the file chooser is queued before each Copy click, since the click opens the
    // chooser at once.
    ui_.files.fileAnswers.push_back({base});
    d.ClickDlgButton(IDC_DISC_INFO_ADV_COPY);
    EXPECT_TRUE(dlg.Copying());
    // OK while the copy runs must not end the dialog; the same script goes on to copy twice more
    // and only then closes.
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded()) << "Close waits for the copy";
    RunCopy(dlg);
    EXPECT_TRUE(dlg.LastStatus().Succeeded());

    // Both files exist now: No leaves them alone, Yes replaces them, and a
    // track that fails is named.
    ui_.files.fileAnswers.push_back({base});
    // Both files exist now, so the replace question comes up. No here means no copy starts and the
    // reader is not called, which keeps read_ at four entries.
    ui_.boxes.answers = {ui::IDNO};
    d.ClickDlgButton(IDC_DISC_INFO_ADV_COPY);
    EXPECT_FALSE(dlg.Copying());
    // In the third round track 4 fails after Yes has been given, so its existing file must stay as
    // the first round left it, and the final OK answers the failure list.
    failing_ = {4};
    ui_.files.fileAnswers.push_back({base});
    ui_.boxes.answers = {ui::IDYES, ui::IDOK};
    d.ClickDlgButton(IDC_DISC_INFO_ADV_COPY);
    RunCopy(dlg);
    d.ClickDlgButton(ui::IDOK);
  };
  dlg.DoModal();
  EXPECT_EQ(read_, (std::vector<int>{3, 4, 3, 4}));
  ASSERT_EQ(ui_.files.fileRequests.size(), 3u);
  // The three boxes are the second round's question, the third round's question and the third
  // round's failure list; the first round asked nothing because no file existed yet.
  ASSERT_EQ(ui_.boxes.shown.size(), 3u);
  EXPECT_EQ(ui_.boxes.shown[0].text,
            "These files exist already:\n" + (dir_ / "KelnTrack03.iso").string() + "\n" +
                (dir_ / "KelnTrack04.cdi").string() + "\n\nDo you want to replace them?");
  // The failure list names the file that was not made, not the track number.
  EXPECT_EQ(ui_.boxes.shown[2].text, "These tracks could not be copied:\nKelnTrack04.cdi\n");
  EXPECT_EQ(dlg.LastStatus().state, app::JobState::Failed);
  std::ifstream kept(dir_ / "KelnTrack04.cdi");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "track 4") << "a failed track leaves the earlier file as it was";
}

// Copy Track never ends in silence: the log names each file made (never a
// temporary name) and its last line says how many were made and where. A
// file that appears under a copy's name meanwhile, after the question,
// keeps its name and contents: the copy takes the next free name.
TEST_F(DiscInfoDlgTest, TheLogNamesTheFilesMadeAndAFileThatAppearedMeanwhileStays) {
  DiscBuilder disc = ClosedAudioCd();
  CDiscInfoAdvDlg dlg(disc.disc.get(), 2, Context());
  // Every track of ClosedAudioCd has mode 1, hence .rba. During track 2's read the reader creates
  // T02.rba, after the dialog has found no such file, so that name must then be left alone.
  appearTrack_ = 2;
  appearing_ = dir_ / "T02.rba";
  ui_.modal.any = [&](ui::Dialog& d) {
    EXPECT_TRUE(d.Tree(IDC_DISC_INFO_ADV_TREE).SelectItem(Item(d, kTreeSessionBase + 1)));
    SelectRows(d, {0, 1});
    ui_.files.fileAnswers.push_back({(dir_ / "T").string()});
    d.ClickDlgButton(IDC_DISC_INFO_ADV_COPY);
    RunCopy(dlg);
    d.ClickDlgButton(ui::IDOK);
  };
  dlg.DoModal();
  EXPECT_TRUE(dlg.LastStatus().Succeeded());
  // The check before the copy found nothing, so no question was asked even though T02.rba appeared
  // later.
  EXPECT_TRUE(ui_.boxes.shown.empty()) << "no question: nothing existed when the copy began";
  // Track 2's file gets the suffix _000 because its plain name was taken while the copy ran; the
  // last line counts only the files made.
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "Track 1 copied to " + (dir_ / "T01.rba").string(),
                      "Track 2 copied to " + (dir_ / "T02_000.rba").string(),
                      "The copy is done: 2 file(s) made in " + dir_.string(),
                  }));
  std::ifstream theirs(dir_ / "T02.rba");
  std::string text;
  std::getline(theirs, text);
  EXPECT_EQ(text, "theirs");
}

TEST_F(DiscInfoDlgTest, CancelStopsBetweenTracks) {
  DiscBuilder disc = ClosedAudioCd();
  CDiscInfoAdvDlg dlg(disc.disc.get(), 2, Context());
  // Track 2 blocks until Cancel, so the test can cancel in the middle of the second of three
  // tracks.
  blockTrack_ = 2;
  ui_.modal.any = [&](ui::Dialog& d) {
    EXPECT_TRUE(d.Tree(IDC_DISC_INFO_ADV_TREE).SelectItem(Item(d, kTreeSessionBase + 1)));
    SelectRows(d, {0, 1, 2});
    ui_.files.fileAnswers.push_back({(dir_ / "Song").string()});
    d.ClickDlgButton(IDC_DISC_INFO_ADV_COPY);
    // Waiting until the reader is inside track 2 makes sure the cancel comes between track 1's
    // success and track 3's start.
    while (!blocked_)
      std::this_thread::yield();
    dlg.CancelCopy();
    RunCopy(dlg);
    d.ClickDlgButton(ui::IDOK);
  };
  dlg.DoModal();
  EXPECT_EQ(read_, (std::vector<int>{1, 2})) << "track 3 is never read";
  EXPECT_EQ(dlg.LastStatus().state, app::JobState::Cancelled);
  EXPECT_TRUE(fs::exists(dir_ / "Song01.rba"));
  EXPECT_FALSE(fs::exists(dir_ / "Song02.rba"));
  // A cancelled copy shows no message box.
  EXPECT_TRUE(ui_.boxes.shown.empty());
}

}  // namespace
}  // namespace discops::test

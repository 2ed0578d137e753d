// The copy tracks dialog offscreen over a CDDB server of the test's own:
// titles and album texts from the looked-up entry, another match chosen,
// the lookup beside the window's thread, which a silent server holds
// neither open nor from closing,
// the copy run to its end through the dialog's timer with the dialog
// refusing to close meanwhile, and the texts shown without a lookup; the
// list's cells, the title editor, another encoding for the copy, and
// Refresh Info.
#include <audio/audioencodingsettingsdlg.h>
#include <audio/audioids.h>
#include <audio/copytracksdlg.h>
#include <audio/trackimages.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <kelnui/listctrl.h>
#include <kelnui/messages.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/scopedenv.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

#include <app/testing/englishtexts.h>
#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::test::HttpAnswer;
using Clock = std::chrono::steady_clock;

constexpr int kLookupTimer = 21;  // the dialog's timer for its lookup

class CopyTracksDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texts_.ok());
    disc_ = std::make_unique<TKDiscInfoEx_t>();
    *disc_ = {};
    disc_->trackCount = 2;
    for (int t = 1; t <= 2; ++t) {
      disc_->tracks[t].trackMode = 1;
      disc_->tracks[t].startSector = (t - 1) * 750;
      disc_->tracks[t].length = 750;
      std::snprintf(disc_->tracks[t].title, 161, "CD-Text %d", t);
    }
    std::snprintf(disc_->discCdText[0], 161, "Disc Album");
    std::snprintf(disc_->discCdText[1], 161, "Disc Artist");
    disc_->leadOut = 1500;
    fs::create_directories(dir_ / "temp");
  }
  CopyTracksContext Context(bool useFreeDB) {
    CopyTracksContext c;
    c.settings = {AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2};
    c.outputFolder = (dir_ / "out").string();
    c.tempFolder = (dir_ / "temp").string();
    c.useFreeDB = useFreeDB;
    c.freeDBServer = server_.HostPort();
    c.freeDBScript = "/~cddb/cddb.cgi";
    c.freeDB.connectTimeout = std::chrono::milliseconds(500);
    c.freeDB.receiveTimeout = std::chrono::milliseconds(300);
    c.reader = [](int, const std::string& file, bool, app::JobContext&, std::string&) {
      keln::controls::testing::WriteToneWave(file, {44100, 2, 16, 0.2, 440.0});
      return true;
    };
    return c;
  }
  // Fires the dialog's lookup timer until the lookup has ended and its
  // answer is shown.
  void FinishLookup(CCopyTracksDlg& dlg) {
    while (dlg.LookingUp()) {
      ASSERT_TRUE(ui_.timers.Fire(dlg, kLookupTimer));
      std::this_thread::yield();
    }
  }
  void WaitForRequests(size_t n) {
    while (server_.Targets().size() < n)
      std::this_thread::yield();
  }
  static std::vector<std::string> Titles(ui::Dialog& d) {
    ui::ListCtrl list = d.ListView(IDC_COPYTRACKS_LIST);
    std::vector<std::string> titles;
    for (int row = 0; row < list.GetItemCount(); ++row)
      titles.push_back(list.GetItemText(row, 4));
    return titles;
  }

  // The cells, the status line's words and the log's lines are English texts.
  apptest::EnglishTexts texts_;
  ScopedEnv noProxy_{"no_proxy", "*"};
  ui::testing::ScopedServices ui_;
  keln::test::LocalHttpServer server_;
  fs::path dir_ = keln::test::freshFolder("copytracks");
  std::unique_ptr<TKDiscInfoEx_t> disc_;
};

TEST_F(CopyTracksDlgTest, LooksUpTitlesAndCopiesTheCheckedTracks) {
  server_.Script(HttpAnswer::Status(
      200, "211 two\r\nrock 0a0b0c0d Band / First\r\nfolk 11111111 Other / Second\r\n.\r\n"));
  server_.Script(
      HttpAnswer::Status(200,
                         "210 entry\r\nDTITLE=Band / First\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
                         "TTITLE0=One\r\nTTITLE1=Two\r\n.\r\n"));
  server_.Script(HttpAnswer::Status(
      200, "210 entry\r\nDTITLE=Other / Second\r\nTTITLE0=Uno\r\nTTITLE1=Dos\r\n.\r\n"));
  CCopyTracksDlg dlg(*disc_, Context(true));
  ui_.modal.any = [&](ui::Dialog& d) {
    // The lookup runs beside the window: what takes its answer waits for it.
    ASSERT_TRUE(dlg.LookingUp());
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_LIST));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_ARTIST));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_COPY));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_CANCEL));
    FinishLookup(dlg);
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_LIST));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_COPY));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_CANCEL));
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ARTIST), "Band");
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_YEAR), "1999");
    ui::ComboBox matches = d.Combo(IDC_COPYTRACKS_MATCH);
    ASSERT_EQ(matches.GetCount(), 2);
    EXPECT_EQ(matches.GetLBText(1), "Other / Second");
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_MATCH));
    matches.SetCurSel(1);
    d.Command(IDC_COPYTRACKS_MATCH, ui::CBN_SELCHANGE);
    EXPECT_TRUE(dlg.LookingUp());
    FinishLookup(dlg);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Uno", "Dos"}));
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ALBUM), "Second");

    EXPECT_TRUE(d.ListView(IDC_COPYTRACKS_LIST).SetCheck(0, false));
    d.ClickDlgButton(IDC_COPYTRACKS_COPY);
    EXPECT_TRUE(dlg.Copying());
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded()) << "Close does nothing while a copy runs";
    while (dlg.Copying()) {
      dlg.OnTimer(20);
      std::this_thread::yield();
    }
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_STATUS),
              "Idle - 1 track(s) copied to " + (dir_ / "out" / "Other" / "Second").string());
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_COPY));
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.LastStatus().state, app::JobState::Succeeded);
  EXPECT_EQ(test::FilesIn(dir_ / "out" / "Other" / "Second"),
            std::vector<std::string>{"02 Dos.wav"});
  EXPECT_EQ(server_.Targets().size(), 3u);
}

// Titles outside Latin-1 from a server answering in UTF-8 reach the file
// names and, read back by another program, the tags whole.
TEST_F(CopyTracksDlgTest, TitlesOutsideLatin1ReachTheFileNamesAndTagsWhole) {
  const std::string tokyo =
      "Stra\xC3\x9F"
      "e nach Tokyo \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC";
  const std::string artist = "K\xC3\xBCnstler";
  server_.Script(HttpAnswer::Status(200, "200 rock 0a0b0c0d " + artist + " / " + tokyo + "\r\n"));
  server_.Script(HttpAnswer::Status(200, "210 rock 0a0b0c0d\r\nDTITLE=" + artist + " / " + tokyo +
                                             "\r\nTTITLE0=" + tokyo + "\r\nTTITLE1=Zwei\r\n.\r\n"));
  CCopyTracksDlg dlg(*disc_, Context(true));
  ui_.modal.any = [&](ui::Dialog& d) {
    FinishLookup(dlg);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{tokyo, "Zwei"}));
    EXPECT_TRUE(d.ListView(IDC_COPYTRACKS_LIST).SetCheck(1, false));
    d.ClickDlgButton(IDC_COPYTRACKS_COPY);
    while (dlg.Copying()) {
      dlg.OnTimer(20);
      std::this_thread::yield();
    }
    d.ClickDlgButton(ui::IDOK);
  };
  dlg.DoModal();
  ASSERT_EQ(server_.Targets().size(), 2u);
  EXPECT_NE(server_.Targets()[0].find("&proto=6"), std::string::npos) << "UTF-8 asked for";
  const fs::path album = dir_ / "out" / artist / tokyo;
  ASSERT_EQ(test::FilesIn(album), std::vector<std::string>{"01 " + tokyo + ".wav"});
  const auto probe = keln::controls::testing::Probe(album / ("01 " + tokyo + ".wav"));
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.tags.at("title"), tokyo);
  EXPECT_EQ(probe.tags.at("album"), tokyo);
  EXPECT_EQ(probe.tags.at("artist"), artist);
}

// A copy never ends in silence: the status line and a message say how many
// files it made and in which folder, each file made (or not, and why) is a
// line in the log as it is done, the log's last line says how many files the
// copy made and where, and a stop is said as a stop.
TEST_F(CopyTracksDlgTest, TheEndOfACopySaysWhatWasMadeAndWhere) {
  const fs::path album = dir_ / "out" / "Artist" / "Album";
  const std::string first = (album / "01 Track 1.wav").string();
  const std::string second = (album / "02 Track 2.wav").string();
  const struct Case {
    const char* name;
    std::vector<int> unreadable;
    bool cancelInSecond;
    std::string status;
    std::vector<std::string> boxes;
    std::vector<std::string> log;
  } cases[] = {
      {"every track copied",
       {},
       false,
       "Idle - 2 track(s) copied to " + album.string(),
       {"The copy is done: 2 track(s) copied to the folder\n" + album.string()},
       {"Track 1 copied to " + first, "Track 2 copied to " + second,
        "The copy is done: 2 file(s) made in " + album.string()}},
      {"the second track unreadable",
       {2},
       false,
       "Idle - 1 track(s) could not be copied",
       {"1 track(s) could not be copied:\n02 Track 2.wav\n\n1 track(s) were copied to the "
        "folder\n" +
        album.string()},
       {"Track 1 copied to " + first,
        "Track 2 could not be copied to " + second +
            ": the track could not be read from the disc (unreadable sector)",
        "The copy ended: 1 file(s) made in " + album.string() +
            "; 1 track(s) could not be copied"}},
      {"every track unreadable",
       {1, 2},
       false,
       "Idle - 2 track(s) could not be copied",
       {"2 track(s) could not be copied:\n01 Track 1.wav\n02 Track 2.wav\n"},
       {"Track 1 could not be copied to " + first +
            ": the track could not be read from the disc (unreadable sector)",
        "Track 2 could not be copied to " + second +
            ": the track could not be read from the disc (unreadable sector)",
        "No file was made in " + album.string() + ": 2 track(s) could not be copied"}},
      {"stopped in the second track",
       {},
       true,
       "Idle - the copy was stopped; 1 track(s) copied to " + album.string(),
       {},
       {"Track 1 copied to " + first,
        "Track 2: the copy was stopped; its file " + second + " was not kept",
        "The copy was stopped: 1 file(s) made in " + album.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "out");
    ui_.boxes.shown.clear();
    std::vector<std::string> log;
    CopyTracksContext context = Context(false);
    context.logLine = [&](const std::string& line) { log.push_back(line); };
    const RipTrackReader tone = context.reader;
    context.reader = [&](int track, const std::string& file, bool audio, app::JobContext& job,
                         std::string& why) {
      if (std::find(c.unreadable.begin(), c.unreadable.end(), track) != c.unreadable.end()) {
        why = "unreadable sector";
        return false;
      }
      if (track == 2 && c.cancelInSecond) {
        while (!job.CancelRequested())
          std::this_thread::yield();
        return false;
      }
      return tone(track, file, audio, job, why);
    };
    CCopyTracksDlg dlg(*disc_, context);
    ui_.modal.any = [&](ui::Dialog& d) {
      d.ClickDlgButton(IDC_COPYTRACKS_COPY);
      ASSERT_TRUE(dlg.Copying());
      while (dlg.Copying()) {
        if (c.cancelInSecond && log.size() == 1)
          d.ClickDlgButton(IDC_COPYTRACKS_CANCEL);
        dlg.OnTimer(20);
        std::this_thread::yield();
      }
      EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_STATUS), c.status);
      d.ClickDlgButton(ui::IDOK);
    };
    dlg.DoModal();
    EXPECT_EQ(log, c.log);
    std::vector<std::string> boxes;
    for (const auto& box : ui_.boxes.shown)
      boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
  }
}

// The titles and the album's texts come from the switch that is on and from
// nothing else: CDText on takes the disc's and switches FreeDB off, and
// says so; CDText off again leaves the tracks named by their numbers and the
// album's fields at their placeholders, not under the CDDB or disc texts of
// a switch that reads Off; FreeDB on brings the looked-up texts back
// without a second lookup. Another match can be chosen only while
// FreeDB gives the titles.
TEST_F(CopyTracksDlgTest, TheTitlesFollowTheSwitchThatIsOnAndTheStatusSaysWhich) {
  server_.Script(HttpAnswer::Status(
      200, "211 two\r\nrock 0a0b0c0d Band / First\r\nfolk 11111111 Other / Second\r\n.\r\n"));
  server_.Script(HttpAnswer::Status(
      200, "210 entry\r\nDTITLE=Band / First\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n"));
  CCopyTracksDlg dlg(*disc_, Context(true));
  ui_.modal.any = [&](ui::Dialog& d) {
    FinishLookup(dlg);
    auto click = [&](int id) {
      d.CheckDlgButton(id, d.IsDlgButtonChecked(id) ? 0 : 1);
      d.Command(id, ui::BN_CLICKED);
    };
    const struct Step {
      const char* name;
      int click;
      bool cdText, freeDB;
      std::vector<std::string> titles;
      const char* artist;
      bool matchChoosable;
      const char* status;
    } steps[] = {
        {"CDText on",
         IDC_COPYTRACKS_CDTEXT,
         true,
         false,
         {"CD-Text 1", "CD-Text 2"},
         "Disc Artist",
         false,
         "Titles from the disc's CD-Text. FreeDB is off while CD-Text is on."},
        {"CDText off",
         IDC_COPYTRACKS_CDTEXT,
         false,
         false,
         {"Track 1", "Track 2"},
         "Artist",
         false,
         "CD-Text and FreeDB are off: the tracks are named by their numbers."},
        {"FreeDB on",
         IDC_COPYTRACKS_FREEDB,
         false,
         true,
         {"One", "Two"},
         "Band",
         true,
         "Titles from FreeDB. CD-Text is off while FreeDB is on."},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      click(step.click);
      EXPECT_FALSE(dlg.LookingUp()) << "the entry read once serves again";
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_COPYTRACKS_CDTEXT) != 0, step.cdText);
      EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_CDTEXT), step.cdText ? "On" : "Off");
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_COPYTRACKS_FREEDB) != 0, step.freeDB);
      EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_FREEDB), step.freeDB ? "On" : "Off");
      EXPECT_EQ(Titles(d), step.titles);
      EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ARTIST), step.artist);
      EXPECT_EQ(d.IsDlgItemEnabled(IDC_COPYTRACKS_MATCH), step.matchChoosable);
      EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_STATUS), step.status);
    }
    d.ClickDlgButton(ui::IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_FALSE(dlg.CDTextChosen());
  EXPECT_EQ(server_.Targets().size(), 2u);
}

// The server is asked only about a disc that CDDB lists, an audio CD or a
// CD-ROM XA, also when FreeDB is switched on later: switching it on for a
// data disc or a CD-I once queried the server all the same. A listed disc
// is asked about as the window opens, CD-Text chosen or not.
TEST_F(CopyTracksDlgTest, FreeDBIsAskedOnlyAboutAudioAndXaDiscs) {
  const struct {
    uint32_t kind;
    size_t requests;
  } cases[] = {{3, 0}, {2, 0}, {4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    keln::test::LocalHttpServer server;
    server.Script(HttpAnswer::Status(200, "200 rock 0a0b0c0d Band / First\r\n"));
    server.Script(HttpAnswer::Status(200, "210 entry\r\nDTITLE=Band / First\r\n.\r\n"));
    disc_->discKind = c.kind;
    CopyTracksContext context = Context(true);
    context.freeDBServer = server.HostPort();
    context.cdText = true;  // FreeDB starts off
    CCopyTracksDlg dlg(*disc_, context);
    ui_.modal.any = [&](ui::Dialog& d) {
      FinishLookup(dlg);
      d.CheckDlgButton(IDC_COPYTRACKS_FREEDB, 1);
      d.Command(IDC_COPYTRACKS_FREEDB, ui::BN_CLICKED);
      EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_FREEDB), "On");
      FinishLookup(dlg);
      d.ClickDlgButton(ui::IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(server.Targets().size(), c.requests);
  }
}

// With CD-Text chosen the window still asks the server about an audio CD
// or a CD-ROM XA as it opens: its matches are listed while the titles stay
// the disc's, and FreeDB switched on titles the tracks from the entry read
// then. The list once said "No FreeDB information available" although the
// server was never asked.
TEST_F(CopyTracksDlgTest, CdTextChosenStillLooksUpAnAudioDiscAtTheStart) {
  for (const uint32_t kind : {0u, 4u}) {
    SCOPED_TRACE(kind);
    keln::test::LocalHttpServer server;
    server.Script(HttpAnswer::Status(
        200, "211 two\r\nrock 0a0b0c0d Band / First\r\nfolk 11111111 Other / Second\r\n.\r\n"));
    server.Script(HttpAnswer::Status(
        200, "210 entry\r\nDTITLE=Band / First\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n"));
    disc_->discKind = kind;
    CopyTracksContext context = Context(true);
    context.freeDBServer = server.HostPort();
    context.cdText = true;
    CCopyTracksDlg dlg(*disc_, context);
    ui_.modal.any = [&](ui::Dialog& d) {
      FinishLookup(dlg);
      EXPECT_EQ(server.Targets().size(), 2u);
      ui::ComboBox combo = d.Combo(IDC_COPYTRACKS_MATCH);
      ASSERT_EQ(combo.GetCount(), 2);
      EXPECT_EQ(combo.GetLBText(0), "Band / First");
      EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_MATCH)) << "CD-Text gives the titles";
      EXPECT_EQ(Titles(d), (std::vector<std::string>{"CD-Text 1", "CD-Text 2"}));
      d.CheckDlgButton(IDC_COPYTRACKS_FREEDB, 1);
      d.Command(IDC_COPYTRACKS_FREEDB, ui::BN_CLICKED);
      EXPECT_FALSE(dlg.LookingUp());
      EXPECT_EQ(Titles(d), (std::vector<std::string>{"One", "Two"}));
      d.ClickDlgButton(ui::IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(server.Targets().size(), 2u);
    EXPECT_TRUE(ui_.boxes.shown.empty());
  }
}

// Without a lookup the tracks are named by their number and the album's
// fields read "Artist" and "Album" until CD-Text is switched on, which
// titles them from the disc at once. A lookup that fails leaves CD-Text off
// and the album's fields at their placeholders too. The output folder shows
// as it is, a folder "R&B" with its "&".
TEST_F(CopyTracksDlgTest, WithoutALookupTitlesComeFromTheDiscOrStayUntitled) {
  CopyTracksContext context = Context(false);
  context.outputFolder = (dir_ / "R&B").string();
  CCopyTracksDlg off(*disc_, context);
  ui_.modal.any = [&context](ui::Dialog& d) {
    auto* folder = qobject_cast<QLabel*>(d.GetDlgItem(IDC_COPYTRACKS_FOLDER));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text().toStdString(), context.outputFolder);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Track 1", "Track 2"}));
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ARTIST), "Artist");
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ALBUM), "Album");
    EXPECT_EQ(d.Combo(IDC_COPYTRACKS_MATCH).GetLBText(0), "FreeDB lookup is disabled");
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_MATCH));
    d.CheckDlgButton(IDC_COPYTRACKS_CDTEXT, 1);
    d.Command(IDC_COPYTRACKS_CDTEXT, ui::BN_CLICKED);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"CD-Text 1", "CD-Text 2"}));
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ARTIST), "Disc Artist");
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ALBUM), "Disc Album");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  off.DoModal();
  EXPECT_TRUE(off.CDTextChosen());
  EXPECT_TRUE(server_.Targets().empty());

  // A server that cannot be reached: the connection message, then no titles.
  server_.Script(HttpAnswer::CloseAtOnce());
  CCopyTracksDlg unreachable(*disc_, Context(true));
  ui_.modal.any = [&](ui::Dialog& d) {
    FinishLookup(unreachable);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Track 1", "Track 2"}));
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_COPYTRACKS_CDTEXT));
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ARTIST), "Artist");
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_ALBUM), "Album");
    EXPECT_EQ(d.Combo(IDC_COPYTRACKS_MATCH).GetLBText(0), "No FreeDB information available");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  unreachable.DoModal();
  ASSERT_EQ(ui_.boxes.shown.size(), 1u);
  EXPECT_EQ(ui_.boxes.shown[0].caption, "FreeDB Connection");
}

// A server that takes the query and never answers: the dialog is there at
// once and works meanwhile (its lookup timer runs, the CD-Text switch
// retitles the rows, the FreeDB switch starts no second lookup); Cancel
// ends the lookup at once, long before its 30-second time-outs, without a
// message, and the dialog goes on without the lookup's titles. A dialog
// closed while its lookup waits ends the lookup as soon.
TEST_F(CopyTracksDlgTest, ASilentServerHoldsNeitherTheWindowNorItsClosing) {
  CopyTracksContext context = Context(true);
  context.freeDB.connectTimeout = std::chrono::seconds(30);
  context.freeDB.receiveTimeout = std::chrono::seconds(30);
  server_.Script(HttpAnswer::Stall());
  server_.Script(HttpAnswer::Stall());
  CCopyTracksDlg dlg(*disc_, context);
  ui_.modal.any = [&](ui::Dialog& d) {
    WaitForRequests(1);
    ASSERT_TRUE(dlg.LookingUp());
    EXPECT_TRUE(ui_.timers.Fire(dlg, kLookupTimer));
    EXPECT_TRUE(dlg.LookingUp()) << "no answer yet";
    EXPECT_EQ(d.Combo(IDC_COPYTRACKS_MATCH).GetCount(), 0);
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_MATCH));
    d.CheckDlgButton(IDC_COPYTRACKS_CDTEXT, 1);
    d.Command(IDC_COPYTRACKS_CDTEXT, ui::BN_CLICKED);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"CD-Text 1", "CD-Text 2"}));
    d.CheckDlgButton(IDC_COPYTRACKS_FREEDB, 1);
    d.Command(IDC_COPYTRACKS_FREEDB, ui::BN_CLICKED);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Track 1", "Track 2"}));

    const auto start = Clock::now();
    d.ClickDlgButton(IDC_COPYTRACKS_CANCEL);
    FinishLookup(dlg);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(ui_.boxes.shown.empty()) << "a lookup the user stopped says nothing";
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Track 1", "Track 2"}));
    EXPECT_EQ(d.Combo(IDC_COPYTRACKS_MATCH).GetLBText(0), "No FreeDB information available");
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_LIST));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_COPY));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_CANCEL));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(server_.Targets().size(), 1u) << "one lookup";

  auto closed = std::make_unique<CCopyTracksDlg>(*disc_, context);
  ui_.modal.any = [&](ui::Dialog& d) {
    WaitForRequests(2);
    const auto start = Clock::now();
    d.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(d.IsEnded());
    EXPECT_FALSE(closed->LookingUp());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  };
  EXPECT_EQ(closed->DoModal(), ui::IDOK);
  closed.reset();
  EXPECT_TRUE(ui_.boxes.shown.empty());
}

TEST_F(CopyTracksDlgTest, CellsShowTheTrackAndADoubleClickEditsTheTitleOrTheCheck) {
  disc_->tracks[2].trackMode = 0;
  disc_->tracks[2].packetSize = -1;
  CCopyTracksDlg dlg(*disc_, Context(false));
  ui_.modal.any = [&](ui::Dialog& d) {
    ui::ListCtrl list = d.ListView(IDC_COPYTRACKS_LIST);
    ASSERT_EQ(list.GetItemCount(), 2);
    // 750 sectors: 10 seconds; audio at 2352 bytes a sector, mode 1 at 2048.
    const std::vector<std::vector<std::string>> cells = {{"01", "00:10.00", "1.68 MB", "Audio"},
                                                         {"02", "00:10.00", "1.46 MB", "Mode 1"}};
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 4; ++col)
        EXPECT_EQ(list.GetItemText(row, col),
                  cells[static_cast<size_t>(row)][static_cast<size_t>(col)])
            << row << "," << col;
    d.ShowWindow(true);
    QApplication::processEvents();
    auto doubleClick = [&](int row, int col) {
      const QRect cell = list.GetSubItemRect(row, col);
      ui::NotifyInfo n;
      n.id = IDC_COPYTRACKS_LIST;
      n.code = ui::NM_DBLCLK;
      n.item = row;
      n.point = cell.center();
      d.Notify(n);
    };
    // A double click on a row without the focus focuses it; on the focused
    // row it acts on the cell.
    EXPECT_TRUE(list.SetItemState(0, ui::LVIS_FOCUSED | ui::LVIS_SELECTED,
                                  ui::LVIS_FOCUSED | ui::LVIS_SELECTED));
    doubleClick(1, 1);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_TRUE(list.GetItemState(1, ui::LVIS_FOCUSED) & ui::LVIS_FOCUSED);
    doubleClick(1, 1);
    EXPECT_FALSE(list.GetCheck(1)) << "a cell beside the title toggles the check";
    doubleClick(1, 4);
    auto* editor = list.widget()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the title's editor opened";
    EXPECT_EQ(editor->maxLength(), 200);
    editor->setText(QString(100, QChar('x')));
    // The editor's end notice, as its losing the focus sends it.
    d.SendMessage(ui::WM_CELLEDIT_DONE, 0, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.GetItemText(1, 4), std::string(79, 'x')) << "the title keeps 79 characters";
    d.ClickDlgButton(ui::IDCANCEL);
  };
  dlg.DoModal();
}

// Resizing: the list takes all the room the window gains, the lookup and
// album fields above it stay where they are, the output rows below it move
// down with the window's bottom (the Settings button also with its right
// edge); the window never gets smaller than its template. Each row shows
// the picture of its track's kind.
TEST_F(CopyTracksDlgTest, TheListTakesTheRoomAWindowGainsAndTheWindowKeepsItsSmallestSize) {
  disc_->tracks[2].trackMode = 0;
  CCopyTracksDlg dlg(*disc_, Context(false));
  ui_.modal.any = [&](ui::Dialog& d) {
    ui::ListCtrl list = d.ListView(IDC_COPYTRACKS_LIST);
    const ui::ImageList images = list.GetImageList(ui::LVSIL_SMALL);
    EXPECT_EQ(images.GetImageCount(), kTrackImageCount);
    EXPECT_EQ(images.GetImageSize(), QSize(16, 16));
    EXPECT_EQ(list.GetItemImage(0, 0), kTrackImageAudio);
    EXPECT_EQ(list.GetItemImage(1, 0), kTrackImageData);
    EXPECT_NE(images.GetPixmap(kTrackImageAudio).toImage(),
              images.GetPixmap(kTrackImageData).toImage());

    d.ShowWindow(true);
    QApplication::processEvents();
    QWidget* window = d.window();
    const QSize start = window->size();
    EXPECT_EQ(window->minimumSize(), start);
    const int ids[] = {IDC_COPYTRACKS_LIST,         IDC_COPYTRACKS_DISC_GROUP,
                       IDC_COPYTRACKS_OUTPUT_GROUP, IDC_COPYTRACKS_STATUS,
                       IDC_COPYTRACKS_PROGRESS,     IDC_COPYTRACKS_FOLDER,
                       IDC_COPYTRACKS_FORMAT_LABEL, IDC_COPYTRACKS_FORMAT,
                       IDC_COPYTRACKS_FOLDER_LABEL, IDC_COPYTRACKS_ENCODING,
                       IDC_COPYTRACKS_REFRESH,      IDC_COPYTRACKS_COPY,
                       IDC_COPYTRACKS_CANCEL,       ui::IDOK,
                       IDC_COPYTRACKS_MATCH,        IDC_COPYTRACKS_CDTEXT,
                       IDC_COPYTRACKS_FREEDB,       IDC_COPYTRACKS_ARTIST,
                       IDC_COPYTRACKS_ALBUM,        IDC_COPYTRACKS_YEAR,
                       IDC_COPYTRACKS_GENRE};
    std::map<int, QRect> before;
    for (int id : ids)
      before[id] = d.GetDlgItemRect(id);
    // No two controls of the template overlap except inside their groups.
    EXPECT_LT(before[IDC_COPYTRACKS_DISC_GROUP].bottom(), before[IDC_COPYTRACKS_LIST].top());
    EXPECT_LT(before[IDC_COPYTRACKS_LIST].bottom(), before[IDC_COPYTRACKS_OUTPUT_GROUP].top());
    EXPECT_LE(before[IDC_COPYTRACKS_OUTPUT_GROUP].bottom(), start.height());

    const int dx = 240, dy = 130;
    window->resize(start.width() + dx, start.height() + dy);
    QApplication::processEvents();
    // What each control does: {moves right, moves down, grows wider, grows taller}.
    const struct {
      int id;
      bool right, down, wider, taller;
    } rules[] = {
        {IDC_COPYTRACKS_LIST, false, false, true, true},
        {IDC_COPYTRACKS_DISC_GROUP, false, false, true, false},
        {IDC_COPYTRACKS_OUTPUT_GROUP, false, true, true, false},
        {IDC_COPYTRACKS_STATUS, false, true, true, false},
        {IDC_COPYTRACKS_PROGRESS, false, true, true, false},
        {IDC_COPYTRACKS_FOLDER, false, true, true, false},
        {IDC_COPYTRACKS_FORMAT_LABEL, false, true, false, false},
        {IDC_COPYTRACKS_FORMAT, false, true, false, false},
        {IDC_COPYTRACKS_FOLDER_LABEL, false, true, false, false},
        {IDC_COPYTRACKS_ENCODING, true, true, false, false},
        {IDC_COPYTRACKS_REFRESH, false, false, false, false},
        {IDC_COPYTRACKS_COPY, false, false, false, false},
        {IDC_COPYTRACKS_CANCEL, false, false, false, false},
        {ui::IDOK, false, false, false, false},
        {IDC_COPYTRACKS_MATCH, false, false, false, false},
        {IDC_COPYTRACKS_CDTEXT, false, false, false, false},
        {IDC_COPYTRACKS_FREEDB, false, false, false, false},
        {IDC_COPYTRACKS_ARTIST, false, false, false, false},
        {IDC_COPYTRACKS_ALBUM, false, false, false, false},
        {IDC_COPYTRACKS_YEAR, false, false, false, false},
        {IDC_COPYTRACKS_GENRE, false, false, false, false},
    };
    for (const auto& r : rules) {
      SCOPED_TRACE(r.id);
      const QRect was = before[r.id];
      const QRect now = d.GetDlgItemRect(r.id);
      EXPECT_EQ(now.left(), was.left() + (r.right ? dx : 0));
      EXPECT_EQ(now.top(), was.top() + (r.down ? dy : 0));
      EXPECT_EQ(now.width(), was.width() + (r.wider ? dx : 0));
      EXPECT_EQ(now.height(), was.height() + (r.taller ? dy : 0));
    }
    EXPECT_LT(d.GetDlgItemRect(IDC_COPYTRACKS_LIST).bottom(),
              d.GetDlgItemRect(IDC_COPYTRACKS_OUTPUT_GROUP).top());
    EXPECT_LE(d.GetDlgItemRect(IDC_COPYTRACKS_ENCODING).right(),
              d.GetDlgItemRect(IDC_COPYTRACKS_OUTPUT_GROUP).right());

    // Smaller than the template: the template's size and layout.
    window->resize(start.width() / 2, start.height() / 2);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), start);
    for (int id : ids)
      EXPECT_EQ(d.GetDlgItemRect(id), before[id]) << id;
    d.ClickDlgButton(ui::IDCANCEL);
  };
  dlg.DoModal();
}

// While a copy runs, the close box, Escape and Close leave the dialog open;
// a dialog that goes away all the same cancels its copy and waits for the
// copy's end, which leaves neither the track's file nor its temporary one.
TEST_F(CopyTracksDlgTest, NoWayOutClosesWhileACopyRunsAndTheDialogEndsItsCopyWhenItGoes) {
  std::promise<void> reading;
  std::future<void> started = reading.get_future();
  std::atomic<int> reads{0};
  std::atomic<bool> returned{false};
  CopyTracksContext context = Context(false);
  context.reader = [&](int, const std::string& file, bool, app::JobContext& job, std::string&) {
    keln::controls::testing::WriteToneWave(file, {44100, 2, 16, 0.1, 440.0});
    if (reads++ == 0)
      reading.set_value();
    while (!job.CancelRequested())
      std::this_thread::yield();
    returned = true;
    return false;
  };
  auto dlg = std::make_unique<CCopyTracksDlg>(*disc_, context);
  ui_.modal.any = [&](ui::Dialog& d) {
    // Only the second track: the status names the disc's track.
    EXPECT_TRUE(d.ListView(IDC_COPYTRACKS_LIST).SetCheck(0, false));
    d.ClickDlgButton(IDC_COPYTRACKS_COPY);
    started.wait();
    ASSERT_TRUE(dlg->Copying());
    EXPECT_FALSE(d.window()->close()) << "the close box";
    QTest::keyClick(d.window(), Qt::Key_Escape);
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    EXPECT_TRUE(d.window()->isVisible());
    dlg->OnTimer(20);
    EXPECT_TRUE(dlg->Copying());
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_STATUS), "Reading track 2");
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_COPYTRACKS_COPY));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_COPYTRACKS_CANCEL));
  };
  dlg->DoModal();
  EXPECT_FALSE(returned) << "the copy still runs when the modal run has ended";
  dlg.reset();
  EXPECT_TRUE(returned);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(test::FilesIn(dir_ / "out" / "Artist" / "Album").empty());
  EXPECT_TRUE(test::FilesIn(dir_ / "temp").empty());
}

TEST_F(CopyTracksDlgTest, EncodingSettingsHoldForTheCopyAndRefreshInfoEndsTheDialog) {
  CopyTracksContext context = Context(false);
  context.presets.AudioEncFormatSel = AUDIO_FORMAT_PCM;
  context.presets.AudioEncPCMChan = 2;
  context.presets.AudioEncPCMFreq = 44100;
  context.presets.AudioEncPCMBps = 16;
  CCopyTracksDlg dlg(*disc_, context);
  ui_.modal.byTemplate[CAudioEncodingSettingsDlg::IDD] = [](ui::Dialog& d) {
    d.ClickDlgButton(IDC_AUDENC_FLAC);
    d.ClickDlgButton(ui::IDOK);
  };
  ui_.modal.byTemplate[CCopyTracksDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_FORMAT).rfind("PCM", 0), 0u);
    d.ClickDlgButton(IDC_COPYTRACKS_ENCODING);
    EXPECT_EQ(d.GetDlgItemText(IDC_COPYTRACKS_FORMAT).rfind("FLAC", 0), 0u);
    d.ClickDlgButton(IDC_COPYTRACKS_COPY);
    while (dlg.Copying()) {
      dlg.OnTimer(20);
      std::this_thread::yield();
    }
    EXPECT_EQ(dlg.LastStatus().state, app::JobState::Succeeded) << dlg.LastStatus().detail;
    d.ClickDlgButton(IDC_COPYTRACKS_REFRESH);
  };
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(dlg.RefreshWanted());
  EXPECT_EQ(dlg.EncodingSettings().formatCode, AUDIO_FORMAT_FLAC);
  EXPECT_EQ(context.presets.AudioEncFormatSel, AUDIO_FORMAT_PCM) << "the caller's presets stay";
  // Untitled tracks are named by their numbers, in the placeholders' album.
  const fs::path album = dir_ / "out" / "Artist" / "Album";
  EXPECT_EQ(test::FilesIn(album), (std::vector<std::string>{"01 Track 1.flac", "02 Track 2.flac"}));
  EXPECT_EQ(keln::controls::testing::Probe(album / "01 Track 1.flac").codecName, "flac");
}

// A file of a copy's name that the user has: with the setting
// Generic/OverwriteWaveFiles off (as Preferences always leave it) it keeps
// its name and contents and the copy takes the next free name, which the
// log names; with the setting on the copy replaces it.
TEST_F(CopyTracksDlgTest, AFileOfTheSameNameIsReplacedOnlyWhenTheSettingSaysSo) {
  const fs::path album = dir_ / "out" / "Artist" / "Album";
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "on" : "off");
    fs::remove_all(dir_ / "out");
    fs::create_directories(album);
    test::WriteWhole(album / "01 Track 1.wav", "mine");
    std::vector<std::string> log;
    CopyTracksContext context = Context(false);
    context.overwriteFiles = overwrite;
    context.logLine = [&](const std::string& line) { log.push_back(line); };
    CCopyTracksDlg dlg(*disc_, context);
    ui_.modal.any = [&](ui::Dialog& d) {
      EXPECT_TRUE(d.ListView(IDC_COPYTRACKS_LIST).SetCheck(1, false));
      d.ClickDlgButton(IDC_COPYTRACKS_COPY);
      while (dlg.Copying()) {
        dlg.OnTimer(20);
        std::this_thread::yield();
      }
      d.ClickDlgButton(ui::IDOK);
    };
    dlg.DoModal();
    const fs::path made = album / (overwrite ? "01 Track 1.wav" : "01 Track 1_000.wav");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Track 1 copied to " + made.string());
    EXPECT_GT(fs::file_size(made), 1000u) << "the copy";
    if (!overwrite) {
      EXPECT_EQ(test::ReadWhole(album / "01 Track 1.wav"), "mine");
    }
  }
}

// The album's fields as they stand and a row's title and track go into a
// file's tags, as into a copied track's.
TEST_F(CopyTracksDlgTest, TagFileFromFieldsWritesTheFieldsAndTheRowsTitle) {
  const fs::path file = dir_ / "tagged.wav";
  keln::controls::testing::WriteToneWave(file, {44100, 2, 16, 0.2, 440.0});
  CCopyTracksDlg dlg(*disc_, Context(false));
  ui_.modal.any = [&](ui::Dialog& d) {
    d.SetDlgItemText(IDC_COPYTRACKS_ARTIST, "The Keln Band");
    d.SetDlgItemText(IDC_COPYTRACKS_ALBUM, "Cold Days");
    EXPECT_TRUE(dlg.TagFileFromFields(file.string(), 1));
    EXPECT_FALSE(dlg.TagFileFromFields(file.string(), 2)) << "no such row";
    d.ClickDlgButton(ui::IDCANCEL);
  };
  dlg.DoModal();
  const auto probe = keln::controls::testing::Probe(file);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.tags.at("title"), "Track 2");
  EXPECT_EQ(probe.tags.at("artist"), "The Keln Band");
}

}  // namespace
}  // namespace audio

// The document's track operations over the real engine: moving a track with
// everything it has, the questions before deleting, clearing, and the ISRC
// and pause settings checked by reading them back.
#include <project/model/tests/trackfixture.h>

#include <cstring>
#include <functional>
#include <string>

#include <project/model/projectrules.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

class MoveTest : public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    AudioProject(4);
    auto block = std::make_unique<TKCDTextDiscInfo_t>();
    block->Enabled = 1;
    block->LastTrack = 4;
    std::strcpy(block->Disc.Title, "Album");
    for (int n = 1; n <= 4; ++n) {
      std::snprintf(block->Entries[n].Title, 161, "Song %d", n);
      std::snprintf(block->Entries[n].Performer, 161, "Singer %d", n);
    }
    ASSERT_TRUE(doc->AddCDText(*block));
    SetParams(2, 300, "USRC17607839");
  }
  std::vector<std::string> Titles() {
    auto block = CDText();
    std::vector<std::string> titles;
    for (int n = 1; n <= 4; ++n)
      titles.push_back(std::string(block->Entries[n].Title) + "/" + block->Entries[n].Performer);
    return titles;
  }
};

// The track ends at position 3, since the target counts after the removal,
// and every other track keeps its own CD-Text.
TEST_F(MoveTest, SecondOfFourToFourthCarriesEverything) {
  ASSERT_TRUE(doc->MoveAudioTrack(2, 4, true));
  ASSERT_EQ(doc->GetTrackCount(), 4);
  EXPECT_EQ(doc->GetCurrentTrack(), 3);
  EXPECT_EQ(Sources(1), std::vector<std::string>{"t1.wav"});
  EXPECT_EQ(Sources(2), std::vector<std::string>{"t3.wav"});
  EXPECT_EQ(Sources(3), std::vector<std::string>{"t2.wav"});
  EXPECT_EQ(Sources(4), std::vector<std::string>{"t4.wav"});
  const TrackParams_t moved = Params(3);
  EXPECT_STREQ(moved.ISRC, "USRC17607839");
  EXPECT_EQ(Value(moved.PauseFrames), 300);
  EXPECT_EQ(Value(Params(2).PauseFrames), 150);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Song 1/Singer 1", "Song 3/Singer 3",
                                                "Song 2/Singer 2", "Song 4/Singer 4"}));
  auto block = CDText();
  EXPECT_STREQ(block->Disc.Title, "Album");
  EXPECT_EQ(block->Enabled, 1);
  EXPECT_EQ(block->LastTrack, 4);
}

// Deleting track 2 moves tracks 3 and 4 down, each with its own CD-Text.
TEST_F(MoveTest, DeletedTrackTakesItsCDTextAlong) {
  ASSERT_TRUE(doc->DeleteTrack(2, false));
  ASSERT_EQ(doc->GetTrackCount(), 3);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Song 1/Singer 1", "Song 3/Singer 3",
                                                "Song 4/Singer 4", "/"}));
  auto block = CDText();
  EXPECT_STREQ(block->Disc.Title, "Album");
  EXPECT_EQ(block->LastTrack, 3);
}

// A mixed-mode volume keeps its CD-Text without the document reading it:
// deleting its data track makes it an audio volume again, whose titles are
// the ones it had before the data track came.
TEST_F(MoveTest, DeletingTheDataTrackOfAMixedVolumeKeepsTheCDText) {
  ASSERT_TRUE(doc->NewVirtualTrack(TK_TRACK_DATA_ISO9660, 1, false, 150, 0));
  ASSERT_TRUE(IsMixedModeType(doc->GetProjectType())) << doc->GetProjectType();
  ui_.answers = {ui::IDYES};
  ASSERT_TRUE(doc->DeleteTrack(1, false));
  ASSERT_EQ(doc->GetProjectType(), 20) << "an audio CD again";
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Song 1/Singer 1", "Song 2/Singer 2",
                                                "Song 3/Singer 3", "Song 4/Singer 4"}));
  auto block = CDText();
  EXPECT_STREQ(block->Disc.Title, "Album");
  EXPECT_EQ(block->Enabled, 1);
  EXPECT_EQ(block->LastTrack, 4);
}

// Each song keeps its own CD-Text in a mixed-mode volume too, whose texts
// the program neither shows nor edits: a data track created before the four
// songs, song 2 deleted, song 4 dragged before song 1, song 3 cleared, and
// the data track deleted again, which makes it an audio CD of its songs'
// titles.
TEST_F(MoveTest, EachSongKeepsItsTitleThroughAMixedModeVolume) {
  // The song numbers of the titles of tracks 1 to 5, "-" for none, and
  // the last track number.
  auto describe = [](const TKCDTextDiscInfo_t& block) {
    std::string out;
    for (int n = 1; n <= 5; ++n) {
      const std::string title = block.Entries[n].Title;
      out += (title.empty() ? "-" : title.substr(5)) + (n < 5 ? "," : "");
    }
    return out + " of " + std::to_string(block.LastTrack);
  };
  // The session's texts as the engine keeps them, which the document does
  // not read in a mixed-mode volume.
  auto session = [this] {
    auto block = std::make_unique<TKCDTextDiscInfo_t>();
    TKError_t err{};
    EXPECT_NE(doc->Session()->mf_GetCDText(&err, block.get()), 0);
    return block;
  };
  struct Step {
    const char* name;
    std::function<bool()> action;
    const char* titles;  // as the session keeps them
  } steps[] = {
      {"a data track created as track 1",
       [&] {
         doc->Dialogs().createNewTrack = [](bool, int) { return std::optional<int>(0); };
         ui_.answers = {ui::IDYES};
         doc->CreateTrack({});
         return IsMixedModeType(doc->GetProjectType()) && doc->GetTrackType(1) != 200;
       },
       "-,1,2,3,4 of 5"},
      {"song 2 deleted", [&] { return doc->DeleteTrack(3, false); }, "-,1,3,4,- of 4"},
      {"song 4 dragged before song 1", [&] { return doc->MoveAudioTrack(4, 2, true); },
       "-,4,1,3,- of 4"},
      {"song 3 cleared", [&] { return doc->ClearTrackContents(4); }, "-,4,1,3,- of 4"},
      {"the data track deleted",
       [&] {
         ui_.answers = {ui::IDYES};
         return doc->DeleteTrack(1, false) && doc->GetProjectType() == 20;
       },
       "4,1,3,-,- of 3"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(step.action());
    doc->RefreshProject(false);
    auto block = session();
    EXPECT_EQ(describe(*block), step.titles);
    EXPECT_STREQ(block->Disc.Title, "Album");
  }
  EXPECT_EQ(describe(*CDText()), "4,1,3,-,- of 3") << "as the audio CD shows them";
}

// Track 2 with its pause of 300 becomes the first track, which takes at
// most 225 frames.
TEST_F(MoveTest, BackwardMoveAndTheFirstTrackPause) {
  ASSERT_TRUE(doc->MoveAudioTrack(1, 3, false));
  EXPECT_EQ(Sources(1), std::vector<std::string>{"t2.wav"});
  EXPECT_EQ(Value(Params(1).PauseFrames), 150);
  EXPECT_STREQ(Params(1).ISRC, "USRC17607839");
  EXPECT_EQ(Sources(2), std::vector<std::string>{"t1.wav"});
  ASSERT_TRUE(doc->MoveAudioTrack(4, 1, false));
  EXPECT_EQ(Sources(1), std::vector<std::string>{"t4.wav"});
  EXPECT_EQ(Sources(2), std::vector<std::string>{"t2.wav"});
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Song 4/Singer 4", "Song 2/Singer 2",
                                                "Song 1/Singer 1", "Song 3/Singer 3"}));
}

// The files are copied again from their sources; a source that is gone
// stops the move before the track is deleted.
// A move that stops says so, naming the file that is gone (a drag on the
// track list did nothing without a word).
TEST_F(MoveTest, MissingSourceStopsBeforeAnythingIsDeleted) {
  fs::remove(sources / "t2.wav");
  ui_.asked.clear();
  EXPECT_FALSE(doc->MoveAudioTrack(2, 4, true));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text.rfind("Track 2 could not be moved with all it holds.", 0), 0u)
      << ui_.asked[0].text;
  EXPECT_NE(ui_.asked[0].text.find("t2.wav"), std::string::npos) << ui_.asked[0].text;
  doc->RefreshProject(false);
  ASSERT_EQ(doc->GetTrackCount(), 4);
  EXPECT_EQ(Sources(2), std::vector<std::string>{"t2.wav"});
  EXPECT_STREQ(Params(2).ISRC, "USRC17607839");
  EXPECT_EQ(Titles()[1], "Song 2/Singer 2");
}

TEST_F(TrackDocTest, DeleteAsksWhereTheVolumeTypeChanges) {
  NewProject(Choices(50, work.string(), "Mixed"));
  ASSERT_EQ(doc->GetTrackCount(), 2);
  ui_.answers = {ui::IDNO};
  EXPECT_FALSE(doc->DeleteTrack(1, false));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Volume Type Change");
  EXPECT_EQ(doc->GetTrackCount(), 2);
  // Track 2 of three is deleted without a question.
  ASSERT_TRUE(doc->NewVirtualTrack(200, 3, false, 150, 0));
  EXPECT_TRUE(doc->DeleteTrack(2, false));
  EXPECT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(doc->GetTrackCount(), 2);
  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->DeleteTrack(2, false));
  EXPECT_EQ(ui_.asked.size(), 2u);
  EXPECT_EQ(doc->GetTrackCount(), 1);
}

TEST_F(TrackDocTest, ClearingADataTrackKeepsItsTypeAndParameters) {
  NewProject(Choices(50, work.string(), "Mixed"));
  ASSERT_TRUE(doc->OpenTrack(1));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "a")));
  ASSERT_TRUE(doc->NewDirectory("DOCS"));
  ASSERT_TRUE(doc->SetTrackVolumeIdentifier("KEEPME"));
  ASSERT_EQ(Entries(1).size(), 2u);

  EXPECT_TRUE(doc->ClearTrackContents(1));
  EXPECT_TRUE(ui_.asked.empty()) << "the track is made again in place: nothing to ask";
  EXPECT_EQ(doc->GetTrackCount(), 2);
  EXPECT_EQ(doc->GetTrackType(1), 2);
  EXPECT_TRUE(Entries(1).empty());
  EXPECT_STREQ(Params(1).VolumeIdentifier, "KEEPME");
  EXPECT_EQ(Sources(2).size(), 0u);
}

// Verify Track and Convert Track to Physical said nothing, pass or fail:
// each now leaves a line in the log, and a failure (a source file gone)
// shows the engine's reason once; the main window comes back either way.
TEST_F(TrackDocTest, VerifyAndConversionOfATrackSayHowTheyEnded) {
  struct Case {
    const char* name;
    std::function<bool(CKelnDoc&)> run;
    const char* caption;
    const char* passed;  // the start of the log line
    const char* failed;
  };
  const Case cases[] = {
      {"verify", [](CKelnDoc& d) { return d.VerifyCurrentTrack(); }, "Verify track",
       "Track 1 was verified", "Track 1 was not verified: "},
      {"convert", [](CKelnDoc& d) { return d.ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0); },
       "Convert track to physical", "Track 1 was converted", "Track 1 was not converted"},
  };
  for (const Case& c : cases) {
    for (const bool sourceThere : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (sourceThere ? ", source there" : ", source gone"));
      const std::string name = std::string(c.name) + (sourceThere ? "Kept" : "Gone");
      NewProject(Choices(12, work.string(), name));
      doc->RefreshProject(false);
      ASSERT_TRUE(doc->OpenTrack(1));
      const std::string file = TextFile(name + ".txt", "a");
      ASSERT_TRUE(doc->CopyFileToImage(file));
      if (!sourceThere)
        fs::remove(file);
      ui_.asked.clear();
      ui_.logLines.clear();
      EXPECT_EQ(c.run(*doc), sourceThere);
      EXPECT_TRUE(MainEnabled());
      ASSERT_EQ(ui_.logLines.size(), 1u);
      const std::string& line = ui_.logLines[0];
      EXPECT_EQ(line.rfind(sourceThere ? c.passed : c.failed, 0), 0u) << line;
      if (sourceThere) {
        EXPECT_TRUE(ui_.asked.empty()) << BoxTexts()[0];
      } else {
        ASSERT_EQ(ui_.asked.size(), 1u);
        EXPECT_EQ(ui_.asked[0].caption, c.caption);
        EXPECT_NE(ui_.asked[0].text.find(name + ".txt"), std::string::npos) << ui_.asked[0].text;
        EXPECT_NE(line.find(name + ".txt"), std::string::npos) << line;
      }
      doc->CloseVolume(host.projectType);
    }
  }
}

TEST_F(TrackDocTest, VideoCDTracksAreNotCleared) {
  NewProject(Choices(12, work.string(), "Data"));
  ASSERT_TRUE(doc->NewVirtualTrack(115, 2, false, 150, 0));
  ASSERT_EQ(doc->GetTrackType(2), 115);
  EXPECT_FALSE(doc->ClearTrackContents(2));
  EXPECT_EQ(doc->GetTrackCount(), 2);
}

struct IsrcRow {
  const char* name;
  int track;
  std::optional<std::string> entered;
  int result;
  const char* stored;
  const char* message;
};

class IsrcTest : public TrackDocTest, public ::testing::WithParamInterface<IsrcRow> {};

TEST_P(IsrcTest, ReadBackDecides) {
  const IsrcRow& row = GetParam();
  NewProject(Choices(50, work.string(), "Mixed"));
  ASSERT_TRUE(doc->NewVirtualTrack(200, 3, false, 150, 0));
  SetParams(3, 150, "GBAYE0000001");
  std::vector<std::string> asked;
  doc->Dialogs().isrc = [&](int track, const std::string& current) {
    asked.push_back(std::to_string(track) + ":" + current);
    return row.entered;
  };
  notices.changes.clear();
  EXPECT_EQ(doc->SetTrackISRC(row.track, true), row.result);
  // The views hear of an ISRC that was taken, and of nothing else.
  if (row.result == 0) {
    EXPECT_EQ(notices.changes, (std::vector<DocumentChange>{{DocumentChange::Track, 3}}));
  } else {
    EXPECT_TRUE(notices.changes.empty());
  }
  if (row.track == 3) {
    EXPECT_EQ(asked, std::vector<std::string>{"3:GBAYE0000001"});
  } else {
    EXPECT_TRUE(asked.empty());
  }
  EXPECT_STREQ(Params(3).ISRC, row.stored);
  if (row.message) {
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].text, row.message);
    EXPECT_EQ(ui_.asked[0].caption, "ISRC change warning");
  } else {
    EXPECT_TRUE(ui_.asked.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IsrcTest,
    ::testing::Values(IsrcRow{"accepted", 3, "USRC17607839", 0, "USRC17607839", nullptr},
                      IsrcRow{"cut_to_twelve", 3, "USRC17607839XYZ", 0, "USRC17607839", nullptr},
                      IsrcRow{
                          "refused", 3, "12-bad", 1, "GBAYE0000001",
                          "The ISRC for track 3 was not accepted because it was an invalid code."},
                      IsrcRow{"not_audio", 1, "USRC17607839", 2, "GBAYE0000001",
                              "Track 1 can not have an ISRC, it is not an audio track"},
                      IsrcRow{"cancelled", 3, std::nullopt, 3, "GBAYE0000001", nullptr},
                      IsrcRow{"empty", 3, "", 3, "GBAYE0000001", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct PauseRow {
  const char* name;
  int track;
  std::optional<int> entered;
  int result;
  int range[2];
  int stored;  // of the track asked for
};

class PauseTest : public TrackDocTest, public ::testing::WithParamInterface<PauseRow> {};

TEST_P(PauseTest, ReadBackDecides) {
  const PauseRow& row = GetParam();
  AudioProject(2);
  std::vector<int> asked;
  doc->Dialogs().pause = [&](int track, int pause, int minimum, int maximum) {
    asked = {track, pause, minimum, maximum};
    return row.entered;
  };
  notices.changes.clear();
  EXPECT_EQ(doc->SetTrackPause(row.track, true), row.result);
  // Once the pause was written the views show what the engine kept, even
  // when it refused the value.
  if (row.result == 0 || row.result == 2) {
    EXPECT_EQ(notices.changes, (std::vector<DocumentChange>{{DocumentChange::Track, row.track}}));
  } else {
    EXPECT_TRUE(notices.changes.empty());
  }
  EXPECT_EQ(asked, (std::vector<int>{row.track, 150, row.range[0], row.range[1]}));
  EXPECT_EQ(Value(Params(row.track).PauseFrames), row.stored);
  if (row.result == 2) {
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].text, "The pause for track " + std::to_string(row.track) +
                                     " was not accepted because it was invalid.");
  } else {
    EXPECT_TRUE(ui_.asked.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PauseTest,
                         ::testing::Values(PauseRow{"second", 2, 4500, 0, {0, 4500}, 4500},
                                           PauseRow{"second_none", 2, 0, 0, {0, 4500}, 0},
                                           PauseRow{"first", 1, 225, 0, {150, 225}, 225},
                                           PauseRow{"first_refused", 1, 300, 2, {150, 225}, 150},
                                           PauseRow{
                                               "cancelled", 2, std::nullopt, 4, {0, 4500}, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackDocTest, PauseOfANonAudioTrackIsNotAsked) {
  NewProject(Choices(50, work.string(), "Mixed"));
  bool asked = false;
  doc->Dialogs().pause = [&](int, int, int, int) {
    asked = true;
    return std::optional<int>(150);
  };
  EXPECT_EQ(doc->SetTrackPause(1, false), 3);
  EXPECT_FALSE(asked);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].text, "Track 1 is not an audio track.");
}

// A track whose parameters the engine cannot give (its volume closed under
// the document once the track was opened) has its own outcome, said once
// with the engine's reason, and nothing is asked. It was once answered as a
// refusal, which the track list asks again at once, for ever.
struct UnreadableRow {
  const char* name;
  int (*edit)(CKelnDoc&);
  int unreadable;
  int refused;
  const char* caption;
};

class UnreadableTrackTest : public TrackDocTest,
                            public ::testing::WithParamInterface<UnreadableRow> {};

TEST_P(UnreadableTrackTest, IsSaidOnceAndNothingIsAsked) {
  AudioProject(2);
  ASSERT_TRUE(doc->OpenTrack(2));
  bool asked = false;
  doc->Dialogs().isrc = [&](int, const std::string&) {
    asked = true;
    return std::optional<std::string>("USRC17607839");
  };
  doc->Dialogs().pause = [&](int, int, int, int) {
    asked = true;
    return std::optional<int>(150);
  };
  ui_.asked.clear();
  notices.changes.clear();
  const TKHandle volume = doc->Session()->mf_GetHandle();
  ui_.waitCursorGone = [&] {
    ui_.waitCursorGone = nullptr;
    TKError_t err{};
    EXPECT_TRUE(api_->mf_CloseVolume(volume, &err)) << err.ErrorText;
  };
  const int outcome = GetParam().edit(*doc);
  ui_.waitCursorGone = nullptr;
  EXPECT_EQ(outcome, GetParam().unreadable);
  EXPECT_NE(outcome, GetParam().refused) << "the list would ask again";
  EXPECT_FALSE(asked);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, GetParam().caption);
  EXPECT_NE(ui_.asked[0].text.find("closed"), std::string::npos) << ui_.asked[0].text;
  EXPECT_TRUE(notices.changes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UnreadableTrackTest,
    ::testing::Values(UnreadableRow{"isrc", [](CKelnDoc& d) { return d.SetTrackISRC(2, true); }, 4,
                                    1, "ISRC change warning"},
                      UnreadableRow{"pause", [](CKelnDoc& d) { return d.SetTrackPause(2, true); },
                                    5, 2, "Edit Pause"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackDocTest, PauseOfAllTracksLeavesTrackOneInItsRange) {
  AudioProject(3);
  doc->SetPauseOfAllTracks(300);
  EXPECT_EQ(Value(Params(1).PauseFrames), 150);
  EXPECT_EQ(Value(Params(2).PauseFrames), 300);
  EXPECT_EQ(Value(Params(3).PauseFrames), 300);
  doc->Dialogs().pause = [](int track, int pause, int minimum, int maximum) {
    EXPECT_EQ(track, 0);
    EXPECT_EQ(pause, 150);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 4500);
    return std::optional<int>(200);
  };
  doc->SetPauseOfAllTracks(-1);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(Value(Params(n).PauseFrames), 200) << n;
}

}  // namespace
}  // namespace project::test

namespace project::test {
namespace {

// The editor gets the session's block and track count; what it stores is
// what the engine then keeps, and the views rebuild.
TEST_F(TrackDocTest, EditedCDTextIsWhatTheSessionKeeps) {
  AudioProject(3);
  int askedTrack = -1, askedCount = -1;
  doc->Dialogs().cdText = [&](int track, const TKCDTextDiscInfo_t& block, int trackCount,
                              auto store) {
    askedTrack = track;
    askedCount = trackCount;
    auto edited = std::make_unique<TKCDTextDiscInfo_t>(block);
    std::strcpy(edited->Entries[2].Title, "Second");
    std::strcpy(edited->Disc.Performer, "Band");
    edited->GenreCode = 14;
    edited->Enabled = 1;
    edited->LastTrack = 3;
    std::string why;
    return store(*edited, why);
  };
  notices.changes.clear();
  ASSERT_TRUE(doc->EditCDText(2));
  EXPECT_EQ(askedTrack, 2);
  EXPECT_EQ(askedCount, 3);
  auto kept = CDText();
  EXPECT_STREQ(kept->Entries[2].Title, "Second");
  EXPECT_STREQ(kept->Disc.Performer, "Band");
  EXPECT_EQ(static_cast<int>(kept->GenreCode), 14);
  EXPECT_EQ(notices.changes, (std::vector<DocumentChange>{{DocumentChange::Volume, 0}}));

  // Cancelled: nothing is stored and nothing is announced.
  doc->Dialogs().cdText = [](int, const TKCDTextDiscInfo_t&, int, auto) { return false; };
  notices.changes.clear();
  EXPECT_FALSE(doc->EditCDText(0));
  EXPECT_TRUE(notices.changes.empty());
}

// A mixed-mode project keeps no CD-Text: the user is told, no editor opens.
TEST_F(TrackDocTest, MixedModeProjectsSayTheyKeepNoCDText) {
  NewProject(Choices(50, work.string(), "Mixed"));
  bool opened = false;
  doc->Dialogs().cdText = [&](int, const TKCDTextDiscInfo_t&, int, auto) {
    opened = true;
    return true;
  };
  EXPECT_FALSE(doc->EditCDText(1));
  EXPECT_FALSE(opened);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find("CD-Text"), std::string::npos);
}

}  // namespace
}  // namespace project::test

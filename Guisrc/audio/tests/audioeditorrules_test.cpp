// The audio editor window's rules: commands by operation state, marker
// alignment, the names of saved files and pieces.
#include <audio/audioeditorrules.h>

#include <audio/audioids.h>
#include <controls/audio/editoroperation.h>
#include <gtest/gtest.h>
#include <resource/commands.h>

namespace audio {
namespace {

using Op = keln::controls::EditorOperation;

// EditorCommandEnabled takes the operation state as a plain integer code, so each row's enumerator
// is cast to it here.
int32_t Code(Op op) {
  return static_cast<int32_t>(op);
}

// Each row is one command in one operation state. The last row shows that a command from outside
// the editor's menus is off even when the editor is idle.
TEST(AudioEditorRules, CommandsFollowTheOperationState) {
  struct {
    const char* name;
    int id;
    Op state;
    // True when the editor runs on its own, false when it edits a track; in these rows only the
    // open command changes its answer with it.
    bool standAlone;
    bool enabled;
  } rows[] = {
      {"play while playing", res::ID_AE_ACTION_PLAY, Op::Play, true, false},
      {"pause while playing", res::ID_AE_ACTION_PAUSE, Op::Play, true, true},
      {"stop while playing", res::ID_AE_ACTION_STOP, Op::Play, true, true},
      {"cut while playing", res::ID_AE_EDIT_CUT, Op::Play, true, false},
      {"fade in while recording", res::ID_AE_TRANSFORM_FADE_IN, Op::Record, true, false},
      {"stop while recording", res::ID_AE_ACTION_STOP, Op::Record, true, true},
      {"pause while recording", res::ID_AE_ACTION_PAUSE, Op::Record, true, false},
      {"record when idle", res::ID_AE_ACTION_RECORD, Op::None, false, true},
      {"record while playing", res::ID_AE_ACTION_RECORD, Op::Play, true, false},
      {"play while paused resumes", res::ID_AE_ACTION_PLAY, Op::Pause, true, true},
      {"pause while paused", res::ID_AE_ACTION_PAUSE, Op::Pause, true, false},
      {"stop while paused", res::ID_AE_ACTION_STOP, Op::Pause, true, false},
      {"open stand-alone", res::ID_AE_FILE_OPEN, Op::None, true, true},
      {"open editing a track", res::ID_AE_FILE_OPEN, Op::None, false, false},
      {"new editing a track", res::ID_AE_FILE_NEW, Op::None, false, true},
      {"save editing a track", res::ID_AE_FILE_SAVE, Op::None, false, true},
      {"save while playing", res::ID_AE_FILE_SAVE, Op::Play, false, false},
      {"close while playing", res::ID_AE_FILE_CLOSE, Op::Play, false, true},
      {"amplify dialog while playing", res::ID_AE_TRANSFORM_AMPLIFY, Op::Play, true, true},
      {"idle during an effect", res::ID_AE_EDIT_UNDO, Op::Normalize, true, true},
      {"a command of no editor menu", res::ID_FILE_NEW_PROJECT, Op::None, true, false},
  };
  // A single EXPECT covers every row, so the row's name is streamed into any failure to tell which
  // case broke.
  for (const auto& row : rows)
    EXPECT_EQ(EditorCommandEnabled(row.id, Code(row.state), row.standAlone), row.enabled)
        << row.name;
}

// A command with no tip of its own, such as save-as or an unknown id like 12345, gives 0 rather
// than a string id.
TEST(AudioEditorRules, ToolTipsAndWhatChangesAudio) {
  EXPECT_EQ(EditorToolTipText(res::ID_AE_TRANSFORM_FADE_IN), IDS_TIP_AE_TRANSFORM_FADE_IN);
  EXPECT_EQ(EditorToolTipText(res::ID_AE_TRANSFORM_AMPLIFY_DOWN),
            IDS_TIP_AE_TRANSFORM_AMPLIFY_DOWN);
  EXPECT_EQ(EditorToolTipText(res::ID_AE_FILE_SAVE_AS), 0);
  EXPECT_EQ(EditorToolTipText(12345), 0);
  // Edits such as delete and stretch count as changing the audio; copy and play leave the samples
  // as they are.
  EXPECT_TRUE(EditorCommandChangesAudio(res::ID_AE_EDIT_DELETE));
  EXPECT_TRUE(EditorCommandChangesAudio(res::ID_AE_TRANSFORM_STRETCH));
  EXPECT_FALSE(EditorCommandChangesAudio(res::ID_AE_EDIT_COPY));
  EXPECT_FALSE(EditorCommandChangesAudio(res::ID_AE_ACTION_PLAY));
}

// The expected values fit a step of 1176 positions. 5000 falls to 4704 (4 × 1176) and 1175 falls
// to 0, both off a boundary. 1176, 4704 and 0 sit on one and stay.
TEST(AudioEditorRules, MarkersAlignToTheSectorAtOrBeforeThem) {
  struct {
    int64_t position, aligned;
    bool off;
  } rows[] = {{1000, 0, true}, {5000, 4704, true},  {4704, 4704, false},
              {0, 0, false},   {1176, 1176, false}, {1175, 0, true}};
  for (auto row : rows) {
    EXPECT_EQ(AlignedMarker(row.position), row.aligned) << row.position;
    EXPECT_EQ(MarkerOffSector(row.position), row.off) << row.position;
  }
}

// ".wav" is appended unless the name already ends in it, in any letter case. "take.mp3" keeps its
// extension and gains another, "wav" with no dot is treated as a bare name, and an empty name
// becomes ".wav".
TEST(AudioEditorRules, NamesOfSavedFilesAndPieces) {
  struct {
    const char* chosen;
    const char* written;
  } rows[] = {{"/m/take", "/m/take.wav"},
              {"/m/take.WAV", "/m/take.WAV"},
              {"/m/take.Wav", "/m/take.Wav"},
              {"/m/take.mp3", "/m/take.mp3.wav"},
              {"wav", "wav.wav"},
              {"", ".wav"}};
  for (auto row : rows)
    EXPECT_EQ(WaveFileName(row.chosen), row.written) << row.chosen;
  // The piece number goes between the stem and the extension, with no padding: piece 12 gives
  // "take12".
  EXPECT_EQ(SplitPieceName("/m/take.wav", 1), "/m/take1.wav");
  EXPECT_EQ(SplitPieceName("/m/take.wav", 12), "/m/take12.wav");
  // The two cases sit on either side of a difference of 470400 between the positions. 470399 − 0
  // is too short, and 470500 − 100 = 470400 is not.
  EXPECT_TRUE(PieceTooShort(0, 470399));
  EXPECT_FALSE(PieceTooShort(100, 470500));
  // The meter labels run from -92 at level 0 up to 0 at level 92.
  EXPECT_EQ(MeterLabel(0), "-92");
  EXPECT_EQ(MeterLabel(92), "0");
}

// The panes and the marker box count sample frames: a stereo pair of
// samples is one, as the user counts (the editor's positions count both).
TEST(AudioEditorRules, StatusTextsCountSampleFrames) {
  // In stereo each position is halved: 44100 and 88200 show as 22050 and 44100, and 2^34 shows as
  // 8589934592, a value past the 32-bit range. A marker index of 0 shows as number 1.
  struct {
    const char* name;
    std::string text, expected;
  } rows[] = {
      {"stereo selection", SelectionText(44100, 88200, 2), "Sel. sample: 22050 - 44100"},
      {"mono selection", SelectionText(44100, 88200, 1), "Sel. sample: 44100 - 88200"},
      {"nothing loaded", SelectionText(0, 0, 0), "Sel. sample: 0 - 0"},
      {"stereo position", PositionText(4704, 2), "Pos: 2352"},
      {"past 32 bits", PositionText(int64_t{1} << 34, 2), "Pos: 8589934592"},
      {"marker counted from 1", MarkerInfoText(0, 3, 2352, 2),
       "Marker number: 1 / 3\nMarker position: 1176"},
      {"short piece", ShortPieceText("/m/take2.wav"),
       "File: /m/take2.wav\nThis file cannot be loaded as an audio track, it does not contain "
       "the minimum amount of audio data (400 frames)"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.text, row.expected) << row.name;
}

}  // namespace
}  // namespace audio

// The audio editor's engine: effects against an independent tool, undo and
// redo of every edit, markers through edits, files in and out.
#include <controls/audio/audioeditorengine.h>
#include <controls/audio/audioeffects.h>
#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <kelnaw32/leftovernote.h>
#include <sys/stat.h>
#include <testsupport/cdwave.h>
#include <testsupport/hermetic.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>

namespace keln::controls {
namespace {

namespace fs = std::filesystem;
using testing::Probe;
using testing::RunProgram;
using testing::WriteToneWave;

std::vector<int16_t> Copy(std::span<const int16_t> s) {
  return {s.begin(), s.end()};
}

// The largest difference of two equally long sample runs.
int32_t MaxDifference(std::span<const int16_t> a, std::span<const int16_t> b) {
  int32_t worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// A stereo engine whose samples are 0, 1, 2, ... (frames (0,1), (2,3), ...).
void LoadRamp(AudioEditorEngine& engine, const fs::path& dir, int32_t frames) {
  auto path = dir / "ramp.wav";
  AudioFileWriter writer;
  ASSERT_EQ(writer.Create(path.string(), {}, {SampleType::S16, 44100, 2}), AudioStatus::Ok);
  std::vector<int16_t> ramp(static_cast<size_t>(frames) * 2);
  std::iota(ramp.begin(), ramp.end(), int16_t{0});
  ASSERT_EQ(writer.Write(reinterpret_cast<const uint8_t*>(ramp.data()), ramp.size() * 2),
            AudioStatus::Ok);
  ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
  ASSERT_EQ(engine.Load(path.string()), AudioStatus::Ok);
  ASSERT_EQ(Copy(engine.Samples()), ramp);
}

struct SoxCase {
  const char* name;
  std::function<EditStatus(AudioEditorEngine&)> edit;
  std::vector<std::string> soxEffect;
};

TEST(AudioEditorEngine, EffectsMatchSoxAndUndoRedoExactly) {
  auto dir = keln::test::freshFolder("editor-sox");
  auto source = dir / "tone.wav";
  WriteToneWave(source, {44100, 2, 16, 0.5, 440.0});
  const std::string frames = "22050s";
  const SoxCase cases[] = {
      {"amplify down", [](auto& e) { return e.Amplify(50); }, {"vol", "0.5"}},
      {"amplify up, clipping", [](auto& e) { return e.Amplify(300); }, {"vol", "3"}},
      {"invert", [](auto& e) { return e.Invert(); }, {"vol", "-1"}},
      {"reverse", [](auto& e) { return e.Reverse(); }, {"reverse"}},
      {"fade in", [](auto& e) { return e.Fade(0, 100); }, {"fade", "t", frames}},
      {"normalize", [](auto& e) { return e.Normalize(100); }, {"norm"}},
  };
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto expectedPath = dir / (std::string(c.name) + ".wav");
    std::vector<std::string> argv = {"sox", "-D", source.string(), expectedPath.string()};
    argv.insert(argv.end(), c.soxEffect.begin(), c.soxEffect.end());
    ASSERT_EQ(RunProgram(argv), 0);
    AudioEditorEngine expected;
    ASSERT_EQ(expected.Load(expectedPath.string()), AudioStatus::Ok);

    AudioEditorEngine engine;
    ASSERT_EQ(engine.Load(source.string()), AudioStatus::Ok);
    const std::vector<int16_t> original = Copy(engine.Samples());
    ASSERT_EQ(c.edit(engine), EditStatus::Ok);
    ASSERT_EQ(engine.Length(), expected.Length());
    EXPECT_LE(MaxDifference(engine.Samples(), expected.Samples()), 1);
    const std::vector<int16_t> edited = Copy(engine.Samples());

    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    EXPECT_EQ(Copy(engine.Samples()), original);
    EXPECT_EQ(engine.Undo(), EditStatus::NothingToUndo);
    ASSERT_EQ(engine.Redo(), EditStatus::Ok);
    EXPECT_EQ(Copy(engine.Samples()), edited);
    EXPECT_EQ(engine.Redo(), EditStatus::NothingToRedo);
  }
}

TEST(AudioEditorEngine, EffectsWorkOnTheSelectionOnly) {
  auto dir = keln::test::freshFolder("editor-selection");
  AudioEditorEngine engine;
  LoadRamp(engine, dir, 100);
  engine.SetSelection(21, 40);  // moves down to the frames 20..40
  EXPECT_EQ(engine.Selection(), (EditorSelection{20, 40}));
  ASSERT_EQ(engine.Silence(), EditStatus::Ok);
  auto s = engine.Samples();
  EXPECT_EQ(s[19], 19);
  EXPECT_EQ(s[20], 0);
  EXPECT_EQ(s[39], 0);
  EXPECT_EQ(s[40], 40);

  engine.SetSelection(10, 4);  // either order; frames (4,5) .. (8,9) reversed
  ASSERT_EQ(engine.Reverse(), EditStatus::Ok);
  EXPECT_EQ(Copy(engine.Samples().subspan(4, 6)), (std::vector<int16_t>{8, 9, 6, 7, 4, 5}));
}

TEST(AudioEditorEngine, ClipboardEditsMoveMarkersAndUndoRestoresThem) {
  auto dir = keln::test::freshFolder("editor-clipboard");
  AudioEditorEngine engine;
  LoadRamp(engine, dir, 50);
  const std::vector<int16_t> original = Copy(engine.Samples());
  EXPECT_EQ(engine.Paste(), EditStatus::ClipboardEmpty);
  EXPECT_EQ(engine.Copy(), EditStatus::EmptySelection);
  EXPECT_EQ(engine.AddMarker(80), 0);
  EXPECT_EQ(engine.AddMarker(10), 0);
  EXPECT_EQ(engine.AddMarker(30), 1);  // its number, even when the markers move in memory
  ASSERT_EQ(engine.MarkerCount(), 3);
  EXPECT_EQ(engine.MarkerPosition(0), 10);

  engine.SetSelection(20, 40);
  ASSERT_EQ(engine.Cut(), EditStatus::Ok);
  EXPECT_EQ(engine.Length(), 80);
  EXPECT_TRUE(engine.Selection().Empty());
  // Before the cut stays, inside goes to its start, behind moves with the audio.
  EXPECT_EQ(engine.MarkerPosition(0), 10);
  EXPECT_EQ(engine.MarkerPosition(1), 20);
  EXPECT_EQ(engine.MarkerPosition(2), 60);

  engine.SetPosition(0);
  ASSERT_EQ(engine.Paste(), EditStatus::Ok);  // inserts at the position
  EXPECT_EQ(engine.Length(), 100);
  EXPECT_EQ(engine.Selection(), (EditorSelection{0, 20}));
  EXPECT_EQ(engine.Samples()[0], 20);
  EXPECT_EQ(engine.MarkerPosition(0), 30);

  ASSERT_EQ(engine.Paste(), EditStatus::Ok);  // replaces the pasted selection
  EXPECT_EQ(engine.Length(), 100);

  ASSERT_EQ(engine.Undo(), EditStatus::Ok);
  ASSERT_EQ(engine.Undo(), EditStatus::Ok);
  ASSERT_EQ(engine.Undo(), EditStatus::Ok);
  EXPECT_EQ(Copy(engine.Samples()), original);
  EXPECT_EQ(engine.Selection(), (EditorSelection{20, 40}));
  EXPECT_EQ(engine.MarkerPosition(1), 30);
  EXPECT_EQ(engine.MarkerPosition(2), 80);

  // A new edit after undo drops what could be redone.
  engine.SetSelection(0, 2);
  ASSERT_EQ(engine.Delete(), EditStatus::Ok);
  EXPECT_EQ(engine.Redo(), EditStatus::NothingToRedo);
}

// A recording goes in where Paste would put it: over the selection or at
// the position, whole frames only, as one step of undo.
TEST(AudioEditorEngine, InsertedSamplesReplaceTheSelectionAndUndo) {
  auto dir = keln::test::freshFolder("editor-insert");
  AudioEditorEngine engine;
  EXPECT_EQ(engine.Insert(std::vector<int16_t>{1, 2}), EditStatus::NothingLoaded);
  LoadRamp(engine, dir, 10);
  const std::vector<int16_t> original = Copy(engine.Samples());
  engine.AddMarker(16);
  engine.SetPosition(4);
  // Five samples of a stereo recording: the part frame is left out.
  ASSERT_EQ(engine.Insert(std::vector<int16_t>{-1, -2, -3, -4, -5}), EditStatus::Ok);
  EXPECT_EQ(engine.Length(), 24);
  EXPECT_EQ(Copy(engine.Samples().subspan(2, 8)),
            (std::vector<int16_t>{2, 3, -1, -2, -3, -4, 4, 5}));
  EXPECT_EQ(engine.Selection(), (EditorSelection{4, 8}));
  EXPECT_EQ(engine.MarkerPosition(0), 20);

  ASSERT_EQ(engine.Insert(std::vector<int16_t>{-9, -9}), EditStatus::Ok);  // over the selection
  EXPECT_EQ(engine.Length(), 22);
  EXPECT_EQ(engine.Samples()[4], -9);
  EXPECT_EQ(engine.Samples()[6], 4);
  ASSERT_EQ(engine.Undo(), EditStatus::Ok);
  ASSERT_EQ(engine.Undo(), EditStatus::Ok);
  EXPECT_EQ(Copy(engine.Samples()), original);
  EXPECT_EQ(engine.MarkerPosition(0), 16);
}

// Whether the audio differs from its file follows every step: edits (the
// effects and the clipboard's), undo back to the saved state, a save, and
// an edit after undo that makes the saved state unreachable.
TEST(AudioEditorEngine, ModifiedFollowsEditsUndoAndSaves) {
  auto dir = keln::test::freshFolder("editor-modified");
  AudioEditorEngine engine;
  EXPECT_FALSE(engine.Modified());
  LoadRamp(engine, dir, 100);
  struct Step {
    const char* what;
    std::function<void(AudioEditorEngine&)> act;
    bool modified;
  };
  const Step steps[] = {
      {"marker and selection", [](auto& e) { e.AddMarker(20), e.SetSelection(0, 40); }, false},
      {"copy", [](auto& e) { ASSERT_EQ(e.Copy(), EditStatus::Ok); }, false},
      {"amplify", [](auto& e) { ASSERT_EQ(e.Amplify(120), EditStatus::Ok); }, true},
      {"undo to the file", [](auto& e) { ASSERT_EQ(e.Undo(), EditStatus::Ok); }, false},
      {"redo", [](auto& e) { ASSERT_EQ(e.Redo(), EditStatus::Ok); }, true},
      {"saved", [](auto& e) { e.MarkSaved(); }, false},
      {"paste", [](auto& e) { ASSERT_EQ(e.Paste(), EditStatus::Ok); }, true},
      {"undo to the save", [](auto& e) { ASSERT_EQ(e.Undo(), EditStatus::Ok); }, false},
      {"undo past the save", [](auto& e) { ASSERT_EQ(e.Undo(), EditStatus::Ok); }, true},
      // The saved state was in the redo steps, which this edit drops.
      {"invert", [](auto& e) { ASSERT_EQ(e.Invert(), EditStatus::Ok); }, true},
      {"undo", [](auto& e) { ASSERT_EQ(e.Undo(), EditStatus::Ok); }, true},
      {"loaded again",
       [&dir](auto& e) { ASSERT_EQ(e.Load((dir / "ramp.wav").string()), AudioStatus::Ok); }, false},
      {"record",
       [](auto& e) {
         ASSERT_EQ(e.Insert(std::vector<int16_t>{1, 2}), EditStatus::Ok);
       },
       true},
      {"new", [](auto& e) { e.New(44100, 2); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(engine);
    EXPECT_EQ(engine.Modified(), step.modified);
  }
}

TEST(AudioEditorEngine, MarkersCutTheAudioIntoPiecesThatSaveAlone) {
  auto dir = keln::test::freshFolder("editor-pieces");
  AudioEditorEngine engine;
  LoadRamp(engine, dir, 100);
  EXPECT_TRUE(engine.MarkerPieces().empty());
  engine.AddMarker(121);
  engine.AddMarker(40);
  engine.AddMarker(40);
  EXPECT_EQ(engine.MarkerPieces(),
            (std::vector<EditorSelection>{{0, 40}, {40, 40}, {40, 120}, {120, 200}}));
  auto piece = dir / "piece.wav";
  ASSERT_EQ(engine.SaveRange(piece.string(), {40, 120}), AudioStatus::Ok);
  AudioEditorEngine again;
  ASSERT_EQ(again.Load(piece.string()), AudioStatus::Ok);
  EXPECT_EQ(Copy(again.Samples()), Copy(engine.Samples().subspan(40, 80)));
}

// The markers stay on the audio they mark: inside what was stretched they
// move by the stretch (a whole-file stretch once sent every one to 0),
// behind it by the change of length.
TEST(AudioEditorEngine, StretchChangesTheLengthMovesTheMarkersAndUndoes) {
  auto dir = keln::test::freshFolder("editor-stretch");
  AudioEditorEngine engine;
  LoadRamp(engine, dir, 100);
  const std::vector<int16_t> original = Copy(engine.Samples());
  for (int64_t m : {20, 40, 100})
    engine.AddMarker(m);
  auto markers = [&engine] {
    std::vector<int64_t> at;
    for (int32_t i = 0; i < engine.MarkerCount(); ++i)
      at.push_back(engine.MarkerPosition(i));
    return at;
  };
  EXPECT_EQ(engine.Stretch(0), EditStatus::BadValue);
  engine.SetSelection(0, 40);
  ASSERT_EQ(engine.Stretch(200), EditStatus::Ok);  // twice as fast: half as long
  EXPECT_EQ(engine.Length(), 180);
  EXPECT_EQ(engine.Selection(), (EditorSelection{0, 20}));
  EXPECT_EQ(engine.Samples()[2], 4);  // frame 1 of the result is frame 2 of the source
  EXPECT_EQ(engine.Samples()[20], 40);
  EXPECT_EQ(markers(), (std::vector<int64_t>{10, 20, 80}));
  ASSERT_EQ(engine.Undo(), EditStatus::Ok);
  EXPECT_EQ(Copy(engine.Samples()), original);
  EXPECT_EQ(markers(), (std::vector<int64_t>{20, 40, 100}));

  engine.SetSelection(0, 0);
  ASSERT_EQ(engine.Stretch(50), EditStatus::Ok);  // all of it, twice as long
  EXPECT_EQ(engine.Length(), 400);
  EXPECT_EQ(markers(), (std::vector<int64_t>{40, 80, 200}));
  ASSERT_EQ(engine.Stretch(300), EditStatus::Ok);  // a third: frames 20, 40, 100 -> 7, 13, 33
  EXPECT_EQ(markers(), (std::vector<int64_t>{14, 26, 66}));
}

struct StopAtOnce : EffectProgress {
  [[nodiscard]] bool Report(int32_t) override { return false; }
};

TEST(AudioEditorEngine, AStoppedEffectChangesNothing) {
  auto dir = keln::test::freshFolder("editor-cancel");
  auto source = dir / "tone.wav";
  WriteToneWave(source, {44100, 2, 16, 2.0});  // several blocks
  AudioEditorEngine engine;
  ASSERT_EQ(engine.Load(source.string()), AudioStatus::Ok);
  const std::vector<int16_t> original = Copy(engine.Samples());
  const std::function<EditStatus(EffectProgress*)> effects[] = {
      [&](EffectProgress* p) { return engine.Amplify(50, p); },
      [&](EffectProgress* p) { return engine.Fade(100, 0, p); },
      [&](EffectProgress* p) { return engine.Normalize(90, p); },
      [&](EffectProgress* p) { return engine.Invert(p); },
      [&](EffectProgress* p) { return engine.Stretch(150, p); },
  };
  for (const auto& effect : effects) {
    StopAtOnce stop;
    EXPECT_EQ(effect(&stop), EditStatus::Cancelled);
    EXPECT_EQ(Copy(engine.Samples()), original);
    EXPECT_FALSE(engine.CanUndo());
  }
}

TEST(AudioEditorEngine, UndoDataBeyondTheLimitLivesInTheWorkingFolderUntilUsed) {
  auto dir = keln::test::freshFolder("editor-spill");
  auto work = dir / "work";
  fs::create_directories(work);
  auto source = dir / "tone.wav";
  WriteToneWave(source, {44100, 2, 16, 0.2});
  {
    AudioEditorEngine engine;
    engine.SetWorkingFolder(work, 1024);
    ASSERT_EQ(engine.Load(source.string()), AudioStatus::Ok);
    const std::vector<int16_t> original = Copy(engine.Samples());
    // The first edit's undo data is the opened file itself (see
    // TheFirstEditOfAnOpenedFileKeepsItAsUndoData); the next two go to files.
    ASSERT_EQ(engine.Invert(), EditStatus::Ok);
    ASSERT_EQ(engine.Amplify(20), EditStatus::Ok);
    const std::vector<int16_t> quieter = Copy(engine.Samples());
    ASSERT_EQ(engine.Reverse(), EditStatus::Ok);
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 2);
    // Each is noted for the start-up sweep while the engine keeps it, so
    // one that a killed editor leaves goes at the next start.
    std::set<std::string> noted;
    for (const auto& note : fs::directory_iterator(keln::leftoverNotesFolder()))
      noted.insert(keln::test::readFile(note.path()));
    for (const auto& file : fs::directory_iterator(work))
      EXPECT_EQ(noted.count("F " + fs::canonical(file.path()).string() + "\n"), 1u) << file.path();
    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    EXPECT_EQ(Copy(engine.Samples()), original);
    ASSERT_EQ(engine.Redo(), EditStatus::Ok);
    ASSERT_EQ(engine.Redo(), EditStatus::Ok);
    EXPECT_EQ(Copy(engine.Samples()), quieter);
  }
  EXPECT_TRUE(fs::is_empty(work));  // the engine takes its files with it
  EXPECT_TRUE(fs::is_empty(keln::leftoverNotesFolder())) << "and their notes";
}

// Long stretches and clipboard ranges go through the working folder a block
// at a time; the audio they make is the same as in memory, and so is the
// audio undo and redo bring back.
TEST(AudioEditorEngine, LongStretchAndClipboardInTheWorkingFolderMatchMemory) {
  auto dir = keln::test::freshFolder("editor-long");
  auto work = dir / "work";
  fs::create_directories(work);
  auto source = dir / "tone.wav";
  WriteToneWave(source, {44100, 2, 16, 4.0, 1000});  // several blocks of every edit
  AudioEditorEngine inMemory;
  AudioEditorEngine inFolder;
  inFolder.SetWorkingFolder(work, 0);  // everything kept goes to a file
  ASSERT_EQ(inMemory.Load(source.string()), AudioStatus::Ok);
  ASSERT_EQ(inFolder.Load(source.string()), AudioStatus::Ok);
  const std::vector<int16_t> original = Copy(inMemory.Samples());

  // The plain function over the whole selection, for the stretch.
  auto stretched = [&](int64_t start, int64_t end, double speed) {
    std::vector<int16_t> expected(original.begin(), original.begin() + start);
    std::vector<int16_t> middle = Stretch(
        std::span(original).subspan(static_cast<size_t>(start), static_cast<size_t>(end - start)),
        2, speed);
    expected.insert(expected.end(), middle.begin(), middle.end());
    expected.insert(expected.end(), original.begin() + end, original.end());
    return expected;
  };
  const struct {
    const char* name;
    std::function<EditStatus(AudioEditorEngine&)> edit;
    std::function<std::vector<int16_t>()> expected;  // from the original; none: not checked
  } steps[] = {
      {"stretch slower",
       [](auto& e) {
         e.SetSelection(1002, 300000);
         return e.Stretch(70);
       },
       [&] { return stretched(1002, 300000, 70); }},
      {"stretch faster over everything",
       [](auto& e) {
         e.SetSelection(0, 0);
         return e.Stretch(150);
       },
       nullptr},
      {"copy most and paste at a position",
       [](auto& e) {
         e.SetSelection(10, e.Length() - 10);
         EXPECT_EQ(e.Copy(), EditStatus::Ok);
         e.SetSelection(0, 0);
         e.SetPosition(300000);
         return e.Paste();
       },
       nullptr},
      {"paste the same over a selection",
       [](auto& e) {
         e.SetSelection(4, 20);
         return e.Paste();
       },
       nullptr},
      {"cut a long range",
       [](auto& e) {
         e.SetSelection(100, 700000);
         return e.Cut();
       },
       nullptr},
  };
  std::vector<std::vector<int16_t>> before;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    before.push_back(Copy(inMemory.Samples()));
    ASSERT_EQ(step.edit(inMemory), EditStatus::Ok);
    ASSERT_EQ(step.edit(inFolder), EditStatus::Ok);
    EXPECT_TRUE(Copy(inFolder.Samples()) == Copy(inMemory.Samples()));
    EXPECT_EQ(inFolder.Selection(), inMemory.Selection());
    if (step.expected) {
      EXPECT_TRUE(Copy(inMemory.Samples()) == step.expected());
    }
  }
  for (size_t i = before.size(); i-- > 0;) {
    SCOPED_TRACE(steps[i].name);
    ASSERT_EQ(inFolder.Undo(), EditStatus::Ok);
    EXPECT_TRUE(Copy(inFolder.Samples()) == before[i]);
  }
  for (size_t i = 0; i < before.size(); ++i)
    ASSERT_EQ(inFolder.Redo(), EditStatus::Ok);
  EXPECT_TRUE(Copy(inFolder.Samples()) == Copy(inMemory.Samples()));
}

TEST(AudioEditorEngine, SavesWaveThatAnotherReaderReadsAndLoadsItBack) {
  auto dir = keln::test::freshFolder("editor-save");
  auto source = dir / "tone.ogg";
  {
    // Loading goes through the decoder of every format: start from Vorbis.
    auto wav = dir / "tone.wav";
    WriteToneWave(wav, {48000, 1, 16, 1.0});
    AudioEditorEngine engine;
    ASSERT_EQ(engine.Load(wav.string()), AudioStatus::Ok);
    AudioFileWriter writer;
    EncoderSpec spec{OutputCodec::OggVorbis, 48000, 1, 128};
    ASSERT_EQ(writer.Create(source.string(), spec, {SampleType::S16, 48000, 1}), AudioStatus::Ok);
    ASSERT_EQ(writer.Write(reinterpret_cast<const uint8_t*>(engine.Samples().data()),
                           engine.Samples().size() * 2),
              AudioStatus::Ok);
    ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
  }
  AudioEditorEngine engine;
  ASSERT_EQ(engine.Load(source.string()), AudioStatus::Ok);
  EXPECT_EQ(engine.SampleRate(), 48000);
  EXPECT_EQ(engine.Channels(), 1);
  EXPECT_NEAR(engine.Length(), 48000, 2048);

  auto all = dir / "all.wav";
  auto part = dir / "part.wav";
  ASSERT_EQ(engine.Save(all.string(), false), AudioStatus::Ok);
  engine.SetSelection(0, 12000);
  ASSERT_EQ(engine.Save(part.string(), true), AudioStatus::Ok);
  for (auto [path, seconds] : {std::pair{all, engine.Length() / 48000.0}, {part, 0.25}}) {
    testing::ProbeResult probe = Probe(path);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.codecName, "pcm_s16le");
    EXPECT_EQ(probe.sampleRate, 48000);
    EXPECT_EQ(probe.channels, 1);
    EXPECT_NEAR(probe.durationSeconds, seconds, 0.001);
  }
  AudioEditorEngine again;
  ASSERT_EQ(again.Load(all.string()), AudioStatus::Ok);
  EXPECT_EQ(Copy(again.Samples()), Copy(engine.Samples()));

  EXPECT_NE(engine.Save((dir / "no" / "such" / "x.wav").string(), false), AudioStatus::Ok);
  EXPECT_NE(again.Load((dir / "missing.wav").string()), AudioStatus::Ok);
  EXPECT_EQ(Copy(again.Samples()), Copy(engine.Samples()));  // a failed load changes nothing
}

// Stereo noise whose loudness changes every few hundred frames, so that a
// peak kept for the wrong block or left stale after an edit shows.
void LoadNoise(AudioEditorEngine& engine, const fs::path& path, int32_t frames) {
  AudioFileWriter writer;
  ASSERT_EQ(writer.Create(path.string(), {}, {SampleType::S16, 44100, 2}, keln::Existing::Replace),
            AudioStatus::Ok);
  std::vector<int16_t> noise(static_cast<size_t>(frames) * 2);
  uint32_t state = 12345;
  for (size_t i = 0; i < noise.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const int32_t loudness = static_cast<int32_t>((i / 700) % 64 + 1) * 512;
    noise[i] = static_cast<int16_t>(static_cast<int32_t>(state >> 16) % loudness - loudness / 3);
  }
  ASSERT_EQ(writer.Write(reinterpret_cast<const uint8_t*>(noise.data()), noise.size() * 2),
            AudioStatus::Ok);
  ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
  ASSERT_EQ(engine.Load(path.string()), AudioStatus::Ok);
}

// The peaks of [start, end) read from every sample, widened to whole frames
// as the engine's are.
AudioPeak PeakOfSamples(std::span<const int16_t> s, int64_t start, int64_t end) {
  start -= start % 2;
  end = std::min<int64_t>(static_cast<int64_t>(s.size()), end + end % 2);
  if (start >= end)
    return {};
  auto [low, high] = std::minmax_element(s.begin() + start, s.begin() + end);
  return {*low, *high};
}

TEST(AudioEditorEngine, PeaksFollowEveryEditInMemoryAndInTheWorkingFolder) {
  auto dir = keln::test::freshFolder("editor-peaks");
  auto work = dir / "work";
  fs::create_directories(work);
  const std::pair<const char*, std::function<EditStatus(AudioEditorEngine&)>> steps[] = {
      {"amplify a selection",
       [](auto& e) {
         e.SetSelection(1001, 50000);
         return e.Amplify(300);
       }},
      // An effect goes through the audio in runs; a selection that starts
      // between two blocks of peaks has blocks that straddle two runs.
      {"fade out a selection longer than a run",
       [](auto& e) {
         e.SetSelection(1001, 290001);
         return e.Fade(100, 0);
       }},
      {"delete across blocks",
       [](auto& e) {
         e.SetSelection(10000, 140000);
         return e.Delete();
       }},
      {"copy",
       [](auto& e) {
         e.SetSelection(300, 9000);
         return e.Copy();
       }},
      {"paste inside a block",
       [](auto& e) {
         e.SetSelection(5000, 5000);
         return e.Paste();
       }},
      {"stretch",
       [](auto& e) {
         e.SetSelection(20000, 60000);
         return e.Stretch(50);
       }},
      {"reverse all",
       [](auto& e) {
         e.SetSelection(0, 0);
         return e.Reverse();
       }},
      {"silence",
       [](auto& e) {
         e.SetSelection(8192, 17000);
         return e.Silence();
       }},
      {"fade",
       [](auto& e) {
         e.SetSelection(0, 0);
         return e.Fade(100, 10);
       }},
      {"normalize", [](auto& e) { return e.Normalize(50); }},
      {"undo", [](auto& e) { return e.Undo(); }},
      {"undo", [](auto& e) { return e.Undo(); }},
      {"undo", [](auto& e) { return e.Undo(); }},
      {"undo", [](auto& e) { return e.Undo(); }},
      {"redo", [](auto& e) { return e.Redo(); }},
  };
  std::vector<std::vector<int16_t>> results;
  for (const fs::path& folder : {fs::path(), work}) {
    SCOPED_TRACE(folder.empty() ? "in memory" : "in the working folder");
    AudioEditorEngine engine;
    engine.SetWorkingFolder(folder, 4096);
    LoadNoise(engine, dir / "noise.wav", 150000);
    for (const auto& [name, edit] : steps) {
      SCOPED_TRACE(name);
      ASSERT_EQ(edit(engine), EditStatus::Ok);
      auto s = engine.Samples();
      const int64_t length = engine.Length();
      EXPECT_EQ(engine.Peak(0, length), PeakOfSamples(s, 0, length));
      EXPECT_EQ(engine.Peak(length, length + 10), AudioPeak{});
      // Every column of a waveform whose columns are blocks of peaks.
      for (int64_t at = 0; at < length; at += 512)
        ASSERT_EQ(engine.Peak(at, at + 512), PeakOfSamples(s, at, at + 512)) << at;
      for (int64_t width : {1, 3, 512, 8191, 131072 * 2 + 6}) {
        for (int64_t at = 0; at < length; at += 7919 * 2 + width)
          ASSERT_EQ(engine.Peak(at, at + width), PeakOfSamples(s, at, at + width))
              << at << "+" << width;
      }
    }
    results.push_back(Copy(engine.Samples()));
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_TRUE(fs::is_empty(work));  // the samples' own file has no name
}

TEST(AudioEditorEngine, LevelsAndOperationNames) {
  struct {
    int32_t peak, level;
  } levels[] = {{0, 0}, {32767, 92}, {32768, 92}, {16384, 86}, {1, 2}, {100, 42}};
  for (auto row : levels)
    EXPECT_EQ(LevelOfPeak(row.peak), row.level) << row.peak;
  struct {
    int32_t code;
    const char* name;
  } names[] = {{0, "No Operation"}, {5, "Pause"},      {8, "Unknown"},  {21, "Convert Sample Type"},
               {55, "Unknown"},     {60, "Equalizer"}, {61, "Unknown"}, {-1, "Unknown"}};
  for (auto row : names)
    EXPECT_STREQ(EditorOperationName(row.code), row.name) << row.code;
}

// The samples of a file as the decoder gives them, 16-bit.
std::vector<int16_t> Decoded(const fs::path& path) {
  AudioFileReader reader;
  EXPECT_EQ(reader.Open(path.string()), AudioStatus::Ok);
  std::vector<int16_t> out;
  std::vector<uint8_t> block;
  while (reader.Read(block, 1 << 16) == AudioStatus::Ok && !block.empty()) {
    const size_t at = out.size();
    out.resize(at + block.size() / 2);
    std::memcpy(out.data() + at, block.data(), block.size() / 2 * 2);
  }
  return out;
}

// A 16-bit WAV file is read without the decoder; whatever its chunks, the
// samples are the ones the decoder gives.
TEST(AudioEditorEngine, PlainWaveLoadsAsTheDecoderReadsIt) {
  auto dir = keln::test::freshFolder("editor-wave");
  // A tone file rewritten with a chunk of odd length before its data and
  // one after, or with its data cut short of what the header says.
  auto rewrite = [&](const fs::path& from, const fs::path& to, bool extraChunks, bool cutShort) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string head = bytes.substr(0, 36);
    std::string data = bytes.substr(36);
    if (extraChunks) {
      const std::string odd =
          std::string("abcd") + std::string("\x03\0\0\0", 4) + "abc" + std::string(1, '\0');
      head += odd;
      data += std::string("junk") + std::string("\x02\0\0\0", 4) + "zz";
    }
    if (cutShort)
      data.resize(data.size() - 1000);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << head << data;
  };
  const struct {
    const char* name;
    testing::ToneSpec tone;
    bool extraChunks;
    bool cutShort;
  } cases[] = {
      {"stereo", {44100, 2, 16, 0.5}, false, false},
      {"mono at 22050", {22050, 1, 16, 0.5}, false, false},
      {"chunks around the data", {44100, 2, 16, 0.5}, true, false},
      {"data cut short of its header", {44100, 2, 16, 0.5}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tone = dir / "tone.wav";
    auto path = dir / "file.wav";
    WriteToneWave(tone, c.tone);
    rewrite(tone, path, c.extraChunks, c.cutShort);
    std::vector<int16_t> expected = Decoded(path);
    for (bool inFolder : {false, true}) {
      AudioEditorEngine engine;
      if (inFolder)
        engine.SetWorkingFolder(dir);
      ASSERT_EQ(engine.Load(path.string()), AudioStatus::Ok);
      EXPECT_EQ(engine.SampleRate(), c.tone.sampleRate);
      EXPECT_EQ(engine.Channels(), c.tone.channels);
      EXPECT_TRUE(Copy(engine.Samples()) == expected);
      EXPECT_EQ(engine.Peak(0, engine.Length()),
                PeakOfSamples(expected, 0, static_cast<int64_t>(expected.size())));
    }
  }
}

// The editor's own reading of plain WAV files holds the rule of every other
// reader: a rate no recording has is refused, not taken as it is.
TEST(AudioEditorEngine, APlainWaveOfARateNoRecordingHasIsRefused) {
  auto path = keln::test::freshFolder("editor-1hz") / "slow.wav";
  WriteToneWave(path, {1, 2, 16, 2000});
  AudioEditorEngine engine;
  EXPECT_EQ(engine.Load(path.string()), AudioStatus::UnusableSource);
}

// What no reader opens, the editor refuses before it opens the file for its
// own reading of plain WAV files: a FIFO named as one (whose open would wait
// for a writer for ever) and a WAV file whose list claims 2 GiB.
TEST(AudioEditorEngine, WhatNoReaderOpensIsRefusedBeforeTheEditorOpensIt) {
  auto dir = keln::test::freshFolder("editor-refused");
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  std::ofstream(dir / "claims.wav", std::ios::binary)
      << keln::test::cdWaveOfForm({"RIFF", 0x7d000020}, 441);
  const struct {
    const char* name;
    AudioStatus status;
  } cases[] = {{"pipe.wav", AudioStatus::SourceOpen}, {"claims.wav", AudioStatus::Damaged}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioEditorEngine engine;
    EXPECT_EQ(engine.Load((dir / c.name).string()), c.status);
    EXPECT_FALSE(engine.IsLoaded());
  }
}

// The editor reads an opened WAV file where it lies until the first edit;
// no edit writes into it, and saving over it while it is read works.
TEST(AudioEditorEngine, EditsNeverWriteIntoTheOpenedFile) {
  auto dir = keln::test::freshFolder("editor-source");
  auto work = dir / "work";
  fs::create_directories(work);
  auto path = dir / "take.wav";
  WriteToneWave(path, {44100, 2, 16, 1.0});
  auto bytesOf = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string before = bytesOf(path);
  for (const fs::path& folder : {fs::path(), work}) {
    SCOPED_TRACE(folder.string());
    AudioEditorEngine engine;
    engine.SetWorkingFolder(folder);
    ASSERT_EQ(engine.Load(path.string()), AudioStatus::Ok);
    const std::vector<int16_t> original = Copy(engine.Samples());
    engine.SetSelection(1000, 5000);
    ASSERT_EQ(engine.Invert(), EditStatus::Ok);
    ASSERT_EQ(engine.Delete(), EditStatus::Ok);
    EXPECT_EQ(bytesOf(path), before);
    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    EXPECT_TRUE(Copy(engine.Samples()) == original);
  }
  // Saved over while the editor still reads it, then edited and saved again.
  AudioEditorEngine engine;
  engine.SetWorkingFolder(work);
  ASSERT_EQ(engine.Load(path.string()), AudioStatus::Ok);
  const std::vector<int16_t> original = Copy(engine.Samples());
  // The editor's Save: the file being edited is the user's to replace.
  ASSERT_EQ(engine.Save(path.string(), false, nullptr, keln::Existing::Replace), AudioStatus::Ok);
  ASSERT_EQ(engine.Amplify(50), EditStatus::Ok);
  const std::vector<int16_t> quieter = Copy(engine.Samples());
  AudioEditorEngine reader;
  ASSERT_EQ(reader.Load(path.string()), AudioStatus::Ok);
  EXPECT_TRUE(Copy(reader.Samples()) == original);
  EXPECT_EQ(engine.Save(path.string(), false), AudioStatus::OutputCreate)
      << "no word, no replacing";
  ASSERT_EQ(engine.Save(path.string(), false, nullptr, keln::Existing::Replace), AudioStatus::Ok);
  ASSERT_EQ(reader.Load(path.string()), AudioStatus::Ok);
  EXPECT_TRUE(Copy(reader.Samples()) == quieter);
}

// The first edit of an opened WAV file writes its result straight into the
// buffer's own copy and keeps the opened file as its undo data: a stop
// half-way leaves the file's samples in place, the samples around the
// selection come over unchanged, and undo brings the file's samples back
// even after a save put a new file in its place.
TEST(AudioEditorEngine, TheFirstEditOfAnOpenedFileKeepsItAsUndoData) {
  struct StopAtTheSecondBlock : EffectProgress {
    int reports = 0;
    [[nodiscard]] bool Report(int32_t) override { return ++reports < 2; }
  };
  auto dir = keln::test::freshFolder("editor-first");
  auto work = dir / "work";
  fs::create_directories(work);
  auto path = dir / "take.wav";
  for (const fs::path& folder : {fs::path(), work}) {
    SCOPED_TRACE(folder.string());
    WriteToneWave(path, {44100, 2, 16, 4.0, 1000});  // several blocks
    AudioEditorEngine engine;
    engine.SetWorkingFolder(folder, 0);
    ASSERT_EQ(engine.Load(path.string()), AudioStatus::Ok);
    const std::vector<int16_t> original = Copy(engine.Samples());
    const int64_t length = engine.Length();
    engine.SetSelection(1000, length - 1000);
    // The waveform's columns over the blocks the stopped edit went through.
    auto columns = [&] {
      std::vector<AudioPeak> peaks;
      for (int64_t at = 0; at < 600000; at += 512)
        peaks.push_back(engine.Peak(at, at + 512));
      return peaks;
    };
    const std::vector<AudioPeak> firstBlocks = columns();
    StopAtTheSecondBlock stop;
    EXPECT_EQ(engine.Amplify(50, &stop), EditStatus::Cancelled);
    EXPECT_TRUE(Copy(engine.Samples()) == original);
    EXPECT_TRUE(columns() == firstBlocks);
    EXPECT_FALSE(engine.CanUndo());

    ASSERT_EQ(engine.Amplify(50), EditStatus::Ok);
    std::vector<int16_t> expected = original;
    EXPECT_TRUE(Amplify(std::span(expected).subspan(1000, static_cast<size_t>(length - 2000)), 50));
    EXPECT_TRUE(Copy(engine.Samples()) == expected);
    EXPECT_TRUE(fs::is_empty(work));

    ASSERT_EQ(engine.Save(path.string(), false, nullptr, keln::Existing::Replace), AudioStatus::Ok);
    ASSERT_EQ(engine.Undo(), EditStatus::Ok);
    EXPECT_TRUE(Copy(engine.Samples()) == original);
    ASSERT_EQ(engine.Redo(), EditStatus::Ok);
    EXPECT_TRUE(Copy(engine.Samples()) == expected);
  }
}

}  // namespace
}  // namespace keln::controls

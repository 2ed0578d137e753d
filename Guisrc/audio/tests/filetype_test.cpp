// Which files can become audio tracks, and which of them need converting.
#include <audio/audiofileconverter.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::testing::ToneSpec;
using keln::controls::testing::WriteToneWave;

// An empty file is written first and then resized, so its length is exact without writing the
// data.
void MakeSized(const fs::path& path, uintmax_t size) {
  test::WriteWhole(path, "");
  fs::resize_file(path, size);  // sparse: a 4 GiB file costs nothing
}

TEST(CheckFileType, ClassifiesByExtensionAndContent) {
  auto dir = keln::test::freshFolder("filetype");
  WriteToneWave(dir / "cd.WAV", {44100, 2, 16, 0.2});
  WriteToneWave(dir / "cd mono.wav", {44100, 1, 16, 0.2});
  WriteToneWave(dir / "dat.wav", {48000, 2, 16, 0.2});
  WriteToneWave(dir / "eight.wav", {44100, 2, 8, 0.2});
  test::WriteWhole(dir / "broken.wav", "RIFF but nothing a decoder takes");
  for (const char* name : {"song.mp3", "SONG.WMA", "song.wma", "a.Ogg", "a.mp1", "a.MP2"})
    test::WriteWhole(dir / name, "compressed audio is not opened to be classified");
  // 2352 bytes is one CD audio sector. Three whole sectors are accepted as raw audio, while 1000
  // or 2353 bytes are refused.
  MakeSized(dir / "track.rb", 2352 * 3);
  MakeSized(dir / "short.rb", 1000);
  MakeSized(dir / "x.rdb", 2352);
  MakeSized(dir / "x.RBA", 2352);
  MakeSized(dir / "image.bin", 2352 * 100);
  MakeSized(dir / "odd.bin", 2353);
  MakeSized(dir / "empty.bin", 0);
  MakeSized(dir / "empty.mp3", 0);
  // 4 GiB is no multiple of 2352, though its low 32 bits are 0; the next
  // multiple above it is one, though its low 32 bits are not.
  MakeSized(dir / "four.bin", uintmax_t{1} << 32);
  // 2^32 / 2352 is about 1826091.4, so 1826092 sectors is the first whole multiple above 4 GiB. A
  // size test done on the low 32 bits alone would judge both this file and four.bin wrongly.
  MakeSized(dir / "above.bin", uintmax_t{2352} * 1826092);

  struct Case {
    const char* name;
    int result, needsConversion, isWma;
  } cases[] = {
      {"song.mp3", 1, 1, 0},    {"SONG.WMA", 1, 1, 1},    {"song.wma", 1, 1, 1},
      {"a.Ogg", 1, 1, 0},       {"a.mp1", 1, 1, 0},       {"a.MP2", 1, 1, 0},
      {"missing.mp3", 1, 1, 0},  // by name alone; the conversion finds out
      {"cd.WAV", 1, 0, 0},      {"cd mono.wav", 1, 0, 0}, {"dat.wav", 1, 1, 0},
      {"eight.wav", 1, 1, 0},   {"broken.wav", 1, 1, 0},  {"track.rb", 1, 0, 0},
      {"short.rb", 0, 0, 0},    {"x.rdb", 1, 0, 0},       {"x.RBA", 1, 0, 0},
      {"image.bin", 1, 0, 0},   {"odd.bin", 0, 0, 0},     {"missing.bin", 0, 0, 0},
      {"empty.bin", 0, 0, 0},   {"empty.mp3", 0, 0, 0},   {"four.bin", 0, 0, 0},
      {"above.bin", 1, 0, 0},
  };
  CAudioFileConverter converter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outputs start at 7, so every row, including refusals (0, 0), shows that CheckFileType
    // writes them on every path.
    int32_t needs = 7, wma = 7;
    EXPECT_EQ(converter.CheckFileType((dir / c.name).string(), needs, wma), c.result);
    EXPECT_EQ(needs, c.needsConversion);
    EXPECT_EQ(wma, c.isWma);
  }
}

// An MP3 stream saved under a .wav name must be recognised by its content. CheckFileType asks for
// a conversion, and IsCDWave says it is not CD audio.
TEST(CheckFileType, AWavNameOverOtherAudioNeedsConversion) {
  auto dir = keln::test::freshFolder("disguised");
  WriteToneWave(dir / "tone.wav", {44100, 2, 16, 0.3});
  CAudioFileConverter converter;
  test::ScriptedProgress progress;
  AudioEncodingSettings_t mp3{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2};
  ASSERT_EQ(converter.EncodeFile(progress, (dir / "tone.wav").string(),
                                 (dir / "really mp3.wav").string(), mp3),
            1);
  int32_t needs = 0, wma = 0;
  EXPECT_EQ(converter.CheckFileType((dir / "really mp3.wav").string(), needs, wma), 1);
  EXPECT_EQ(needs, 1);
  EXPECT_EQ(converter.IsCDWave((dir / "really mp3.wav").string()), 0);
}

}  // namespace
}  // namespace audio

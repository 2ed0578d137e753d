// Tags: the merge of the two ID3 versions, the text forms of track and
// year, and a conversion that keeps the tags in every output format.
#include <audio/audiofileconverter.h>
#include <controls/audio/audiotagfile.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <cstring>
#include <memory>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::AudioTagFile;
using keln::controls::TagFamily;
using keln::controls::TagTexts;
using keln::controls::testing::Probe;
using keln::controls::testing::WriteToneWave;
using test::ScriptedProgress;

// Copies at most N-1 bytes and never writes the field's last byte, so a text that long leaves the
// field terminated only by whatever that byte already held.
template <size_t N>
void Set(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
}

// Encodes a short tone into `path` in the format of `settings`.
void MakeAudio(const fs::path& path, const AudioEncodingSettings_t& settings) {
  // The source tone sits beside the output in the same folder and is removed once the encoding is
  // done, so only the encoded file remains.
  const fs::path tone = path.parent_path() / "tone-source.wav";
  WriteToneWave(tone, {44100, 2, 16, 0.3});
  CAudioFileConverter converter;
  ScriptedProgress progress;
  // An ASSERT in a void helper returns only from MakeAudio, not from the calling test, which then
  // goes on with a file that may be missing.
  ASSERT_EQ(converter.EncodeFile(progress, tone.string(), path.string(), settings), 1);
  fs::remove(tone);
}

// The MP3 settings shared by every test here that needs an MP3 file.
const AudioEncodingSettings_t kMp3{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2};

// Texts are merged by length, and equal lengths go to version 2; numbers are merged by size. For
// example, in the second case track 0 against 4 gives 4, and year 2001 against 2000 gives 2001.
TEST(MergeTags, TakesTheLongerTextAndTheLargerNumber) {
  struct Case {
    const char* name;
    const char* title1;
    const char* title2;
    int32_t track1, track2, year1, year2;
    const char* title;
    int32_t track, year;
  } cases[] = {
      {"version 2 longer", "Abc", "Abcd", 3, 0, 0, 1999, "Abcd", 3, 1999},
      {"equally long: version 2", "Abc", "Xyz", 0, 4, 2001, 2000, "Xyz", 4, 2001},
      {"version 1 longer", "Abcde", "Ab", 0, 0, 0, 0, "Abcde", 0, 0},
      {"only version 1", "Abc", "", 7, 0, 5, 0, "Abc", 7, 5},
  };
  // SCOPED_TRACE labels any failure inside the loop with the case's name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh records are made for each case, so nothing set in one case carries over to the next.
    auto v1 = std::make_unique<AudioTagInfo_t>();
    auto v2 = std::make_unique<AudioTagInfo_t>();
    auto info = std::make_unique<AudioFileInfo_t>();
    Set(v1->title, c.title1);
    Set(v2->title, c.title2);
    v1->trackNumber = c.track1;
    v2->trackNumber = c.track2;
    v1->year = c.year1;
    v2->year = c.year2;
    v1->genreIndex = 17;
    Set(v1->genreName, "Rock");
    Set(v1->genre, "Rock");
    v2->genreIndex = 9;  // a version 2 record's number is never taken
    Set(v2->genre, "Progressive Rock");
    // MergeTags reads both records and writes only into `info`.
    CAudioFileConverter::MergeTags(*v1, *v2, *info);
    EXPECT_STREQ(info->title, c.title);
    EXPECT_EQ(info->trackNumber, c.track);
    EXPECT_EQ(info->year, c.year);
    // The number and its name come from version 1 although version 2 holds 9. The genre text comes
    // from version 2, whose "Progressive Rock" is also the longer text.
    EXPECT_EQ(info->genreIndex, 17);
    EXPECT_STREQ(info->genreName, "Rock");
    EXPECT_STREQ(info->genre, "Progressive Rock");
  }
}

// Each field follows the same rule as MergeTags: title "Abcd" beats "Abc" by length, while artist
// "Long Artist Name" from version 1 beats "Short".
TEST(ReadFileInfo, MergesTheTwoId3VersionsOfAFile) {
  auto dir = keln::test::freshFolder("id3");
  const fs::path song = dir / "song.mp3";
  MakeAudio(song, kMp3);
  {
    AudioTagFile file(song.string(), TagFamily::Id3);
    TagTexts v1, v2;
    v1.title = "Abc";
    v1.artist = "Long Artist Name";
    v1.genreIndex = 17;  // Rock
    v1.track = 3;
    v1.year = 5;
    v2.title = "Abcd";
    v2.artist = "Short";
    v2.genre = "Krautrock";
    v2.further = {"A Composer", "A Label", "(c) Someone", "An Encoder", "http://example.org/"};
    // The first argument selects which ID3 version is written.
    file.Set(1, v1);
    file.Set(2, v2);
    ASSERT_TRUE(file.Save());
  }
  CAudioFileConverter converter;
  auto info = std::make_unique<AudioFileInfo_t>();
  ASSERT_EQ(converter.ReadFileInfo(song.string(), *info), 1);
  EXPECT_EQ(info->readable, -1);
  EXPECT_EQ(info->isWMA, 0);
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_EQ(info->mpegLayer, 3);
  EXPECT_EQ(info->mpegVersion, 10);
  EXPECT_STREQ(info->title, "Abcd");
  EXPECT_STREQ(info->artist, "Long Artist Name");
  EXPECT_STREQ(info->genre, "Krautrock");
  EXPECT_EQ(info->genreIndex, 17);
  EXPECT_STREQ(info->genreName, "Rock");
  EXPECT_EQ(info->trackNumber, 3);
  EXPECT_STREQ(info->trackText, "3");
  // The year 5 reads back as four digits with leading zeros, while the track 3 stays "3".
  EXPECT_STREQ(info->yearText, "0005");
  EXPECT_STREQ(info->text1, "A Composer");
  EXPECT_STREQ(info->text3, "(c) Someone");
  EXPECT_STREQ(info->text3Copy, "(c) Someone");
  EXPECT_STREQ(info->text5, "http://example.org/");
}

// Both files decode, but neither holds tags, so the texts are empty, the track reads "0", the year
// "0000", and the genre has no version 1 number.
TEST(ReadFileInfo, AFileWithoutTagsReadsAsEmptyTexts) {
  auto dir = keln::test::freshFolder("untagged");
  const fs::path mp3 = dir / "plain.mp3";
  const fs::path au = dir / "plain.au";  // decodes, has no tags of a known family
  MakeAudio(mp3, kMp3);
  test::WriteSunAudio(au, 8000, 1);
  for (const fs::path& path : {mp3, au}) {
    SCOPED_TRACE(path.filename().string());
    CAudioFileConverter converter;
    auto info = std::make_unique<AudioFileInfo_t>();
    ASSERT_EQ(converter.ReadFileInfo(path.string(), *info), 1);
    EXPECT_STREQ(info->title, "");
    EXPECT_STREQ(info->trackText, "0");
    EXPECT_STREQ(info->yearText, "0000");
    EXPECT_EQ(info->genreIndex, keln::controls::kNoId3v1Genre);
  }

  // Writing into a format without tags changes nothing and is no failure.
  const std::string before = test::ReadWhole(au);
  auto tag = std::make_unique<AudioTagInfo_t>();
  Set(tag->title, "Title");
  CAudioFileConverter converter;
  EXPECT_EQ(converter.WriteTags(au.string(), *tag), 1);
  EXPECT_EQ(test::ReadWhole(au), before);
}

// An empty file, text that merely starts like an ID3 marker, and a missing file each give 0 from
// both reading and writing.
TEST(ReadFileInfo, WhatIsNotAudioHasNoInfoAndTakesNoTags) {
  auto dir = keln::test::freshFolder("nottags");
  test::WriteWhole(dir / "empty.mp3", "");
  test::WriteWhole(dir / "text.mp3", "ID3 is not enough");
  // One empty record is reused for every write attempt; its contents never matter because every
  // write is refused.
  auto tag = std::make_unique<AudioTagInfo_t>();
  for (const char* name : {"empty.mp3", "text.mp3", "missing.mp3"}) {
    SCOPED_TRACE(name);
    CAudioFileConverter converter;
    auto info = std::make_unique<AudioFileInfo_t>();
    EXPECT_EQ(converter.ReadFileInfo((dir / name).string(), *info), 0);
    EXPECT_EQ(converter.WriteTags((dir / name).string(), *tag), 0);
  }
  // The refused write left the text file byte for byte as it was.
  EXPECT_EQ(test::ReadWhole(dir / "text.mp3"), "ID3 is not enough");
}

// A conversion as the conversion worker does it: read the source's tags,
// encode, write the tags into the output; the output reads back the same.
TEST(Tags, AConversionKeepsTheTagsInEveryFormat) {
  auto dir = keln::test::freshFolder("keep");
  const fs::path source = dir / "source.mp3";
  MakeAudio(source, kMp3);
  auto tag = std::make_unique<AudioTagInfo_t>();
  // The UTF-8 title has multibyte letters, a dash and a snowman, so each format has to carry
  // non-ASCII text intact.
  Set(tag->title, "Grüße – ☃ at night");
  Set(tag->artist, "Ärtist");
  Set(tag->album, "Album");
  Set(tag->genre, "Jazz");
  Set(tag->comment, "A comment");
  Set(tag->text1, "Composer");
  Set(tag->text3, "Copyright");
  Set(tag->text3Copy, "Copyright");
  Set(tag->commentCopy, "A comment");
  Set(tag->trackText, "7");
  Set(tag->yearText, "1999");
  tag->genreIndex = 8;  // Jazz
  tag->trackNumber = 7;
  tag->year = 1999;
  CAudioFileConverter converter;
  // The tags go into the MP3 source first, so every round below reads a tagged source.
  ASSERT_EQ(converter.WriteTags(source.string(), *tag), 1);

  struct Case {
    const char* name;
    AudioEncodingSettings_t settings;
    // False only for WAV, whose read-back has an empty text1.
    bool carriesComposer;
  } cases[] = {
      {"out.mp3", kMp3, true},
      {"out.mp2", {AUDIO_FORMAT_MP2, 0, 44100, 192, 0, 2}, true},
      {"out.ogg", {AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, true},
      {"out.wav", {AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, false},
      {"out.wma", {AUDIO_FORMAT_WMA, 22, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = std::make_unique<AudioFileInfo_t>();
    // The source is read and copied into a tag record afresh in each round, as the worker does for
    // each conversion.
    ASSERT_EQ(converter.ReadFileInfo(source.string(), *info), 1);
    auto copy = std::make_unique<AudioTagInfo_t>();
    CopyInfoToTag(*info, *copy);

    const fs::path out = dir / c.name;
    ScriptedProgress progress;
    ASSERT_EQ(converter.EncodeFile(progress, source.string(), out.string(), c.settings), 1);
    // WMA outputs take WriteWMATags, and every other format takes WriteTags.
    ASSERT_EQ(c.settings.formatCode == AUDIO_FORMAT_WMA
                  ? converter.WriteWMATags(out.string(), *copy)
                  : converter.WriteTags(out.string(), *copy),
              1);

    auto back = std::make_unique<AudioFileInfo_t>();
    ASSERT_EQ(converter.ReadFileInfo(out.string(), *back), 1);
    // isWMA reads 1 only for the WMA output.
    EXPECT_EQ(back->isWMA, c.settings.formatCode == AUDIO_FORMAT_WMA ? 1 : 0);
    EXPECT_STREQ(back->title, "Grüße – ☃ at night");
    EXPECT_STREQ(back->artist, "Ärtist");
    EXPECT_STREQ(back->album, "Album");
    EXPECT_STREQ(back->genre, "Jazz");
    EXPECT_STREQ(back->comment, "A comment");
    EXPECT_EQ(back->trackNumber, 7);
    EXPECT_EQ(back->year, 1999);
    EXPECT_STREQ(back->text3, "Copyright");
    EXPECT_STREQ(back->text1, c.carriesComposer ? "Composer" : "");

    // An independent reader sees the same.
    auto probe = Probe(out);
    // Probe's tags are looked up by lowercase field names.
    EXPECT_EQ(probe.tags["title"], "Grüße – ☃ at night");
    EXPECT_EQ(probe.tags["artist"], "Ärtist");
  }
}

}  // namespace
}  // namespace audio

// Writing the program's tags keeps what else the file's tags hold.
#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>
#include <controls/audio/audiotagfile.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>
#include <testsupport/hermetic.h>

#include <vector>

namespace keln::controls {
namespace {

// Builds a real MP3 from a 0.2 s tone written beside it as tone.wav, so tag tests work on a file
// the program's own writer produced.
void MakeMp3(const std::filesystem::path& path) {
  const auto tone = path.parent_path() / "tone.wav";
  testing::WriteToneWave(tone, {44100, 2, 16, 0.2});
  AudioFileReader reader;
  ASSERT_EQ(reader.Open(tone.string()), AudioStatus::Ok);
  AudioFileWriter writer;
  ASSERT_EQ(writer.Create(path.string(), {OutputCodec::Mp3, 44100, 2, 128}, reader.Format()),
            AudioStatus::Ok);
  std::vector<uint8_t> block;
  // Copies in 65536-byte blocks until a read fails or returns an empty block.
  while (reader.Read(block, 65536) == AudioStatus::Ok && !block.empty())
    ASSERT_EQ(writer.Write(block.data(), block.size()), AudioStatus::Ok);
  ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
}

TEST(AudioTagFile, SavingKeepsTheFramesItDoesNotCarry) {
  auto dir = keln::test::freshFolder("frames");
  const auto song = dir / "song.mp3";
  MakeMp3(song);
  {
    TagLib::MPEG::File file(song.c_str());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    auto* homepage = new TagLib::ID3v2::UserUrlLinkFrame(TagLib::String::UTF8);
    homepage->setDescription("Homepage");
    homepage->setUrl("http://homepage.example/");
    // The tag takes ownership of each frame given to addFrame, so neither frame is deleted here.
    tag->addFrame(homepage);
    auto* own = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
    own->setDescription("Mood");
    own->setText("calm");
    tag->addFrame(own);
    ASSERT_TRUE(file.save());
  }

  TagTexts texts;
  texts.title = "Title";
  texts.further[4] = "http://program.example/";
  {  // the file is complete on disk once it is closed
    AudioTagFile file(song.string(), TagFamily::Id3);
    file.Set(2, texts);
    ASSERT_TRUE(file.Save());
  }
  TagTexts back;
  // Reading back through AudioTagFile with the same 2 returns the further[4] text that was saved.
  ASSERT_TRUE(AudioTagFile(song.string(), TagFamily::Id3).Read(2, back));
  EXPECT_EQ(back.further[4], "http://program.example/");

  // A fresh TagLib open shows that both frames added earlier outlived the program's save with
  // their values intact.
  TagLib::MPEG::File check(song.c_str());
  TagLib::ID3v2::Tag* tag = check.ID3v2Tag();
  ASSERT_NE(tag, nullptr);
  auto* homepage = TagLib::ID3v2::UserUrlLinkFrame::find(tag, "Homepage");
  ASSERT_NE(homepage, nullptr);
  EXPECT_EQ(homepage->url(), "http://homepage.example/");
  auto* mood = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, "Mood");
  ASSERT_NE(mood, nullptr);
  EXPECT_EQ(mood->fieldList().back(), "calm");
}

}  // namespace
}  // namespace keln::controls

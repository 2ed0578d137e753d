// The play words on ALSA's null device, the sound output with nothing
// behind it: files and a disc's audio track play to their end, and a file
// that is no audio or an output that does not exist fails at once with a
// text that names it.
#include "discjobtest.h"

#include <testsupport/hermetic.h>

namespace {

using keln::test::field;
using keln::test::writeFile;
namespace fs = std::filesystem;

class PlayWords : public keln::test::DiscJobs {
 protected:
  void SetUp() override {
    output_.emplace("KELN_ENGINE_AUDIO_DEVICE", "null");
    DiscJobs::SetUp();
  }
  int line(const std::string& text, TKHandle device = 0) {
    err = TKError_t{};
    return ParseCommandHandle(text.c_str(), 1, &err, 1, device);
  }
  std::optional<keln::test::ScopedEnv> output_;
};

TEST_F(PlayWords, FilesAndADiscsAudioTrackPlayToTheirEnd) {
  const fs::path wav = cdWave("short.wav", 8, 1);
  EXPECT_NE(line("PLAYWAVE \"" + wav.string() + "\""), 0) << err.ErrorText;
  EXPECT_NE(line("PLAYMP3 \"" + wav.string() + "\""), 0) << err.ErrorText;

  ASSERT_TRUE(run("NEWVOL Tune\nNEWTRK 200\nCOPY \"" + wav.string() + "\"\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Tune", 16, h, 0, 0), 0) << err.ErrorText;
  EXPECT_NE(line("PLAYTRACK 1", h), 0) << err.ErrorText;
  EXPECT_EQ(line("PLAYTRACK 2", h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_TRACK);
}

TEST_F(PlayWords, WhatCannotBePlayedFailsAtOnceNamingTheFileOrTheOutput) {
  const fs::path notAudio = work() / "notes.mp3";
  writeFile(notAudio, "these are words, not sound");
  EXPECT_EQ(line("PLAYMP3 \"" + notAudio.string() + "\""), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO);
  EXPECT_NE(std::string(err.ErrorText).find("notes.mp3"), std::string::npos) << err.ErrorText;

  const fs::path wav = cdWave("tone.wav", 8, 2);
  keln::test::ScopedEnv missing("KELN_ENGINE_AUDIO_DEVICE", "hw:97,0");
  EXPECT_EQ(line("PLAYWAVE \"" + wav.string() + "\""), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_SOUND_OUTPUT);
  EXPECT_NE(std::string(err.ErrorText).find("hw:97,0"), std::string::npos) << err.ErrorText;

  EXPECT_EQ(line("PLAYWAVE"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
}

}  // namespace

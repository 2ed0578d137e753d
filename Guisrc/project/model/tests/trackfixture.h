#pragma once
// Projects with tracks for the document's track and file tests: audio
// tracks filled with tone WAV files written by hand, data tracks with
// files and folders, and readers of what the engine keeps.
#include <controls/audio/testing/audiofixtures.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <project/model/tests/docfixture.h>

namespace project::test {

class TrackDocTest : public DocTest {
 protected:
  // A CD WAV file of its own for each name, in the sources folder.
  std::string Tone(const std::string& name, double seconds = 0.2, int32_t rate = 44100) {
    const std::filesystem::path path = sources / name;
    keln::controls::testing::WriteToneWave(path, {rate, 2, 16, seconds, 440.0});
    return path.string();
  }
  std::string TextFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = sources / name;
    std::ofstream(path) << text;
    return path.string();
  }
  // An audio project of `count` tracks, track n holding "t<n>.wav".
  void AudioProject(int count) {
    NewProject(Choices(20, work.string(), "Audio"));
    for (int n = 1; n <= count; ++n) {
      ASSERT_TRUE(doc->NewVirtualTrack(200, static_cast<uint16_t>(n), false, 150, 0));
      ASSERT_TRUE(doc->CopyFileToImage(Tone("t" + std::to_string(n) + ".wav"))) << n;
    }
    doc->RefreshProject(false);
    ASSERT_EQ(doc->GetTrackCount(), count);
  }
  // The names of the entries of the current folder of track n (0: the
  // current track), in listing order; folders end with "\".
  std::vector<std::string> Entries(int track = 0) {
    if (track) {
      EXPECT_TRUE(doc->OpenTrack(track));
    }
    std::vector<std::string> names;
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info))
      names.push_back(std::string(info.FileName) + (info.IsDirectory ? "\\" : ""));
    return names;
  }
  std::vector<std::string> Sources(int track) {
    EXPECT_TRUE(doc->OpenTrack(track));
    std::vector<std::string> names;
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info))
      names.push_back(std::filesystem::path(info.SourcePath).filename().string());
    return names;
  }
  TrackParams_t Params(int track) {
    EXPECT_TRUE(doc->OpenTrack(track));
    TrackParams_t p{};
    TKError_t err{};
    EXPECT_TRUE(doc->TrackImage()->mf_GetParams(&p, &err)) << err.ErrorText;
    return p;
  }
  void SetParams(int track, uint16_t pause, const char* isrc) {
    TrackParams_t p = Params(track);
    p.PauseFrames = pause;
    std::snprintf(p.ISRC, sizeof p.ISRC, "%s", isrc);
    TKError_t err{};
    ASSERT_TRUE(doc->TrackImage()->mf_SetParams(p, &err)) << err.ErrorText;
  }
  std::unique_ptr<TKCDTextDiscInfo_t> CDText() {
    auto block = std::make_unique<TKCDTextDiscInfo_t>();
    EXPECT_TRUE(doc->GetCDText(*block));
    return block;
  }

  std::filesystem::path sources = keln::test::freshFolder("sources");
};

}  // namespace project::test

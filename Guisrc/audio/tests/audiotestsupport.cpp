/*
 * Support for the audio tests: a progress that records every percent it is given and can raise a
 * cancel at a chosen point, helpers that list a folder's names and read or write a file whole in
 * binary, a writer of a silent Sun .snd file, and a fixed set of encoder presets.
 */
#include <audio/tests/audiotestsupport.h>

#include <audio/audiorecords.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace audio::test {

void ScriptedProgress::SetPercent(int32_t percent) {
  reported.push_back(percent);
  // A negative cancelAt_ never cancels. Otherwise the first percent at or above it sets cancel_.
  if (cancelAt_ >= 0 && percent >= cancelAt_)
    cancel_ = true;
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Names are sorted because directory_iterator promises no order, so tests can compare whole
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteSunAudio(const std::filesystem::path& path, int32_t sampleRate, int32_t seconds) {
  auto be32 = [](std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      s.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  // Two bytes per sample on one channel, so 44100 Hz for 2 seconds gives 176400 data bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(sampleRate * seconds * 2);
  // The magic and the five big-endian words that follow take 24 bytes, which is the data offset
  // written next, so the zero samples start right after the header.
  std::string bytes = ".snd";
  be32(bytes, 24);         // where the data starts
  be32(bytes, dataBytes);  //
  be32(bytes, 3);          // 16-bit linear PCM
  be32(bytes, static_cast<uint32_t>(sampleRate));
  be32(bytes, 1);  // channels
  bytes.append(dataBytes, '\0');
  WriteWhole(path, bytes);
}

app::AudioEncoderPresets_t DefaultPresets() {
  app::AudioEncoderPresets_t p{};
  p.AudioEncMP3Chan = 2, p.AudioEncMP3Bitr = 128, p.AudioEncMP3Freq = 44100;
  p.AudioEncMP2Chan = 2, p.AudioEncMP2Bitr = 128, p.AudioEncMP2Freq = 44100;
  p.AudioEncOGGChan = 2, p.AudioEncOGGBitr = 128, p.AudioEncOGGFreq = 44100;
  p.AudioEncWMAProf = 22;
  p.AudioEncPCMChan = 2, p.AudioEncPCMFreq = 44100, p.AudioEncPCMBps = 16;
  p.AudioEncFormatSel = AUDIO_FORMAT_WMA;
  return p;
}

}  // namespace audio::test

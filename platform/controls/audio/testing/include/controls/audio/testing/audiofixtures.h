#pragma once
// Audio fixtures that tests and benchmarks make themselves, and what an
// independent reader (ffprobe) says about an audio file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace keln::controls::testing {

struct ToneSpec {
  int32_t sampleRate = 44100;
  int32_t channels = 2;
  int32_t bitsPerSample = 16;  // 8, 16 or 24
  double seconds = 1.0;
  double frequency = 440.0;
};

// Writes a sine tone as a plain PCM WAV file, by hand: no audio library is
// involved, so the file is a fixture independent of the code under test.
void WriteToneWave(const std::filesystem::path& path, const ToneSpec& spec);

// What ffprobe reports of a file's first audio stream and its container.
struct ProbeResult {
  bool ok = false;  // ffprobe read the file
  std::string formatName;
  std::string codecName;
  std::string sampleFormat;
  int32_t sampleRate = 0;
  int32_t channels = 0;
  int32_t bitsPerSample = 0;
  double durationSeconds = 0;
  std::map<std::string, std::string> tags;  // container and stream tags, keys in lower case
};
ProbeResult Probe(const std::filesystem::path& path);
// Probes the files side by side: the reader takes long to start.
std::vector<ProbeResult> ProbeAll(const std::vector<std::filesystem::path>& paths);

// Runs a program with its arguments (no shell) and gives its exit code, or
// -1 when it could not be started; its standard output goes to `output`
// when given, else to nowhere.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

}  // namespace keln::controls::testing

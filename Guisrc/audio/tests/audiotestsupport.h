#pragma once
// Helpers of the audio tests.
#include <app/settings/guisettings.h>
#include <audio/conversionprogress.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audio::test {

// Records every percent and asks to cancel once the percent reaches
// `cancelAtPercent` (never when negative), or from the start.
class ScriptedProgress : public ConversionProgress {
 public:
  explicit ScriptedProgress(int32_t cancelAtPercent = -1, bool cancelAtOnce = false)
      : cancelAt_(cancelAtPercent), cancel_(cancelAtOnce) {}
  void SetPercent(int32_t percent) override;
  bool CancelRequested() const override { return cancel_; }

  std::vector<int32_t> reported;

 private:
  int32_t cancelAt_;
  bool cancel_;
};

// The names in `dir`, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& dir);

std::string ReadWhole(const std::filesystem::path& path);
void WriteWhole(const std::filesystem::path& path, const std::string& bytes);

// A Sun audio (.au) file of silence written by hand: audio that decodes but
// has no tags of a family the converter writes.
void WriteSunAudio(const std::filesystem::path& path, int32_t sampleRate, int32_t seconds);

// The encoder presets of a first start: WMA profile 22 selected, each
// other format at 128 kbit/s or 16 bits, 44100 Hz, stereo.
app::AudioEncoderPresets_t DefaultPresets();

}  // namespace audio::test

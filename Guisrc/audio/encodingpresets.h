#pragma once
// The encoder presets of the settings record turned into the settings of
// one conversion and into the line the conversion windows show, and the
// check whether an encoder takes a combination of sample rate, bit rate
// and channels. No widgets.
#include <cstdint>
#include <functional>
#include <string>

#include <app/settings/guisettings.h>
#include <audio/audiorecords.h>

namespace audio {

// Sets the format code of `settings` and copies that format's values from
// `presets`: PCM its sample rate, bits per sample and channels; MP3, MP2
// and OGG their bit rate, sample rate and channels; WMA its profile. The
// other fields stay as they were; an unknown code sets the code only.
void MakeEncodingSettings(AudioEncodingSettings_t& settings,
                          const app::AudioEncoderPresets_t& presets, int32_t formatCode);
// The settings of the presets' selected format.
AudioEncodingSettings_t GetCurrentEncodingSettings(const app::AudioEncoderPresets_t& presets);
std::string GetEncoderOutputFolder(const app::AudioEncoderPresets_t& presets);

// "MP3, 128 Kbps, 44100Hz, 2 channels", "WMA, profile: 22, <name>",
// "PCM,  44100Hz, 16bits per sample, 2 channels" or "Unknown format".
std::string DescribeEncodingSettings(const AudioEncodingSettings_t& settings);
std::string DescribeCurrentEncoding(const app::AudioEncoderPresets_t& presets);

// The answer of an encoder library for (sample rate Hz, bit rate kbit/s,
// channels): true when it takes the combination.
using CodecCheck = std::function<bool(int32_t sampleRate, int32_t bitRate, int32_t channels)>;
struct CodecChecks {
  CodecCheck mp3;
  CodecCheck ogg;
};
// The MP3 and Ogg Vorbis encoder libraries themselves.
CodecChecks LibraryCodecChecks();

// Whether the settings' combination may be encoded. MP3: the encoder takes
// it and the rate and bit rate fit the dialog's rules (above 32000 Hz at
// least 96 kbit/s, 16000 to 31999 Hz at most 160, below 16000 at least 64);
// OGG: the encoder takes it; MP2: the dialog's rules (from 32000 Hz at
// least 48 kbit/s, 24000 and 22050 Hz at most 160) and the layer II table
// of the standard at MPEG-1 rates (one channel at most 192 kbit/s, two
// channels at least 64 and not 80); PCM and WMA always. A missing check
// counts as a refusal.
bool IsCombinationSupported(const AudioEncodingSettings_t& settings, const CodecChecks& checks);

// Which value a list of the settings dialog stores.
enum class PresetField { Channels, SampleRate, BitRate };
// Stores `value` into the presets of format `formatCode`; the bit-rate
// list of PCM holds its bits per sample. Other formats and fields: nothing.
void StorePresetValue(app::AudioEncoderPresets_t& presets, int32_t formatCode, PresetField field,
                      int32_t value);
// What OK of the settings dialog writes back: the selected format of
// `chosen` and that format's values only, into `record`.
void StoreSelectedFormat(const app::AudioEncoderPresets_t& chosen,
                         app::AudioEncoderPresets_t& record);

// The output file's extension of a format code (".aud" for an unknown one).
const char* FormatExtension(int32_t formatCode);

}  // namespace audio

/*
 * Turns the encoder presets into the settings of one format, writes settings as a line of text,
 * checks whether a format's sample rate, bit rate and channels go together, stores values back
 * into the presets of a format, and names each format's file extension. MakeEncodingSettings fills
 * only the fields the format uses; GetCurrentEncodingSettings starts it from zeroed settings and
 * the selected format. fieldsOf maps a format code to pointers into a presets record, so
 * StorePresetValue and StoreSelectedFormat reach the same preset fields that MakeEncodingSettings
 * reads.
 */
#include <audio/encodingpresets.h>

#include <cstdio>

#include <audio/audiofileconverter.h>

namespace audio {

// Only the fields of the given format are written; for a code without a case just formatCode
// changes, so settings reused from another format keep their old values in the other fields.
void MakeEncodingSettings(AudioEncodingSettings_t& settings,
                          const app::AudioEncoderPresets_t& presets, int32_t formatCode) {
  settings.formatCode = formatCode;
  switch (formatCode) {
    case AUDIO_FORMAT_PCM:
      settings.sampleRate = presets.AudioEncPCMFreq;
      settings.bitsPerSample = presets.AudioEncPCMBps;
      settings.channels = presets.AudioEncPCMChan;
      break;
    case AUDIO_FORMAT_MP3:
      settings.bitRate = presets.AudioEncMP3Bitr;
      settings.sampleRate = presets.AudioEncMP3Freq;
      settings.channels = presets.AudioEncMP3Chan;
      break;
    case AUDIO_FORMAT_MP2:
      settings.bitRate = presets.AudioEncMP2Bitr;
      settings.sampleRate = presets.AudioEncMP2Freq;
      settings.channels = presets.AudioEncMP2Chan;
      break;
    case AUDIO_FORMAT_OGG:
      settings.bitRate = presets.AudioEncOGGBitr;
      settings.sampleRate = presets.AudioEncOGGFreq;
      settings.channels = presets.AudioEncOGGChan;
      break;
    case AUDIO_FORMAT_WMA:
      settings.wmaProfile = presets.AudioEncWMAProf;
      break;
    case AUDIO_FORMAT_FLAC:
      // The tracks of a disc kept as they are: nothing to choose.
      settings.sampleRate = 44100;
      settings.bitsPerSample = 16;
      settings.channels = 2;
      break;
    default:
      break;
  }
}

// Value-initialized, so fields the selected format leaves alone come out zero: WMA, for instance,
// yields zero sample rate and channels.
AudioEncodingSettings_t GetCurrentEncodingSettings(const app::AudioEncoderPresets_t& presets) {
  AudioEncodingSettings_t settings{};
  MakeEncodingSettings(settings, presets, presets.AudioEncFormatSel);
  return settings;
}

std::string GetEncoderOutputFolder(const app::AudioEncoderPresets_t& presets) {
  return presets.AudioEncOutputDir;
}

// snprintf cuts the text at 511 characters; an unknown code returns its own text before the buffer
// would be read.
std::string DescribeEncodingSettings(const AudioEncodingSettings_t& s) {
  char line[512];
  switch (s.formatCode) {
    case AUDIO_FORMAT_WMA: {
      std::string name;
      CAudioFileConverter::GetWMAProfileName(s.wmaProfile, name);
      std::snprintf(line, sizeof line, "WMA, profile: %d, %s", s.wmaProfile, name.c_str());
      break;
    }
    case AUDIO_FORMAT_PCM:
      std::snprintf(line, sizeof line, "PCM,  %dHz, %dbits per sample, %d channels", s.sampleRate,
                    s.bitsPerSample, s.channels);
      break;
    case AUDIO_FORMAT_FLAC:
      std::snprintf(line, sizeof line, "FLAC,  %dHz, %dbits per sample, %d channels", s.sampleRate,
                    s.bitsPerSample, s.channels);
      break;
    case AUDIO_FORMAT_MP3:
    case AUDIO_FORMAT_MP2:
    case AUDIO_FORMAT_OGG: {
      const char* name = s.formatCode == AUDIO_FORMAT_MP3   ? "MP3"
                         : s.formatCode == AUDIO_FORMAT_MP2 ? "MP2"
                                                            : "OGG";
      std::snprintf(line, sizeof line, "%s, %d Kbps, %dHz, %d channels", name, s.bitRate,
                    s.sampleRate, s.channels);
      break;
    }
    default:
      return "Unknown format";
  }
  return line;
}

std::string DescribeCurrentEncoding(const app::AudioEncoderPresets_t& presets) {
  return DescribeEncodingSettings(GetCurrentEncodingSettings(presets));
}

// Wraps the converter's checks, which report through a nonzero value, as the two callbacks
// IsCombinationSupported calls.
CodecChecks LibraryCodecChecks() {
  return {[](int32_t rate, int32_t kbps, int32_t channels) {
            return CAudioFileConverter::IsMP3FormatSupported(rate, kbps, channels) != 0;
          },
          [](int32_t rate, int32_t kbps, int32_t channels) {
            return CAudioFileConverter::IsOGGFormatSupported(rate, kbps, channels) != 0;
          }};
}

namespace {

// Examples: 44100 Hz at 128 kbps holds (above 32000 needs at least 96); 22050 Hz at 192 kbps fails
// (16000 to 31999 allows at most 160); 8000 Hz needs at least 64; 32000 Hz takes any bit rate.
bool mp3RulesHold(int32_t rate, int32_t kbps) {
  if (rate > 32000)
    return kbps >= 96;
  if (rate == 32000)
    return true;
  if (rate >= 16000)
    return kbps <= 160;
  return kbps >= 64;
}

// Examples: 44100 Hz stereo at 80 kbps passes partRule but fails the mode check; 24000 Hz at 160
// kbps passes; 16000 Hz never passes, as it meets neither half of partRule.
bool mp2RulesHold(int32_t rate, int32_t kbps, int32_t channels) {
  const bool partRule =
      (rate >= 32000 && kbps >= 48) || ((rate == 24000 || rate == 22050) && kbps <= 160);
  if (!partRule)
    return false;
  if (rate < 32000)
    return true;  // the half rates take every bit rate up to 160 in every mode
  // Layer II at the full rates leaves out some pairs of bit rate and mode;
  // an encoder asked for one fails on the first file.
  if (channels == 1)
    return kbps <= 192;
  return kbps >= 64 && kbps != 80;
}

}  // namespace

// MP3 must pass both the library callback and the local rules; an empty callback makes MP3 or OGG
// unsupported; MP2 uses only the local rules; PCM, WMA, FLAC and unknown codes fall to the default
// and are accepted.
bool IsCombinationSupported(const AudioEncodingSettings_t& s, const CodecChecks& checks) {
  switch (s.formatCode) {
    case AUDIO_FORMAT_MP3:
      return checks.mp3 && checks.mp3(s.sampleRate, s.bitRate, s.channels) &&
             mp3RulesHold(s.sampleRate, s.bitRate);
    case AUDIO_FORMAT_MP2:
      return mp2RulesHold(s.sampleRate, s.bitRate, s.channels);
    case AUDIO_FORMAT_OGG:
      return checks.ogg && checks.ogg(s.sampleRate, s.bitRate, s.channels);
    default:
      return true;
  }
}

namespace {

// The presets of one format: channels, sample rate and the third value (the
// bit rate, or PCM's bits per sample); all null for WMA and unknown codes.
struct FormatFields {
  int32_t* channels = nullptr;
  int32_t* rate = nullptr;
  int32_t* third = nullptr;
};

FormatFields fieldsOf(app::AudioEncoderPresets_t& p, int32_t formatCode) {
  switch (formatCode) {
    case AUDIO_FORMAT_MP3:
      return {&p.AudioEncMP3Chan, &p.AudioEncMP3Freq, &p.AudioEncMP3Bitr};
    case AUDIO_FORMAT_MP2:
      return {&p.AudioEncMP2Chan, &p.AudioEncMP2Freq, &p.AudioEncMP2Bitr};
    case AUDIO_FORMAT_OGG:
      return {&p.AudioEncOGGChan, &p.AudioEncOGGFreq, &p.AudioEncOGGBitr};
    case AUDIO_FORMAT_PCM:
      return {&p.AudioEncPCMChan, &p.AudioEncPCMFreq, &p.AudioEncPCMBps};
    default:
      return {};
  }
}

}  // namespace

void StorePresetValue(app::AudioEncoderPresets_t& p, int32_t formatCode, PresetField field,
                      int32_t value) {
  const FormatFields f = fieldsOf(p, formatCode);
  // Any field other than Channels and SampleRate goes to third: the bit rate, or PCM's bits per
  // sample.
  int32_t* target = field == PresetField::Channels     ? f.channels
                    : field == PresetField::SampleRate ? f.rate
                                                       : f.third;
  // Null for WMA, FLAC and unknown codes, whose value is then dropped.
  if (target)
    *target = value;
}

void StoreSelectedFormat(const app::AudioEncoderPresets_t& chosen,
                         app::AudioEncoderPresets_t& record) {
  const int32_t code = chosen.AudioEncFormatSel;
  record.AudioEncFormatSel = code;
  if (code == AUDIO_FORMAT_WMA)
    record.AudioEncWMAProf = chosen.AudioEncWMAProf;
  // A copy, because fieldsOf takes a non-const record.
  app::AudioEncoderPresets_t from = chosen;
  const FormatFields source = fieldsOf(from, code);
  const FormatFields target = fieldsOf(record, code);
  // WMA, FLAC and unknown codes stop here having stored only the format code and, for WMA, the
  // profile; fieldsOf sets all three pointers whenever it sets channels, so the writes below never
  // meet a null.
  if (!source.channels)
    return;
  *target.channels = *source.channels;
  *target.rate = *source.rate;
  *target.third = *source.third;
}

// Codes without a case get ".aud".
const char* FormatExtension(int32_t formatCode) {
  switch (formatCode) {
    case AUDIO_FORMAT_PCM:
      return ".wav";
    case AUDIO_FORMAT_MP3:
      return ".mp3";
    case AUDIO_FORMAT_OGG:
      return ".ogg";
    case AUDIO_FORMAT_WMA:
      return ".wma";
    case AUDIO_FORMAT_MP2:
      return ".mp2";
    case AUDIO_FORMAT_FLAC:
      return ".flac";
    default:
      return ".aud";
  }
}

}  // namespace audio

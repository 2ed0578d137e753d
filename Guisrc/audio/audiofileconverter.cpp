/*
 * Converts one audio file at a time: an AudioFileReader opens the source, an EncoderSpec is built
 * from the settings, a WMA profile or the fixed CD wave format, and CopyBlocks streams blocks into
 * an AudioFileWriter. All public conversions end in Convert, which returns through Fail or Succeed
 * and abandons the writer on any error. WindowProgress adapts a progress window for the calls
 * without a run. The rest checks file types by extension and content, looks up WMA profile names,
 * asks whether MP3 and OGG combinations can be encoded, and turns a status into text for the user.
 */
#include <audio/audiofileconverter.h>

#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>
#include <controls/audio/encoderchecks.h>
#include <controls/audio/wmaprofiles.h>
#include <kelnaw32/sourcelimits.h>
#include <strings.h>

#include <filesystem>
#include <system_error>

namespace audio {
namespace {

using keln::controls::AudioFileReader;
using keln::controls::AudioFileWriter;
using keln::controls::EncoderSpec;
using keln::controls::OutputCodec;

// The last `n` characters of `path` equal `ending`, in any letter case.
bool EndsWith(const std::string& path, const char* ending, size_t n) {
  // Case-insensitive: "song.Mp3" with n 4 compares ".Mp3" with ".MP3" and matches; n must be the
  // length of `ending`.
  return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, ending) == 0;
}
bool Ext4(const std::string& path, const char* ending) {
  return EndsWith(path, ending, 4);
}
bool Ext3(const std::string& path, const char* ending) {
  return EndsWith(path, ending, 3);
}

bool IsEmptyFile(const std::string& path) {
  std::error_code ec;
  // A missing file or a failed size query gives false, so CheckFileType goes on to the extension
  // tests.
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 &&
         !ec;
}

bool WmaSpec(int32_t profileNumber, EncoderSpec& spec) {
  const keln::controls::WmaProfile* profile = keln::controls::FindWmaProfile(profileNumber);
  // An unknown profile number gives false, which callers report as BadSettings.
  if (!profile)
    return false;
  spec.codec = OutputCodec::Wma;
  spec.wmaVersion = profile->version;
  spec.bitRateKbps = profile->bitRateKbps;
  spec.sampleRate = profile->sampleRate;
  spec.channels = profile->channels;
  return true;
}

// Joint stereo (3) is two channels coded together.
void SetChannels(int32_t channels, EncoderSpec& spec) {
  // Example: 3 gives two channels with joint stereo; 1 or 2 pass through.
  spec.channels = channels == 3 ? 2 : channels;
  spec.jointStereo = channels == 3;
}

bool SpecFromSettings(const AudioEncodingSettings_t& settings, EncoderSpec& spec) {
  switch (settings.formatCode) {
    case AUDIO_FORMAT_PCM:
      spec.codec = OutputCodec::PcmWave;
      spec.bitsPerSample = settings.bitsPerSample;
      break;
    case AUDIO_FORMAT_MP3:
      spec.codec = OutputCodec::Mp3;
      break;
    case AUDIO_FORMAT_MP2:
      spec.codec = OutputCodec::Mp2;
      break;
    case AUDIO_FORMAT_OGG:
      spec.codec = OutputCodec::OggVorbis;
      break;
    case AUDIO_FORMAT_WMA:
      // Returns at once, so the profile's rate, bit rate and channels are not overwritten below.
      return WmaSpec(settings.wmaProfile, spec);
    case AUDIO_FORMAT_FLAC:
      spec.codec = OutputCodec::Flac;
      // FLAC is always 16 bits per sample; only PCM takes the bit depth from the settings.
      spec.bitsPerSample = 16;
      break;
    default:
      return false;
  }
  spec.sampleRate = settings.sampleRate;
  spec.bitRateKbps = settings.bitRate;
  SetChannels(settings.channels, spec);
  // Joint stereo is an MP2 mode; an MP3 encoder joins the channels itself.
  if (settings.formatCode != AUDIO_FORMAT_MP2)
    spec.jointStereo = false;
  return true;
}

// A progress window as the progress of a conversion that nothing cancels.
class WindowProgress final : public ConversionProgress {
 public:
  explicit WindowProgress(ConversionProgressWindow& window) : window_(window) {}
  void SetPercent(int32_t percent) override {
    // Moves the bar and processes pending window messages, so the window stays responsive while
    // the conversion runs on this thread.
    window_.SetPos(percent);
    window_.PumpMessages(CAudioFileConverter::kPumpedMessages);
  }
  // Never cancels, so CopyBlocks ends here only at the end of the source or on an error.
  bool CancelRequested() const override { return false; }

 private:
  ConversionProgressWindow& window_;
};

}  // namespace

AudioStatus CAudioFileConverter::CopyBlocks(AudioFileReader& reader, AudioFileWriter& writer,
                                            ConversionProgress& progress, int64_t mostUnits) {
  const size_t readSize = static_cast<size_t>(reader.BlockBytes());
  const int64_t unitSize = reader.Format().UnitSize();
  const int64_t length = reader.LengthUnits();
  int64_t done = 0;
  int64_t taken = 0;
  std::vector<uint8_t> block;
  // Cancellation is checked before each read, so at most one block is written after it is asked
  // for.
  while (!progress.CancelRequested()) {
    AudioStatus status = reader.Read(block, readSize);
    if (status != AudioStatus::Ok)
      return status;
    if (block.empty())
      return AudioStatus::Ok;
    // A header may understate the length; the audio itself is counted.
    taken += static_cast<int64_t>(block.size()) / unitSize;
    // taken counts the audio actually read, so a source whose header understates its length still
    // stops at mostUnits; 0 means no limit.
    if (mostUnits > 0 && taken > mostUnits)
      return AudioStatus::TooLong;
    status = writer.Write(block.data(), block.size());
    if (status != AudioStatus::Ok)
      return status;
    done += static_cast<int64_t>(block.size()) / unitSize;
    // done is clamped so the percent never passes 100. Example: length 44100 and done 22050 give
    // 50.
    if (done > length)
      done = length;
    progress.SetPercent(length > 0 ? static_cast<int32_t>(static_cast<double>(done) / length * 100)
                                   : 0);
  }
  return AudioStatus::Cancelled;
}

int CAudioFileConverter::Convert(ConversionProgress& progress, const std::string& source,
                                 const std::string& output, const EncoderSpec& spec,
                                 bool cdTarget) {
  AudioFileReader reader;
  AudioStatus status = reader.Open(source);
  if (status != AudioStatus::Ok)
    return Fail(status);
  int64_t mostUnits = 0;
  if (cdTarget) {
    // A CD target needs audio; the header length is checked here and the real count again in
    // CopyBlocks.
    if (reader.LengthUnits() == 0)
      return Fail(AudioStatus::EmptySource);
    // The limit in units is the longest CD time in seconds times the source's sample rate.
    mostUnits = int64_t{keln::kLongestCdSeconds} * reader.Format().sampleRate;
    if (reader.LengthUnits() > mostUnits)
      return Fail(AudioStatus::TooLong);
  }
  AudioFileWriter writer;
  status = writer.Create(output, spec, reader.Format(), existing_);
  if (status == AudioStatus::Ok)
    status = CopyBlocks(reader, writer, progress, mostUnits);
  if (status == AudioStatus::Ok)
    status = writer.Finish();
  // Any failed step abandons the writer before the status is recorded.
  if (status != AudioStatus::Ok) {
    writer.Abandon();
    return Fail(status);
  }
  return Succeed();
}

int CAudioFileConverter::ConvertToCDWave(ConversionProgress& progress, const std::string& source,
                                         const std::string& output) {
  EncoderSpec spec;
  // 44100 Hz, two channels and 16-bit PCM, with the CD length limit.
  spec.codec = OutputCodec::PcmWave;
  spec.sampleRate = 44100;
  spec.channels = 2;
  spec.bitsPerSample = 16;
  return Convert(progress, source, output, spec, true);
}

int CAudioFileConverter::EncodeFile(ConversionProgress& progress, const std::string& source,
                                    const std::string& output,
                                    const AudioEncodingSettings_t& settings) {
  EncoderSpec spec;
  // Settings that give no spec fail before the source is opened.
  if (!SpecFromSettings(settings, spec))
    return Fail(AudioStatus::BadSettings);
  return Convert(progress, source, output, spec, false);
}

int CAudioFileConverter::ConvertToWMA(ConversionProgress& progress, const std::string& source,
                                      const std::string& output, int32_t wmaProfile) {
  EncoderSpec spec;
  if (!WmaSpec(wmaProfile, spec))
    return Fail(AudioStatus::BadSettings);
  return Convert(progress, source, output, spec, false);
}

int CAudioFileConverter::EncodeFileWithProgress(ConversionProgressWindow& window,
                                                const std::string& source,
                                                const std::string& output,
                                                const AudioEncodingSettings_t& settings) {
  // Conversions through a window cannot be cancelled.
  WindowProgress progress(window);
  return EncodeFile(progress, source, output, settings);
}

int CAudioFileConverter::ConvertToWMAWithProgress(ConversionProgressWindow& window,
                                                  const std::string& source,
                                                  const std::string& output, int32_t wmaProfile) {
  WindowProgress progress(window);
  return ConvertToWMA(progress, source, output, wmaProfile);
}

int CAudioFileConverter::CheckFileType(const std::string& path, int32_t& needsConversion,
                                       int32_t& isWma) {
  needsConversion = 0;
  isWma = 0;
  // An empty file is reported as 0 before any extension test.
  if (IsEmptyFile(path))
    return 0;
  if (Ext4(path, ".RDB") || Ext3(path, ".RB") || Ext4(path, ".RBA"))
    return IsRawCDAudio(path);
  if (Ext4(path, ".MP1") || Ext4(path, ".MP2") || Ext4(path, ".MP3") || Ext4(path, ".OGG") ||
      Ext4(path, ".WMA")) {
    needsConversion = 1;
    // Example: "a.wma" gives needsConversion 1, isWma 1 and returns 1.
    isWma = Ext4(path, ".WMA") ? 1 : 0;
    return 1;
  }
  if (Ext4(path, ".WAV")) {
    // A WAV needs conversion unless IsCDWave accepts it as it is.
    needsConversion = IsCDWave(path) ? 0 : 1;
    return 1;
  }
  // Any other extension counts only as raw audio.
  return IsRawCDAudio(path);
}

int CAudioFileConverter::IsCDWave(const std::string& path) {
  AudioFileReader reader;
  AudioStatus status = reader.Open(path);
  if (status != AudioStatus::Ok)
    return Fail(status);
  // A WAV file the engine can take as it is; the channel count is not asked.
  const keln::controls::AudioStreamInfo& info = reader.Info();
  // A successful check resets status_.
  status_ = AudioStatus::Ok;
  return info.container == "wav" && info.sampleRate == 44100 && info.bitsPerSample == 16 ? 1 : 0;
}

int CAudioFileConverter::IsRawCDAudio(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return 0;
  uintmax_t size = std::filesystem::file_size(path, ec);
  // Raw audio is a regular file whose size is a positive multiple of 2352 bytes.
  return !ec && size > 0 && size % 2352 == 0 ? 1 : 0;
}

int CAudioFileConverter::GetWMAProfiles(std::vector<std::string>& names) {
  // Appends the names of profiles 1 to the count; `names` is not cleared first.
  for (int32_t n = 1; n <= keln::controls::WmaProfileCount(); ++n)
    names.emplace_back(keln::controls::FindWmaProfile(n)->name);
  return 1;
}

int CAudioFileConverter::GetWMAProfileName(int32_t number, std::string& name) {
  const keln::controls::WmaProfile* profile = keln::controls::FindWmaProfile(number);
  if (!profile) {
    // An unknown number gives this placeholder name and returns 0.
    name = "unknown profile";
    return 0;
  }
  name = profile->name;
  return 1;
}

int CAudioFileConverter::IsMP3FormatSupported(int32_t sampleRate, int32_t bitRate,
                                              int32_t channels) {
  // Returns -1 when the combination is supported, so callers must test for nonzero and not for 1.
  return keln::controls::Mp3CombinationSupported(sampleRate, bitRate, channels) ? -1 : 0;
}

int CAudioFileConverter::IsOGGFormatSupported(int32_t sampleRate, int32_t bitRate,
                                              int32_t channels) {
  // Same -1 or 0 answer as the MP3 check.
  return keln::controls::OggCombinationSupported(sampleRate, bitRate, channels) ? -1 : 0;
}

std::string ConversionFailureText(int32_t audioStatus) {
  using keln::controls::AudioStatus;
  switch (static_cast<AudioStatus>(audioStatus)) {
    case AudioStatus::SourceOpen:
    case AudioStatus::NoDecoder:
      return "the file cannot be opened as audio";
    case AudioStatus::EmptySource:
      return "the file holds no audio";
    case AudioStatus::Decode:
      return "the file could not be read to its end";
    case AudioStatus::BadSettings:
      return "the encoder does not take these encoding settings";
    case AudioStatus::NoEncoder:
      return "no encoder for the chosen format";
    case AudioStatus::OutputCreate:
      return "the converted file cannot be created in the output folder";
    case AudioStatus::Encode:
      return "encoding failed";
    case AudioStatus::Write:
      return "the converted file could not be written (is the disk full?)";
    case AudioStatus::TagFile:
      return "the tags could not be copied into the converted file";
    case AudioStatus::UnusableSource:
      // The text names the accepted range of sample rates and the largest channel count.
      return "the file's sample rate or channel count is not one of an audio recording (" +
             std::to_string(keln::kMinSourceRate) + " to " + std::to_string(keln::kMaxSourceRate) +
             " Hz, 1 to " + std::to_string(keln::kMaxSourceChannels) + " channels)";
    case AudioStatus::TooLong:
      return "the audio is longer than a CD can hold";
    case AudioStatus::Damaged:
      return "the file is damaged: a part of it claims more bytes than the file holds";
    // Statuses not listed get this generic text.
    default:
      return "the conversion failed";
  }
}

}  // namespace audio

#pragma once
// CAudioFileConverter: the one place where the program reads, converts and
// tags audio files. A caller makes one for a job on the thread that does
// the job, calls one or a few operations and deletes it; a converter keeps
// nothing between operations but the reason of the last failure.
//
// Results are 1 for success and 0 for failure. A conversion that fails or
// is cancelled returns 0 and leaves no output file: the output is written
// under a temporary name and takes its own name only when it is complete.
// A caller that tells "Canceled" from "Error" asks its progress object.
#include <controls/audio/audiostatus.h>
#include <kelnaw32/userfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include <audio/audiorecords.h>
#include <audio/conversionprogress.h>

namespace keln::controls {
class AudioFileReader;
class AudioFileWriter;
struct EncoderSpec;
}  // namespace keln::controls

namespace audio {

using keln::controls::AudioStatus;

class CAudioFileConverter {
 public:
  CAudioFileConverter() = default;
  CAudioFileConverter(const CAudioFileConverter&) = delete;
  CAudioFileConverter& operator=(const CAudioFileConverter&) = delete;

  // Decodes `source` into a WAV file of 44100 Hz, 2 channels, 16 bits. A
  // source whose length is unknown is refused before any block, one longer
  // than the longest CD (by its header or while it decodes) with TooLong.
  // Every conversion refuses a source whose sample rate or channels no
  // recording has (UnusableSource), as the engine does.
  int ConvertToCDWave(ConversionProgress& progress, const std::string& source,
                      const std::string& output);
  // Encodes `source` into the format of `settings` (codes 1, 2, 6, 11, 12).
  int EncodeFile(ConversionProgress& progress, const std::string& source, const std::string& output,
                 const AudioEncodingSettings_t& settings);
  // Encodes `source` as WMA with the profile of number `wmaProfile`.
  int ConvertToWMA(ConversionProgress& progress, const std::string& source,
                   const std::string& output, int32_t wmaProfile);
  // EncodeFile and ConvertToWMA on the GUI thread: after every block the
  // window shows the percent and lets up to kPumpedMessages waiting messages
  // through. They cannot be cancelled.
  static constexpr int32_t kPumpedMessages = 25;
  int EncodeFileWithProgress(ConversionProgressWindow& window, const std::string& source,
                             const std::string& output, const AudioEncodingSettings_t& settings);
  int ConvertToWMAWithProgress(ConversionProgressWindow& window, const std::string& source,
                               const std::string& output, int32_t wmaProfile);

  // 1 when the file can become an audio track. Both outputs start at 0;
  // MP1, MP2, MP3, OGG and WMA files and WAV files other than CD audio need
  // conversion, by the name's extension in any letter case. Other names are
  // raw CD audio when their length is a multiple of 2352. An empty file is
  // never audio.
  int CheckFileType(const std::string& path, int32_t& needsConversion, int32_t& isWma);
  // 1 for a PCM WAV file of 44100 Hz and 16 bits per sample.
  int IsCDWave(const std::string& path);
  // 1 for a file whose length is a non-zero multiple of 2352 bytes.
  static int IsRawCDAudio(const std::string& path);

  // Fills `info` with the format and the tags of `path`: ID3 versions 1 and
  // 2 merged for MPEG audio files, the attributes of WMA files, the one tag
  // of Ogg Vorbis and WAV files; a file of any other audio format reads as
  // untagged. 0 when the file is not audio.
  int ReadFileInfo(const std::string& path, AudioFileInfo_t& info);
  // Writes `tag` into the file's tags (both ID3 versions for MPEG audio; the
  // attributes of a WMA file as WriteWMATags does). A file of an audio format
  // without tags is left as it is and gives 1. 0 when the file is not audio
  // or cannot be saved.
  int WriteTags(const std::string& path, const AudioTagInfo_t& tag);
  int WriteWMATags(const std::string& path, const AudioTagInfo_t& tag);

  // Track number and year: the larger of the two; genre index and its name:
  // version 1's; title, artist, album, genre and comment: the longer text,
  // version 2's when both are equally long.
  static void MergeTags(const AudioTagInfo_t& version1, const AudioTagInfo_t& version2,
                        AudioFileInfo_t& info);

  // Appends every WMA profile's name in profile order; 1.
  static int GetWMAProfiles(std::vector<std::string>& names);
  // 1 and the name of profile `number`, or 0 and "unknown profile".
  static int GetWMAProfileName(int32_t number, std::string& name);
  // -1 when the encoder takes the combination (rate in Hz, bit rate in
  // kbit/s, channels 1 or 2), else 0.
  static int IsMP3FormatSupported(int32_t sampleRate, int32_t bitRate, int32_t channels);
  static int IsOGGFormatSupported(int32_t sampleRate, int32_t bitRate, int32_t channels);

  // Why the last operation gave 0 (Ok after a success).
  AudioStatus LastStatus() const { return status_; }

  // What the conversions do with a file at their output: Keep (as made)
  // leaves it and fails with OutputCreate; Replace is the user's word
  // (Generic/OverwriteWaveFiles, or a question answered Yes).
  void SetExisting(keln::Existing existing) { existing_ = existing; }

 private:
  // A CD target refuses a source of unknown length and audio longer than
  // the longest CD.
  int Convert(ConversionProgress& progress, const std::string& source, const std::string& output,
              const keln::controls::EncoderSpec& spec, bool cdTarget);
  // `mostUnits` (0: no bound) is the most audio taken, in the reader's units.
  [[nodiscard]] AudioStatus CopyBlocks(keln::controls::AudioFileReader& reader,
                                       keln::controls::AudioFileWriter& writer,
                                       ConversionProgress& progress, int64_t mostUnits);
  int ReadWMAFileInfo(const std::string& path, AudioFileInfo_t& info);
  int Fail(AudioStatus status) {
    status_ = status;
    return 0;
  }
  int Succeed() {
    status_ = AudioStatus::Ok;
    return 1;
  }

  AudioStatus status_ = AudioStatus::Ok;
  keln::Existing existing_ = keln::Existing::Keep;
};

// The sentence that says why a conversion failed (an AudioStatus), for the
// messages that name the file.
std::string ConversionFailureText(int32_t audioStatus);

// Copies every text and number of the tag in `info` into `tag`.
void CopyInfoToTag(const AudioFileInfo_t& info, AudioTagInfo_t& tag);

}  // namespace audio

// Ogg Vorbis straight through the Vorbis library: the samples are analysed
// in the blocks the reader gives (thousands of units), as the Vorbis
// command-line encoder does, at the same average-bit-rate set-up.
#include <vorbis/vorbisenc.h>

#include <random>

#include "encoderbackend.h"
#include "ffmpegutil.h"
#include "sampleconverter.h"

namespace keln::controls::detail {
namespace {

// Encoder backend that turns PCM into an Ogg Vorbis stream. Calls must come as Open, then Start,
// then any number of Write calls, then Finish, because each step uses state that the step before
// set up.
class VorbisEncoder final : public EncoderBackend {
 public:
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }

  // The two flags clear only the states that Open got as far as initialising. The info and comment
  // structs are always initialised by the constructor, so they are cleared unconditionally.
  ~VorbisEncoder() override {
    if (streamReady_)
      ogg_stream_clear(&stream_);
    if (analysisReady_) {
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }

  [[nodiscard]] AudioStatus Open(const EncoderSpec& spec, const PcmFormat& input) override {
    // The rate is set as a nominal rate with no maximum and no minimum (-1 for both), and 128
    // kbit/s becomes 128000. The null argument to the rate-management control turns the manager
    // off, so the rate steers the encoder as an average and not as a hard limit.
    if (vorbis_encode_setup_managed(&info_, spec.channels, spec.sampleRate, -1,
                                    static_cast<long>(spec.bitRateKbps) * 1000, -1) != 0 ||
        vorbis_encode_ctl(&info_, OV_ECTL_RATEMANAGE2_SET, nullptr) != 0 ||
        vorbis_encode_setup_init(&info_) != 0)
      return AudioStatus::BadSettings;
    AVChannelLayout in{}, out{};
    av_channel_layout_default(&in, input.channels);
    av_channel_layout_default(&out, spec.channels);
    // The converter is asked for planar float at the target rate and channel count, which is the
    // layout of the per-channel float buffers that Vorbis hands out for analysis.
    bool ok = converter_.Setup(in, ToAvSampleFormat(input.type), input.sampleRate, out,
                               AV_SAMPLE_FMT_FLTP, spec.sampleRate);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (!ok)
      return AudioStatus::BadSettings;
    if (vorbis_analysis_init(&dsp_, &info_) != 0)
      return AudioStatus::Encode;
    vorbis_block_init(&dsp_, &block_);
    analysisReady_ = true;
    // The stream serial number is random, masked to fit a non-negative int.
    if (ogg_stream_init(&stream_, static_cast<int>(std::random_device{}() & 0x7FFFFFFF)) != 0)
      return AudioStatus::Encode;
    streamReady_ = true;
    return AudioStatus::Ok;
  }

  // Needs a successful Open first. The file is kept as a pointer for every later page write.
  [[nodiscard]] AudioStatus Start(keln::UserFile& file) override {
    file_ = &file;
    ogg_packet identification, comments, codebooks;
    if (vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks) != 0)
      return AudioStatus::Encode;
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // The audio starts on a page of its own.
    return FlushPages();
  }

  [[nodiscard]] AudioStatus Write(const uint8_t* data, int units) override {
    const uint8_t* planes[1] = {data};
    return Analyse(planes, units);
  }

  [[nodiscard]] AudioStatus Finish() override {
    // The call with no input is made only when the converter resamples, so whatever it yields for
    // empty input is analysed before the end of the stream is marked.
    AudioStatus status = converter_.Resamples() ? Analyse(nullptr, 0) : AudioStatus::Ok;
    if (status != AudioStatus::Ok)
      return status;
    vorbis_analysis_wrote(&dsp_, 0);  // the end of the stream
    status = DrainBlocks();
    return status == AudioStatus::Ok ? FlushPages() : status;
  }

 private:
  AudioStatus Analyse(const uint8_t* const* in, int units) {
    // Room sizes the Vorbis buffer for the output of `units` input units. A negative answer is a
    // failure, and zero means there is nothing to analyse.
    int room = converter_.Room(units);
    if (room < 0)
      return AudioStatus::Encode;
    if (room == 0)
      return AudioStatus::Ok;
    float** buffer = vorbis_analysis_buffer(&dsp_, room);
    int made = converter_.Convert(reinterpret_cast<uint8_t* const*>(buffer), room, in, units);
    if (made < 0)
      return AudioStatus::Encode;
    // No count of 0 here: that would end the stream.
    if (made > 0 && vorbis_analysis_wrote(&dsp_, made) != 0)
      return AudioStatus::Encode;
    return DrainBlocks();
  }

  AudioStatus DrainBlocks() {
    // A block comes out only once enough samples have gathered. Each block can yield zero or more
    // packets from the bit-rate code, so packets are drained in an inner loop, and pages leave the
    // stream only when a page's worth has gathered.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      if (vorbis_analysis(&block_, nullptr) != 0 || vorbis_bitrate_addblock(&block_) != 0)
        return AudioStatus::Encode;
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        if (ogg_stream_packetin(&stream_, &packet) != 0)
          return AudioStatus::Encode;
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0)
          if (!WritePage(page))
            return AudioStatus::Write;
      }
    }
    return AudioStatus::Ok;
  }

  // Forces out every page, partly filled ones included, which would otherwise stay buffered after
  // the headers and at the end.
  AudioStatus FlushPages() {
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0)
      if (!WritePage(page))
        return AudioStatus::Write;
    return AudioStatus::Ok;
  }

  bool WritePage(const ogg_page& page) {
    return file_->write(page.header, static_cast<size_t>(page.header_len)) &&
           file_->write(page.body, static_cast<size_t>(page.body_len));
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  bool analysisReady_ = false;
  bool streamReady_ = false;
  SampleConverter converter_;
  keln::UserFile* file_ = nullptr;
};

}  // namespace

std::unique_ptr<EncoderBackend> MakeVorbisEncoder() {
  return std::make_unique<VorbisEncoder>();
}

}  // namespace keln::controls::detail

/*
 * Decodes the best audio stream of a file with FFmpeg and hands it out as interleaved PCM in the
 * sample type, rate and channel layout of the first decoded frame. Open checks the file, picks the
 * stream, opens the decoder and decodes that first frame to fix the output format. Read then pulls
 * frames through NextFrame and Append until enough bytes wait in the pending buffer. Frames
 * already in the output shape are copied straight in; any other shape goes through the sample
 * converter, which is set up anew when the shape changes and flushed at the end. Any failure in
 * Open resets all state, so a reader is either fully open or empty.
 */
#include <controls/audio/audiofilereader.h>
#include <kelnaw32/sourcefile.h>
#include <kelnaw32/sourcelimits.h>

#include <algorithm>
#include <cstring>

#include "ffmpegutil.h"
#include "sampleconverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace keln::controls {
namespace {

// Units per block: big enough that the per-block work of a caller (progress,
// cancel check) costs nothing, small enough to stream.
constexpr int32_t kUnitsPerBlock = 4096;

// Relies on the order of FFmpeg's codec IDs, where the raw PCM codecs come first among the audio
// IDs and the ADPCM ones begin at ADPCM_IMA_QT; only these report a bit depth in Info.
bool IsPcmCodec(AVCodecID id) {
  return id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

}  // namespace

// Owns the FFmpeg objects, the output format and the undelivered output; Reset frees all of them
// and returns to the closed state.
struct AudioFileReader::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  detail::SampleConverter converter;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool flushing = false;  // the end of the file was handed to the decoder
  bool finished = false;  // the decoder gave its last frame

  // Taken from the stream's parameters, while `out` comes from the first decoded frame, so the two
  // may differ.
  AudioStreamInfo info;
  PcmFormat out;
  AVSampleFormat outAv = AV_SAMPLE_FMT_NONE;
  // An owned copy of the first frame's layout, released in Reset.
  AVChannelLayout outLayout{};
  // An estimate from the duration in the headers, zero when neither stream nor container gives
  // one.
  int64_t lengthUnits = 0;

  // Decoded units not yet handed out, and where the next one starts.
  std::vector<uint8_t> pending;
  // Bytes before this offset are already handed out; Grow drops them once they fill half the
  // buffer.
  size_t pendingStart = 0;

  ~Impl() { Reset(); }

  // The FFmpeg free functions set the pointers they take to null, so Reset may run again, as in
  // the destructor after Close.
  void Reset() {
    converter.Clear();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    av_channel_layout_uninit(&outLayout);
    stream = -1;
    flushing = finished = false;
    info = {};
    out = {};
    outAv = AV_SAMPLE_FMT_NONE;
    lengthUnits = 0;
    pending.clear();
    pendingStart = 0;
  }

  size_t PendingBytes() const { return pending.size() - pendingStart; }

  // Decodes the next frame into `frame`; `got` false at the end of the audio.
  AudioStatus NextFrame(bool& got) {
    got = false;
    while (!finished) {
      // Frames are asked for before any packet is read, so output the decoder already holds comes
      // out first; EAGAIN means it needs another packet.
      int rc = avcodec_receive_frame(decoder, frame);
      if (rc == 0) {
        got = true;
        return AudioStatus::Ok;
      }
      if (rc == AVERROR_EOF) {
        finished = true;
        break;
      }
      if (rc != AVERROR(EAGAIN))
        return AudioStatus::Decode;
      if (flushing) {  // a decoder that wants input after the end: nothing more comes
        finished = true;
        break;
      }
      rc = av_read_frame(format, packet);
      if (rc == AVERROR_EOF) {
        // A null packet starts draining: the decoder gives what it still holds and then reports
        // EOF.
        flushing = true;
        if (avcodec_send_packet(decoder, nullptr) < 0)
          return AudioStatus::Decode;
        continue;
      }
      if (rc < 0)
        return AudioStatus::Decode;
      // Packets of other streams can still arrive and are skipped.
      if (packet->stream_index != stream) {
        av_packet_unref(packet);
        continue;
      }
      rc = avcodec_send_packet(decoder, packet);
      // The decoder keeps its own reference, so the packet is released for reuse either way.
      av_packet_unref(packet);
      // A damaged frame is dropped by the decoder and the stream goes on,
      // as every player does; anything else is a failure.
      if (rc < 0 && rc != AVERROR_INVALIDDATA)
        return AudioStatus::Decode;
    }
    // Reached only at the end, with `got` still false.
    return AudioStatus::Ok;
  }

  bool SameAsOutput(const AVFrame& f) const {
    return f.format == outAv && f.sample_rate == out.sampleRate &&
           av_channel_layout_compare(&f.ch_layout, &outLayout) == 0;
  }

  // A frame of another shape than the last one sets the converter up anew.
  bool SetUpConverter(const AVFrame& f) {
    const auto format = static_cast<AVSampleFormat>(f.format);
    if (converter.Takes(f.ch_layout, format, f.sample_rate))
      return true;
    return FlushConverter() == AudioStatus::Ok &&
           converter.Setup(f.ch_layout, format, f.sample_rate, outLayout, outAv, out.sampleRate);
  }

  uint8_t* Grow(size_t bytes) {
    // Compacts when the consumed prefix is half or more: pending 1000 bytes with pendingStart 600
    // keeps the last 400 at offset 0. The returned pointer lasts only until the next resize.
    if (pendingStart > 0 && pendingStart >= pending.size() / 2) {
      pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(pendingStart));
      pendingStart = 0;
    }
    size_t old = pending.size();
    pending.resize(old + bytes);
    return pending.data() + old;
  }

  AudioStatus Convert(const uint8_t* const* in, int inUnits) {
    // The converter's bound on output units for this input; negative is a failure and zero means
    // nothing to write.
    int room = converter.Room(inUnits);
    if (room < 0)
      return AudioStatus::Decode;
    if (room == 0)
      return AudioStatus::Ok;
    const size_t unit = static_cast<size_t>(out.UnitSize());
    uint8_t* dst = Grow(static_cast<size_t>(room) * unit);
    int made = converter.Convert(&dst, room, in, inUnits);
    if (made < 0)
      return AudioStatus::Decode;
    // Gives back the space reserved but not filled: room 1024, made 1000 and 4-byte units drop 96
    // bytes.
    pending.resize(pending.size() - static_cast<size_t>(room - made) * unit);
    return AudioStatus::Ok;
  }

  AudioStatus FlushConverter() {
    // Only a resampling converter holds samples back; with none set up there is nothing to drain.
    if (!converter.IsSetUp() || !converter.Resamples())
      return AudioStatus::Ok;
    return Convert(nullptr, 0);
  }

  // Appends the frame's audio to the pending units in the output format.
  AudioStatus Append(const AVFrame& f) {
    if (f.nb_samples <= 0)
      return AudioStatus::Ok;
    // A stream that turns into a shape no recording has part-way would make
    // each of its samples thousands of output units.
    if (keln::audioSourceShape(f.sample_rate, f.ch_layout.nb_channels) != keln::AudioShape::Fits)
      return AudioStatus::UnusableSource;
    // The copy reads data[0] alone, which holds every channel only for an interleaved format.
    if (SameAsOutput(f) && !av_sample_fmt_is_planar(outAv)) {
      size_t bytes = static_cast<size_t>(f.nb_samples) * static_cast<size_t>(out.UnitSize());
      std::memcpy(Grow(bytes), f.data[0], bytes);
      return AudioStatus::Ok;
    }
    if (!SetUpConverter(f))
      return AudioStatus::Decode;
    return Convert(f.extended_data, f.nb_samples);
  }

  // Decodes one frame per call; at the end it drains the converter, and `finished` then stops
  // Read's loop.
  AudioStatus DecodeMore() {
    bool got = false;
    AudioStatus status = NextFrame(got);
    if (status != AudioStatus::Ok)
      return status;
    if (!got)
      return FlushConverter();
    status = Append(*frame);
    av_frame_unref(frame);
    return status;
  }

  AudioStatus Open(const std::string& path) {
    detail::QuietLibraryLog();
    if (const AudioStatus status = CheckSource(path); status != AudioStatus::Ok)
      return status;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
      return AudioStatus::SourceOpen;
    if (avformat_find_stream_info(format, nullptr) < 0)
      return AudioStatus::SourceOpen;
    const AVCodec* codec = nullptr;
    // A stream that exists but has no decoder gives AVERROR_DECODER_NOT_FOUND, told apart from
    // having no audio stream at all.
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream == AVERROR_DECODER_NOT_FOUND)
      return AudioStatus::NoDecoder;
    if (stream < 0)
      return AudioStatus::SourceOpen;
    // Discarding the other streams lets the demuxer skip their packets.
    for (unsigned i = 0; i < format->nb_streams; ++i)
      if (static_cast<int>(i) != stream)
        format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* st = format->streams[stream];
    // Refused before anything is decoded, as the engine refuses it.
    if (keln::audioSourceShape(st->codecpar->sample_rate, st->codecpar->ch_layout.nb_channels) !=
        keln::AudioShape::Fits)
      return AudioStatus::UnusableSource;
    decoder = avcodec_alloc_context3(codec);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!decoder || !packet || !frame || avcodec_parameters_to_context(decoder, st->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0)
      return AudioStatus::NoDecoder;

    info.container = format->iformat->name;
    info.codec = codec->name;
    info.sampleRate = st->codecpar->sample_rate;
    info.channels = st->codecpar->ch_layout.nb_channels;
    info.bitsPerSample =
        IsPcmCodec(st->codecpar->codec_id) ? av_get_bits_per_sample(st->codecpar->codec_id) : 0;
    info.bitRate =
        static_cast<int32_t>(st->codecpar->bit_rate > 0 ? st->codecpar->bit_rate
                                                        : std::max<int64_t>(0, format->bit_rate));
    int64_t durationUs = 0;
    // The stream's duration is in its own time base and is rescaled to microseconds; the
    // container's is already in AV_TIME_BASE units.
    if (st->duration > 0)
      durationUs = av_rescale_q(st->duration, st->time_base, AVRational{1, AV_TIME_BASE});
    else if (format->duration > 0)
      durationUs = format->duration;
    info.durationMs = durationUs / 1000;

    // The first frame tells what the decoder really gives; a file without
    // one holds no audio.
    bool got = false;
    AudioStatus status = NextFrame(got);
    if (status != AudioStatus::Ok)
      return status;
    if (!got)
      return AudioStatus::EmptySource;
    if (!detail::InterleavedTypeOf(static_cast<AVSampleFormat>(frame->format), out.type) ||
        frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0)
      return AudioStatus::NoDecoder;
    out.sampleRate = frame->sample_rate;
    out.channels = frame->ch_layout.nb_channels;
    outAv = detail::ToAvSampleFormat(out.type);
    if (av_channel_layout_copy(&outLayout, &frame->ch_layout) < 0)
      return AudioStatus::Decode;
    // For example 3,000,000 microseconds at 44100 Hz gives 132300 units.
    lengthUnits = av_rescale(durationUs, out.sampleRate, AV_TIME_BASE);
    // The first frame was decoded only to learn the format; appending it keeps its audio.
    status = Append(*frame);
    av_frame_unref(frame);
    return status;
  }
};

// A check that tests false found no fault; a damaged file is told apart from any other fault.
AudioStatus AudioFileReader::CheckSource(const std::string& path) {
  const keln::SourceCheck check = keln::checkSourceFile(path);
  if (!check)
    return AudioStatus::Ok;
  return check.fault == keln::SourceFault::Damaged ? AudioStatus::Damaged : AudioStatus::SourceOpen;
}

AudioFileReader::AudioFileReader() : d_(std::make_unique<Impl>()) {}
AudioFileReader::~AudioFileReader() = default;

AudioStatus AudioFileReader::Open(const std::string& path) {
  // Clearing first lets one reader be opened again on another file.
  d_->Reset();
  AudioStatus status = d_->Open(path);
  if (status != AudioStatus::Ok)
    d_->Reset();
  return status;
}

void AudioFileReader::Close() {
  d_->Reset();
}

bool AudioFileReader::IsOpen() const {
  // The decoder is set only by an Open that succeeded, since a failing Open resets.
  return d_->decoder != nullptr;
}

const AudioStreamInfo& AudioFileReader::Info() const {
  return d_->info;
}

const PcmFormat& AudioFileReader::Format() const {
  return d_->out;
}

int64_t AudioFileReader::LengthUnits() const {
  return d_->lengthUnits;
}

int32_t AudioFileReader::BlockBytes() const {
  // 4096 units, for example 16384 bytes for 16-bit stereo; the floor of 1 keeps the answer
  // positive for a closed reader.
  return kUnitsPerBlock * std::max(1, d_->out.UnitSize());
}

AudioStatus AudioFileReader::Read(std::vector<uint8_t>& block, size_t maxBytes) {
  block.clear();
  if (!IsOpen())
    return AudioStatus::Decode;
  const size_t unit = static_cast<size_t>(d_->out.UnitSize());
  // Rounds down to whole units but asks for at least one: with 4-byte units, 10 gives 8 and 3
  // gives 4.
  size_t want = std::max(unit, maxBytes - maxBytes % unit);
  while (d_->PendingBytes() < want && !d_->finished) {
    AudioStatus status = d_->DecodeMore();
    if (status != AudioStatus::Ok)
      return status;
  }
  // At the end fewer bytes may come back, and an empty block with Ok means the audio is exhausted.
  size_t take = std::min(want, d_->PendingBytes());
  take -= take % unit;
  const uint8_t* from = d_->pending.data() + d_->pendingStart;
  block.assign(from, from + take);
  d_->pendingStart += take;
  return AudioStatus::Ok;
}

}  // namespace keln::controls

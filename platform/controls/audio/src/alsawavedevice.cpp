// The sound device over ALSA: one thread of the device's own writes the
// source to a playback PCM, or reads a capture PCM into the sink. Only that
// thread touches the PCM; the caller's requests reach it through flags.
#include <controls/audio/wavedevice.h>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace keln::controls {

namespace {

// Frames a single write or read moves: a short period keeps Pause and Stop
// quick.
constexpr snd_pcm_uframes_t kChunk = 1024;
// What the PCM may hold ahead of what is heard, in microseconds.
constexpr unsigned kLatencyUs = 200000;

DeviceStatus StatusOfOpen(int err) {
  // A system without a card answers a missing device node or an unknown
  // PCM name; either way there is nothing to play on.
  switch (-err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return DeviceStatus::NoDevice;
    case EBUSY:
    case EAGAIN:
      return DeviceStatus::Busy;
    default:
      return DeviceStatus::NoDevice;
  }
}

class AlsaWaveDevice : public WaveDevice {
 public:
  explicit AlsaWaveDevice(std::string name) : name_(std::move(name)) {
    // Without this ALSA prints its own complaints on standard error.
    snd_lib_error_set_handler(&AlsaWaveDevice::Quiet);
  }
  ~AlsaWaveDevice() override { Stop(); }

  [[nodiscard]] DeviceStatus Play(const SoundFormat& format, SoundSource& source,
                                  EndHandler onEnd) override {
    return Start(SND_PCM_STREAM_PLAYBACK, format, &source, nullptr, std::move(onEnd));
  }
  [[nodiscard]] DeviceStatus Record(const SoundFormat& format, SoundSink& sink,
                                    EndHandler onEnd) override {
    return Start(SND_PCM_STREAM_CAPTURE, format, nullptr, &sink, std::move(onEnd));
  }

  [[nodiscard]] DeviceStatus Pause() override {
    DeviceState s = state_.load(std::memory_order_acquire);
    if (s != DeviceState::Playing && s != DeviceState::Recording)
      return DeviceStatus::NotActive;
    {
      std::lock_guard lock(mutex_);
      pausedFrom_ = s;
      paused_ = true;
    }
    state_.store(DeviceState::Paused, std::memory_order_release);
    return DeviceStatus::Ok;
  }

  [[nodiscard]] DeviceStatus Resume() override {
    if (state_.load(std::memory_order_acquire) != DeviceState::Paused)
      return DeviceStatus::NotActive;
    {
      std::lock_guard lock(mutex_);
      paused_ = false;
      state_.store(pausedFrom_, std::memory_order_release);
    }
    wake_.notify_all();
    return DeviceStatus::Ok;
  }

  void Stop() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
      thread_.join();
    state_.store(DeviceState::Stopped, std::memory_order_release);
  }

  DeviceState State() const override { return state_.load(std::memory_order_acquire); }
  int64_t FramesDone() const override { return done_.load(std::memory_order_acquire); }

 private:
  static void Quiet(const char*, int, const char*, int, const char*, ...) {}

  DeviceStatus Start(snd_pcm_stream_t stream, const SoundFormat& format, SoundSource* source,
                     SoundSink* sink, EndHandler onEnd) {
    if (state_.load(std::memory_order_acquire) != DeviceState::Stopped)
      return DeviceStatus::Busy;
    if (thread_.joinable())
      thread_.join();  // a play that ended by itself
    snd_pcm_t* pcm = nullptr;
    int err = snd_pcm_open(&pcm, name_.c_str(), stream, 0);
    if (err < 0)
      return StatusOfOpen(err);
    err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                             static_cast<unsigned>(format.channels),
                             static_cast<unsigned>(format.sampleRate), 1, kLatencyUs);
    if (err < 0) {
      snd_pcm_close(pcm);
      return DeviceStatus::FormatNotSupported;
    }
    stop_ = false;
    paused_ = false;
    done_.store(0, std::memory_order_release);
    state_.store(source ? DeviceState::Playing : DeviceState::Recording, std::memory_order_release);
    thread_ = std::thread([this, pcm, format, source, sink, onEnd = std::move(onEnd)] {
      DeviceEnd end = source ? RunPlay(pcm, format, *source) : RunRecord(pcm, format, *sink);
      snd_pcm_close(pcm);
      bool stopped;
      {
        std::lock_guard lock(mutex_);
        stopped = stop_;
      }
      if (!stopped) {
        state_.store(DeviceState::Stopped, std::memory_order_release);
        if (onEnd)
          onEnd(end);
      }
    });
    return DeviceStatus::Ok;
  }

  // Waits while paused; false once stopped. The PCM is stopped for the
  // pause and prepared again after it.
  bool Hold(snd_pcm_t* pcm) {
    std::unique_lock lock(mutex_);
    if (paused_ && !stop_) {
      lock.unlock();
      snd_pcm_drop(pcm);
      lock.lock();
      wake_.wait(lock, [&] { return !paused_ || stop_; });
      if (!stop_)
        snd_pcm_prepare(pcm);
    }
    return !stop_;
  }

  DeviceEnd RunPlay(snd_pcm_t* pcm, const SoundFormat& format, SoundSource& source) {
    const auto channels = static_cast<size_t>(format.channels);
    std::vector<int16_t> buffer(kChunk * channels);
    int64_t written = 0;
    while (Hold(pcm)) {
      size_t n = source.Read(buffer.data(), kChunk);
      const int16_t* p = buffer.data();
      size_t left = n;
      while (left > 0) {
        snd_pcm_sframes_t w = snd_pcm_writei(pcm, p, left);
        if (w < 0 && snd_pcm_recover(pcm, static_cast<int>(w), 1) < 0)
          return DeviceEnd::Failure;
        if (w > 0) {
          p += static_cast<size_t>(w) * channels;
          left -= static_cast<size_t>(w);
          written += w;
        }
      }
      snd_pcm_sframes_t delay = 0;
      if (snd_pcm_delay(pcm, &delay) < 0)
        delay = 0;
      done_.store(std::max<int64_t>(0, written - delay), std::memory_order_release);
      if (n < kChunk) {
        snd_pcm_drain(pcm);
        done_.store(written, std::memory_order_release);
        return DeviceEnd::Successful;
      }
    }
    snd_pcm_drop(pcm);
    return DeviceEnd::Successful;
  }

  DeviceEnd RunRecord(snd_pcm_t* pcm, const SoundFormat& format, SoundSink& sink) {
    std::vector<int16_t> buffer(kChunk * static_cast<size_t>(format.channels));
    int64_t taken = 0;
    while (Hold(pcm)) {
      snd_pcm_sframes_t r = snd_pcm_readi(pcm, buffer.data(), kChunk);
      if (r < 0) {
        if (snd_pcm_recover(pcm, static_cast<int>(r), 1) < 0)
          return DeviceEnd::Failure;
        continue;
      }
      sink.Write(buffer.data(), static_cast<size_t>(r));
      taken += r;
      done_.store(taken, std::memory_order_release);
    }
    snd_pcm_drop(pcm);
    return DeviceEnd::Successful;
  }

  const std::string name_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;    // guarded by mutex_
  bool paused_ = false;  // guarded by mutex_
  DeviceState pausedFrom_ = DeviceState::Playing;
  std::atomic<DeviceState> state_{DeviceState::Stopped};
  std::atomic<int64_t> done_{0};
};

}  // namespace

std::unique_ptr<WaveDevice> MakeSoundDevice(const std::string& name) {
  return std::make_unique<AlsaWaveDevice>(name);
}

}  // namespace keln::controls

#include "audio/soundoutput.h"

#include "volume/audiodecoder.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace keln::tk::audio {

namespace {

// ALSA writes its own complaints to standard error; the engine reports
// through its texts, so they are kept quiet.
void quiet(const char*, int, const char*, int, const char*, ...) {}

class Pcm {
 public:
  ~Pcm() {
    if (pcm_)
      snd_pcm_close(pcm_);
  }
  snd_pcm_t*& handle() { return pcm_; }
  snd_pcm_t* get() const { return pcm_; }

 private:
  snd_pcm_t* pcm_ = nullptr;
};

// Opens `device` for CD audio. The device is opened without waiting (a busy
// device answers at once) and then written to with waits.
bool openCdAudio(Pcm& pcm, const std::string& device, std::string& error) {
  static const bool quieted = (snd_lib_error_set_handler(quiet), true);
  (void)quieted;
  int rc = snd_pcm_open(&pcm.handle(), device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (rc < 0) {
    pcm.handle() = nullptr;
    error = "the sound output \"" + device + "\" cannot be opened: " + snd_strerror(rc);
    return false;
  }
  rc = snd_pcm_nonblock(pcm.get(), 0);
  if (rc >= 0)
    rc = snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                            volume::kCdRate, 1, 500000);
  if (rc < 0) {
    error = "the sound output \"" + device + "\" does not take CD audio: " + snd_strerror(rc);
    return false;
  }
  return true;
}

// Writes whole frames, recovering from an underrun once per piece.
bool writeFrames(snd_pcm_t* pcm, const uint8_t* data, std::size_t bytes, const std::string& device,
                 std::string& error) {
  snd_pcm_uframes_t frames = bytes / volume::kCdFrameBytes;
  while (frames > 0) {
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, data, frames);
    if (written < 0)
      written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
    if (written < 0) {
      error =
          "the sound output \"" + device + "\" failed: " + snd_strerror(static_cast<int>(written));
      return false;
    }
    data += static_cast<std::size_t>(written) * volume::kCdFrameBytes;
    frames -= static_cast<snd_pcm_uframes_t>(written);
  }
  return true;
}

}  // namespace

std::string outputDeviceName() {
  const char* named = std::getenv("KELN_ENGINE_AUDIO_DEVICE");
  return named && *named ? named : "default";
}

PlayEnd playAudioFile(const std::string& path, const std::string& device, const StopRequest& stop,
                      std::string& error) {
  // The file is checked before the device is taken.
  uint64_t bytes = 0;
  if (!volume::probeAudio(path, bytes, error))
    return PlayEnd::BadFile;
  Pcm pcm;
  if (!openCdAudio(pcm, device, error))
    return PlayEnd::NoOutput;
  bool stopped = false;
  std::string carry;  // a frame cut between two pieces
  std::string why;
  const bool decoded = volume::decodeAudio(
      path,
      [&](const uint8_t* data, std::size_t size) {
        if (stop && stop()) {
          stopped = true;
          return false;
        }
        carry.append(reinterpret_cast<const char*>(data), size);
        const std::size_t whole = carry.size() / volume::kCdFrameBytes * volume::kCdFrameBytes;
        if (!writeFrames(pcm.get(), reinterpret_cast<const uint8_t*>(carry.data()), whole, device,
                         why))
          return false;
        carry.erase(0, whole);
        return true;
      },
      error);
  if (stopped) {
    snd_pcm_drop(pcm.get());
    return PlayEnd::Stopped;
  }
  if (!why.empty()) {
    error = why;
    return PlayEnd::NoOutput;
  }
  if (!decoded)
    return PlayEnd::BadFile;
  snd_pcm_drain(pcm.get());
  return PlayEnd::Done;
}

}  // namespace keln::tk::audio

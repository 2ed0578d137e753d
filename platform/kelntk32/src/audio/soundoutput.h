#pragma once
// The engine's own sound output: CD audio (44.1 kHz, 16-bit, two channels)
// played through ALSA on the device that KELN_ENGINE_AUDIO_DEVICE names
// ("default" without it; "null" plays into nothing, as tests do). A device
// that is missing or busy fails at once with ALSA's reason instead of being
// waited for.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace keln::tk::audio {

// The ALSA device the engine plays on.
std::string outputDeviceName();

// Asked between pieces of sound; true stops the playing.
using StopRequest = std::function<bool()>;

enum class PlayEnd {
  Done,
  Stopped,
  BadFile,   // the file cannot be read or decoded
  NoOutput,  // the device cannot be opened or fails
};

// Decodes the audio file `path` (any format FFmpeg reads) and plays it to
// its end on `device`, waiting until the device has played it. A failure
// comes with `error` naming the file or the device.
PlayEnd playAudioFile(const std::string& path, const std::string& device, const StopRequest& stop,
                      std::string& error);

}  // namespace keln::tk::audio

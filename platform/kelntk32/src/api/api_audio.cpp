// Entry point: an MP3 file (or any audio file FFmpeg reads) to a WAV file
// of CD audio. Decoding runs inside the engine; no other program is started.

#include "api/volumecalls.h"
#include "volume/audiodecoder.h"
#include "volume/wavefile.h"

using namespace keln::tk;
using namespace keln::tk::api;

extern "C" {

int tk_mp3towave(uint16_t mode, TKError_t* err, const char* mp3File, const char* waveFile) {
  TK_TRACE(TA(mode), TA(mp3File), TA(waveFile));
  return onSession(__func__, err, 0, [&](VolumeCall& call) {
    if (!needText(call, mp3File, "the audio file") || !needText(call, waveFile, "the WAV file"))
      return 0;
    const std::string from = call.hostPath(mp3File);
    const std::string to = call.hostPath(waveFile);
    uint64_t total = 0;
    std::string error;
    if (!volume::probeAudio(from, total, error))
      return call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_AUDIO, error});
    volume::WaveWriter out;
    Failure refused;
    if (!out.open(to, keln::Existing::Keep, refused))
      return call.fail(refused);
    uint32_t code = 0;
    if (!volume::decodeToWave(from, out, total, call.progress, code, error))
      return call.fail(Failure{TK_CLASS_ENGINE, code, error});
    if (!out.finish(error))
      return call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_FILE_IO, error});
    call.lines.push_back("WAV file written: " + to);
    return 1;
  });
}

}  // extern "C"

/*
 * Probes whether an MP3 or Ogg Vorbis encoder would accept a sample rate, bit rate and channel
 * count, by running each library's own set-up on a throwaway state and freeing it again. Both
 * reject fewer than one or more than two channels and non-positive rates before touching a
 * library.
 */
#include <controls/audio/encoderchecks.h>
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cstdarg>

namespace keln::controls {
namespace {

// Swallows the library's messages so a probe prints nothing.
void Silent(const char*, va_list) {}

}  // namespace

bool Mp3CombinationSupported(int32_t sampleRate, int32_t bitRateKbps, int32_t channels) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || bitRateKbps <= 0)
    return false;
  lame_global_flags* lame = lame_init();
  if (!lame)
    return false;
  lame_set_errorf(lame, Silent);
  lame_set_debugf(lame, Silent);
  lame_set_msgf(lame, Silent);
  lame_set_in_samplerate(lame, sampleRate);
  lame_set_out_samplerate(lame, sampleRate);
  lame_set_num_channels(lame, channels);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, bitRateKbps);
  // Reading the rate and bit rate back means a set-up that succeeded only by moving one of them to
  // another value still gives false.
  bool ok = lame_init_params(lame) >= 0 && lame_get_out_samplerate(lame) == sampleRate &&
            lame_get_brate(lame) == bitRateKbps;
  lame_close(lame);
  return ok;
}

bool OggCombinationSupported(int32_t sampleRate, int32_t bitRateKbps, int32_t channels) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || bitRateKbps <= 0)
    return false;
  vorbis_info info;
  vorbis_info_init(&info);
  // The same set-up the encoder makes for an average bit rate.
  bool ok = vorbis_encode_setup_managed(&info, channels, sampleRate, -1,
                                        static_cast<long>(bitRateKbps) * 1000, -1) == 0 &&
            vorbis_encode_ctl(&info, OV_ECTL_RATEMANAGE2_SET, nullptr) == 0 &&
            vorbis_encode_setup_init(&info) == 0;
  // Cleared on both paths, so a failed probe also frees what set-up allocated.
  vorbis_info_clear(&info);
  return ok;
}

}  // namespace keln::controls

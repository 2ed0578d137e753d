// The wave player's mixer over ALSA's simple mixer. The first mixer is the
// mixer of the device the player plays on ("default"). A line of a kind is
// the simple element of the name ALSA gives such a line: "Line", "Aux",
// "Mic", and for the wave output "PCM", or "Master" where the mixer (a
// sound server's) has no "PCM". ALSA's mixers have no peak meters of their
// own, so a line's level control is its volume: an input's capture volume
// when it has one, else the line's playback volume.
//
// Control ids count the volumes of the open mixer's elements from 1, in the
// order ALSA lists the elements: of each element its playback volume, then
// its capture volume. They hold while the mixer stays open.
#include <controls/audio/linemixer.h>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace keln::controls {

namespace {

std::vector<const char*> ElementNamesOf(MixerLineKind kind) {
  switch (kind) {
    case MixerLineKind::Analog:
      return {"Line"};
    case MixerLineKind::Auxiliary:
      return {"Aux"};
    case MixerLineKind::Microphone:
      return {"Mic"};
    case MixerLineKind::WaveOutput:
      return {"PCM", "Master"};
  }
  return {};
}

int32_t ToInt32(long value) {
  return static_cast<int32_t>(std::clamp<long>(value, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

// One volume of one element: the element and the volume's direction.
struct Volume {
  snd_mixer_elem_t* element = nullptr;
  bool capture = false;
};

class AlsaLineMixer : public LineMixer {
 public:
  explicit AlsaLineMixer(std::string device) : device_(std::move(device)) {
    // Without this ALSA prints its own complaints (a missing card) on
    // standard error.
    snd_lib_error_set_handler(&AlsaLineMixer::Quiet);
  }
  ~AlsaLineMixer() override {
    (void)Close();  // the mixer goes with the object either way
  }

  int32_t MixerCount() const override {
    int32_t count = 0;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
      ++count;
    return count;
  }

  [[nodiscard]] bool Open() override {
    (void)Close();  // a mixer that was not open is closed as well
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
      return false;
    snd_hctl_t* hctl = nullptr;
    if (snd_mixer_attach(mixer, device_.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0 ||
        snd_mixer_get_hctl(mixer, device_.c_str(), &hctl) < 0) {
      snd_mixer_close(mixer);
      return false;
    }
    mixer_ = mixer;
    name_ = NameOf(snd_hctl_ctl(hctl));
    return true;
  }

  bool IsOpen() const override { return mixer_ != nullptr; }
  std::string Name() const override { return name_; }

  [[nodiscard]] bool Close() override {
    if (!mixer_)
      return true;
    const int err = snd_mixer_close(mixer_);
    mixer_ = nullptr;
    name_.clear();
    return err >= 0;
  }

  [[nodiscard]] bool FindLine(MixerLineKind kind, MixerLineInfo& line) override {
    if (!mixer_)
      return false;
    const bool input = kind != MixerLineKind::WaveOutput;
    for (const char* wanted : ElementNamesOf(kind)) {
      int32_t ordinal = 0;
      for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e;
           e = snd_mixer_elem_next(e), ++ordinal) {
        if (std::strcmp(snd_mixer_selem_get_name(e), wanted) != 0 || !snd_mixer_selem_is_active(e))
          continue;
        bool capture = input && snd_mixer_selem_has_capture_volume(e);
        if (!capture && !snd_mixer_selem_has_playback_volume(e))
          continue;
        long low = 0, high = 0;
        if (capture)
          snd_mixer_selem_get_capture_volume_range(e, &low, &high);
        else
          snd_mixer_selem_get_playback_volume_range(e, &low, &high);
        const bool mono =
            capture ? snd_mixer_selem_is_capture_mono(e) : snd_mixer_selem_is_playback_mono(e);
        line.lineName = wanted;
        line.controlName = std::string(wanted) + (capture ? " Capture Volume" : " Playback Volume");
        line.controlId = ordinal * 2 + (capture ? 2 : 1);
        line.channels = mono ? 1 : 2;
        line.minimum = ToInt32(low);
        line.maximum = ToInt32(high);
        return true;
      }
    }
    return false;
  }

  [[nodiscard]] bool ReadLevel(int32_t controlId, int32_t channels,
                               StereoLevels& levels) const override {
    const Volume volume = VolumeOf(controlId);
    if (!volume.element || channels < 1)
      return false;
    auto read = [&](snd_mixer_selem_channel_id_t channel, long& value) {
      return volume.capture ? snd_mixer_selem_get_capture_volume(volume.element, channel, &value)
                            : snd_mixer_selem_get_playback_volume(volume.element, channel, &value);
    };
    long left = 0, right = 0;
    if (read(SND_MIXER_SCHN_FRONT_LEFT, left) < 0)
      return false;
    if (channels >= 2 && read(SND_MIXER_SCHN_FRONT_RIGHT, right) < 0)
      right = left;  // a mono element has its one value on both sides
    levels = {ToInt32(left), ToInt32(right)};
    return true;
  }

 private:
  static void Quiet(const char*, int, const char*, int, const char*, ...) {}

  static std::string NameOf(snd_ctl_t* ctl) {
    snd_ctl_card_info_t* info = nullptr;
    snd_ctl_card_info_alloca(&info);
    if (snd_ctl_card_info(ctl, info) == 0 && *snd_ctl_card_info_get_name(info))
      return snd_ctl_card_info_get_name(info);
    return snd_ctl_name(ctl);
  }

  // The volume a control id names; no element when the open mixer has none.
  Volume VolumeOf(int32_t controlId) const {
    if (!mixer_ || controlId < 1)
      return {};
    const int32_t ordinal = (controlId - 1) / 2;
    const bool capture = (controlId - 1) % 2 == 1;
    snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_);
    for (int32_t i = 0; e && i < ordinal; ++i)
      e = snd_mixer_elem_next(e);
    if (!e ||
        !(capture ? snd_mixer_selem_has_capture_volume(e) : snd_mixer_selem_has_playback_volume(e)))
      return {};
    return {e, capture};
  }

  const std::string device_;
  snd_mixer_t* mixer_ = nullptr;
  std::string name_;
};

}  // namespace

std::unique_ptr<LineMixer> MakeLineMixer(const std::string& name) {
  return std::make_unique<AlsaLineMixer>(name);
}

}  // namespace keln::controls

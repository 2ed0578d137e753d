// The mixer over ALSA's simple mixer: each sound card is a device, each
// simple element with a volume of the direction is a line. Volumes are the
// element's range scaled to 0..65535; the select state is the element's
// switch of that direction (capture: recorded from; playback: heard).
#include <controls/audio/soundmixer.h>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace keln::controls {

namespace {

// Keeps a list of the sound cards, found once when the mixer is made, and one open ALSA mixer for
// the chosen card. SelectDevice opens that mixer on "hw:N" and fills lines_ with element pointers
// that belong to it. line_ is an index into lines_. Volume and balance are not stored: every read
// takes the element's current left and right values through Levels, and every write turns volume
// and balance back into two levels through SetLevels. Element pointers in lines_ are used only
// while mixer_ stays open, so closing the mixer always empties lines_ as well.
class AlsaSoundMixer : public SoundMixer {
 public:
  explicit AlsaSoundMixer(MixerDirection direction)
      : capture_(direction == MixerDirection::Recording) {
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
      char* name = nullptr;
      // A card that ALSA gives no name is shown by its number; the name ALSA returns is allocated
      // for the caller and freed here once it is copied.
      std::string shown = "Card " + std::to_string(card);
      if (snd_card_get_name(card, &name) == 0 && name) {
        shown = name;
        free(name);
      }
      cards_.push_back({card, shown});
    }
    if (!cards_.empty())
      (void)SelectDevice(0);  // false only for a device out of range
  }
  ~AlsaSoundMixer() override { CloseMixer(); }

  int32_t DeviceCount() const override { return static_cast<int32_t>(cards_.size()); }
  std::string DeviceName(int32_t device) const override {
    return device >= 0 && device < DeviceCount() ? cards_[static_cast<size_t>(device)].name : "";
  }
  int32_t CurrentDevice() const override { return device_; }

  [[nodiscard]] bool SelectDevice(int32_t device) override {
    if (device < 0 || device >= DeviceCount())
      return false;
    // Closing first drops the previous card's element pointers before line_ and lines_ are set up
    // for the new card.
    CloseMixer();
    device_ = device;
    line_ = -1;
    std::string hw = "hw:" + std::to_string(cards_[static_cast<size_t>(device)].index);
    // A card whose mixer cannot be opened or loaded is still the chosen device, with no lines;
    // true is kept for that case, since false means only an index out of range.
    if (snd_mixer_open(&mixer_, 0) < 0) {
      mixer_ = nullptr;
      return true;
    }
    if (snd_mixer_attach(mixer_, hw.c_str()) < 0 ||
        snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0) {
      CloseMixer();
      return true;
    }
    // Only active elements with a volume of this mixer's direction become lines, so a recording
    // mixer skips elements that have only a playback volume.
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
      bool has =
          capture_ ? snd_mixer_selem_has_capture_volume(e) : snd_mixer_selem_has_playback_volume(e);
      if (has && snd_mixer_selem_is_active(e))
        lines_.push_back(e);
    }
    if (!lines_.empty())
      line_ = 0;
    return true;
  }

  int32_t LineCount() const override { return static_cast<int32_t>(lines_.size()); }
  std::string LineName(int32_t line) const override {
    return line >= 0 && line < LineCount()
               ? snd_mixer_selem_get_name(lines_[static_cast<size_t>(line)])
               : "";
  }
  int32_t CurrentLine() const override { return line_; }
  [[nodiscard]] bool SelectLine(int32_t line) override {
    if (line < 0 || line >= LineCount())
      return false;
    line_ = line;
    return true;
  }

  int32_t Volume() const override { return Line() ? VolumeOf(Levels()) : 0; }
  void SetVolume(int32_t volume) override {
    // Setting the volume keeps the current balance, and setting the balance keeps the current
    // volume, by reading the other value back from the element first.
    if (Line())
      SetLevels(LevelsOf(volume, Balance()));
  }
  int32_t Balance() const override { return Line() ? BalanceOf(Levels()) : kCentred; }
  void SetBalance(int32_t balance) override {
    if (Line())
      SetLevels(LevelsOf(Volume(), balance));
  }

  bool Selected() const override {
    snd_mixer_elem_t* e = Line();
    int on = 0;
    if (!e)
      return false;
    // An element with no switch of this direction reads as selected, and SetSelected leaves it
    // unchanged.
    if (capture_ ? !snd_mixer_selem_has_capture_switch(e) : !snd_mixer_selem_has_playback_switch(e))
      return true;  // a line without a switch is always in use
    // Only the front-left switch is read; SetSelected sets the switch on every channel.
    if (capture_)
      snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
    else
      snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
    return on != 0;
  }
  void SetSelected(bool selected) override {
    snd_mixer_elem_t* e = Line();
    if (!e)
      return;
    if (capture_ && snd_mixer_selem_has_capture_switch(e))
      snd_mixer_selem_set_capture_switch_all(e, selected ? 1 : 0);
    else if (!capture_ && snd_mixer_selem_has_playback_switch(e))
      snd_mixer_selem_set_playback_switch_all(e, selected ? 1 : 0);
  }
  int32_t AdvancedCount() const override { return 0; }

 private:
  struct Card {
    int index;
    std::string name;
  };

  // line_ is -1 when the card has no lines or no mixer is open, and callers treat a null element
  // as "no line".
  snd_mixer_elem_t* Line() const {
    return line_ >= 0 ? lines_[static_cast<size_t>(line_)] : nullptr;
  }

  StereoLevels Levels() const {
    snd_mixer_elem_t* e = Line();
    long low = 0, high = 0, left = 0, right = 0;
    if (capture_) {
      snd_mixer_selem_get_capture_volume_range(e, &low, &high);
      snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &left);
      // An element with one channel fails on the right channel, so it reports the same value on
      // both sides.
      if (snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, &right) < 0)
        right = left;
    } else {
      snd_mixer_selem_get_playback_volume_range(e, &low, &high);
      snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &left);
      if (snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, &right) < 0)
        right = left;
    }
    // Maps the element's raw range onto 0..65535: with a range of 0..31, a raw value of 16 gives
    // 16 × 65535 / 31 ≈ 33824.5, which rounds to 33825. An empty range reads as 0.
    auto scale = [&](long v) {
      return high > low ? static_cast<int32_t>(
                              std::lround(double(v - low) * kFullVolume / double(high - low)))
                        : 0;
    };
    return {scale(left), scale(right)};
  }

  void SetLevels(StereoLevels levels) {
    snd_mixer_elem_t* e = Line();
    long low = 0, high = 0;
    if (capture_)
      snd_mixer_selem_get_capture_volume_range(e, &low, &high);
    else
      snd_mixer_selem_get_playback_volume_range(e, &low, &high);
    auto raw = [&](int32_t v) {
      // This is the inverse of scale in Levels: 33825 × 31 / 65535 ≈ 16.0002, which rounds back to
      // the raw value 16, offset by low.
      return low + std::lround(double(v) * double(high - low) / kFullVolume);
    };
    if (capture_) {
      snd_mixer_selem_set_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, raw(levels.left));
      snd_mixer_selem_set_capture_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, raw(levels.right));
    } else {
      snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, raw(levels.left));
      snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, raw(levels.right));
    }
  }

  void CloseMixer() {
    // The element pointers belong to the mixer, so they are dropped together with it.
    lines_.clear();
    if (mixer_)
      snd_mixer_close(mixer_);
    mixer_ = nullptr;
  }

  const bool capture_;
  // Each entry holds ALSA's card number, which SelectDevice turns into "hw:N", while the entry's
  // position in the list is the device index.
  std::vector<Card> cards_;
  int32_t device_ = -1;
  int32_t line_ = -1;
  snd_mixer_t* mixer_ = nullptr;
  std::vector<snd_mixer_elem_t*> lines_;
};

}  // namespace

std::unique_ptr<SoundMixer> MakeSoundMixer(MixerDirection direction) {
  return std::make_unique<AlsaSoundMixer>(direction);
}

}  // namespace keln::controls

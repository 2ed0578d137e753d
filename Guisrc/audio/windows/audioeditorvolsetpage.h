#pragma once
// CAudioEditorVolSetPage: "Device Volume Settings", the sound devices,
// lines, volume and balance that the audio editor plays and records with.
// Each group drives its own mixer: the playback group the playback mixer,
// the recording group the recording mixer. CAudioEditorPropSheet holds the
// page as "Audio Editor Settings".
#include <app/dialogs/kelnpropertysheet.h>
#include <kelnui/propertysheet.h>

#include <controls/audio/soundmixer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// The volume slider stands upside down: full volume at the top (0).
inline int32_t VolumeSliderPosition(int32_t volume) {
  return keln::controls::SoundMixer::kFullVolume - volume;
}

// A device list's rows: each device's name with its index, leaving out
// devices without lines when `needLines`. The mixer's chosen device stays
// chosen.
struct MixerDeviceRow {
  std::string name;
  int32_t device = 0;
};
std::vector<MixerDeviceRow> MixerDeviceRows(keln::controls::SoundMixer& mixer, bool needLines);

class CAudioEditorVolSetPage : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_AUDIO_EDITOR_VOLUME_PAGE

  CAudioEditorVolSetPage(keln::controls::SoundMixer& playback,
                         keln::controls::SoundMixer& recording);

  bool OnInitDialog() override;
  void OnVScroll(int ctrlId, int pos) override;
  void OnHScroll(int ctrlId, int pos) override;

 private:
  struct Group {
    keln::controls::SoundMixer& mixer;
    int device, control, volume, balance, select, advanced;
    bool needLines;
  };
  void FillDevices(const Group& g);
  void FillLines(const Group& g);
  void ShowLine(const Group& g);
  void OnDeviceChosen(const Group& g);
  void OnLineChosen(const Group& g);

  Group playback_;
  Group recording_;
};

class CAudioEditorPropSheet : public app::CKelnPropertySheet {
 public:
  CAudioEditorPropSheet(keln::controls::SoundMixer& playback, keln::controls::SoundMixer& recording,
                        ui::Wnd* parent = nullptr);

 private:
  CAudioEditorVolSetPage page_;
};

}  // namespace audio

#pragma once
// CAudioTrackSet: the track property sheet's settings page of an audio
// track: copy protection and pre-emphasis, the ISRC (hidden in a mixed-mode
// project) and the pause before the track. The pause can be changed only
// when the volume is written at once; a pause the user cannot change is
// never checked, so a stored value outside the range does not hold the
// user on the page.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <cstdint>
#include <string>

#include <project/dialogs/tracksheetrules.h>

namespace project {

class CAudioTrackSet : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_AUDIO_TRACK_SET

  CAudioTrackSet();

  void LoadParams(const TrackParams_t& params, uint16_t trackNumber, bool pauseEditable,
                  bool showIsrc);
  // The control bits, the ISRC and the pause; nothing else of the record.
  void StoreParams(TrackParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  AudioControl control_;
  std::string isrc_;
  uint32_t pause_ = 0;
  bool pauseEditable_ = false;
  bool showIsrc_ = true;
  PauseRange range_{0, 4500};
};

}  // namespace project

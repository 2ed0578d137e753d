#pragma once
// CTrackPropSheet: the Track Properties sheet of the current track. Run
// reads the track's information and parameters from the engine and shows
// the pages of its kind (TrackPagesFor): information pages, the audio
// settings, and for a virtual data track the volume descriptor and the
// file loading options. On OK the pages that were shown write their values
// into the parameters and the parameters go back to the engine; a page
// never shown leaves its fields as read, and a track of kind 116 goes back
// unchanged. Cancel writes nothing. A failed read shows a message and no
// sheet; a refused write is shown, naming each field the engine did not
// keep (the ISRC, the pause) with the engine's own words.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <vector>

#include <app/dialogs/kelnpropertysheet.h>
#include <project/dialogs/audiotrackinfo.h>
#include <project/dialogs/audiotrackset.h>
#include <project/dialogs/currvolset.h>
#include <project/dialogs/datatrackinfo.h>
#include <project/dialogs/pvdset.h>
#include <project/dialogs/tracksheetrules.h>

class CDiscSession;
class CDiscTrackImage;

namespace project {

class CTrackPropSheet : public app::CKelnPropertySheet {
 public:
  // `kind` is the track's TKTrackType; `settingsPages` is set for a virtual
  // track; `typeName` the kind's display name.
  CTrackPropSheet(CDiscTrackImage* track, const std::string& caption, int32_t kind,
                  bool settingsPages, bool mixedMode, std::string typeName,
                  ui::Wnd* parent = nullptr, int selectPage = 0);

  void SetSession(CDiscSession* session) { session_ = session; }
  // Reads, shows modally, writes back on OK. False when nothing was
  // written (cancelled, unreadable or refused).
  [[nodiscard]] bool Run();

  const std::vector<TrackPage>& Pages() const { return pages_; }
  CDataTrackInfo& DataInfoPage() { return dataInfo_; }
  CPVDSet& VolumeDescriptorPage() { return pvd_; }
  CCurrVolSet& FormattingPage() { return formatting_; }
  CAudioTrackInfo& AudioInfoPage() { return audioInfo_; }
  CAudioTrackSet& AudioSettingsPage() { return audioSettings_; }

 protected:
  void OnDestroy() override;

 private:
  ui::PropertyPage& Page(TrackPage page);
  void ShowFailure(const std::string& text, const TKError_t* err);

  CDataTrackInfo dataInfo_;
  CPVDSet pvd_;
  CCurrVolSet formatting_;
  CAudioTrackInfo audioInfo_;
  CAudioTrackSet audioSettings_;
  CDiscTrackImage* track_;
  CDiscSession* session_ = nullptr;
  int32_t kind_;
  bool mixedMode_;
  std::vector<TrackPage> pages_;
  CurTrackInfo_t info_{};
  TrackParams_t params_{};
  // The settings pages that were shown, kept when the window goes.
  bool pvdShown_ = false, formattingShown_ = false, audioShown_ = false;
};

}  // namespace project

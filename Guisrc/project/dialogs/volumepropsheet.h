#pragma once
// CVolumePropSheet: the Volume Properties sheet of the open volume. Run
// reads the volume's information and parameters from the engine, shows the
// information page and the settings page of the medium (CD: catalogue code;
// DVD: DVD settings; HD DVD and Blu-ray: none), and on OK writes the
// parameters back: a page never shown gives back what it was loaded with,
// and HD DVD and Blu-ray parameters go back exactly as read. Cancel writes
// nothing. A failed read shows a message and no sheet; a refused write is
// shown with the engine's text.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

#include <app/dialogs/kelnpropertysheet.h>
#include <project/dialogs/volumeinfo.h>
#include <project/dialogs/volumesetcd.h>
#include <project/dialogs/volumesetdvd.h>
#include <project/dialogs/volumesheetrules.h>

class CDiscSession;

namespace project {

class CVolumePropSheet : public app::CKelnPropertySheet {
 public:
  // `mediaClass` is the application's (MEDIUM_...), `volumeType` the display
  // name of the project's type; `selectPage` 1 opens the settings page.
  CVolumePropSheet(const std::string& caption, int32_t mediaClass, std::string volumeType,
                   ui::Wnd* parent = nullptr, int selectPage = 0);

  void SetSession(CDiscSession* session) { session_ = session; }
  // Reads, shows modally, writes back on OK. False when nothing was written
  // (cancelled, unreadable or refused).
  [[nodiscard]] bool Run();

  VolumeSettingsPage SettingsPage() const { return settings_; }
  CVolumeInfo& InfoPage() { return info_; }
  CVolumeSetCD& CdPage() { return cd_; }
  CVolumeSetDVD& DvdPage() { return dvd_; }

 protected:
  void OnDestroy() override;

 private:
  CVolumeInfo info_;
  CVolumeSetCD cd_;
  CVolumeSetDVD dvd_;
  CDiscSession* session_ = nullptr;
  VolumeSettingsPage settings_;
  CurVolumeInfo_t volumeInfo_{};
  CurVolumeParamsEx_t params_{};
  // Whether the settings page was shown, kept when the window goes.
  bool settingsShown_ = false;
};

}  // namespace project

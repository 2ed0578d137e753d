#pragma once
// CPrefAudioVideoPage: the Audio page of the preferences: the base of the
// audio folder (chosen with its button or typed, and then checked as the
// button's choice is) and the CDDB server with its script. OK always turns
// overwriting existing audio files off; the server is stored as
// NormalisedCddbServer gives it; a base or a server that cannot be used
// keeps the user on the page.
#include <string>

#include <app/dialogs/kelnpropertypage.h>
#include <app/settings/guisettings.h>

namespace project {

class CPrefAudioVideoPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_AUDIO_VIDEO

  CPrefAudioVideoPage();

  // The append mode is handed through and not used.
  void LoadSettings(int appendMode, const app::SGuiSettings& s);
  void StoreSettings(int& appendMode, app::SGuiSettings& s) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void ShowServerControls();
  void OnBrowseFolder();
  void TakeTypedBase(ui::DataExchange& dx);

  int useCddb_ = 0;
  std::string server_;
  std::string script_;
  std::string base_;
  std::string audioFolder_;
  // The stored server as it was loaded: kept when the user leaves it alone.
  std::string loadedServer_;
};

}  // namespace project

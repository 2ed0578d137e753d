#pragma once
// What the new-project wizard's OK makes of its controls and pages: the
// document's choices, the generator parameters for the settings file and
// for the engine, and the settings values it changes. No widgets.
#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>

#include <project/dialogs/newprojectrecords.h>
#include <project/model/documentdialogs.h>

namespace app {
struct SGuiSettings;
}

namespace project {

// The wizard's own controls at OK.
struct WizardControls {
  int32_t projectType = 20;
  int mediumClass = 1;
  bool bootChecked = false;
  bool offlineChecked = false;
  bool cssChecked = false;
  bool padChecked = false;
  std::string name;
  std::string folder;
  uint32_t capacity = 0;
};

// The pages' records at OK (only those of the type's tabs are read).
struct WizardPages {
  NewPrjISOSettings_t iso;
  NewPrjUDFSettings_t udf;
  NewPrjAudioSettings_t audio;
  NewPrjBootSettings_t boot;
};

struct WizardResult {
  NewProjectChoices choices;
  int32_t pregap = 150;  // frames
  bool cdText = true;
  GenParams_t saved{};   // the settings file's Generator section
  GenParams_t engine{};  // what the engine gets (Rock Ridge off: neutral ids)
  // Settings values OK changes; unset ones stay.
  std::optional<NewPrjBootSettings_t> boot;
  std::optional<bool> audioDiscAtOnce;
  std::optional<bool> audioCDText;
  std::optional<int32_t> audioPregap;
};

// The result of OK over the generator parameters the wizard started from.
WizardResult MapWizardResult(const WizardControls& controls, const WizardPages& pages,
                             const GenParams_t& start);

// The settings values of the result: boot image, audio defaults, the
// project type and the medium's default size.
void ApplyWizardSettings(const WizardResult& result, int mediumClass, app::SGuiSettings& settings);

}  // namespace project

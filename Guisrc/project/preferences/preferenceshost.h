#pragma once
// PreferencesHost: what the preferences sheet needs of the application: the
// engine, the settings record and file, the append mode, whether a project
// is open, and the boot-image maker of the Recorder commands.
#include <kelnapi/kelnapi.h>
#include <win/profilefile.h>

#include <cstdint>
#include <string>

#include <app/settings/guisettings.h>

namespace project {

class PreferencesHost {
 public:
  virtual ~PreferencesHost() = default;
  // Null when the engine could not be used.
  virtual CKELNApi* Api() = 0;
  virtual app::SGuiSettings& Settings() = 0;
  virtual keln::win::ProfileFile& Profile() = 0;
  virtual int32_t AppendMode() const = 0;
  virtual void SetAppendMode(int32_t mode) = 0;
  virtual bool IsProjectOpen() const = 0;
  // Runs the boot-image maker modally; the image made, empty for none.
  virtual std::string CreateBootImage() = 0;
  // A write of Profile() failed: the user hears of the settings file once a
  // session, whoever met the failure first, so the host tells it or not.
  virtual void SettingsFileNotWritten() = 0;
};

}  // namespace project

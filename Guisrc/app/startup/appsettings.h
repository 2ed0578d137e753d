#pragma once
// The application's settings as start-up settles them: the settings file
// in its folder, the settings record, the append mode, and the default
// folders the record names.
//
// load() runs once at start-up; save() at a shut-down that followed a
// complete start. Without an application-data folder the record holds the
// built-in defaults and nothing is ever written.

#include <app/settings/guisettings.h>
#include <app/startup/settingslocation.h>
#include <app/startup/systemfolders.h>
#include <win/profilefile.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace app {

class AppSettings {
 public:
  AppSettings();

  // Settles the folder (copying the shipped file on a first start), loads
  // the record, chooses the session's language (English when the record's
  // language has no modules in programFolder), makes the default folders
  // that are needed, saves the record and loads the append mode.
  void load(const std::filesystem::path& programFolder, const SystemFolders& folders);

  // Writes the record and the append mode. False when there is no settings
  // file to write or the write failed; a failure is kept for
  // TakeWriteFailure().
  [[nodiscard]] bool save();
  // Keeps a failed write of the settings file made through profile() for
  // TakeWriteFailure() (which also finds one in the profile's error()).
  void NoteWriteFailure();
  // The file and why it could not be written ("/home/u/.config/KELN.INI:
  // Permission denied"), the first time a write of it failed this session;
  // empty when none did, and once it was given: the user is told once.
  std::string TakeWriteFailure();

  bool persistent() const { return !m_location.file.empty(); }
  const SettingsLocation& location() const { return m_location; }
  keln::win::ProfileFile& profile() { return *m_profile; }
  SGuiSettings& record() { return m_record; }
  const SGuiSettings& record() const { return m_record; }
  // The language of this session's texts and of the engine: the record's,
  // or English (0) when its modules are missing.
  int32_t language() const { return m_language; }
  int32_t& appendMode() { return m_appendMode; }
  int32_t appendMode() const { return m_appendMode; }

 private:
  std::string m_writeFailure;  // kept until told
  bool m_failureTold = false;
  SettingsLocation m_location;
  std::unique_ptr<keln::win::ProfileFile> m_profile;
  SGuiSettings m_record{};
  int32_t m_appendMode = 0;
  int32_t m_language = 0;
};

}  // namespace app

#include <app/settings/languagesetting.h>
#include <app/startup/appsettings.h>
#include <app/startup/defaultfolders.h>

namespace app {

AppSettings::AppSettings() : m_profile(std::make_unique<keln::win::ProfileFile>("")) {}

void AppSettings::load(const std::filesystem::path& programFolder, const SystemFolders& folders) {
  m_location = SettleSettingsFolder(folders.appData(true), programFolder);
  m_profile = std::make_unique<keln::win::ProfileFile>(m_location.file);
  if (persistent())
    m_profile->load();
  LoadGuiSettings(*m_profile, &m_record);
  // A language whose modules are not installed gives English for this
  // session; the record, and so the file, keep the language the user chose.
  m_language =
      LanguageModulesPresent(programFolder, m_record.LanguageCode) ? m_record.LanguageCode : 0;
  CreateDefaultFolders(&m_record, DefaultFoldersToMake(m_record, m_location.existed), folders);
  // The record only: the append mode is written by the shut-down.
  if (persistent())
    SaveGuiSettings(*m_profile, &m_record);
  LoadAppendMode(*m_profile, &m_appendMode);
}

bool AppSettings::save() {
  if (!persistent())
    return false;
  bool ok = SaveGuiSettings(*m_profile, &m_record);
  return SaveAppendMode(*m_profile, &m_appendMode) && ok;
}

}  // namespace app

#include <app/settings/languagesetting.h>
#include <app/startup/appsettings.h>
#include <app/startup/defaultfolders.h>

#include <utility>

namespace app {

AppSettings::AppSettings() : m_profile(std::make_unique<keln::win::ProfileFile>("")) {}

void AppSettings::load(const std::filesystem::path& programFolder, const SystemFolders& folders) {
  m_location = SettleSettingsFolder(folders.appData(true), programFolder);
  m_profile = std::make_unique<keln::win::ProfileFile>(m_location.file);
  // A file that cannot be read refuses the save below, which notes it for
  // the user with the reason.
  if (persistent())
    (void)m_profile->load();
  (void)LoadGuiSettings(*m_profile, &m_record);  // a whole record: every key is read
  // A language whose modules are not installed gives English for this
  // session; the record, and so the file, keep the language the user chose.
  m_language =
      LanguageModulesPresent(programFolder, m_record.LanguageCode) ? m_record.LanguageCode : 0;
  CreateDefaultFolders(&m_record, DefaultFoldersToMake(m_record, m_location.existed), folders);
  // The record only: the append mode is written by the shut-down.
  if (persistent() && !SaveGuiSettings(*m_profile, &m_record))
    NoteWriteFailure();
  (void)LoadAppendMode(*m_profile, &m_appendMode);  // a member: never null
}

bool AppSettings::save() {
  if (!persistent())
    return false;
  bool ok = SaveGuiSettings(*m_profile, &m_record);
  ok = SaveAppendMode(*m_profile, &m_appendMode) && ok;
  if (!ok)
    NoteWriteFailure();
  return ok;
}

void AppSettings::NoteWriteFailure() {
  if (m_failureTold || !m_writeFailure.empty())
    return;
  const std::string& why = m_profile->errorText();
  m_writeFailure = m_location.file.string() + (why.empty() ? std::string() : ": " + why);
}

std::string AppSettings::TakeWriteFailure() {
  // A failed save through profile() by any of its writers stays in its
  // error() until a caller clears it.
  if (m_profile->error() == keln::win::ProfileError::WriteFailed)
    NoteWriteFailure();
  if (m_writeFailure.empty())
    return {};
  m_failureTold = true;
  return std::exchange(m_writeFailure, {});
}

}  // namespace app

/*
 * Decides which default data folders are needed and makes them under the system's documents and
 * music folders, writing their paths into the fixed-size character fields of the settings record.
 * Existence checks swallow filesystem errors and creation errors are ignored, so a path is stored
 * whether or not its folder was actually made.
 */
#include <app/startup/defaultfolders.h>

#include <cstring>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Stores the folder when it fits the field; a cut path would name another
// folder, so a path that does not fit leaves the field as it was.
template <size_t N>
void store(char (&field)[N], const fs::path& folder) {
  const std::string text = folder.string();
  if (text.size() >= N)
    return;
  // The copy includes the terminating null (size + 1), which fits because the check above
  // guarantees size < N.
  std::memcpy(field, text.c_str(), text.size() + 1);
}

fs::path makeFolder(const fs::path& parent, const char* name) {
  fs::path folder = parent / name;
  std::error_code ec;
  // The error_code overload neither throws on an existing folder nor on a failure, and the path is
  // returned either way.
  fs::create_directory(folder, ec);
  return folder;
}

}  // namespace

bool PathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

DefaultFolderNeeds DefaultFoldersToMake(const SGuiSettings& s, bool settingsExisted) {
  if (!settingsExisted)
    return {true, true, true};
  return {!PathExists(s.WorkingDirectory), !PathExists(s.TempDirectory),
          !PathExists(s.TempWaveDirectory)};
}

void CreateDefaultFolders(SGuiSettings* s, DefaultFolderNeeds needs, const SystemFolders& folders) {
  if (!PathExists(s->BootImagePath))
    s->BootImagePath[0] = '\0';

  std::optional<fs::path> documents = folders.documents(true);
  if (documents) {
    if (needs.projects)
      store(s->WorkingDirectory, makeFolder(*documents, "KELN Projects"));
    // The temporary folder is made inside WorkingDirectory as it stands now: the one just stored,
    // or the one kept from the settings when projects was not needed.
    if (needs.temporary)
      store(s->TempDirectory, makeFolder(s->WorkingDirectory, "KELN Temp"));
  }
  if (!needs.audio)
    return;
  fs::path audio;
  // Audio prefers the music folder, falls back to the projects folder when there is no music
  // folder, and with neither leaves both audio fields unchanged.
  if (std::optional<fs::path> music = folders.music(true))
    audio = makeFolder(*music, "KELN Audio");
  else if (documents)
    audio = makeFolder(s->WorkingDirectory, "KELN Audio");
  else
    return;
  store(s->TempWaveDirectory, audio);
  store(s->EncoderPresets.AudioEncOutputDir, audio);
}

}  // namespace app

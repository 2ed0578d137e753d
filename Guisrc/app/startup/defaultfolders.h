#pragma once
// The program's default data folders: "KELN Projects" in the documents
// folder (the engine's working directory), "KELN Temp" inside it, and
// "KELN Audio" in the music folder (audio copies and encoder output).

#include <app/settings/guisettings.h>
#include <app/startup/systemfolders.h>

#include <string>

namespace app {

struct DefaultFolderNeeds {
  bool projects = false;   // WorkingDirectory
  bool temporary = false;  // TempDirectory
  bool audio = false;      // TempWaveDirectory and AudioEncOutputDir
};

// On a first start every folder is made whatever the settings say; on a
// later start only those whose stored folder has disappeared.
DefaultFolderNeeds DefaultFoldersToMake(const SGuiSettings& settings, bool settingsExisted);

// Makes the folders asked for (one level each; an existing folder or a
// failed creation is not reported) and stores them in the record. A stored
// boot image that no longer exists is forgotten.
void CreateDefaultFolders(SGuiSettings* settings, DefaultFolderNeeds needs,
                          const SystemFolders& folders);

// A file or folder of that name exists.
bool PathExists(const std::string& path);

}  // namespace app

#include <app/startup/systemfolders.h>
#include <win/knownfolders.h>

SystemFolders SystemFolders::real() {
  return {keln::win::appDataFolder, keln::win::documentsFolder, keln::win::musicFolder};
}

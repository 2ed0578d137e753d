/*
 * Binds each query to the platform known-folder function of the same kind.
 */
#include <app/startup/systemfolders.h>
#include <win/knownfolders.h>

namespace app {

SystemFolders SystemFolders::real() {
  return {keln::win::appDataFolder, keln::win::documentsFolder, keln::win::musicFolder};
}

}  // namespace app

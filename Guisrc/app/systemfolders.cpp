/*
 * Binds the three folder lookups to the platform's special-folder functions.
 */
#include <app/systemfolders.h>
#include <win/specialfolders.h>

SystemFolders SystemFolders::real() {
  return {keln::win::appDataFolder, keln::win::documentsFolder, keln::win::musicFolder};
}

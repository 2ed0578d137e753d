// DrvSetup64: installs, maintains and removes the pass-through layer's driver
// package (see drvsetup/driversetup.h). Its stores lie below
// $KELN_DRVSETUP_ROOT, by default $XDG_DATA_HOME/keln/drvsetup.

#include <drvsetup/driversetup.h>
#include <win/knownfolders.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  keln::drvsetup::SetupEnvironment env;
  env.out = &std::cout;
  env.err = &std::cerr;
  if (const char* root = std::getenv("KELN_DRVSETUP_ROOT"); root && *root) {
    env.root = root;
    if (!env.root.is_absolute()) {
      std::cerr << "KELN_DRVSETUP_ROOT must name an absolute folder\n";
      return keln::drvsetup::kExitFailure;
    }
  } else if (auto data = keln::win::dataHomeFolder(false)) {
    env.root = *data / "keln" / "drvsetup";
  } else {
    std::cerr << "No folder for the driver stores: set HOME or KELN_DRVSETUP_ROOT\n";
    return keln::drvsetup::kExitFailure;
  }
  env.programFolder = keln::win::programFolder().value_or(".");
  return keln::drvsetup::DriverSetup(env).run(std::vector<std::string>(argv, argv + argc));
}

#pragma once
// The driver installer's command line and its three verbs:
//
//   DrvSetup64 INSTALL|UNINSTALL|MAINTENANCE app-guid display-name
//              [/NOCDROM] [/NOTAPE] [/NOJUKE] [/S] [/D]
//
// INSTALL puts the package described by "KelnAspiWDM.inf" (beside the
// program) into the driver store for the application, records where it went
// under the application's id, counts the application once in the shared-file
// counts and takes the filter off the device classes switched off;
// MAINTENANCE does the same without counting; UNINSTALL undoes what the
// application's record says and removes the record. Verbs and options are
// case-sensitive; unknown options are ignored.
//
// Exit codes: 0 failure (or the usage was shown), 1 success, 2 success and
// the machine must restart. Every change stays inside the stores' root.

#include <drvsetup/registrystore.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace keln::drvsetup {

constexpr int kExitFailure = 0;
constexpr int kExitSuccess = 1;
constexpr int kExitRestart = 2;

struct SetupEnvironment {
  // The registry ("registry/"), the driver store ("DriverStore/") and the
  // system folders whose files are counted ("system/", "systemx86/") lie
  // below it.
  std::filesystem::path root;
  // Where the program lies: the package's folder when the program's name
  // (argument 0) has no folder of its own.
  std::filesystem::path programFolder;
  std::ostream* out = nullptr;  // console text
  std::ostream* err = nullptr;  // the debug messages of /D
};

class DriverSetup {
 public:
  explicit DriverSetup(SetupEnvironment environment);

  // Runs the command line (argument 0 the program's name); the exit code.
  int run(const std::vector<std::string>& args);

 private:
  struct Request {
    std::filesystem::path inf;
    std::filesystem::path log;
    std::string appId;
    std::string displayName;
    bool cdrom = true, tape = true, changer = true;
    bool silent = false, debug = false;
  };

  int install(const Request& request, bool maintenance);
  int uninstall(const Request& request);
  void printUsage();
  void say(const Request& request, const std::string& text);
  void debugBox(const Request& request, const std::string& text);

  SetupEnvironment m_env;
  RegistryStore m_registry;
};

}  // namespace keln::drvsetup

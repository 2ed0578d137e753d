/*
 * Parses the driver installer's command line into a Request and hands it to install or uninstall.
 * run finds the package and log beside the program, reads the verb, id, display name and options,
 * and prints the banner unless /S is given. It rejects unknown verbs, and ids that are not GUID
 * strings, before any store is touched. say and debugBox send console text and debug text only
 * when /S is absent or /D is present.
 */
#include <drvsetup/applicationid.h>
#include <drvsetup/driversetup.h>

namespace keln::drvsetup {

namespace {

constexpr char kBanner[] = "Keln Driver Installer (64-bit)\n\n";
constexpr char kInfName[] = "KelnAspiWDM.inf";
constexpr char kLogName[] = "DrvSetupLog.txt";

}  // namespace

DriverSetup::DriverSetup(SetupEnvironment environment)
    : m_env(std::move(environment)), m_registry(m_env.root / "registry") {}

void DriverSetup::printUsage() {
  *m_env.out << "Syntax: [INSTALL | UNINSTALL] app-guid display-name [/NOCDROM] [/NOTAPE] "
                "[/NOJUKE] [/S]\n\n"
             << "INSTALL       = Install drivers\n"
             << "UNINSTALL     = Uninstall drivers\n"
             << "app-id        = Installing application's GUID string\n"
             << "display-name  = Installing application's display name string\n"
             << "/NOCDROM      = Do not enable CD-ROM support\n"
             << "/NOTAPE       = Do not enable Tape support\n"
             << "/NOJUKE       = Do not enable Jukebox support\n"
             << "/S            = Silent\n\n";
}

void DriverSetup::say(const Request& request, const std::string& text) {
  if (!request.silent)
    *m_env.out << text;
}

void DriverSetup::debugBox(const Request& request, const std::string& text) {
  if (request.debug)
    *m_env.err << "DEBUG: " << text << "\n";
}

int DriverSetup::run(const std::vector<std::string>& args) {
  // Fewer than four arguments (program, verb, id, name) cannot form a request, so the banner and
  // usage are shown and the call fails.
  if (args.size() < 4) {
    *m_env.out << kBanner;
    printUsage();
    return kExitFailure;
  }

  Request request;
  // The package lies beside the program: in the folder of argument 0, or,
  // when that names none (a program found through PATH), the folder the
  // program runs from rather than the current one.
  const std::string& program = args[0];
  // Example: "/opt/keln/DrvSetup64" gives the folder "/opt/keln/", the inf
  // "/opt/keln/KelnAspiWDM.inf" and the log "/opt/keln/DrvSetupLog.txt".
  const size_t slash = program.rfind('/');
  const std::filesystem::path folder = slash == std::string::npos
                                           ? m_env.programFolder
                                           : std::filesystem::path(program.substr(0, slash + 1));
  request.inf = folder / kInfName;
  request.log = request.inf.parent_path() / kLogName;

  const std::string& verb = args[1];
  if (verb.empty()) {
    *m_env.out << kBanner;
    printUsage();
    return kExitFailure;
  }
  request.appId = args[2];
  request.displayName = args[3];
  // Options start at argument 4; repeats do no harm and unknown ones are skipped.
  for (size_t i = 4; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "/NOCDROM")
      request.cdrom = false;
    else if (option == "/NOTAPE")
      request.tape = false;
    else if (option == "/NOJUKE")
      request.changer = false;
    else if (option == "/S")
      request.silent = true;
    else if (option == "/D")
      request.debug = true;
  }
  if (args.size() == 4 || !request.silent)
    *m_env.out << kBanner;

  // Verbs compare case-sensitively, so "install" is rejected, with usage unless /S is given.
  const bool known = verb == "INSTALL" || verb == "UNINSTALL" || verb == "MAINTENANCE";
  if (!known) {
    if (!request.silent)
      printUsage();
    return kExitFailure;
  }
  // The id names the application's record: nothing but a GUID goes there.
  if (!isGuidString(request.appId)) {
    say(request, "ERROR: the application id is not a GUID string\n");
    return kExitFailure;
  }
  // Anything else here is INSTALL or MAINTENANCE; MAINTENANCE skips the shared-file counting.
  if (verb == "UNINSTALL")
    return uninstall(request);
  return install(request, verb == "MAINTENANCE");
}

}  // namespace keln::drvsetup

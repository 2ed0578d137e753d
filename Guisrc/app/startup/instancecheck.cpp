/*
 * Turns the result of claiming the single running instance into a start decision, and builds what
 * is handed to, or said about, an instance already running. Only a batch opened from the desktop
 * without /X is handed over: HandOverArguments rebuilds its arguments from the parsed switches,
 * and HandOverRefusal, on the receiving side, parses them again and decides whether that instance
 * may run the batch.
 */
#include <app/common/product.h>
#include <app/startup/instancecheck.h>

namespace app {

using keln::win::InstanceClaim;

StartClaim ClaimSingleInstance(keln::win::SingleInstance& instance, keln::win::EventLog& log,
                               const WarningFn& warn) {
  // Only First lets this start go on; RaiseRunning means the running instance was reached,
  // reported as Taken. Every other result warns and refuses, and only OtherUser also writes an
  // event-log entry.
  switch (instance.claim()) {
    case InstanceClaim::First:
      return StartClaim::First;
    case InstanceClaim::RaiseRunning:
      return StartClaim::Taken;
    case InstanceClaim::Refused:
      warn(kStartupCaption, std::string(kHandOverRefusedText) + instance.errorText());
      return StartClaim::Refused;
    case InstanceClaim::RunningElsewhere:
      warn(kStartupCaption, kRunningElsewhereText);
      return StartClaim::Refused;
    case InstanceClaim::OtherUser:
      warn(kStartupCaption, kAnotherUserText);
      log.reportInformation(EventSourceName(), kEventAlreadyInUse, kAlreadyInUseEventText);
      return StartClaim::Refused;
    case InstanceClaim::Failed:
      warn(kStartupCaption,
           "Unable to check for a running instance of KELN.\n" + instance.errorText());
      return StartClaim::Refused;
  }
  // The switch returns for every listed enumerator, so this line is reached only for a value
  // outside them.
  return StartClaim::Refused;
}

std::vector<std::string> HandOverArguments(const CommandLineSwitches& switches) {
  // For example, automatic desktop batch "/w/x.bat" gives {"/B", "/D", "/A", "/w/x.bat"}; /X or a
  // missing path gives an empty list, which means nothing is handed over.
  if (!switches.batch || !switches.fromDesktop || switches.exitAfter || switches.path.empty())
    return {};
  std::vector<std::string> out = {"/B", "/D"};
  if (switches.automatic)
    out.push_back("/A");
  out.push_back(switches.path);
  return out;
}

std::string NotHandedOverText(const CommandLineSwitches& switches) {
  if (switches.path.empty())
    return {};
  if (switches.batch)
    return "Another instance of KELN is running: the batch " + switches.path + " was not run.";
  return "Another instance of KELN is running: " + switches.path +
         " was not opened. Open it in the running KELN.";
}

std::string HandOverRefusal(const std::vector<std::string>& arguments, bool unattended,
                            bool endsAfterBatch, CommandLineSwitches* taken) {
  // Only a full path comes, so the folder names nothing.
  const CommandLineSwitches given = ReadCommandLineSwitches(arguments, "/");
  // Parsing again and rebuilding through HandOverArguments turns away anything that is not a
  // desktop batch, such as a /V request or one carrying /X.
  if (!given.message.empty() || HandOverArguments(given).empty())
    return "it takes only a batch file opened from the desktop.";
  if (unattended)
    return "it runs without a display and cannot ask whether to run the batch file " + given.path +
           ".";
  if (endsAfterBatch)
    return "it ends after its own batch, so the batch file " + given.path + " was not run.";
  // An empty result means the batch is accepted, and the parsed switches are copied out only in
  // that case.
  if (taken)
    *taken = given;
  return {};
}

}  // namespace app

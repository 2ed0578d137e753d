#include <app/common/product.h>
#include <app/startup/instancecheck.h>

namespace app {

using keln::win::InstanceClaim;

bool ClaimSingleInstance(keln::win::SingleInstance& instance, keln::win::EventLog& log,
                         const WarningFn& warn) {
  switch (instance.claim()) {
    case InstanceClaim::First:
      return true;
    case InstanceClaim::RaiseRunning:
      return false;
    case InstanceClaim::RunningElsewhere:
      warn(kStartupCaption, kRunningElsewhereText);
      return false;
    case InstanceClaim::OtherUser:
      warn(kStartupCaption, kAnotherUserText);
      log.reportInformation(EventSourceName(), kEventAlreadyInUse, kAlreadyInUseEventText);
      return false;
    case InstanceClaim::Failed:
      warn(kStartupCaption,
           "Unable to check for a running instance of KELN.\n" + instance.errorText());
      return false;
  }
  return false;
}

}  // namespace app

// UNINSTALL: the application's reference out of the store, its shared-file
// counts given back, the legacy reference removed when nobody counts the
// driver any more, and the application's record removed.

#include <drvsetup/driversetup.h>
#include <drvsetup/sharedreferences.h>
#include <storage/driverstore.h>

#include "setupnames.h"

namespace keln::drvsetup {

namespace {

// A stored path longer than this is not one the store wrote.
constexpr size_t kStoredPathLimit = 4096;

// The line of a removal that failed, before the store's code in hexadecimal;
// logs and those who read them know the removal's failure by these words.
constexpr char kRemoveFailed[] = "Driver installation failed with error: ";

bool removed(storage::DriverStoreResult result) {
  return result == storage::DriverStoreResult::Success ||
         result == storage::DriverStoreResult::DependentApplicationsExist;
}

}  // namespace

int DriverSetup::uninstall(const Request& request) {
  const std::string record = recordKey(request.appId);
  if (!m_registry.keyExists(RegistryView::Native64, record)) {
    debugBox(request, "Failed to retrieve a handle to the registry");
    return kExitFailure;
  }
  const auto path = m_registry.value(RegistryView::Native64, record, kPathValue);
  if (!path) {
    debugBox(request, "Failed to retrieve INF path size from registry");
    return kExitFailure;
  }
  const std::optional<std::string> stored = path->asString();
  if (!stored || stored->empty() || path->data.size() > kStoredPathLimit) {
    debugBox(request, "Failed to retrieve INF path from registry");
    return kExitFailure;
  }

  storage::DriverStore store(m_env.root / kDriverStoreFolder);
  bool restart = false;
  const storage::DriverStoreResult result =
      store.uninstall(*stored, applicationOf(request.appId, request.displayName), &restart);
  if (!removed(result)) {
    debugBox(request, std::string(kRemoveFailed) + hexCode(static_cast<uint32_t>(result)));
    say(request, errorText(static_cast<uint32_t>(result)));
    return kExitFailure;
  }
  debugBox(request, "Succeeded in uninstalling the drivers");
  say(request, "Uninstall successful\n");

  // Only an application that added counts gives them back, once.
  SharedReferences counts(m_registry, m_env.root / kSystemFolder, m_env.root / kSystemFolder32);
  if (m_registry.value(RegistryView::Native64, record, kCountedValue))
    counts.release();

  std::string legacy;
  if (counts.driverReferenced()) {
    legacy = "Legacy install exists. Drivers will not be removed";
  } else {
    const storage::DriverStoreResult legacyResult =
        store.uninstall(*stored, applicationOf(kLegacyId, kLegacyId), &restart);
    legacy = removed(legacyResult)
                 ? "Succeeded in uninstalling the legacy drivers"
                 : std::string(kRemoveFailed) + hexCode(static_cast<uint32_t>(legacyResult));
  }
  debugBox(request, legacy);

  // Gone with its counts, so a second UNINSTALL of the application changes
  // nothing of the others'.
  // A record that stays is not reported: the packages are gone either way.
  (void)m_registry.deleteKey(RegistryView::Native64, record);

  debugBox(request, restart ? "A reboot is required" : "A reboot is not required");
  return restart ? kExitRestart : kExitSuccess;
}

}  // namespace keln::drvsetup

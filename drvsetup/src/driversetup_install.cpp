// INSTALL and MAINTENANCE: the package into the store under the application
// and under the legacy reference, the application's record, its shared-file
// counts (once per application) and the class filters switched off.

#include <drvsetup/driversetup.h>
#include <drvsetup/setuplog.h>
#include <drvsetup/sharedreferences.h>
#include <drvsetup/upperfilters.h>
#include <storage/driverstore.h>

#include <cstdio>

#include "setupnames.h"

namespace keln::drvsetup {

int DriverSetup::install(const Request& request, bool maintenance) {
  SetupLog log(request.log);
  storage::DriverStore store(m_env.root / kDriverStoreFolder);
  if (log.isOpen())
    store.setLog([&log](const std::string& line) { log.writeLine(line); });

  bool restart = false;
  const storage::DriverStoreResult result =
      store.install(request.inf, applicationOf(request.appId, request.displayName), &restart);
  if (result != storage::DriverStoreResult::Success) {
    say(request, errorText(static_cast<uint32_t>(result)));
    return kExitFailure;
  }
  say(request, "Install successful\n");

  // The record tells UNINSTALL where the package went and whether this
  // application holds shared-file counts. Failures here leave the
  // installation as it is; they are not reported.
  const std::string record = recordKey(request.appId);
  std::filesystem::path stored;
  bool recorded = false;
  if (store.storedPath(request.inf, &stored) == storage::DriverStoreResult::Success)
    recorded = m_registry.setValue(RegistryView::Native64, record, kPathValue,
                                   RegistryValue::string(stored.string()));

  // The legacy reference keeps the package for older installations; its
  // result does not decide the outcome, but a restart it asks for counts.
  store.install(request.inf, applicationOf(kLegacyId, kLegacyId), &restart);

  // Counted once per application: an application installed again, or one
  // whose record could not be written (and so could never release them),
  // adds nothing.
  if (!maintenance && recorded &&
      !m_registry.value(RegistryView::Native64, record, kCountedValue)) {
    SharedReferences(m_registry, m_env.root / kSystemFolder, m_env.root / kSystemFolder32).add();
    // Not reported, as the counts are not: the installation stands either way.
    (void)m_registry.setValue(RegistryView::Native64, record, kCountedValue,
                              RegistryValue::dword(1));
  }

  // False also for a class that has no filter list: nothing to remove. A
  // list that could not be written back leaves the installation standing.
  if (!request.cdrom)
    (void)removeUpperFilter(m_registry, DeviceClass::CdRom);
  if (!request.tape)
    (void)removeUpperFilter(m_registry, DeviceClass::Tape);
  if (!request.changer)
    (void)removeUpperFilter(m_registry, DeviceClass::MediumChanger);
  return restart ? kExitRestart : kExitSuccess;
}

}  // namespace keln::drvsetup

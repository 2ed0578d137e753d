/*
 * Maps each device class to its class key below the control set, and takes the filter driver's
 * name out of that key's UpperFilters list while keeping the other entries in their order.
 */
#include <drvsetup/multistring.h>
#include <drvsetup/upperfilters.h>

#include <algorithm>

namespace keln::drvsetup {

namespace {

constexpr char kFilterDriver[] = "KelnAspiWDM";
constexpr char kUpperFilters[] = "UpperFilters";

}  // namespace

std::string deviceClassKey(DeviceClass deviceClass) {
  std::string key = "SYSTEM\\CurrentControlSet\\Control\\Class\\";
  switch (deviceClass) {
    case DeviceClass::CdRom:
      return key + "{4D36E965-E325-11CE-BFC1-08002BE10318}";
    case DeviceClass::Tape:
      return key + "{6D807884-7D21-11CF-801C-08002BE10318}";
    case DeviceClass::MediumChanger:
      return key + "{CE5939AE-EBDE-11D0-B181-0000F8753EC4}";
  }
  // Reached only for a value outside the three enumerators; the bare class prefix is returned.
  return key;
}

bool removeUpperFilter(RegistryStore& registry, DeviceClass deviceClass) {
  const std::string key = deviceClassKey(deviceClass);
  const auto filters = registry.value(RegistryView::Native64, key, kUpperFilters);
  // An absent list reports false and writes nothing.
  if (!filters)
    return false;
  std::vector<std::string> kept = parseMultiString(filters->data);
  // Every copy of the name goes; without one, the same list is written back.
  std::erase(kept, std::string(kFilterDriver));
  return registry.setValue(RegistryView::Native64, key, kUpperFilters,
                           {RegistryType::MultiString, joinMultiString(kept)});
}

}  // namespace keln::drvsetup

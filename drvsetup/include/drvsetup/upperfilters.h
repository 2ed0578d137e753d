#pragma once
// The upper filters of the device classes whose support the installing
// application can switch off: the filter driver leaves the class's
// "UpperFilters" list, every other entry stays in its order.

#include <drvsetup/registrystore.h>

#include <string>

namespace keln::drvsetup {

enum class DeviceClass { CdRom = 0, Tape = 1, MediumChanger = 2 };

// "SYSTEM\CurrentControlSet\Control\Class\{...}" of the class.
std::string deviceClassKey(DeviceClass deviceClass);

// Writes the class's list back without the filter driver's entries (equal
// to "KelnAspiWDM", case and all); true when it was written. A missing key
// or list is left alone: false.
[[nodiscard]] bool removeUpperFilter(RegistryStore& registry, DeviceClass deviceClass);

}  // namespace keln::drvsetup

/*
 * Keeps one id triple for each device kind in a fixed array whose positions match kKinds.
 * IsLastUsed and Remember both find the entry through slot, so a kind outside the list never
 * touches the array.
 */
#include <app/common/lastuseddevices.h>

namespace app {

namespace {
// Index i of ids_ belongs to kind kKinds[i]: kind 10 uses ids_[1], kind 11 uses ids_[2].
constexpr std::array<uint8_t, 3> kKinds = {2, 10, 11};
}  // namespace

LastUsedDevices::LastUsedDevices() {
  ids_.fill({255, 0, 0});
}

LastUsedDevices::Ids* LastUsedDevices::slot(uint8_t kind) {
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i] == kind)
      return &ids_[i];
  return nullptr;
}

const LastUsedDevices::Ids* LastUsedDevices::slot(uint8_t kind) const {
  // The const overload reuses the non-const search and writes nothing through the pointer it gets.
  return const_cast<LastUsedDevices*>(this)->slot(kind);
}

bool LastUsedDevices::IsLastUsed(const tagKelnDeviceInfo_t* address) const {
  if (!address)
    return false;
  const Ids* ids = slot(address->Kind);
  if (!ids)
    return true;
  return ids->a == address->HostAdapter && ids->b == address->Target && ids->c == address->Lun;
}

bool LastUsedDevices::Remember(const tagKelnDeviceInfo_t* address) {
  Ids* ids = address ? slot(address->Kind) : nullptr;
  if (!ids)
    return false;
  *ids = {address->HostAdapter, address->Target, address->Lun};
  return true;
}

}  // namespace app

#pragma once
// The devices last used for recorder, tape and jukebox work (device kinds
// 2, 10 and 11): for each kind the three id bytes of its address, 255, 0, 0
// until one is remembered. A device address is the four-byte head of
// tagKelnDeviceInfo_t: the kind byte, then the three id bytes.
#include <kelntk32/records.h>

#include <array>
#include <cstdint>

namespace app {

class LastUsedDevices {
 public:
  LastUsedDevices();

  // For kinds 2, 10 and 11: the address's ids are the remembered ones of
  // its kind. Any other kind: true, there is nothing to tell apart. False
  // for a null address.
  bool IsLastUsed(const tagKelnDeviceInfo_t* address) const;
  // For kinds 2, 10 and 11: remembers the address's ids for its kind and
  // answers true. Any other kind, or null: false, nothing stored.
  [[nodiscard]] bool Remember(const tagKelnDeviceInfo_t* address);

 private:
  struct Ids {
    uint8_t a, b, c;
  };
  Ids* slot(uint8_t kind);
  const Ids* slot(uint8_t kind) const;

  std::array<Ids, 3> ids_;
};

}  // namespace app

#pragma once
// Template and control ids of the device window.

namespace devices {

inline constexpr int IDD_DEVICES = 1091;
inline constexpr int IDC_DEVICE_LIST = 4732;

}  // namespace devices

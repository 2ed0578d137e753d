#pragma once
// Template, control and text ids of the device window and its list.

namespace devices {

inline constexpr int IDD_DEVICES = 1091;
inline constexpr int IDC_DEVICE_LIST = 4732;

// The device labels of the device list.
inline constexpr int IDS_DEVICE_CDROM = 157;
inline constexpr int IDS_DEVICE_JUKEBOX = 159;
inline constexpr int IDS_DEVICE_DVDRAM = 164;
inline constexpr int IDS_DEVICE_DVDROM = 165;
inline constexpr int IDS_DEVICE_REMOVABLE_HDD = 174;
inline constexpr int IDS_DEVICE_TAPE = 175;

// The log window's line for the end of a row's job: its result and the
// device, with the engine's reason when there is one.
inline constexpr int IDS_DEVICE_JOB_ENDED_LINE = 3560;
inline constexpr int IDS_DEVICE_JOB_ENDED_REASON_LINE = 3561;
// The first part of that line when the engine refused a device's saved
// settings as the device was opened.
inline constexpr int IDS_DEVICE_SETTINGS_REFUSED = 3980;

}  // namespace devices

#pragma once
// Template and control ids of the Recorder commands' small dialogs: boot
// image and erase choice.

namespace shell {

inline constexpr int IDD_CREATE_BOOTIMG = 1085;
inline constexpr int IDC_BOOTIMG_BROWSE = 4362;
inline constexpr int IDC_BOOTIMG_PATH = 4363;
inline constexpr int IDC_BOOTIMG_FILE_LABEL = 4365;
inline constexpr int IDC_BOOTIMG_DRIVES = 4366;
inline constexpr int IDC_BOOTIMG_DRIVE_LABEL = 4368;

inline constexpr int IDD_ERASE_SELECT = 1109;
inline constexpr int IDC_ERASE_FULL = 4486;
inline constexpr int IDC_ERASE_QUICK = 4487;

}  // namespace shell

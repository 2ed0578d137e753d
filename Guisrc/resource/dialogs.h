#pragma once
// The program's dialog template ids, as its resource table numbers them.
// A dialog class names its own as IDD (static constexpr int IDD = IDD_...).

namespace res {

inline constexpr int IDD_BUSY = 1071;
inline constexpr int IDD_CSHELP = 1089;
inline constexpr int IDD_DEVICES = 1091;
inline constexpr int IDD_GENERIC = 1121;
inline constexpr int IDD_LOG = 1136;
inline constexpr int IDD_LOG_SETTINGS = 1137;
inline constexpr int IDD_NEWBUSY = 1144;
// The engine command line the user types (Run KELN Command).
inline constexpr int IDD_RUN_COMMAND = 1167;
inline constexpr int IDD_STARTUP = 1171;
// The start window (ShowWelcomeDlg).
inline constexpr int IDD_WELCOME = 1212;
inline constexpr int IDD_WRITECD = 1213;
// The recorder settings' Advanced page; the settings pages' default template.
inline constexpr int IDD_RECSET_ADVANCED = 1505;

// The device side's small dialogs: boot image and erase choice.
inline constexpr int IDD_CREATE_BOOTIMG = 1085;
inline constexpr int IDD_ERASE_SELECT = 1109;

// The shell's utility windows: folder chooser, file associations, about
// and product information.
inline constexpr int IDD_ABOUT = 1056;
inline constexpr int IDD_DIR_SELECTION = 1097;
inline constexpr int IDD_FILE_ASSOCIATION = 1114;
inline constexpr int IDD_UPDATES = 1120;

}  // namespace res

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

// The project's dialogs: the new-project wizard and its option pages, the
// append, external-image, new-track, layer-break, mount, ISRC and pause
// dialogs (control ids in projectcontrols.h).
inline constexpr int IDD_APPEND = 1057;
inline constexpr int IDD_CREATE_NEW_TRACK = 1088;
inline constexpr int IDD_ISRC_EDIT = 1107;
inline constexpr int IDD_PAUSE_EDIT = 1108;
inline constexpr int IDD_EXT_VOL_INFO = 1113;
inline constexpr int IDD_LAYERBREAK = 1135;
inline constexpr int IDD_MOUNT_DDP = 1140;
inline constexpr int IDD_NEW_PROJECT = 1143;
inline constexpr int IDD_NEWPRJ_AUDIO = 1145;
inline constexpr int IDD_NEWPRJ_BOOT = 1147;
inline constexpr int IDD_NEWPRJ_ISO = 1148;
inline constexpr int IDD_NEWPRJ_UDF = 1149;

}  // namespace res

#pragma once
// Template, control and text ids of the Recorder commands: their small
// dialogs (boot image, erase choice), busy windows and questions.

#include <discops/discopsids.h>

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

// UI texts of the Recorder commands.
inline constexpr int IDS_INITIALIZING_CHANGER = 234;
using discops::IDS_ERASE_CAPTION;
using discops::IDS_READING_DISC_INFO;
inline constexpr int IDS_ERASE_FULL = 313;
inline constexpr int IDS_ERASE_QUICK = 314;
inline constexpr int IDS_WRITE_ENABLE_FAILED = 632;
using discops::IDS_DISC_INFO;
inline constexpr int IDS_INITIALIZE_CHANGER = 739;
inline constexpr int IDS_ASK_WRITE_DISC = 1062;
inline constexpr int IDS_ASK_ERASE_CDRW = 1097;
inline constexpr int IDS_ASK_ERASE_DVDRW = 1098;
inline constexpr int IDS_FORMAT_NO_DISC = 1099;
inline constexpr int IDS_FORMAT_NOT_RW = 1100;
inline constexpr int IDS_ASK_STOP_JOB = 3930;
inline constexpr int IDS_ASK_APPEND_SESSION = 3330;
// The question before an erase, with what the disc holds.
inline constexpr int IDS_ASK_ERASE_CONTENTS = 3134;
inline constexpr int IDS_AUDIO_AFTER_SESSIONS = 3331;
// The device row's result after Close Session.
inline constexpr int IDS_CLOSE_SESSION_DONE = 3013;
inline constexpr int IDS_CLOSE_SESSION_FAILED = 3014;
// A write whose job could not be started on the recorder.
inline constexpr int IDS_WRITE_NOT_STARTED = 3024;
// A write of the open project that the engine refused, and the project's
// return.
inline constexpr int IDS_WRITE_REFUSED = 3380;
inline constexpr int IDS_PROJECT_OPEN_AGAIN = 3381;
// Rip Disc without a disc the recorder reads.
inline constexpr int IDS_RIP_NO_DISC = 3382;

}  // namespace shell

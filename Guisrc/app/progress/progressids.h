/*
 * Holds the numeric ids as compile-time constants: templates, controls and texts of the busy
 * windows and of the progress window. The busy-window templates use the IDC_BUSY ids as control
 * ids. CNewBusyDlg reaches each line by offset from IDC_BUSY_LINE1. ProgressWindowScope registers
 * the IDC_WRITECD controls as status targets, and progresskinds.cpp picks the IDS_PROGRESS
 * captions and notes for each operation kind.
 */
#pragma once
// Template, control and text ids of the busy and progress windows.

namespace app {

// IDD_BUSY and IDD_NEWBUSY share their controls.
inline constexpr int IDD_BUSY = 1071;
inline constexpr int IDD_NEWBUSY = 1144;
inline constexpr int IDC_BUSY_ANIMATE = 4147;
inline constexpr int IDC_BUSY_PROGRESS = 4148;
// IDC_BUSY_LINE1 to IDC_BUSY_LINE3 must stay consecutive, because CNewBusyDlg::SetText adds the
// line number (0 to 2) to IDC_BUSY_LINE1.
inline constexpr int IDC_BUSY_LINE1 = 4149;
inline constexpr int IDC_BUSY_LINE2 = 4150;
inline constexpr int IDC_BUSY_LINE3 = 4151;
inline constexpr int IDC_BUSY_TIME = 4152;

// The progress window of a write or copy.
inline constexpr int IDD_WRITECD = 1213;
// The progress-window controls are looked up by these ids. ProgressWindowScope registers total,
// track, buffer, action and speed, and the tests check the visibility of each row and its label.
inline constexpr int IDC_WRITECD_ANIMATE = 4020;
inline constexpr int IDC_WRITECD_ACTION = 5498;
inline constexpr int IDC_WRITECD_ACTION_LABEL = 5499;
inline constexpr int IDC_WRITECD_BUFFER = 5500;
inline constexpr int IDC_WRITECD_BUFFER_LABEL = 5501;
inline constexpr int IDC_WRITECD_CANCEL = 5502;
inline constexpr int IDC_WRITECD_INFO_GROUP = 5503;
inline constexpr int IDC_WRITECD_SPEED = 5504;
inline constexpr int IDC_WRITECD_SPEED_LABEL = 5505;
inline constexpr int IDC_WRITECD_INFO = 5506;
inline constexpr int IDC_WRITECD_TOTAL = 5507;
inline constexpr int IDC_WRITECD_TOTAL_LABEL = 5508;
inline constexpr int IDC_WRITECD_TRACK = 5509;
inline constexpr int IDC_WRITECD_TRACK_LABEL = 5510;
// The row texts sit at 599 to 602 and 605 to 606; the notes 603 and 604 below take the gap between
// them.
inline constexpr int IDS_PROGRESS_ACTION = 599;
inline constexpr int IDS_PROGRESS_BUFFER = 600;
inline constexpr int IDS_PROGRESS_INFO = 601;
inline constexpr int IDS_PROGRESS_SPEED = 602;
inline constexpr int IDS_PROGRESS_TOTAL = 605;
inline constexpr int IDS_PROGRESS_TRACK = 606;

// The progress window's captions and notes, by operation kind.
inline constexpr int IDS_PROGRESS_DISC_TO_DDP = 243;
inline constexpr int IDS_PROGRESS_DISC_TO_TAPE = 245;
inline constexpr int IDS_PROGRESS_FULL_ERASE = 310;
inline constexpr int IDS_PROGRESS_QUICK_ERASE = 311;
// KEEP_LOAD_LOW is the note for the write and conversion kinds 3 to 11, and NO_EXPLORER is the
// note for kinds 0 to 2.
inline constexpr int IDS_PROGRESS_KEEP_LOAD_LOW = 603;
inline constexpr int IDS_PROGRESS_NO_EXPLORER = 604;
inline constexpr int IDS_PROGRESS_DDP_FOLDER = 607;
inline constexpr int IDS_PROGRESS_TEST_CD = 608;
inline constexpr int IDS_PROGRESS_TEST_DVD = 609;
inline constexpr int IDS_PROGRESS_WRITE_CD = 610;
inline constexpr int IDS_PROGRESS_WRITE_DVDRAM = 611;
inline constexpr int IDS_PROGRESS_WRITE_DVD = 612;
inline constexpr int IDS_PROGRESS_WRITE_TAPE = 613;
// COPY_DISC is the caption of both kinds 14 and 15, and COPYING_DISC is their note.
inline constexpr int IDS_PROGRESS_COPY_DISC = 1326;
inline constexpr int IDS_PROGRESS_COPYING_DISC = 1327;
inline constexpr int IDS_PROGRESS_FORMAT_PACKETS = 1328;
inline constexpr int IDS_PROGRESS_READ_TAPE = 1329;
inline constexpr int IDS_PROGRESS_RESTORING_TAPE = 1330;
// BATCH_FILE captions kind 20, while COMMAND captions kinds 17 to 19.
inline constexpr int IDS_PROGRESS_BATCH_FILE = 1331;
inline constexpr int IDS_PROGRESS_COMMAND = 1332;
inline constexpr int IDS_PROGRESS_VERIFYING_DDP = 1333;
inline constexpr int IDS_PROGRESS_VERIFY_DDP = 1334;

}  // namespace app

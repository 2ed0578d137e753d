/*
 * Fixed ids of dialog templates, controls and UI texts for the Tape and DDP commands, plus
 * using-declarations that let shell code name some app and discops ids without qualification. The
 * values act only as keys: text ids go through app::UiText, and control ids go through the dialog
 * calls and templates. Each value must therefore match the item it names, and no control id may
 * repeat within one dialog.
 */
#pragma once
// Template, control and text ids of the Tape and DDP commands: the tape
// confirmation, the project-to-DDP dialog and the two disc conversion
// dialogs.

#include <app/common/commonids.h>
#include <discops/discopsids.h>

namespace shell {

using app::IDS_NO_DISC_LOADED;
using discops::IDS_DISC_SIZE;
using discops::IDS_EMPTY_DISC;
using discops::IDS_REFRESH;
using discops::IDS_SOURCE_DRIVE;
using discops::IDS_TARGET_DRIVE;

// The write-tape confirmation template and its two controls: a settings button and a text line.
inline constexpr int IDD_WRITE_TAPE = 1521;
inline constexpr int IDC_WRITETAPE_DDP_SETTINGS = 6403;
inline constexpr int IDC_WRITETAPE_TEXT = 6404;

// The project-to-DDP dialog's controls follow it as the fifteen consecutive ids 5055 to 5069.
inline constexpr int IDD_PROJECT_TO_DDP = 1165;
inline constexpr int IDC_PRJDDP_SEND_AUTO = 5055;
inline constexpr int IDC_PRJDDP_SET_NAME = 5056;
inline constexpr int IDC_PRJDDP_MESSAGE = 5057;
inline constexpr int IDC_PRJDDP_SET_NAME_LABEL = 5058;
inline constexpr int IDC_PRJDDP_DDP_SETTINGS = 5059;
inline constexpr int IDC_PRJDDP_BROWSE = 5060;
inline constexpr int IDC_PRJDDP_DESTINATION = 5061;
inline constexpr int IDC_PRJDDP_DESTINATION_LABEL = 5062;
inline constexpr int IDC_PRJDDP_DESTINATION_GROUP = 5063;
inline constexpr int IDC_PRJDDP_TRANSFER_GROUP = 5064;
inline constexpr int IDC_PRJDDP_SEND_FTP = 5065;
inline constexpr int IDC_PRJDDP_FTP_SETTINGS = 5066;
inline constexpr int IDC_PRJDDP_ZIP = 5067;
inline constexpr int IDC_PRJDDP_PASSWORD = 5068;
inline constexpr int IDC_PRJDDP_PASSWORD_LABEL = 5069;

// UI texts of the Tape and DDP commands.
inline constexpr int IDS_DDP_AUTO_SEND = 457;
inline constexpr int IDS_DDP_SET_NAME_LABEL = 458;
inline constexpr int IDS_DDP_SETTINGS = 459;
inline constexpr int IDS_DDP_SAVE_IN = 460;
inline constexpr int IDS_DDP_DESTINATION = 461;
inline constexpr int IDS_PROJECT_TO_DDP_CAPTION = 462;
// Together with IDS_DDP_AUTO_SEND, these text ids are the ones AppendDeliveryTemplate attaches to
// the transfer group's controls.
inline constexpr int IDS_DDP_SEND_FTP = 463;
inline constexpr int IDS_DDP_FTP_SETTINGS = 464;
inline constexpr int IDS_DDP_ZIP = 465;
inline constexpr int IDS_DDP_TRANSFER = 466;
// This text labels a static that is 28 units high, so it can run over several lines above the
// password edit.
inline constexpr int IDS_DDP_ZIP_PASSWORD = 467;
inline constexpr int IDS_DDP_NAME_EXISTS = 728;
inline constexpr int IDS_DDP_NAME_MISSING = 729;
inline constexpr int IDS_SELECT_DDP_FOLDER = 883;
// This text serves twice: as the tape row's outcome and as the information box shown after a
// successful write.
inline constexpr int IDS_TAPE_WRITTEN = 999;
inline constexpr int IDS_DEVICE_CD_RECORDER = 156;
inline constexpr int IDS_DEVICE_CD_RECORDER_2 = 158;
inline constexpr int IDS_DEVICE_DVD_RECORDER = 160;
inline constexpr int IDS_DEVICE_DVD_RECORDER_2 = 161;
inline constexpr int IDS_DEVICE_DVD_RECORDER_3 = 163;
inline constexpr int IDS_DEVICE_DVD_RECORDER_4 = 166;
inline constexpr int IDS_DEVICE_DVD_RECORDER_5 = 170;
inline constexpr int IDS_DEVICE_DVD_RECORDER_6 = 171;
inline constexpr int IDS_DDP_NAME_NOT_ONE = 3100;
inline constexpr int IDS_DDP_NAME_UNREADABLE = 3017;
inline constexpr int IDS_WRITE_TAPE_CAPTION = 3101;
inline constexpr int IDS_WRITE_TAPE_BUTTON = 3102;
inline constexpr int IDS_WRITE_TAPE_TEXT = 3103;
inline constexpr int IDS_DDP_SETTINGS_BUTTON = 3104;
inline constexpr int IDS_TAPE_NOT_OPENED = 3105;
// How the commands end: what was made and where, or what could not be.
inline constexpr int IDS_DDP_SET_MADE = 3122;
// Filled with the full set path, destination / set name, when the write to the DDP set fails.
inline constexpr int IDS_DDP_SET_NOT_MADE = 3123;
// Filled with the tape unit's display name and used both as the row's outcome and in the failure
// report.
inline constexpr int IDS_TAPE_NOT_WRITTEN = 3124;
// Formatted with three values in this order: the folder, the number of files written and the size
// as megabytes text.
inline constexpr int IDS_TAPE_FILES_RESTORED = 3125;
// Filled with the folder and used both when listing the tape's files fails and when the restore
// itself fails.
inline constexpr int IDS_TAPE_FILES_NOT_RESTORED = 3126;
// A restore the user declined, and what a failed one did before it ended.
inline constexpr int IDS_TAPE_NOTHING_RESTORED = 3972;
inline constexpr int IDS_TAPE_RESTORED_BEFORE = 3973;
inline constexpr int IDS_TAPE_FILES_LEFT_OUT = 3974;
// The restore's folder chooser: where the tape's files go.
inline constexpr int IDS_SELECT_RESTORE_FOLDER = 3975;
// Copied into the error text, truncated to its buffer, when the project has no volume, so the
// report gives a reason although the engine was never called.
inline constexpr int IDS_NO_PROJECT_TO_WRITE = 3127;
// Filled with the unit name for the success line of the report.
inline constexpr int IDS_TAPE_WRITTEN_LINE = 3128;
inline constexpr int IDS_DISC_NOT_ON_TAPE = 3129;
inline constexpr int IDS_DISC_WRITTEN_TO_TAPE_LINE = 3172;

// The two disc conversion dialogs; controls of the same role share the
// shared base's names through ConvertDiscIds.
inline constexpr int IDD_DISC_TO_DDP = 1510;
inline constexpr int IDC_DISCDDP_RW_SUBCODE = 4311;
inline constexpr int IDC_DISCDDP_SEND_AUTO = 4312;
inline constexpr int IDC_DISCDDP_DISC_LINE = 4315;
inline constexpr int IDC_DISCDDP_SET_NAME = 4316;
inline constexpr int IDC_DISCDDP_BROWSE = 4318;
inline constexpr int IDC_DISCDDP_FOLDER = 4319;
inline constexpr int IDC_DISCDDP_TARGET_LABEL = 4321;
inline constexpr int IDC_DISCDDP_SETTINGS = 4322;
inline constexpr int IDC_DISCDDP_DISC_GROUP = 4323;
inline constexpr int IDC_DISCDDP_REFRESH = 4324;
inline constexpr int IDC_DISCDDP_NAME_NOTE = 4325;
inline constexpr int IDC_DISCDDP_TRANSFER_GROUP = 4326;
inline constexpr int IDC_DISCDDP_SEND_FTP = 4327;
inline constexpr int IDC_DISCDDP_FTP_SETTINGS = 4328;
inline constexpr int IDC_DISCDDP_ZIP = 4329;
inline constexpr int IDC_DISCDDP_SIZE_LABEL = 4330;
inline constexpr int IDC_DISCDDP_TIME = 4331;
inline constexpr int IDC_DISCDDP_SCAN_INDEXES = 4333;
inline constexpr int IDC_DISCDDP_SOURCE_LABEL = 4335;
inline constexpr int IDC_DISCDDP_PASSWORD = 4337;
inline constexpr int IDC_DISCDDP_PASSWORD_LABEL = 4338;
inline constexpr int IDC_DISCDDP_SOURCE = 4340;
inline constexpr int IDC_DISCDDP_SIZE = 4341;

// The tape dialog's controls run from 4339 to 4360 around the DDP dialog's ids.
inline constexpr int IDD_DISC_TO_TAPE = 1511;
inline constexpr int IDC_DISCTAPE_RW_SUBCODE = 4339;
inline constexpr int IDC_DISCTAPE_DISC_LINE = 4342;
inline constexpr int IDC_DISCTAPE_VIA_FOLDER = 4343;
inline constexpr int IDC_DISCTAPE_TAPES = 4344;
inline constexpr int IDC_DISCTAPE_TARGET_LABEL = 4345;
inline constexpr int IDC_DISCTAPE_SETTINGS = 4346;
inline constexpr int IDC_DISCTAPE_DISC_GROUP = 4347;
inline constexpr int IDC_DISCTAPE_REFRESH = 4348;
inline constexpr int IDC_DISCTAPE_SIZE_LABEL = 4349;
inline constexpr int IDC_DISCTAPE_TIME = 4350;
inline constexpr int IDC_DISCTAPE_SCAN_INDEXES = 4352;
inline constexpr int IDC_DISCTAPE_SOURCE_LABEL = 4354;
inline constexpr int IDC_DISCTAPE_TEMP_FOLDERS = 4356;
inline constexpr int IDC_DISCTAPE_TEMP_LABEL = 4357;
inline constexpr int IDC_DISCTAPE_SOURCE = 4359;
inline constexpr int IDC_DISCTAPE_SIZE = 4360;

inline constexpr int IDS_DISC_TO_TAPE_CAPTION = 244;
inline constexpr int IDS_VIA_FOLDER = 249;
inline constexpr int IDS_ASK_AUDIO_NO_INDEXES_DDP = 254;
inline constexpr int IDS_ASK_AUDIO_NO_INDEXES_TAPE = 255;
inline constexpr int IDS_TEMP_FOLDER_LABEL = 258;
inline constexpr int IDS_NO_DEVICES_FOUND = 173;
inline constexpr int IDS_RW_SUBCODE = 97;
inline constexpr int IDS_SETTINGS_BUTTON = 1172;
inline constexpr int IDS_TEMP_FOLDER_ROW = 3106;
inline constexpr int IDS_TEMP_FOLDER_NONE = 3107;
inline constexpr int IDS_TEMP_FOLDER_LOCAL = 3109;
inline constexpr int IDS_TEMP_FOLDER_NETWORK = 3110;

// The conversion dialogs' read speed and source settings, and the status
// while the source is read.
inline constexpr int IDC_DISCDDP_READ_SPEED_LABEL = 4332;
// These fill the gaps left in the two ranges above: 4332, 4334 and 4336 for the DDP dialog, and
// 4351, 4353 and 4355 for the tape dialog.
inline constexpr int IDC_DISCDDP_READ_SPEED = 4334;
inline constexpr int IDC_DISCDDP_SOURCE_SETTINGS = 4336;
inline constexpr int IDC_DISCTAPE_READ_SPEED_LABEL = 4351;
inline constexpr int IDC_DISCTAPE_READ_SPEED = 4353;
inline constexpr int IDC_DISCTAPE_SOURCE_SETTINGS = 4355;
inline constexpr int IDS_READING_DISC_INFO_WAIT = 3121;
using app::IDS_INITIALIZING_DEVICES;
using discops::IDS_COPY_READ_SPEED;
using discops::IDS_COPY_READING_INFO;

}  // namespace shell

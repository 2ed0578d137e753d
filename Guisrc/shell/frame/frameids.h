/*
 * Fixes the numeric ids of the main frame's dialog templates, controls and texts as inline
 * constexpr constants, one definition shared by every file that includes it. A number only means
 * something together with its kind: the same value is used both as a template id and as a text id.
 * The names and groups carry no code; the frame and its dialogs look these values up.
 */
#pragma once
// Template, control and text ids of the main frame: its own dialogs (the
// start window, the start-up list, the engine command line), its project bar,
// its menus and its messages.

#include <app/common/commonids.h>

namespace shell {

// The engine command line the user types (Run KELN Command).
inline constexpr int IDD_RUN_COMMAND = 1167;
// The two controls of the command-line dialog whose template is IDD_RUN_COMMAND. That template
// shares 1167 with the text IDS_WELCOME_NEW, so a number alone does not tell which kind of id it
// is.
inline constexpr int IDC_RUNCMD_LINE = 5107;
inline constexpr int IDC_RUNCMD_PROMPT = 5108;

// The start-up dialog and its one list control.
inline constexpr int IDD_STARTUP = 1171;
inline constexpr int IDC_STARTUP_LIST = 4008;

// The project bar's controls.
inline constexpr int IDC_PROJECTBAR_TYPES = 5070;
// AppDocumentHost's RefreshProjectBar finds the project-type combo by IDC_PROJECTBAR_TYPES,
// through ui::ControlIdOf, so the combo must carry that control id for its selection to follow the
// project type.
inline constexpr int IDC_PROJECTBAR_BUTTON = 5071;
inline constexpr int IDC_PROJECTBAR_SETTINGS = 5072;
inline constexpr int IDC_PROJECTBAR_LABEL = 5073;

// The start window (ShowWelcomeDlg).
inline constexpr int IDD_WELCOME = 1212;
// Unlike its neighbours, this start window control has a low value outside their 5489 to 5496
// range; 8 is also the value of the text IDS_PROJECTBAR_OPEN_IMAGE.
inline constexpr int IDC_WELCOME_CLOSE = 8;
inline constexpr int IDC_WELCOME_APPEND = 5489;
inline constexpr int IDC_WELCOME_SHOW_AT_START = 5491;
inline constexpr int IDC_WELCOME_COPY_DISC = 5492;
inline constexpr int IDC_WELCOME_NEW = 5494;
inline constexpr int IDC_WELCOME_OPEN = 5496;

// UI texts of the main frame: its menus and their tips, the project bar, the start window and the
// frame's messages.
inline constexpr int IDS_PROJECTBAR_CREATE = 1;
// Text ids are not in file order: the groups below jump between ranges, for example the Audio menu
// texts at 1224 to 1227 sit among menu titles in the 980s and 990s.
inline constexpr int IDS_PROJECTBAR_OPEN_AUDIO = 7;
inline constexpr int IDS_PROJECTBAR_OPEN_IMAGE = 8;
inline constexpr int IDS_PROJECTBAR_OPEN_PROJECT = 9;
inline constexpr int IDS_EXECUTE = 86;
inline constexpr int IDS_NEW_BD_UDF = 121;
inline constexpr int IDS_NEW_CD_XA = 123;
inline constexpr int IDS_NEW_CD_ISO = 124;
inline constexpr int IDS_NEW_CD_ISO_UDF = 125;
inline constexpr int IDS_NEW_CD_UDF = 126;
inline constexpr int IDS_NEW_CD_AUDIO = 127;
inline constexpr int IDS_NEW_DVD_AUDIO = 128;
inline constexpr int IDS_NEW_DVD_ISO = 129;
inline constexpr int IDS_NEW_DVD_ISO_UDF = 130;
inline constexpr int IDS_NEW_DVD_UDF = 131;
inline constexpr int IDS_NEW_DVD_VIDEO = 132;
inline constexpr int IDS_NEW_EMPTY = 134;
inline constexpr int IDS_OPEN_PHYSICAL_IMAGE = 135;
inline constexpr int IDS_NEW_HDDVD_UDF = 136;
inline constexpr int IDS_NEW_MIXED1_ISO = 137;
inline constexpr int IDS_NEW_MIXED1_ISO_UDF = 138;
inline constexpr int IDS_NEW_MIXED2 = 139;
inline constexpr int IDS_ADD_SESSION = 140;
inline constexpr int IDS_OPEN_EXISTING_PROJECT = 143;
inline constexpr int IDS_CREATE_LOGFILE = 145;
inline constexpr int IDS_PROJECTBAR_TITLE = 442;
inline constexpr int IDS_PROJECTBAR_SETTINGS = 444;
inline constexpr int IDS_RUNCMD_CAPTION = 497;
inline constexpr int IDS_RUNCMD_PROMPT = 498;
// Texts for a command line or batch that cannot run, taken from several number ranges.
inline constexpr int IDS_RUNCMD_NO_PROJECT = 1323;
inline constexpr int IDS_RUNCMD_NO_RECORDER = 3015;
inline constexpr int IDS_BATCH_NO_RECORDER = 3016;
// The three texts of the question asked before a batch opened from the desktop runs.
inline constexpr int IDS_DESKTOP_BATCH_QUESTION = 3021;
inline constexpr int IDS_DESKTOP_BATCH_CAPTION = 3022;
inline constexpr int IDS_DESKTOP_BATCH_NOT_RUN = 3023;
inline constexpr int IDS_GUIDE_MISSING = 1324;
inline constexpr int IDS_GUIDE_NO_VIEWER = 1325;
inline constexpr int IDS_DELETE_PROJECT_FILES = 696;
inline constexpr int IDS_DELETING_PROJECT_FILES = 697;
inline constexpr int IDS_PROJECT_FILES_KEPT = 3025;
inline constexpr int IDS_ENGINE_LOAD_FAILED = 704;
inline constexpr int IDS_CONTEXT_HELP = 834;
inline constexpr int IDS_CONTEXT_HELP_NOTE = 835;
inline constexpr int IDS_MENU_APP_ABOUT = 884;
inline constexpr int IDS_MENU_EDIT_COPY_TO_PROJECT = 892;
inline constexpr int IDS_MENU_EDIT_NEW_FOLDER = 893;
inline constexpr int IDS_MENU_EDIT_DELETE = 895;
inline constexpr int IDS_MENU_VIEW_LEVEL_UP = 897;
inline constexpr int IDS_MENU_VIEW_IMPORT_AUDIO_TS = 898;
inline constexpr int IDS_MENU_VIEW_IMPORT_VIDEO_TS = 899;
inline constexpr int IDS_MENU_EDIT_RENAME_FILE = 900;
inline constexpr int IDS_MENU_EDIT_RESTORE_FILES = 901;
inline constexpr int IDS_MENU_FILE_APPEND_SESSION = 909;
inline constexpr int IDS_MENU_APP_EXIT = 911;
inline constexpr int IDS_MENU_FILE_RUN_BATCH = 912;
inline constexpr int IDS_MENU_FILE_CLOSE_PROJECT = 913;
inline constexpr int IDS_MENU_FILE_RUN_COMMAND = 914;
inline constexpr int IDS_MENU_FILE_DELETE_PROJECT = 915;
inline constexpr int IDS_MENU_FILE_GENERATE_LOG = 916;
inline constexpr int IDS_MENU_FILE_NEW_PROJECT = 917;
inline constexpr int IDS_MENU_FILE_OPEN_PROJECT = 920;
inline constexpr int IDS_MENU_FILE_OPEN_DISC_IMAGE = 921;
inline constexpr int IDS_MENU_HELP_CONTEXT_HELP = 925;
inline constexpr int IDS_MENU_HELP_UPDATES = 926;
inline constexpr int IDS_MENU_HELP_MANUAL = 928;
inline constexpr int IDS_MENU_JUKEBOX_CONTROL = 930;
inline constexpr int IDS_MENU_JUKEBOX_MEDIA_SCAN = 931;
inline constexpr int IDS_MENU_JUKEBOX_SETTINGS = 932;
inline constexpr int IDS_MENU_FILE_PREFERENCES = 934;
inline constexpr int IDS_MENU_PROJECT_TRACK_PROPERTIES = 938;
inline constexpr int IDS_MENU_PROJECT_CONVERT_TO_PHYSICAL = 940;
inline constexpr int IDS_MENU_PROJECT_VOLUME_PROPERTIES = 941;
inline constexpr int IDS_MENU_PROJECT_VERIFY = 942;
inline constexpr int IDS_MENU_CANCEL_ACTION = 943;
inline constexpr int IDS_MENU_RECORDER_COPY_DISC = 944;
inline constexpr int IDS_MENU_RECORDER_DISC_INFO = 945;
inline constexpr int IDS_MENU_RECORDER_OPEN_TRAY = 946;
inline constexpr int IDS_MENU_RECORDER_ERASE_DISC = 947;
inline constexpr int IDS_MENU_RECORDER_CLOSE_SESSION = 948;
inline constexpr int IDS_MENU_RECORDER_FORMAT_DISC = 949;
inline constexpr int IDS_MENU_RECORDER_CLOSE_TRAY = 950;
inline constexpr int IDS_MENU_RECORDER_RIP_DISC = 951;
inline constexpr int IDS_MENU_RECORDER_SETTINGS = 953;
inline constexpr int IDS_MENU_RECORDER_TEST_WRITE_VOLUME = 954;
inline constexpr int IDS_MENU_RECORDER_WRITE_PROJECT = 956;
inline constexpr int IDS_MENU_RECORDER_WRITE_VOLUME = 957;
inline constexpr int IDS_MENU_RECORDER_TEST_WRITE_PROJECT = 958;
inline constexpr int IDS_MENU_MASTERING_DISC_TO_DDP = 959;
inline constexpr int IDS_MENU_MASTERING_DISC_TO_TAPE = 960;
inline constexpr int IDS_MENU_MASTERING_SEND_DDP = 961;
inline constexpr int IDS_MENU_MASTERING_FTP_SETTINGS = 962;
inline constexpr int IDS_MENU_MASTERING_RESTORE_TAPE = 963;
inline constexpr int IDS_MENU_MASTERING_SETTINGS = 964;
inline constexpr int IDS_MENU_MASTERING_VERIFY_DDP = 965;
inline constexpr int IDS_MENU_MASTERING_PROJECT_TO_DDP = 966;
inline constexpr int IDS_MENU_MASTERING_WRITE_TO_TAPE = 967;
inline constexpr int IDS_MENU_FILE_AUDIO_EDITOR = 970;
inline constexpr int IDS_MENU_VIEW_SHOW_PROJECTBAR = 978;
inline constexpr int IDS_MENU_VIEW_REFRESH = 979;
inline constexpr int IDS_MENU_VIEW_SHOW_LOG = 980;
inline constexpr int IDS_MENU_EDIT = 984;
inline constexpr int IDS_MENU_FILE = 986;
inline constexpr int IDS_MENU_HELP = 987;
// The Audio menu title and its items come from the 1224 range, apart from the other menu titles.
inline constexpr int IDS_MENU_AUDIO = 1224;
inline constexpr int IDS_MENU_AUDIO_CONVERT_FILES = 1225;
inline constexpr int IDS_MENU_AUDIO_ENCODER_SETTINGS = 1227;
inline constexpr int IDS_MENU_JUKEBOX = 988;
inline constexpr int IDS_MENU_PROJECT = 990;
inline constexpr int IDS_MENU_RECORDER = 991;
inline constexpr int IDS_MENU_MASTERING = 992;
inline constexpr int IDS_MENU_WINDOW = 995;
// The using-declaration brings the common id into this namespace, so shell code names it the same
// way as the ids defined here.
inline constexpr int IDS_INITIALIZATION = 1101;
using app::IDS_INITIALIZING_DEVICES;
inline constexpr int IDS_RUNNING_FILE = 1105;
// The start window's texts run from 1164 to 1169, separate from the start window's template id
// 1212.
inline constexpr int IDS_WELCOME_APPEND = 1164;
inline constexpr int IDS_WELCOME_CAPTION = 1165;
inline constexpr int IDS_WELCOME_COPY_DISC = 1166;
inline constexpr int IDS_WELCOME_NEW = 1167;
inline constexpr int IDS_WELCOME_OPEN = 1168;
inline constexpr int IDS_WELCOME_SHOW_AT_START = 1169;
// Tip texts for the project bar and the menus, numbered from 1174 on.
inline constexpr int IDS_TIP_PROJECT_TYPE = 1174;
inline constexpr int IDS_TIP_CREATE_PROJECT = 1175;
inline constexpr int IDS_TIP_VIEW_DISC = 1176;
inline constexpr int IDS_TIP_EDIT_PROJECT = 1177;
inline constexpr int IDS_TIP_EDIT_COPY_TO_PROJECT = 1178;
inline constexpr int IDS_TIP_EDIT_NEW_FOLDER = 1180;
inline constexpr int IDS_TIP_VIEW_DELETE_TRACK = 1182;
inline constexpr int IDS_TIP_VIEW_EXPLORER = 1186;
inline constexpr int IDS_TIP_FILE_APPEND_SESSION = 1187;
inline constexpr int IDS_TIP_FILE_CLOSE_PROJECT = 1188;
inline constexpr int IDS_TIP_FILE_DELETE_PROJECT = 1189;
inline constexpr int IDS_TIP_FILE_NEW_PROJECT = 1190;
inline constexpr int IDS_TIP_FILE_OPEN_PROJECT = 1191;
inline constexpr int IDS_TIP_JUKEBOX_CONTROL = 1195;
inline constexpr int IDS_TIP_RECORDER_COPY_DISC = 1196;
inline constexpr int IDS_TIP_RECORDER_DISC_INFO = 1197;
inline constexpr int IDS_TIP_RECORDER_ERASE_DISC = 1198;
inline constexpr int IDS_TIP_PROJECT_SETTINGS = 1202;
inline constexpr int IDS_TIP_RECORDER_TEST_WRITE_PROJECT = 1204;
inline constexpr int IDS_TIP_RECORDER_WRITE_PROJECT = 1206;
// A command tried while the audio editor holds one of the project's tracks.
inline constexpr int IDS_EDITOR_HOLDS_PROJECT = 3437;
// The settings file could not be written: its name and why.
inline constexpr int IDS_SETTINGS_NOT_SAVED = 3993;

}  // namespace shell

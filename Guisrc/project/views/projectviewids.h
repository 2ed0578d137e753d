#pragma once
// UI text numbers of the project's views: the file list's columns, status
// text, context menus and messages. The main frame's menus show the view
// items' labels too and take their names from here.

#include <app/common/commonids.h>

namespace project {

// Busy windows of the file list.
inline constexpr int IDS_REMOVING_FILES = 240;
inline constexpr int IDS_REMOVING_FILES_BUSY = 241;

// Drops and adding.
inline constexpr int IDS_ADD_VIDEO_TS_FIRST = 706;
inline constexpr int IDS_NO_FOLDERS_ON_AUDIO_TRACK = 1262;
inline constexpr int IDS_ASK_ADD_TO_TRACK = 1261;
inline constexpr int IDS_ASK_LOAD_CDA = 1258;
inline constexpr int IDS_CD_TRACK_COPY = 1265;
inline constexpr int IDS_NOT_AUDIO_FILE = 1284;
inline constexpr int IDS_NOT_LOADED_NO_SPACE = 1290;
inline constexpr int IDS_IMPORT_VIDEO_TS_FOLDER_ONLY = 1275;
inline constexpr int IDS_IMPORT_VIDEO_TS_ONE_ONLY = 1276;
inline constexpr int IDS_VIDEO_TS_NOT_DELETED = 1283;

// Columns, rows and the status text.
inline constexpr int IDS_COL_NAME = 1282;
using app::IDS_COL_SIZE;
inline constexpr int IDS_COL_TYPE = 1303;
inline constexpr int IDS_COL_MODIFIED = 1280;
inline constexpr int IDS_COL_START_SECTOR = 1295;
inline constexpr int IDS_COL_ATTRIBUTES = 1260;
inline constexpr int IDS_COL_NEW_OLD = 1259;
inline constexpr int IDS_COL_RR_MODE = 1289;
inline constexpr int IDS_COL_RR_OWNER = 1293;
inline constexpr int IDS_COL_RR_GROUP = 1292;
inline constexpr int IDS_COL_IMAGE_NAME = 1286;
inline constexpr int IDS_COL_TRACK_TYPE = 1301;
inline constexpr int IDS_COL_TRACK_SIZE = 1298;
inline constexpr int IDS_COL_SECTOR_SIZE = 1294;
inline constexpr int IDS_HIDDEN_MARK = 789;
inline constexpr int IDS_NEW_ENTRY = 802;
inline constexpr int IDS_PREVIOUS_SESSION = 1287;
using app::IDS_MEGABYTES;
inline constexpr int IDS_FREE_SPACE = 1248;

// New folders, renaming and the other changes.
inline constexpr int IDS_FOLDER_BASE = 784;
inline constexpr int IDS_RENAME_EXISTS = 1288;
inline constexpr int IDS_RENAME_FAILED = 1240;
inline constexpr int IDS_NAME_REFUSED = 1241;
inline constexpr int IDS_NOT_ADDED = 1242;
inline constexpr int IDS_CANNOT_READ_PATH = 1243;
inline constexpr int IDS_NOT_REMOVED = 1244;
inline constexpr int IDS_RR_NOT_CHANGED = 1245;
inline constexpr int IDS_FOLDER_NOT_MADE = 1246;
inline constexpr int IDS_NOT_RELOADED = 1247;
inline constexpr int IDS_RR_MULTIPLE = 1281;
inline constexpr int IDS_RR_TITLE = 1291;
inline constexpr int IDS_RR_CHANGING = 1267;
inline constexpr int IDS_RR_FOR = 1274;

// The context menus' items; the main frame's menus label these commands
// with the same texts.
inline constexpr int IDS_TIP_VIEW_LEVEL_UP = 1161;
inline constexpr int IDS_MENU_VIEW = 994;
inline constexpr int IDS_MENU_VIEW_LARGE_ICONS = 974;
inline constexpr int IDS_MENU_VIEW_SMALL_ICONS = 976;
inline constexpr int IDS_MENU_VIEW_LIST = 975;
inline constexpr int IDS_MENU_VIEW_DETAILS = 973;
inline constexpr int IDS_MENU_NEW_DIRECTORY = 1150;
inline constexpr int IDS_MENU_RENAME = 1156;
using app::IDS_MENU_DELETE;
inline constexpr int IDS_MENU_RESTORE = 1157;
inline constexpr int IDS_MENU_SELECT_ALL = 1159;
inline constexpr int IDS_MENU_VIEW_PLAY = 1153;
inline constexpr int IDS_MENU_EDIT_ROCK_RIDGE_PROPERTIES = 902;
inline constexpr int IDS_MENU_AUDIO_FILTERS = 1137;
inline constexpr int IDS_MENU_DECLICK = 1144;

// The project tree's labels and context menus; the main frame's menus
// label the track commands with the same texts.
using app::IDS_TREE_SESSION;
inline constexpr int IDS_MENU_VIEW_CLEAR_TRACK = 891;
inline constexpr int IDS_MENU_VIEW_DELETE_TRACK = 896;
inline constexpr int IDS_MENU_VIEW_TRACK_ISRC = 905;
inline constexpr int IDS_MENU_VIEW_TRACK_PAUSE = 906;
inline constexpr int IDS_MENU_PROJECT_CONVERT_TRACK = 937;
inline constexpr int IDS_MENU_CLEAR_CONTENTS = 1138;
inline constexpr int IDS_MENU_CONVERT_TO_PHYSICAL = 1139;
inline constexpr int IDS_MENU_CREATE_NEW_TRACK = 1143;
inline constexpr int IDS_MENU_IMPORT_VIDEO_TS = 1149;
inline constexpr int IDS_MENU_PROPERTIES = 1154;
inline constexpr int IDS_MENU_TRACK_PROPERTIES = 1160;
inline constexpr int IDS_MENU_VERIFY_CONTENTS = 1162;

// The track list's columns and context menus.
using app::IDS_COL_TRACK_KIND;
inline constexpr int IDS_COL_LENGTH = 796;
inline constexpr int IDS_COL_TRACK_TIME = 1299;
// The time column's header on DVD, HD DVD and Blu-ray, where it counts sectors.
inline constexpr int IDS_COL_SECTORS = 3135;
inline constexpr int IDS_COL_PAUSE = 810;
inline constexpr int IDS_COL_TRACK_TITLE = 1300;
inline constexpr int IDS_COL_ARTIST = 1296;
using app::IDS_COL_ISRC;
inline constexpr int IDS_MENU_VIEW_NEW_TRACK = 894;
inline constexpr int IDS_MENU_EDIT_SELECT_ALL = 903;
inline constexpr int IDS_MENU_VIEW_PAUSE_ALL_TRACKS = 904;
inline constexpr int IDS_MENU_PROJECT_VERIFY_TRACK = 939;
inline constexpr int IDS_MENU_CONVERT_TRACK_TO_PHYSICAL = 1140;
inline constexpr int IDS_MENU_VERIFY_TRACK = 1163;
inline constexpr int IDS_AUDIO_CD_FULL = 1249;
inline constexpr int IDS_PROJECT_OVERFULL = 3845;
inline constexpr int IDS_NO_FOLDERS_IN_TRACK_LIST = 1263;
inline constexpr int IDS_PLAYLIST_UNREADABLE = 3018;
inline constexpr int IDS_TRACK_NOT_READ = 3020;

// The explorer panes: the host's folders and files above the project.
inline constexpr int IDD_EXPLORER_LIST = 1111;
inline constexpr int IDC_EXPLORER_LIST_FILES = 5074;
inline constexpr int IDD_EXPLORER_TREE = 1112;
inline constexpr int IDC_EXPLORER_TREE_FOLDERS = 5076;
inline constexpr int IDC_EXPLORER_TREE_REFRESH = 5080;

}  // namespace project

#pragma once
// The program's command, bar and indicator ids: menu and accelerator
// resource 1356 (IDR_MAINFRAME), the docking bars and the status bar panes.
// Commands of the layer's own (ID_HELP, ID_CONTEXT_HELP) are in
// <kelnui/wintypes.h>.

namespace res {

inline constexpr int IDR_MAINFRAME = 1356;

// The main window's toolbar and status bar, the docking bars and the
// project bar.
inline constexpr int ID_MAIN_TOOLBAR = 0xE800;
inline constexpr int ID_STATUS_BAR = 0xE801;
inline constexpr int ID_PROJECT_BAR = 1166;
inline constexpr int ID_JUKEBOX_BAR = 59424;
inline constexpr int ID_DEVICE_BAR = 59425;
inline constexpr int ID_LOG_BAR = 59426;

// Commands of the main menu, its accelerators and the toolbar. The
// frame's own handlers are in mainframe_commands.cpp; a command nobody
// handles shows disabled.
// File menu.
inline constexpr int ID_FILE_NEW_PROJECT = 32903;
inline constexpr int ID_FILE_OPEN_PROJECT = 32907;
inline constexpr int ID_FILE_APPEND_SESSION = 32893;
inline constexpr int ID_FILE_CLOSE_PROJECT = 32899;
inline constexpr int ID_FILE_DELETE_PROJECT = 32901;
inline constexpr int ID_FILE_ADD_TO_FPW_DISC = 32894;
inline constexpr int ID_FILE_OPEN_DISC_IMAGE = 32908;
inline constexpr int ID_FILE_GENERATE_LOG = 32902;
inline constexpr int ID_FILE_RUN_BATCH = 32895;
inline constexpr int ID_FILE_RUN_COMMAND = 32900;
inline constexpr int ID_FILE_PREFERENCES = 32964;
inline constexpr int ID_FILE_AUDIO_EDITOR = 33016;
inline constexpr int ID_APP_EXIT = 57665;

// Edit menu.
inline constexpr int ID_EDIT_NEW_FOLDER = 32853;
inline constexpr int ID_EDIT_RENAME_FILE = 32875;
inline constexpr int ID_EDIT_DELETE = 32856;
inline constexpr int ID_EDIT_ROCK_RIDGE_PROPERTIES = 32878;
inline constexpr int ID_EDIT_SELECT_ALL = 32880;
inline constexpr int ID_EDIT_RESTORE_FILES = 32877;
inline constexpr int ID_EDIT_COPY_TO_PROJECT = 32852;

// View menu (the project views' commands), and the views' own.
inline constexpr int ID_VIEW_PLAY = 32873;
// The file list's declick tool, in its context menu's "Audio filters".
inline constexpr int ID_VIEW_DECLICK = 32855;
inline constexpr int ID_VIEW_TRACK_PAUSE = 32882;
inline constexpr int ID_VIEW_PAUSE_ALL_TRACKS = 32883;
inline constexpr int ID_VIEW_TRACK_ISRC = 32885;
inline constexpr int ID_VIEW_EDIT_CDTEXT = 32862;
inline constexpr int ID_VIEW_EDIT_AUDIO_TRACK = 32861;
inline constexpr int ID_VIEW_SET_ARTIST_ALL = 32881;
inline constexpr int ID_VIEW_IMPORT_AUDIO_TS = 32868;
inline constexpr int ID_VIEW_IMPORT_VIDEO_TS = 32869;
inline constexpr int ID_VIEW_NEW_TRACK = 32854;
inline constexpr int ID_VIEW_DELETE_TRACK = 32859;
inline constexpr int ID_VIEW_CLEAR_TRACK = 32851;
inline constexpr int ID_VIEW_LEVEL_UP = 32863;
inline constexpr int ID_VIEW_LARGE_ICONS = 33031;
inline constexpr int ID_VIEW_SMALL_ICONS = 33032;
inline constexpr int ID_VIEW_LIST = 59410;
inline constexpr int ID_VIEW_DETAILS = 59411;
inline constexpr int ID_VIEW_REFRESH = 33033;
inline constexpr int ID_VIEW_EXPLORER = 32892;
inline constexpr int ID_VIEW_DISC = 33029;

// Project menu.
inline constexpr int ID_PROJECT_VOLUME_PROPERTIES = 32976;
// The project bar's Settings button: the volume properties of the document.
inline constexpr int ID_PROJECT_SETTINGS = 5072;
inline constexpr int ID_PROJECT_TRACK_PROPERTIES = 32973;
inline constexpr int ID_PROJECT_CONVERT_TO_PHYSICAL = 32975;
inline constexpr int ID_PROJECT_CONVERT_TRACK = 32972;
inline constexpr int ID_PROJECT_VERIFY = 32977;
inline constexpr int ID_PROJECT_VERIFY_TRACK = 32974;

// Recorder menu.
inline constexpr int ID_RECORDER_WRITE_PROJECT = 32978;
inline constexpr int ID_RECORDER_TEST_WRITE_PROJECT = 32971;
inline constexpr int ID_RECORDER_OPEN_TRAY = 32982;
inline constexpr int ID_RECORDER_CLOSE_TRAY = 32989;
inline constexpr int ID_RECORDER_DISC_INFO = 32981;
inline constexpr int ID_RECORDER_RIP_DISC = 32990;
inline constexpr int ID_RECORDER_COPY_DISC = 32980;
inline constexpr int ID_RECORDER_COPY_IMAGE = 33500;
inline constexpr int ID_RECORDER_TEST_WRITE_VOLUME = 32994;
inline constexpr int ID_RECORDER_WRITE_VOLUME = 32995;
inline constexpr int ID_RECORDER_WRITE_BINCUE = 32984;  // in no menu
inline constexpr int ID_RECORDER_CLOSE_SESSION = 32986;
inline constexpr int ID_RECORDER_ERASE_DISC = 32983;
inline constexpr int ID_RECORDER_FORMAT_DISC = 32987;
inline constexpr int ID_RECORDER_SETTINGS = 32993;
inline constexpr int ID_CANCEL_ACTION = 32979;

// Jukebox menu.
inline constexpr int ID_JUKEBOX_MEDIA_SCAN = 32954;
inline constexpr int ID_JUKEBOX_CONTROL = 32953;
inline constexpr int ID_JUKEBOX_SETTINGS = 32955;

// Mastering menu.
inline constexpr int ID_MASTERING_WRITE_TO_TAPE = 33100;
inline constexpr int ID_MASTERING_PROJECT_TO_DDP = 33102;
inline constexpr int ID_MASTERING_DISC_TO_TAPE = 33106;
inline constexpr int ID_MASTERING_DISC_TO_DDP = 33105;
inline constexpr int ID_MASTERING_VERIFY_DDP = 33011;
inline constexpr int ID_MASTERING_DDP_TO_DISC = 33110;
inline constexpr int ID_MASTERING_SEND_DDP = 33115;
inline constexpr int ID_MASTERING_FTP_SETTINGS = 33116;
inline constexpr int ID_MASTERING_RESTORE_TAPE = 33200;
inline constexpr int ID_MASTERING_SETTINGS = 33210;

// Audio menu.
inline constexpr int ID_AUDIO_CONVERT_FILES = 33060;
inline constexpr int ID_AUDIO_ENCODER_SETTINGS = 33061;

// The audio conversion window's context menus (1349 the explorer's file
// list, 1350 its folder tree, 1351 the conversion list).
inline constexpr int ID_AUDCONV_ADD_ALL_FILES = 32812;
inline constexpr int ID_AUDCONV_ADD_SELECTED_FILES = 32814;
inline constexpr int ID_AUDCONV_HIDE_UNSUPPORTED = 32815;
inline constexpr int ID_AUDCONV_PLAY_FILE = 32816;
inline constexpr int ID_AUDCONV_ADD_FOLDER = 32817;
inline constexpr int ID_AUDCONV_ADD_FOLDER_RECURSIVE = 32818;
inline constexpr int ID_AUDCONV_CLEAR_FILES = 32819;
inline constexpr int ID_AUDCONV_CLEAR_STATES = 32820;
inline constexpr int ID_AUDCONV_PLAY_CONVERTED = 32821;
inline constexpr int ID_AUDCONV_PLAY_ORIGINAL = 32822;
inline constexpr int ID_AUDCONV_REMOVE_SELECTION = 32824;

// Window menu.
inline constexpr int ID_WINDOW_SELECT_DEVICE = 33034;
inline constexpr int ID_VIEW_SHOW_PROJECTBAR = 33038;
inline constexpr int ID_VIEW_SHOW_LOG = 33037;

// The booklet and inlay print window's toolbar.
inline constexpr int ID_PRINT_BOOKLET = 32830;
inline constexpr int ID_PRINT_INLAY = 32831;
inline constexpr int ID_PRINT_PRINT = 32832;

// Help menu.
inline constexpr int ID_HELP_MANUAL = 32924;
inline constexpr int ID_HELP_CONTEXT_HELP = 32923;
inline constexpr int ID_HELP_UPDATES = 32925;
inline constexpr int ID_APP_ABOUT = 57664;

inline constexpr int ID_LOG_WINDOW_SETTINGS = 33035;  // sent by no menu item

// Commands of the frame's map that no menu item sends.
inline constexpr int ID_MOUNT_IMAGE = 32896;
inline constexpr int ID_SCSI_DISK_SETTINGS = 32962;
inline constexpr int ID_ADVANCED_READ_SETTINGS = 32963;
inline constexpr int ID_SELECT_DEVICE = 32992;
inline constexpr int ID_HELP_INDEX = 57666;  // the help contents; no viewer here

// Status bar panes.
inline constexpr unsigned ID_SEPARATOR = 0;
inline constexpr unsigned ID_INDICATOR_SUBACTION = 32998;
inline constexpr unsigned ID_INDICATOR_FREE = 32999;
inline constexpr unsigned ID_INDICATOR_WRITEMETHOD = 33000;

// The audio editor's window: menus 1347 (stand-alone) and 1348 (editing a
// track), toolbar 1346 and its three status panes.
inline constexpr int ID_AE_FILE_NEW = 32782;
inline constexpr int ID_AE_FILE_OPEN = 32783;
inline constexpr int ID_AE_FILE_SAVE = 32784;
inline constexpr int ID_AE_FILE_SAVE_AND_CLOSE = 32785;
inline constexpr int ID_AE_FILE_SAVE_AS = 32786;
inline constexpr int ID_AE_FILE_SPLIT_AT_MARKERS = 33220;
inline constexpr int ID_AE_FILE_CLOSE = 32781;
inline constexpr int ID_AE_EDIT_COPY = 32775;
inline constexpr int ID_AE_EDIT_CUT = 32776;
inline constexpr int ID_AE_EDIT_DELETE = 32777;
inline constexpr int ID_AE_EDIT_PASTE = 32778;
inline constexpr int ID_AE_EDIT_REDO = 32779;
inline constexpr int ID_AE_EDIT_UNDO = 32780;
inline constexpr int ID_AE_VIEW_ZOOM_FULL = 32808;
inline constexpr int ID_AE_VIEW_ZOOM_IN = 32809;
inline constexpr int ID_AE_VIEW_ZOOM_OUT = 32810;
inline constexpr int ID_AE_ACTION_PAUSE = 32802;
inline constexpr int ID_AE_ACTION_PLAY = 32803;
inline constexpr int ID_AE_ACTION_RECORD = 32804;
inline constexpr int ID_AE_ACTION_STOP = 32805;
inline constexpr int ID_AE_TRANSFORM_AMPLIFY = 32788;
inline constexpr int ID_AE_TRANSFORM_AMPLIFY_DOWN = 32789;
inline constexpr int ID_AE_TRANSFORM_AMPLIFY_UP = 32790;
inline constexpr int ID_AE_TRANSFORM_FADE = 32791;
inline constexpr int ID_AE_TRANSFORM_FADE_IN = 32792;
inline constexpr int ID_AE_TRANSFORM_FADE_OUT = 32793;
inline constexpr int ID_AE_TRANSFORM_INVERT = 32794;
inline constexpr int ID_AE_TRANSFORM_SILENCE = 32795;
inline constexpr int ID_AE_TRANSFORM_NORMALIZE = 32797;
inline constexpr int ID_AE_TRANSFORM_REVERSE = 32799;
inline constexpr int ID_AE_TRANSFORM_STRETCH = 32800;
inline constexpr int ID_AE_OPTIONS_SETTINGS = 32801;
inline constexpr int ID_AE_SETTINGS = 33017;
inline constexpr unsigned ID_AE_INDICATOR_OPERATION = 32773;
inline constexpr unsigned ID_AE_INDICATOR_POSITION = 32806;
inline constexpr unsigned ID_AE_INDICATOR_SELECTION = 32807;

// The disc information dialog's context menus.
inline constexpr int ID_DISCINFO_APPEND = 32837;
inline constexpr int ID_DISCINFO_COPY_TRACK = 32838;
inline constexpr int ID_DISCINFO_EJECT = 32839;
inline constexpr int ID_DISCINFO_REFRESH = 32840;
inline constexpr int ID_DISCINFO_RETRACT = 32841;

// The disc information list's context menu.
inline constexpr int ID_DISCVIEW_EJECT = 32846;
inline constexpr int ID_DISCVIEW_REFRESH = 32847;
inline constexpr int ID_DISCVIEW_RETRACT = 32848;
inline constexpr int ID_DISCVIEW_SET_ALBUM = 32849;
inline constexpr int ID_DISCVIEW_SET_ARTIST = 32850;

}  // namespace res

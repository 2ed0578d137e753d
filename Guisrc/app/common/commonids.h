#pragma once
// UI text numbers of the texts that windows of several concerns show
// (buttons, message titles) and of the type names this folder gives. A text
// that one concern alone shows is named in that concern's ids header.

namespace app {

inline constexpr int IDS_UNKNOWN_TYPE = 54;
inline constexpr int IDS_CANCEL = 83;
inline constexpr int IDS_CANCEL_MNEMONIC = 84;
inline constexpr int IDS_HELP = 87;
// Write methods, named by the new-project pages and the recorder settings.
inline constexpr int IDS_DISC_AT_ONCE = 107;
inline constexpr int IDS_TRACK_AT_ONCE = 116;
inline constexpr int IDS_OK = 89;
inline constexpr int IDS_OK_MNEMONIC = 90;
inline constexpr int IDS_NO = 718;
inline constexpr int IDS_YES = 719;
inline constexpr int IDS_TITLE_ERROR = 722;
inline constexpr int IDS_TITLE_MESSAGE = 723;
inline constexpr int IDS_TITLE_QUESTION = 724;
inline constexpr int IDS_TITLE_WARNING = 725;
inline constexpr int IDS_CLOSE = 768;
// The question before files the user has are replaced: one file, several
// (a list), and the count of those the list leaves out.
inline constexpr int IDS_FILE_EXISTS_REPLACE = 3970;
inline constexpr int IDS_FILES_EXIST_REPLACE = 3631;
inline constexpr int IDS_AND_MORE_FILES = 3971;
// "Error": a failed read in the disc information, a jukebox that cannot be read.
inline constexpr int IDS_ERROR = 3623;
// "&Refresh Info": the jukebox bar's and the track copy's button.
inline constexpr int IDS_REFRESH_INFO = 1155;
// The Delete button and menu item of lists.
inline constexpr int IDS_MENU_DELETE = 1147;
inline constexpr int IDS_NO_DISC_LOADED = 805;
// "Disc Information": the disc windows' captions and headings.
inline constexpr int IDS_DISC_INFO = 730;
// A disc's tracks as the copy and disc information lists show them.
inline constexpr int IDS_COL_TIME = 819;
inline constexpr int IDS_TRACK_KIND_AUDIO = 178;
inline constexpr int IDS_TRACK_KIND_MODE1 = 193;
inline constexpr int IDS_TRACK_KIND_MODE2 = 194;
// Shown by the closing-session progress and by the document when a close fails.
inline constexpr int IDS_PROGRESS_CLOSING_SESSION = 337;
inline constexpr int IDS_TYPE_EMPTY = 781;
inline constexpr int IDS_TYPE_MIXED_MODE = 800;
inline constexpr int IDS_TRACK_AUDIO = 1209;
inline constexpr int IDS_TRACK_AUDIO_ISO_UDF = 1210;
inline constexpr int IDS_TRACK_CDI = 1211;
inline constexpr int IDS_TRACK_CDROM_XA = 1212;
inline constexpr int IDS_TRACK_DATA_ISO = 1213;
inline constexpr int IDS_TRACK_DATA_ISO_UDF = 1214;
inline constexpr int IDS_TRACK_DATA_UDF = 1215;
inline constexpr int IDS_TRACK_VIDEO_ISO_UDF = 1216;

// Disc and track words that the disc information windows and the copy of a
// disc's tracks share with the project's lists and the recorder settings.
inline constexpr int IDS_COL_SIZE = 816;
inline constexpr int IDS_MEGABYTES = 798;
inline constexpr int IDS_TREE_SESSION = 814;
inline constexpr int IDS_COL_TRACK_KIND = 822;
inline constexpr int IDS_COL_ISRC = 792;
inline constexpr int IDS_MB = 740;
inline constexpr int IDS_TRACK = 820;
inline constexpr int IDS_FIXED_PACKETS = 115;
inline constexpr int IDS_VARIABLE_PACKETS = 119;
// Save dialogs' button and filter.
inline constexpr int IDS_CREATE_BUTTON = 144;
inline constexpr int IDS_FILTER_ALL = 640;
// The status of the device windows while they set themselves up after showing.
inline constexpr int IDS_INITIALIZING_DEVICES = 1102;
// A background job whose thread could not be made.
inline constexpr int IDS_JOB_NOT_STARTED = 3472;

}  // namespace app

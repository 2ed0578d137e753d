/*
 * Numbers of dialog templates (IDD_), controls (IDC_) and UI texts (IDS_) for the disc operations,
 * grouped by the window that uses them. A few text numbers from the common ids are brought into
 * this namespace by using-declarations, so discops code names them unqualified. Text numbers are
 * passed to UiText, as BuildViewPropertyRows and BuildViewTrackRows do. Within a group the values
 * are not in numeric order, and nothing here checks that two names differ in value, so a new
 * number needs a search of the whole list.
 */
#pragma once
// Dialog template, control and UI text numbers of the disc operations: the
// disc information dialog and the texts that describe a disc.

#include <app/common/commonids.h>

namespace discops {

using app::IDS_COL_TIME;
using app::IDS_DISC_INFO;
using app::IDS_NO_DISC_LOADED;
using app::IDS_REFRESH_INFO;
using app::IDS_TRACK_KIND_AUDIO;
using app::IDS_TRACK_KIND_MODE1;
using app::IDS_TRACK_KIND_MODE2;

// The disc information dialog.
inline constexpr int IDD_DISC_INFO_ADV = 1099;
// Controls of the disc information dialog, from 4434 to 4443 with 4439 and 4441 not named here,
// and the frame apart at 4750.
inline constexpr int IDC_DISC_INFO_ADV_APPEND = 4434;
inline constexpr int IDC_DISC_INFO_ADV_CDTEXT = 4435;
inline constexpr int IDC_DISC_INFO_ADV_ISRC = 4436;
inline constexpr int IDC_DISC_INFO_ADV_COPY = 4437;
inline constexpr int IDC_DISC_INFO_ADV_ERASE = 4438;
inline constexpr int IDC_DISC_INFO_ADV_LIST = 4440;
inline constexpr int IDC_DISC_INFO_ADV_REFRESH = 4442;
inline constexpr int IDC_DISC_INFO_ADV_TREE = 4443;
inline constexpr int IDC_DISC_INFO_ADV_FRAME = 4750;

// Medium words of the disc description.
inline constexpr int IDS_DISC_AUDIO = 179;
// The medium words run 179 to 199 with several numbers in between not named in this file.
inline constexpr int IDS_DISC_BLANK = 180;
inline constexpr int IDS_DISC_CDI = 182;
inline constexpr int IDS_DISC_CDROM_XA = 184;
inline constexpr int IDS_DISC_DUAL_LAYER_OTP = 185;
inline constexpr int IDS_DISC_DUAL_LAYER_PTP = 186;
inline constexpr int IDS_DISC_REGION = 196;
inline constexpr int IDS_DISC_SINGLE_LAYER = 199;

// Labels of the property rows.
inline constexpr int IDS_PROP_APPENDABLE = 766;
// BuildViewPropertyRows labels its ten add rows with IDS_PROP_MEDIUM_TYPE, DISC_SIZE, SESSIONS,
// TRACKS, ERASABLE, OVERWRITABLE, APPENDABLE, MCN, FIRST_WRITABLE and LEAD_OUT.
inline constexpr int IDS_PROP_DISC_SIZE = 773;
inline constexpr int IDS_PROP_ERASABLE = 782;
inline constexpr int IDS_PROP_FIRST_WRITABLE = 783;
inline constexpr int IDS_PROP_FREE_SECTORS = 787;
inline constexpr int IDS_PROP_FREE_SPACE = 788;
inline constexpr int IDS_PROP_LEAD_OUT = 795;
inline constexpr int IDS_PROP_MEDIUM_TYPE = 799;
// IDS_PROP_YES and IDS_PROP_NO serve as values, not labels: the appendable row shows one of them
// by IsAppendable.
inline constexpr int IDS_PROP_NO = 804;
// The MCN row shows this text when the catalog code field gives an empty string.
inline constexpr int IDS_NOT_AVAILABLE = 806;
// Despite the group, IDS_COL_TRACK_COUNT, IDS_COL_START and IDS_COL_VALUE carry the COL prefix,
// and IDS_SESSION_UNFINISHED sits among the labels.
inline constexpr int IDS_COL_TRACK_COUNT = 807;
inline constexpr int IDS_PROP_SESSIONS = 815;
inline constexpr int IDS_COL_START = 817;
inline constexpr int IDS_PROP_TRACKS = 821;
inline constexpr int IDS_SESSION_UNFINISHED = 823;
inline constexpr int IDS_PROP_MCN = 824;
inline constexpr int IDS_PROP_USED_SPACE = 825;
inline constexpr int IDS_COL_VALUE = 826;
inline constexpr int IDS_PROP_YES = 833;
// From 3600 on the numbers run in one block to 3622; of these BuildViewPropertyRows uses only
// IDS_PROP_OVERWRITABLE.
inline constexpr int IDS_PROP_OVERWRITABLE = 3600;
inline constexpr int IDS_PROP_FILE_SYSTEMS = 3601;
inline constexpr int IDS_PROP_WRITE_PROTECTION = 3602;
inline constexpr int IDS_PROP_ACTIVATED = 3603;
inline constexpr int IDS_PROP_PART_VERSION = 3604;
inline constexpr int IDS_PROP_LAYERS = 3605;
inline constexpr int IDS_PROP_SINGLE_LAYER = 3606;
inline constexpr int IDS_PROP_DUAL_LAYER_PTP = 3607;
inline constexpr int IDS_PROP_DUAL_LAYER_OTP = 3608;
inline constexpr int IDS_PROP_DUAL_LAYER = 3609;
inline constexpr int IDS_PROP_PHYS_START = 3610;
inline constexpr int IDS_PROP_PHYS_END = 3611;
inline constexpr int IDS_PROP_LAYER0_END = 3612;
inline constexpr int IDS_PROP_LAYER_BREAK = 3613;
inline constexpr int IDS_PROP_LAYER0_START = 3614;
inline constexpr int IDS_PROP_LAYER1_START = 3615;
inline constexpr int IDS_PROP_LAYER_BREAK_PHYS = 3616;
inline constexpr int IDS_PROP_CDTEXT_INFO = 3617;
inline constexpr int IDS_CDTEXT_TITLE = 3618;
inline constexpr int IDS_CDTEXT_PERFORMER = 3619;
inline constexpr int IDS_CDTEXT_SONGWRITER = 3620;
inline constexpr int IDS_CDTEXT_COMPOSER = 3621;
inline constexpr int IDS_CDTEXT_ARRANGER = 3622;

// The busy window of a disc read: "Reading Disc Information...".
inline constexpr int IDS_READING_DISC_INFO = 237;

// The dialog's buttons, menus, copy and append texts.
inline constexpr int IDS_ISRC_TIP = 289;
inline constexpr int IDS_ERASE_CAPTION = 312;
// IDS_COPY_TRACK_TITLE (260) and IDS_CREATE_IN_LABEL (151) follow 312, and IDS_READING_TRACK_TEXT
// follows 282: this group is not sorted.
inline constexpr int IDS_COPY_TRACK_TITLE = 260;
inline constexpr int IDS_CREATE_IN_LABEL = 151;
inline constexpr int IDS_APPEND_TO_DISC = 277;
inline constexpr int IDS_APPEND_CLOSES_PROJECT = 279;
inline constexpr int IDS_DEFAULT_TRACK_NAME = 281;
inline constexpr int IDS_ONE_TRACK_ONLY = 282;
inline constexpr int IDS_READING_TRACK_TEXT = 238;
inline constexpr int IDS_READING_TRACK = 239;
inline constexpr int IDS_SAVING_TRACK = 242;
inline constexpr int IDS_APPEND_TO = 1136;
inline constexpr int IDS_COPY_TRACK = 1141;
inline constexpr int IDS_EJECT_TRAY = 1148;
inline constexpr int IDS_CLOSE_TRAY = 1158;
// The button and toggle texts run 3624 to 3632; 3631 is not named in this file.
inline constexpr int IDS_COPY_TRACK_BUTTON = 3624;
inline constexpr int IDS_ERASE_BUTTON = 3625;
inline constexpr int IDS_ISRC_ON = 3626;
inline constexpr int IDS_ISRC_OFF = 3627;
inline constexpr int IDS_CDTEXT_ON = 3628;
inline constexpr int IDS_CDTEXT_OFF = 3629;
inline constexpr int IDS_CDTEXT_TIP = 3630;
inline constexpr int IDS_COPY_FAILED = 3632;

// The disc information list of the project window.
inline constexpr int IDS_DISC_MASTERED = 772;
// With IDS_DISC_MASTERED above, these fill gaps in the list. BuildViewTrackRows shows the title
// and artist texts when titles are not valid, and puts IDS_ALBUM_ID before the decimal disc id, so
// disc id 42 gives that text followed by "42".
inline constexpr int IDS_UNKNOWN_TITLE = 3633;
inline constexpr int IDS_UNKNOWN_ARTIST = 3634;
inline constexpr int IDS_ALBUM_ID = 3635;

// Multiple copies on several recorders.
inline constexpr int IDD_COPY_MULTI_DISC = 1520;
inline constexpr int IDC_COPY_MULTI_PROGRESS = 5054;
inline constexpr int IDC_COPY_MULTI_COUNT = 6400;
// The run's texts start at 3113 and skip to 3131 and 3132 below.
inline constexpr int IDS_MULTI_COPY_TITLE = 3113;
inline constexpr int IDS_LOAD_ANOTHER_DISC = 3115;
inline constexpr int IDS_MULTI_COPY_FAILED = 3116;
inline constexpr int IDS_MULTI_COPY_FINISHED = 3117;
inline constexpr int IDS_COPIES_DONE = 3118;
inline constexpr int IDS_CANCEL_COPYING = 3119;
inline constexpr int IDS_MULTI_COPY_STALLED = 3120;
// A copy that failed the same way twice on one recorder; the user's Cancel
// at the last recorder's disc prompt.
inline constexpr int IDS_MULTI_COPY_NO_MORE = 3131;
inline constexpr int IDS_MULTI_COPY_STOPPED = 3132;
// The disc copy dialog.
inline constexpr int IDD_COPY_DISC = 1084;
// The copy dialog's controls run 5800 to 5841 with gaps, and the image path, label and info stand
// apart at 6407 to 6409.
inline constexpr int IDC_COPY_DISC_SIZE = 5800;
inline constexpr int IDC_COPY_DISC_TIME = 5801;
inline constexpr int IDC_COPY_DISC_LINE = 5803;
inline constexpr int IDC_COPY_DISC_CDTEXT = 5804;
inline constexpr int IDC_COPY_DISC_STRATEGY_GROUP = 5806;
inline constexpr int IDC_COPY_DISC_STRATEGIES = 5807;
inline constexpr int IDC_COPY_DISC_DEST_LABEL = 5810;
inline constexpr int IDC_COPY_DISC_DESTINATIONS = 5811;
inline constexpr int IDC_COPY_DISC_DEST_SETTINGS = 5812;
inline constexpr int IDC_COPY_DISC_INFO_GROUP = 5813;
inline constexpr int IDC_COPY_DISC_REFRESH = 5814;
inline constexpr int IDC_COPY_DISC_SIZE_LABEL = 5815;
inline constexpr int IDC_COPY_DISC_COPIES_GROUP = 5816;
inline constexpr int IDC_COPY_DISC_COPIES = 5817;
inline constexpr int IDC_COPY_DISC_COPIES_SPIN = 5818;
inline constexpr int IDC_COPY_DISC_COPIES_LABEL = 5819;
inline constexpr int IDC_COPY_DISC_RAW = 5820;
inline constexpr int IDC_COPY_DISC_READ_SPEED = 5822;
inline constexpr int IDC_COPY_DISC_READ_SPEED_LABEL = 5823;
inline constexpr int IDC_COPY_DISC_SOURCE = 5824;
inline constexpr int IDC_COPY_DISC_SOURCE_LABEL = 5825;
inline constexpr int IDC_COPY_DISC_SOURCE_SETTINGS = 5826;
inline constexpr int IDC_COPY_DISC_TEMP_GROUP = 5828;
inline constexpr int IDC_COPY_DISC_TEST = 5829;
inline constexpr int IDC_COPY_DISC_DDP_LABEL = 5832;
inline constexpr int IDC_COPY_DISC_DDP_FOLDER = 5833;
inline constexpr int IDC_COPY_DISC_DDP_BROWSE = 5834;
inline constexpr int IDC_COPY_DISC_DDP2_LABEL = 5835;
inline constexpr int IDC_COPY_DISC_DDP2_FOLDER = 5836;
inline constexpr int IDC_COPY_DISC_DDP2_BROWSE = 5837;
inline constexpr int IDC_COPY_DISC_TEMP_FOLDER = 5838;
inline constexpr int IDC_COPY_DISC_TEMP_FREE_LABEL = 5839;
inline constexpr int IDC_COPY_DISC_TEMP_FREE = 5840;
inline constexpr int IDC_COPY_DISC_TEMP_LOW = 5841;
inline constexpr int IDC_COPY_DISC_IMAGE_PATH = 6407;
inline constexpr int IDC_COPY_DISC_IMAGE_LABEL = 6408;
inline constexpr int IDC_COPY_DISC_IMAGE_INFO = 6409;

inline constexpr int IDS_EMPTY_DISC = 187;
inline constexpr int IDS_COPY_SESSIONS_TRACKS = 198;
// The label of a disc in what the questions before an erase or an
// overwrite say it holds.
inline constexpr int IDS_DISC_CONTENTS_LABEL = 3133;
inline constexpr int IDS_COPY_WITH_CDTEXT = 247;
inline constexpr int IDS_TARGET_DRIVE = 250;
inline constexpr int IDS_COPY_DEST_NOT_EMPTY = 251;
inline constexpr int IDS_COPY_WITH_SUBCODE = 252;
inline constexpr int IDS_COPY_READ_SPEED = 253;
inline constexpr int IDS_SOURCE_DRIVE = 256;
inline constexpr int IDS_COPY_SPEED_QUESTION = 257;
inline constexpr int IDS_COPY_TEST_FIRST = 259;
// IDS_COPY_SIZE_MB and IDS_COPY_TIME_MIN sit among numbers from 247 to 276, while IDS_DEVICE,
// IDS_DISC_SIZE and IDS_REFRESH come from other ranges.
inline constexpr int IDS_COPY_SIZE_MB = 275;
inline constexpr int IDS_COPY_TIME_MIN = 276;
inline constexpr int IDS_DEVICE = 769;
inline constexpr int IDS_DISC_SIZE = 731;
inline constexpr int IDS_REFRESH = 91;
// The copy dialog's later texts mostly take 3800 upward in order, with exceptions marked where
// they fall.
inline constexpr int IDS_COPY_NO_DEVICES = 3800;
inline constexpr int IDS_COPY_RECORDER_LOCKED = 3801;
inline constexpr int IDS_COPY_NO_DESTINATION = 3802;
inline constexpr int IDS_COPY_TOO_MANY_DESTINATIONS = 3803;
inline constexpr int IDS_COPY_ONE_COPY = 3804;
inline constexpr int IDS_COPY_MANY_COPIES = 3805;
inline constexpr int IDS_COPY_NO_DDP_FOLDER = 3806;
inline constexpr int IDS_COPY_DDP_CAPTION = 3807;
inline constexpr int IDS_COPY_LOAD_WRITABLE = 3808;
inline constexpr int IDS_COPY_IMAGE_OPERATION = 3809;
// The progress window's caption while an image is written to a Blu-ray disc.
inline constexpr int IDS_PROGRESS_WRITE_BD = 3383;
// IDS_PROGRESS_WRITE_BD, placed just above, is numbered 3383, far from the 38xx run around it.
// SingleCopyProgressOf returns it as a caption id, which the test checks for a Blu-ray image.
inline constexpr int IDS_COPY_DDP_OPERATION = 3810;
inline constexpr int IDS_COPY_DISC_TITLE = 3811;
inline constexpr int IDS_COPY_DDP_TITLE = 3812;
inline constexpr int IDS_COPY_IMAGE_TITLE = 3813;
inline constexpr int IDS_COPY_SOURCE_DDP = 3814;
inline constexpr int IDS_COPY_IMAGE_PATH = 3815;
inline constexpr int IDS_COPY_SOURCE_IMAGE = 3816;
inline constexpr int IDS_COPY_INITIALIZING = 3817;
inline constexpr int IDS_COPY_READING_INFO = 3818;
inline constexpr int IDS_COPY_STRATEGY_GROUP = 3819;
inline constexpr int IDS_COPY_DEST_SETTINGS = 3820;
inline constexpr int IDS_COPY_COPIES_GROUP = 3821;
inline constexpr int IDS_COPY_COPIES_LABEL = 3822;
inline constexpr int IDS_COPY_BUTTON = 3823;
inline constexpr int IDS_COPY_SOURCE_SETTINGS = 3824;
inline constexpr int IDS_COPY_TEMP_GROUP = 3825;
inline constexpr int IDS_COPY_TEMP_LOW = 3826;
inline constexpr int IDS_COPY_ON_THE_FLY = 3827;
inline constexpr int IDS_COPY_MULTIPLE_DEVICES = 3828;
inline constexpr int IDS_COPY_SINGLE_DEVICE = 3829;
inline constexpr int IDS_COPY_SELECT_DDP = 3830;
inline constexpr int IDS_COPY_SELECT_DDP_PROMPT = 3831;
inline constexpr int IDS_COPY_READ_DISC = 3832;
inline constexpr int IDS_COPY_READING_SOURCE = 3833;
inline constexpr int IDS_COPY_DDP_FOLDER = 3834;
inline constexpr int IDS_COPY_DDP_SECOND_FOLDER = 3835;
inline constexpr int IDS_COPY_WRITTEN_LINE = 3836;
inline constexpr int IDS_COPY_FAILED_LINE = 3837;
inline constexpr int IDS_COPY_FAILED_MESSAGE = 3838;
inline constexpr int IDS_COPY_READ_FAILED = 3839;
inline constexpr int IDS_COPY_CANCELLED = 3840;
inline constexpr int IDS_COPY_TEMP_FREE = 3841;
inline constexpr int IDS_COPY_NOT_STARTED = 3842;
inline constexpr int IDS_COPY_STARTED_LINE = 3843;
inline constexpr int IDS_COPY_NOT_WRITTEN = 3844;
// The last texts break the run again, with 3990, 3982, 3848 and 3332 out of order, so the highest
// number in the group is not the next free one.
inline constexpr int IDS_COPY_SETTINGS_NOT_SET = 3990;
inline constexpr int IDS_COPY_STOPPED = 3982;
inline constexpr int IDS_COPY_NO_IMAGE_WRITER = 3848;
inline constexpr int IDS_COPY_TEMP_FOLDER_FAILED = 3332;
// The disc information views of the project window.
inline constexpr int IDS_NOT_AUDIO_TRACK = 1256;
// The project window's disc views take 1256 and 1257, then a block from 3636 to 3651 that
// continues right after IDS_ALBUM_ID.
inline constexpr int IDS_DEVICE_NO_DISC = 1257;
inline constexpr int IDS_FREEDB_NO_CONNECTION = 3636;
inline constexpr int IDS_FREEDB_CONNECTION = 3637;
inline constexpr int IDS_FREEDB_QUERY_RESPONSE = 3638;
inline constexpr int IDS_FREEDB_READ_RESPONSE = 3639;
inline constexpr int IDS_DEVICE_LOCKED_NO_INFO = 3640;
inline constexpr int IDS_SET_ALBUM_TITLE = 3641;
inline constexpr int IDS_SET_ALBUM_PROMPT = 3642;
inline constexpr int IDS_SET_ARTIST_TITLE = 3643;
inline constexpr int IDS_SET_ARTIST_PROMPT = 3644;
inline constexpr int IDS_FILENAME_EXISTS = 3645;
inline constexpr int IDS_FILENAME_EXISTS_PROMPT = 3646;
inline constexpr int IDS_DEVICE_LOCKED_NO_READ = 3647;
inline constexpr int IDS_DEVICE_STATUS = 3648;
inline constexpr int IDS_MENU_SET_ALBUM_ALL = 3649;
inline constexpr int IDS_MENU_SET_ARTIST_ALL = 3650;
inline constexpr int IDS_COL_ALBUM = 3651;

}  // namespace discops

/*
 * Constants for the page templates and their handlers. IDD values name dialog templates, and each
 * page's static IDD is set from one. IDC values name controls in those templates and are the keys
 * for On, DDX_Text, ShowDlgItem, CheckDlgButton and SetDlgItemText. IDS values are text ids, given
 * to UiText or as a template control's last member. Being inline constexpr, each has one
 * definition shared by every file that includes this header.
 */
#pragma once
// Template, control and text ids of the preferences sheet and its pages.

namespace project {

// The Preferences sheet and its General page.
inline constexpr int IDS_PREFERENCES = 1170;
// Text ids here and below are looked up by number, so changing a value changes which text is
// shown.
inline constexpr int IDS_PREF_CANNOT_LOAD = 631;
inline constexpr int IDD_PREF_GENERAL = 1158;
inline constexpr int IDS_PREF_GENERAL = 1028;
// The General page's controls, from its check boxes to the working and temporary folder rows, each
// of those with a label, an edit and a browse button.
inline constexpr int IDC_PREFGEN_AUTO_BATCH = 4280;
inline constexpr int IDC_PREFGEN_BATCH_INIT = 4281;
inline constexpr int IDC_PREFGEN_BOOT_IMAGE_BROWSE = 4282;
inline constexpr int IDC_PREFGEN_CREATE_BOOT_IMAGE = 4283;
inline constexpr int IDC_PREFGEN_BOOT_IMAGE = 4284;
inline constexpr int IDC_PREFGEN_MEDIA = 4285;
inline constexpr int IDC_PREFGEN_MEDIA_LABEL = 4286;
inline constexpr int IDC_PREFGEN_BOOT_IMAGE_LABEL = 4287;
inline constexpr int IDC_PREFGEN_ASSOC = 4288;
inline constexpr int IDC_PREFGEN_ASSOC_LABEL = 4289;
inline constexpr int IDC_PREFGEN_GROUP = 4290;
inline constexpr int IDC_PREFGEN_SHOW_WELCOME = 4292;
inline constexpr int IDC_PREFGEN_WORKDIR_BROWSE = 4296;
inline constexpr int IDC_PREFGEN_WORKDIR = 4297;
inline constexpr int IDC_PREFGEN_WORKDIR_LABEL = 4298;
inline constexpr int IDC_PREFGEN_WORKDIR_NOTE = 4299;
inline constexpr int IDC_PREFGEN_TEMPDIR_LABEL = 4300;
inline constexpr int IDC_PREFGEN_TEMPDIR = 4301;
inline constexpr int IDC_PREFGEN_TEMPDIR_BROWSE = 4302;
inline constexpr int IDS_PREF_AUTO_BATCH = 1026;
inline constexpr int IDS_PREF_BATCH_INIT = 1027;
inline constexpr int IDS_PREF_ASSOC_SETTINGS = 1029;
inline constexpr int IDS_PREF_GENERAL_SETTINGS = 1030;
inline constexpr int IDS_PREF_SHOW_WELCOME = 1032;
inline constexpr int IDS_PREF_WORKDIR_LOCKED = 1035;

// The Files and Folders page. The Rock Ridge group, the Joliet and UDF
// lists, the name handling and the mode boxes are hidden.
inline constexpr int IDD_PREF_FILES_FOLDERS = 1157;
// Owner, group and other each have read, write and execute boxes for directories and for files,
// eighteen ids in all.
inline constexpr int IDC_PREFFF_ROCK_RIDGE = 4594;
inline constexpr int IDC_PREFFF_GROUP_ID = 4595;
inline constexpr int IDC_PREFFF_OWNER_ID = 4596;
inline constexpr int IDC_PREFFF_DIR_GROUP_R = 4597;
inline constexpr int IDC_PREFFF_DIR_GROUP_W = 4598;
inline constexpr int IDC_PREFFF_DIR_GROUP_X = 4599;
inline constexpr int IDC_PREFFF_DIR_OTHER_R = 4601;
inline constexpr int IDC_PREFFF_DIR_OTHER_W = 4602;
inline constexpr int IDC_PREFFF_DIR_OTHER_X = 4603;
inline constexpr int IDC_PREFFF_DIR_OWNER_R = 4604;
inline constexpr int IDC_PREFFF_DIR_OWNER_W = 4605;
inline constexpr int IDC_PREFFF_DIR_OWNER_X = 4606;
inline constexpr int IDC_PREFFF_FILE_GROUP_R = 4607;
inline constexpr int IDC_PREFFF_FILE_GROUP_W = 4608;
inline constexpr int IDC_PREFFF_FILE_GROUP_X = 4609;
inline constexpr int IDC_PREFFF_FILE_OTHER_R = 4611;
inline constexpr int IDC_PREFFF_FILE_OTHER_W = 4612;
inline constexpr int IDC_PREFFF_FILE_OTHER_X = 4613;
inline constexpr int IDC_PREFFF_FILE_OWNER_R = 4614;
inline constexpr int IDC_PREFFF_FILE_OWNER_W = 4615;
inline constexpr int IDC_PREFFF_FILE_OWNER_X = 4616;
inline constexpr int IDC_PREFFF_RR_GROUP = 4617;
inline constexpr int IDC_PREFFF_JOLIET = 4618;
inline constexpr int IDC_PREFFF_START_SECTOR = 4619;
inline constexpr int IDC_PREFFF_NAMES = 4622;
inline constexpr int IDC_PREFFF_NAMES_LABEL = 4623;
inline constexpr int IDC_PREFFF_ARCHIVE_ONLY = 4624;
inline constexpr int IDC_PREFFF_LOAD_HIDDEN = 4625;
inline constexpr int IDC_PREFFF_LOAD_SYSTEM = 4626;
inline constexpr int IDC_PREFFF_MAKE_HIDDEN = 4627;
// The nesting and maximum-directories rows each have an edit, a label and a spin control.
inline constexpr int IDC_PREFFF_NESTING = 4628;
inline constexpr int IDC_PREFFF_NESTING_LABEL = 4629;
inline constexpr int IDC_PREFFF_NESTING_SPIN = 4630;
inline constexpr int IDC_PREFFF_MAX_DIRS = 4631;
inline constexpr int IDC_PREFFF_MAX_DIRS_LABEL = 4632;
inline constexpr int IDC_PREFFF_MAX_DIRS_SPIN = 4633;
inline constexpr int IDC_PREFFF_LOAD_GROUP = 4637;
inline constexpr int IDC_PREFFF_ARCHIVE_RESET = 4638;
inline constexpr int IDC_PREFFF_UDF = 4642;
inline constexpr int IDC_PREFFF_UDF_LABEL = 4643;
inline constexpr int IDC_PREFFF_VIDEO_UDF = 4644;
inline constexpr int IDC_PREFFF_VIDEO_UDF_LABEL = 4645;
// Text ids of the Files and Folders page's labels and check boxes.
inline constexpr int IDS_PREF_START_SECTOR = 391;
inline constexpr int IDS_PREF_ARCHIVE_ONLY = 392;
inline constexpr int IDS_PREF_LOAD_HIDDEN = 393;
inline constexpr int IDS_PREF_LOAD_SYSTEM = 394;
inline constexpr int IDS_PREF_MAKE_HIDDEN = 395;
inline constexpr int IDS_PREF_ARCHIVE_RESET = 396;
inline constexpr int IDS_PREF_JOLIET = 399;
inline constexpr int IDS_PREF_NESTING = 401;
inline constexpr int IDS_PREF_MAX_DIRS = 402;

// The Audio/Video page.
inline constexpr int IDD_PREF_AUDIO_VIDEO = 1153;
// The group box, which takes IDS_PREF_AUDIO_SETTINGS as its text id.
inline constexpr int IDC_PREFAV_GROUP = 4871;
// The script and server edits and their labels are shown or hidden together by ShowServerControls,
// following useCddb_.
inline constexpr int IDC_PREFAV_SCRIPT = 4873;
inline constexpr int IDC_PREFAV_SCRIPT_LABEL = 4874;
inline constexpr int IDC_PREFAV_SERVER = 4875;
inline constexpr int IDC_PREFAV_SERVER_LABEL = 4876;
// This box is created hidden and never read. StoreSettings always stores false.
inline constexpr int IDC_PREFAV_OVERWRITE = 4880;
// This check box is both exchanged by DDX_Check and handled on BN_CLICKED.
inline constexpr int IDC_PREFAV_USE_CDDB = 4881;
inline constexpr int IDC_PREFAV_BROWSE = 4891;
// This edit is written by DoDataExchange on load and by OnBrowseFolder, and is read back through
// TakeTypedBase.
inline constexpr int IDC_PREFAV_BASE = 4892;
inline constexpr int IDC_PREFAV_BASE_LABEL = 4894;
inline constexpr int IDS_PREF_AUDIO_SETTINGS = 1025;

// The DVD page. The densities are hidden and pass through.
inline constexpr int IDD_PREF_DVD = 1156;
inline constexpr int IDC_PREFDVD_CPMI_LABEL = 4928;
inline constexpr int IDC_PREFDVD_CPMI = 4929;
inline constexpr int IDC_PREFDVD_LAYER_BREAK_LABEL = 4942;
// A read-only numeric edit, filled only with SetDlgItemText from the layer break in sectors.
inline constexpr int IDC_PREFDVD_LAYER_BREAK = 4943;
// BN_CLICKED on this button runs CLayerbreakDlg.
inline constexpr int IDC_PREFDVD_LAYER_BREAK_CHANGE = 4944;
inline constexpr int IDC_PREFDVD_LINEAR_DENSITY_LABEL = 4946;
// The density combos are created hidden, yet filled and handled like the visible ones.
inline constexpr int IDC_PREFDVD_LINEAR_DENSITY = 4947;
inline constexpr int IDC_PREFDVD_MANUFACTURING_LABEL = 4948;
// A multiline edit, the only DVD control that DoDataExchange exchanges.
inline constexpr int IDC_PREFDVD_MANUFACTURING = 4949;
inline constexpr int IDC_PREFDVD_READOUT_RATE_LABEL = 4950;
inline constexpr int IDC_PREFDVD_READOUT_RATE = 4951;
inline constexpr int IDC_PREFDVD_BOOK_VERSION_LABEL = 4952;
inline constexpr int IDC_PREFDVD_BOOK_VERSION = 4953;
inline constexpr int IDC_PREFDVD_TRACK_DENSITY_LABEL = 4954;
inline constexpr int IDC_PREFDVD_TRACK_DENSITY = 4955;
inline constexpr int IDC_PREFDVD_TRACK_PATH_LABEL = 4956;
inline constexpr int IDC_PREFDVD_TRACK_PATH = 4957;
// A frame one unit high, drawn as a rule under the layer break row.
inline constexpr int IDC_PREFDVD_RULE = 5134;

// The Disc Label page: the seven identifiers of the volume descriptor.
inline constexpr int IDD_PREF_DISC_LABEL = 1155;
// Used both as the page title through UiText and as the template's text id.
inline constexpr int IDS_DISC_LABEL = 411;
// The edits appear in kEdits in descriptor order. The label ids are used only in the template.
inline constexpr int IDC_PREFLABEL_ABSTRACT = 4647;
inline constexpr int IDC_PREFLABEL_ABSTRACT_LABEL = 4648;
inline constexpr int IDC_PREFLABEL_APPLICATION = 4649;
inline constexpr int IDC_PREFLABEL_APPLICATION_LABEL = 4650;
inline constexpr int IDC_PREFLABEL_BIBLIOGRAPHIC = 4651;
inline constexpr int IDC_PREFLABEL_BIBLIOGRAPHIC_LABEL = 4652;
inline constexpr int IDC_PREFLABEL_COPYRIGHT = 4653;
inline constexpr int IDC_PREFLABEL_COPYRIGHT_LABEL = 4654;
inline constexpr int IDC_PREFLABEL_DATA_PREPARER = 4655;
inline constexpr int IDC_PREFLABEL_DATA_PREPARER_LABEL = 4656;
inline constexpr int IDC_PREFLABEL_PUBLISHER = 4658;
inline constexpr int IDC_PREFLABEL_PUBLISHER_LABEL = 4659;
inline constexpr int IDC_PREFLABEL_SYSTEM = 4660;
inline constexpr int IDC_PREFLABEL_SYSTEM_LABEL = 4661;
// The label text ids, each given to the template's label for its edit.
inline constexpr int IDS_LABEL_ABSTRACT = 406;
inline constexpr int IDS_LABEL_APPLICATION = 407;
inline constexpr int IDS_LABEL_BIBLIOGRAPHIC = 408;
inline constexpr int IDS_LABEL_COPYRIGHT = 409;
inline constexpr int IDS_LABEL_DATA_PREPARER = 410;
inline constexpr int IDS_LABEL_PUBLISHER = 412;
inline constexpr int IDS_LABEL_SYSTEM = 413;

// The append page, built with the sheet and never shown.
inline constexpr int IDD_PREF_APPEND = 1152;
// Control ids of the append page, which the sheet builds but never shows.
inline constexpr int IDC_PREFAPPEND_AUTOMATIC = 4909;
inline constexpr int IDC_PREFAPPEND_GROUP = 4910;
inline constexpr int IDC_PREFAPPEND_MANUAL = 4911;
inline constexpr int IDC_PREFAPPEND_NEW = 4912;
inline constexpr int IDC_PREFAPPEND_NOTE = 4913;
inline constexpr int IDC_PREFAPPEND_DESCRIPTION = 4914;
// Texts of the append page, looked up by number like the others.
inline constexpr int IDS_APPEND_AUTOMATIC_INFO = 56;
inline constexpr int IDS_APPEND_AUTOMATIC_NOTE = 57;
inline constexpr int IDS_APPEND_MANUAL_INFO = 58;
inline constexpr int IDS_APPEND_MANUAL_NOTE = 59;
inline constexpr int IDS_APPEND_MULTIVOLUME_INFO = 60;
inline constexpr int IDS_APPEND_MULTIVOLUME_NOTE = 61;
inline constexpr int IDS_APPEND_NEW_INFO = 62;
inline constexpr int IDS_APPEND_NEW_NOTE = 63;
inline constexpr int IDS_APPEND_MODE_AUTOMATIC = 220;
inline constexpr int IDS_APPEND_MODE_MANUAL = 221;
inline constexpr int IDS_APPEND_MODE_NEW = 223;
inline constexpr int IDS_APPEND_NOTE = 224;
inline constexpr int IDS_APPEND_DESCRIPTION = 225;
inline constexpr int IDS_APPEND_MODE = 226;

}  // namespace project

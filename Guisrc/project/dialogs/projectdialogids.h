/*
 * Gives each dialog template an IDD_ number and each of its controls an IDC_ number, grouped by
 * dialog, as inline constexpr ints so that every source including the header shares one
 * definition. The templates in the dialog sources, such as the pause editor's, name their controls
 * by these constants, and the handlers find the same controls by the same numbers. A template and
 * its code therefore agree only while both use one constant. The values follow no range per dialog
 * and no order, and two controls of one template with one number could not be told apart.
 */
#pragma once
// Template and control ids of the project's dialogs: the new-project wizard
// and its option pages, the append, external-image, new-track, layer-break,
// mount, ISRC and pause dialogs.

namespace project {

// The wizard's option pages follow as templates of their own, IDD_NEWPRJ_ISO to IDD_NEWPRJ_BOOT,
// one for each tab that OptionTabs can list; the medium tabs, the type list and the size list are
// controls of this template.
inline constexpr int IDD_NEW_PROJECT = 1143;
inline constexpr int IDC_NEWPRJ_BOOTABLE = 4807;
inline constexpr int IDC_NEWPRJ_BROWSE = 4809;
inline constexpr int IDC_NEWPRJ_NAME = 4812;
inline constexpr int IDC_NEWPRJ_BANNER = 4814;
inline constexpr int IDC_NEWPRJ_TYPE_NAME = 4815;
inline constexpr int IDC_NEWPRJ_TYPES = 4816;
inline constexpr int IDC_NEWPRJ_OFFLINE = 4817;
inline constexpr int IDC_NEWPRJ_OPTION_TABS = 4818;
inline constexpr int IDC_NEWPRJ_FOLDER = 4819;
inline constexpr int IDC_NEWPRJ_FOLDER_LABEL = 4820;
inline constexpr int IDC_NEWPRJ_NAME_LABEL = 4822;
inline constexpr int IDC_NEWPRJ_SIZE = 4823;
inline constexpr int IDC_NEWPRJ_MEDIUM_TABS = 4825;
inline constexpr int IDC_NEWPRJ_SIZE_LABEL = 4827;
inline constexpr int IDC_NEWPRJ_CSS = 4828;
inline constexpr int IDC_NEWPRJ_STATUS = 4830;
inline constexpr int IDC_NEWPRJ_OPTION_FRAME = 4831;
// These ids lie outside the wizard's 48xx block, so a new control cannot be numbered just by
// following the last value.
inline constexpr int IDC_NEWPRJ_PAGE_AREA = 5150;
inline constexpr int IDC_NEWPRJ_PAD = 6413;

// The owner, group and other labels and the R, W and X heads frame a three-by-three grid, the same
// nine places that ModeToFlags and FlagsToMode map to mode bits.
inline constexpr int IDD_NEWPRJ_ISO = 1148;
inline constexpr int IDC_PRJISO_ROCK_RIDGE = 4958;
inline constexpr int IDC_PRJISO_GROUP_ID = 4959;
inline constexpr int IDC_PRJISO_OWNER_ID = 4960;
inline constexpr int IDC_PRJISO_DIR_MODE_LABEL = 4965;
inline constexpr int IDC_PRJISO_FILE_MODE_LABEL = 4976;
inline constexpr int IDC_PRJISO_GROUP_LABEL = 4984;
inline constexpr int IDC_PRJISO_GROUP_ID_LABEL = 4985;
inline constexpr int IDC_PRJISO_NAMES_LABEL = 4986;
inline constexpr int IDC_PRJISO_NAMES = 4987;
inline constexpr int IDC_PRJISO_OTHER_LABEL = 4988;
inline constexpr int IDC_PRJISO_OWNER_LABEL = 4989;
inline constexpr int IDC_PRJISO_OWNER_ID_LABEL = 4990;
inline constexpr int IDC_PRJISO_HEAD_R = 4991;
inline constexpr int IDC_PRJISO_HEAD_W = 4992;
inline constexpr int IDC_PRJISO_HEAD_X = 4993;
inline constexpr int IDC_PRJISO_OPTIMIZE = 6412;

// The UDF page keeps separate version choices for data and for video; OptionsOfType reports
// udfVideoMode for the types that need the video choice.
inline constexpr int IDD_NEWPRJ_UDF = 1149;
inline constexpr int IDC_PRJUDF_METHOD = 4995;
inline constexpr int IDC_PRJUDF_METHOD_LABEL = 4996;
inline constexpr int IDC_PRJUDF_DATA_VERSION = 4997;
inline constexpr int IDC_PRJUDF_DATA_LABEL = 4998;
inline constexpr int IDC_PRJUDF_VIDEO_VERSION = 4999;
inline constexpr int IDC_PRJUDF_VIDEO_LABEL = 5000;

// The pregap edit, its spin and a seconds readout repeat the layout of the pause dialog further
// down.
inline constexpr int IDD_NEWPRJ_AUDIO = 1145;
inline constexpr int IDC_PRJAUDIO_PREGAP_LABEL = 4858;
inline constexpr int IDC_PRJAUDIO_PREGAP = 4859;
inline constexpr int IDC_PRJAUDIO_PREGAP_SPIN = 4860;
inline constexpr int IDC_PRJAUDIO_SECONDS = 4862;
inline constexpr int IDC_PRJAUDIO_SECONDS_LABEL = 4863;
inline constexpr int IDC_PRJAUDIO_CDTEXT = 4867;
inline constexpr int IDC_PRJAUDIO_METHOD = 4868;
inline constexpr int IDC_PRJAUDIO_METHOD_LABEL = 4869;

inline constexpr int IDD_NEWPRJ_BOOT = 1147;
inline constexpr int IDC_PRJBOOT_PATH = 4903;
inline constexpr int IDC_PRJBOOT_PATH_LABEL = 4904;
inline constexpr int IDC_PRJBOOT_BROWSE = 4905;
inline constexpr int IDC_PRJBOOT_CREATE = 4906;
inline constexpr int IDC_PRJBOOT_MEDIA = 4907;
inline constexpr int IDC_PRJBOOT_MEDIA_LABEL = 4908;

// The append dialog's track kinds (audio, mode 1, mode 2) sit in one type group beside the target
// and the name.
inline constexpr int IDD_APPEND = 1057;
inline constexpr int IDC_APPEND_TARGET = 4021;
inline constexpr int IDC_APPEND_TARGET_LABEL = 4022;
inline constexpr int IDC_APPEND_AUDIO = 4023;
inline constexpr int IDC_APPEND_MODE1 = 4024;
inline constexpr int IDC_APPEND_NAME = 4025;
inline constexpr int IDC_APPEND_NAME_LABEL = 4026;
inline constexpr int IDC_APPEND_TYPE_GROUP = 4027;
inline constexpr int IDC_APPEND_MODE2 = 4028;

// Each of BD, HD DVD and DVD has its own group, a break value with a label, a change button and
// layer choices. The CD group instead has a pregap, a track type and a sector size.
inline constexpr int IDD_EXT_VOL_INFO = 1113;
inline constexpr int IDC_EXTVOL_BD = 5700;
inline constexpr int IDC_EXTVOL_HDDVD = 5701;
inline constexpr int IDC_EXTVOL_CD = 5702;
inline constexpr int IDC_EXTVOL_DVD = 5703;
inline constexpr int IDC_EXTVOL_BD_SINGLE = 5710;
inline constexpr int IDC_EXTVOL_BD_DUAL = 5711;
inline constexpr int IDC_EXTVOL_HDDVD_SINGLE = 5712;
inline constexpr int IDC_EXTVOL_HDDVD_DUAL = 5713;
inline constexpr int IDC_EXTVOL_DVD_OTP = 5714;
inline constexpr int IDC_EXTVOL_DVD_PTP = 5715;
inline constexpr int IDC_EXTVOL_DVD_SINGLE = 5716;
inline constexpr int IDC_EXTVOL_BD_BREAK = 5720;
inline constexpr int IDC_EXTVOL_BD_BREAK_LABEL = 5721;
inline constexpr int IDC_EXTVOL_HDDVD_BREAK = 5722;
inline constexpr int IDC_EXTVOL_HDDVD_BREAK_LABEL = 5723;
inline constexpr int IDC_EXTVOL_DVD_BREAK = 5724;
inline constexpr int IDC_EXTVOL_DVD_BREAK_LABEL = 5725;
inline constexpr int IDC_EXTVOL_BD_GROUP = 5730;
inline constexpr int IDC_EXTVOL_HDDVD_GROUP = 5731;
inline constexpr int IDC_EXTVOL_CD_GROUP = 5732;
inline constexpr int IDC_EXTVOL_DVD_GROUP = 5733;
inline constexpr int IDC_EXTVOL_FILE = 5740;
inline constexpr int IDC_EXTVOL_FILE_LABEL = 5741;
inline constexpr int IDC_EXTVOL_PREGAP = 5750;
inline constexpr int IDC_EXTVOL_PREGAP_LABEL = 5751;
inline constexpr int IDC_EXTVOL_TRACK_TYPE = 5752;
inline constexpr int IDC_EXTVOL_TRACK_TYPE_LABEL = 5753;
inline constexpr int IDC_EXTVOL_PREGAP_INCLUDED = 5754;
inline constexpr int IDC_EXTVOL_SECTOR_SIZE = 5755;
inline constexpr int IDC_EXTVOL_SECTOR_SIZE_LABEL = 5756;
inline constexpr int IDC_EXTVOL_DVD_TYPE_LABEL = 5760;
inline constexpr int IDC_EXTVOL_BD_CHANGE = 5770;
inline constexpr int IDC_EXTVOL_HDDVD_CHANGE = 5771;
inline constexpr int IDC_EXTVOL_DVD_CHANGE = 5772;
inline constexpr int IDC_EXTVOL_DVD_TYPE = 5773;
inline constexpr int IDC_EXTVOL_EXPLANATION = 6410;

// Five track kinds, one id each; CCreateNewTrackDlg reports the kind the user picked as its
// Choice.
inline constexpr int IDD_CREATE_NEW_TRACK = 1088;
inline constexpr int IDC_NEWTRACK_DA = 4369;
inline constexpr int IDC_NEWTRACK_ISO = 4370;
inline constexpr int IDC_NEWTRACK_ISO_UDF = 4371;
inline constexpr int IDC_NEWTRACK_UDF = 4372;
inline constexpr int IDC_NEWTRACK_XA = 4373;
inline constexpr int IDC_NEWTRACK_PROMPT = 4374;

// The value edit with its spin, and a message line for the text built by LayerBreakMessage or
// LayerBreakMultipleMessage.
inline constexpr int IDD_LAYERBREAK = 1135;
inline constexpr int IDC_LAYERBREAK_LABEL = 4727;
inline constexpr int IDC_LAYERBREAK_VALUE = 4728;
inline constexpr int IDC_LAYERBREAK_GROUP = 4729;
inline constexpr int IDC_LAYERBREAK_SPIN = 4730;
inline constexpr int IDC_LAYERBREAK_MESSAGE = 4731;

inline constexpr int IDD_MOUNT_DDP = 1140;
inline constexpr int IDC_MOUNT_DDP_IMAGE = 4777;
inline constexpr int IDC_MOUNT_PHYSICAL = 4778;
inline constexpr int IDC_MOUNT_TAPE = 4779;

inline constexpr int IDD_ISRC_EDIT = 1107;
inline constexpr int IDC_ISRC_PROMPT = 4479;
inline constexpr int IDC_ISRC_CODE = 4480;

// The pause template lists the frames edit just before the spin. The spin is created with
// UDS_AUTOBUDDY, so it binds to the control before it, and changing that order would detach it
// from the frames field.
inline constexpr int IDD_PAUSE_EDIT = 1108;
inline constexpr int IDC_PAUSE_FRAMES_LABEL = 4481;
inline constexpr int IDC_PAUSE_FRAMES = 4482;
inline constexpr int IDC_PAUSE_SECONDS_LABEL = 4483;
inline constexpr int IDC_PAUSE_SECONDS = 4484;
inline constexpr int IDC_PAUSE_SPIN = 4485;

}  // namespace project

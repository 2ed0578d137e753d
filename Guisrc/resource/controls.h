/*
 * Holds int constants in namespace res, one group per dialog template, and each group is headed by
 * that template's name. A dialog's template and its code find a control by the same constant, so
 * an id may repeat across dialogs but must be unique within one dialog. Ids shared by two dialogs,
 * such as the busy dialogs' or the home page link, must be unique in both.
 */
#pragma once
// The program's control ids, by dialog. Each number is its resource table's.

namespace res {

// IDD_BUSY and IDD_NEWBUSY
inline constexpr int IDC_BUSY_ANIMATE = 4147;
// The busy ids run from 4147 to 4152 with no gap.
inline constexpr int IDC_BUSY_PROGRESS = 4148;
inline constexpr int IDC_BUSY_LINE1 = 4149;
inline constexpr int IDC_BUSY_LINE2 = 4150;
inline constexpr int IDC_BUSY_LINE3 = 4151;
inline constexpr int IDC_BUSY_TIME = 4152;

// IDD_CSHELP
inline constexpr int IDC_CSHELP_PANEL = 4375;
// The help panel's four ids run 4375 to 4378 with no gap.
inline constexpr int IDC_CSHELP_FRAME = 4376;
inline constexpr int IDC_CSHELP_SHADOW = 4377;
inline constexpr int IDC_CSHELP_TEXT = 4378;

// IDD_DEVICES
inline constexpr int IDC_DEVICE_LIST = 4732;

// IDD_GENERIC: five buttons in a row from IDC_GENERIC_BUTTON1 on.
inline constexpr int IDC_GENERIC_BUTTON1 = 4586;
// The five button ids are consecutive, so IDC_GENERIC_BUTTON1 + i names button i + 1: 4586 + 2 =
// 4588 is IDC_GENERIC_BUTTON3. The entry, icon and message ids continue the same run up to 4593.
inline constexpr int IDC_GENERIC_BUTTON2 = 4587;
inline constexpr int IDC_GENERIC_BUTTON3 = 4588;
inline constexpr int IDC_GENERIC_BUTTON4 = 4589;
inline constexpr int IDC_GENERIC_BUTTON5 = 4590;
inline constexpr int IDC_GENERIC_ENTRY = 4591;
inline constexpr int IDC_GENERIC_ICON = 4592;
inline constexpr int IDC_GENERIC_MESSAGE = 4593;

// IDD_LOG
inline constexpr int IDC_LOG_LIST = 4737;

// IDD_LOG_SETTINGS
inline constexpr int IDC_LOGSET_BUFFER = 4735;
inline constexpr int IDC_LOGSET_SIZE = 4736;
// The two labels are far from the fields they label (5127 and 5139 against 4735 and 4736), so a
// label's id cannot be derived from its field's.
inline constexpr int IDC_LOGSET_BUFFER_LABEL = 5127;
inline constexpr int IDC_LOGSET_SIZE_LABEL = 5139;

// IDD_RUN_COMMAND
inline constexpr int IDC_RUNCMD_LINE = 5107;
inline constexpr int IDC_RUNCMD_PROMPT = 5108;

// IDD_WELCOME
inline constexpr int IDC_WELCOME_APPEND = 5489;
inline constexpr int IDC_WELCOME_SHOW_AT_START = 5491;
inline constexpr int IDC_WELCOME_COPY_DISC = 5492;
inline constexpr int IDC_WELCOME_NEW = 5494;
inline constexpr int IDC_WELCOME_OPEN = 5496;
inline constexpr int IDC_WELCOME_CLOSE = 8;

// IDD_STARTUP
inline constexpr int IDC_STARTUP_LIST = 4008;

// IDD_WRITECD
inline constexpr int IDC_WRITECD_ANIMATE = 4020;
// The write window's ids after IDC_WRITECD_ANIMATE run from 5498 to 5510 with no gap; the
// animation alone stands apart at 4020.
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

// IDD_ABOUT
inline constexpr int IDC_ABOUT_BUILD = 4000;
inline constexpr int IDC_ABOUT_RIGHTS = 4003;
inline constexpr int IDC_ABOUT_WARNING = 4005;
inline constexpr int IDC_ABOUT_VERSION = 4010;
inline constexpr int IDC_ABOUT_CREDIT_AUDIO = 5526;
inline constexpr int IDC_ABOUT_CREDIT_DDP = 5527;
inline constexpr int IDC_ABOUT_ICON = 6405;
inline constexpr int IDC_ABOUT_LOGO = 6411;
// IDD_ABOUT and IDD_UPDATES
inline constexpr int IDC_HOME_PAGE_LINK = 4670;

// IDD_DIR_SELECTION
inline constexpr int IDC_DIRSEL_TREE = 5075;
inline constexpr int IDC_DIRSEL_PROMPT = 5132;
// The new-folder button's id lies outside the 5075 to 5132 range of the tree and prompt ids.
inline constexpr int IDC_DIRSEL_NEW_FOLDER = 4174;

// IDD_FILE_ASSOCIATION
inline constexpr int IDC_ASSOC_TITLE = 4513;
inline constexpr int IDC_ASSOC_BATCH = 4514;
inline constexpr int IDC_ASSOC_AUTOMATIC = 4515;
inline constexpr int IDC_ASSOC_EXIT = 4516;
inline constexpr int IDC_ASSOC_OPTIONS_TEXT = 4517;
inline constexpr int IDC_ASSOC_ISO = 4518;
inline constexpr int IDC_ASSOC_VOLUME = 4519;

// IDD_UPDATES
inline constexpr int IDC_UPDATES_DEVKIT_GROUP = 4029;
inline constexpr int IDC_UPDATES_TITLE = 4030;
inline constexpr int IDC_UPDATES_UPDATE_LINK = 4459;
inline constexpr int IDC_UPDATES_PRODUCT_LINK = 4573;
inline constexpr int IDC_UPDATES_PRODUCT_INTRO = 4574;
inline constexpr int IDC_UPDATES_PRODUCT_LIST = 4575;
inline constexpr int IDC_UPDATES_DEVKIT_LINK = 4580;
inline constexpr int IDC_UPDATES_DEVKIT_LIST = 4581;
inline constexpr int IDC_UPDATES_DEVKIT_INTRO = 4582;
inline constexpr int IDC_UPDATES_PRODUCT_GROUP = 4585;

// IDD_CREATE_BOOTIMG
inline constexpr int IDC_BOOTIMG_BROWSE = 4362;
inline constexpr int IDC_BOOTIMG_PATH = 4363;
inline constexpr int IDC_BOOTIMG_FILE_LABEL = 4365;
inline constexpr int IDC_BOOTIMG_DRIVES = 4366;
inline constexpr int IDC_BOOTIMG_DRIVE_LABEL = 4368;

// IDD_ERASE_SELECT
inline constexpr int IDC_ERASE_FULL = 4486;
inline constexpr int IDC_ERASE_QUICK = 4487;

}  // namespace res

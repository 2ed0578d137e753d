/*
 * Plain int constants, inline so that each has one definition across translation units. The tests
 * use IDD_ values as templates, IDC_ values with GetDlgItem and IDS_ values as keys of the text
 * table.
 */
#pragma once
// Template, control and text ids of the shell's utility windows: folder
// chooser, file associations, about and product information.

namespace app {

inline constexpr int IDD_ABOUT = 1056;
inline constexpr int IDC_ABOUT_BUILD = 4000;
inline constexpr int IDC_ABOUT_RIGHTS = 4003;
inline constexpr int IDC_ABOUT_WARNING = 4005;
inline constexpr int IDC_ABOUT_VERSION = 4010;
inline constexpr int IDC_ABOUT_CREDIT_AUDIO = 5526;
inline constexpr int IDC_ABOUT_CREDIT_DDP = 5527;
// The program's icon, in the about box and the product information.
inline constexpr int IDC_PROGRAM_ICON = 6405;
inline constexpr int IDC_ABOUT_LOGO = 6411;
inline constexpr int IDS_ABOUT_CAPTION = 204;
inline constexpr int IDS_LEGAL_WARNING1 = 208;
inline constexpr int IDS_LEGAL_WARNING2 = 209;

// IDD_ABOUT and IDD_UPDATES
inline constexpr int IDC_HOME_PAGE_LINK = 4670;

// The folder chooser. IDC_DIRSEL_PATH shows the tree's selection and also takes a typed folder.
// IDC_DIRSEL_NEW_FOLDER is hidden unless the caller asks for it.
inline constexpr int IDD_DIR_SELECTION = 1097;
inline constexpr int IDC_DIRSEL_NEW_FOLDER = 4174;
inline constexpr int IDC_DIRSEL_TREE = 5075;
inline constexpr int IDC_DIRSEL_PROMPT = 5132;
inline constexpr int IDC_DIRSEL_PATH_LABEL = 5133;
inline constexpr int IDC_DIRSEL_PATH = 5134;
inline constexpr int IDS_NEW_FOLDER = 177;
// This text captions the chooser's refusal boxes.
inline constexpr int IDS_DIR_SELECTION = 771;
inline constexpr int IDS_DIR_SELECTION_PROMPT = 803;
inline constexpr int IDS_DIRSEL_PATH_LABEL = 3846;
// Formatted with the path that names no folder in place of its %s.
inline constexpr int IDS_DIRSEL_NO_FOLDER = 3847;
// A path typed into a dialog's field beside a Browse button names no folder.
inline constexpr int IDS_FOLDER_FIELD_NO_FOLDER = 3436;

// File association: one check box per type (IDC_ASSOC_VOLUME, IDC_ASSOC_ISO, IDC_ASSOC_BATCH).
// IDC_ASSOC_OPTIONS_TEXT, IDC_ASSOC_AUTOMATIC and IDC_ASSOC_EXIT are shown only while
// IDC_ASSOC_BATCH is ticked, and hiding them keeps their ticks.
inline constexpr int IDD_FILE_ASSOCIATION = 1114;
inline constexpr int IDC_ASSOC_TITLE = 4513;
inline constexpr int IDC_ASSOC_BATCH = 4514;
inline constexpr int IDC_ASSOC_AUTOMATIC = 4515;
inline constexpr int IDC_ASSOC_EXIT = 4516;
inline constexpr int IDC_ASSOC_OPTIONS_TEXT = 4517;
inline constexpr int IDC_ASSOC_ISO = 4518;
inline constexpr int IDC_ASSOC_VOLUME = 4519;
inline constexpr int IDS_ASSOC_CAPTION = 329;
inline constexpr int IDS_ASSOC_AUTOMATIC = 330;
inline constexpr int IDS_ASSOC_EXIT = 331;
inline constexpr int IDS_ASSOC_OPTIONS = 332;
inline constexpr int IDS_ASSOC_BATCH = 333;
inline constexpr int IDS_ASSOC_TITLE = 334;
inline constexpr int IDS_ASSOC_VOLUME = 335;

// Controls and texts of the product-information dialog.
inline constexpr int IDD_UPDATES = 1120;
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
inline constexpr int IDS_CLICK_HERE = 707;
inline constexpr int IDS_DEVKIT_GROUP = 708;
inline constexpr int IDS_PRODUCT_INTRO = 710;
inline constexpr int IDS_HOME_PAGE = 712;
inline constexpr int IDS_UPDATES_CAPTION = 713;

}  // namespace app

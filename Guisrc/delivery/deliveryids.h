/*
 * Integer identifiers that tie the DDP delivery's dialog templates, their controls and their UI
 * texts together. A template entry, a control lookup such as EnableDlgItem and an app::UiText call
 * all name the same constant, so a value changed here changes every one of them. Being inline
 * constexpr, each constant is a single entity across every file that includes this header.
 */
#pragma once
// Dialog templates, controls and UI texts of the delivery of DDP image sets.

namespace delivery {

// CFTPSettingsDlg
inline constexpr int IDD_FTP_SETTINGS = 1119;
// The settings window's controls run from 4552 to 4570 without a gap. They stay clear of the
// advanced window's block, 4540 to 4551, just below.
inline constexpr int IDC_FTPSET_ADVANCED = 4552;
inline constexpr int IDC_FTPSET_DELETE = 4553;
inline constexpr int IDC_FTPSET_HOST = 4554;
inline constexpr int IDC_FTPSET_HOST_LABEL = 4555;
inline constexpr int IDC_FTPSET_PASV = 4556;
inline constexpr int IDC_FTPSET_PORT = 4557;
inline constexpr int IDC_FTPSET_PORT_LABEL = 4558;
inline constexpr int IDC_FTPSET_PATH = 4559;
inline constexpr int IDC_FTPSET_PATH_LABEL = 4560;
inline constexpr int IDC_FTPSET_LOGIN = 4561;
inline constexpr int IDC_FTPSET_LOGIN_LABEL = 4562;
inline constexpr int IDC_FTPSET_NEW = 4563;
inline constexpr int IDC_FTPSET_PASSWORD = 4564;
inline constexpr int IDC_FTPSET_PASSWORD_LABEL = 4565;
inline constexpr int IDC_FTPSET_PROFILES = 4566;
inline constexpr int IDC_FTPSET_NAME = 4567;
inline constexpr int IDC_FTPSET_NAME_LABEL = 4568;
inline constexpr int IDC_FTPSET_FRAME = 4569;
inline constexpr int IDC_FTPSET_SAVE = 4570;

// CFTPSettingsAdvDlg
inline constexpr int IDD_FTP_SETTINGS_ADV = 1118;
// The advanced settings window's controls, 4540 to 4551, sit directly under the settings window's
// block.
inline constexpr int IDC_FTPADV_FRAME = 4540;
inline constexpr int IDC_FTPADV_ADDRESS = 4541;
inline constexpr int IDC_FTPADV_ADDRESS_LABEL = 4542;
inline constexpr int IDC_FTPADV_LOGIN = 4543;
inline constexpr int IDC_FTPADV_LOGIN_LABEL = 4544;
inline constexpr int IDC_FTPADV_PASSWORD = 4545;
inline constexpr int IDC_FTPADV_PASSWORD_LABEL = 4546;
inline constexpr int IDC_FTPADV_PORT = 4547;
inline constexpr int IDC_FTPADV_PORT_LABEL = 4548;
inline constexpr int IDC_FTPADV_KIND = 4549;
inline constexpr int IDC_FTPADV_KIND_LABEL = 4550;
inline constexpr int IDC_FTPADV_USE_PROXY = 4551;

// CFTPGetTextDlg
inline constexpr int IDD_FTP_GET_TEXT = 1117;
// The two controls of the text-entry window that the transfer window opens to ask for a new folder
// name, or for each new name of a rename.
inline constexpr int IDC_FTPTEXT_PROMPT = 4400;
inline constexpr int IDC_FTPTEXT_TEXT = 4472;

// CZIPDlg
inline constexpr int IDD_ZIP = 1214;
// The controls of the compression window that SendDdpSet runs modally before an FTP send of a
// zipped set.
inline constexpr int IDC_ZIP_FILE = 5515;
inline constexpr int IDC_ZIP_COUNT = 5516;
inline constexpr int IDC_ZIP_PROGRESS = 5517;

// UI texts
inline constexpr int IDS_FTP_PROFILES = 361;
inline constexpr int IDS_FTP_ADVANCED_FRAME = 362;
inline constexpr int IDS_FTP_ADVANCED_CAPTION = 363;
inline constexpr int IDS_FTP_PROXY_LOGIN = 364;
inline constexpr int IDS_FTP_PROXY_PASSWORD = 365;
inline constexpr int IDS_FTP_PROXY_PORT = 366;
inline constexpr int IDS_FTP_PROXY_KIND = 367;
inline constexpr int IDS_FTP_PROXY_ADDRESS = 368;
inline constexpr int IDS_FTP_USE_PROXY = 369;
inline constexpr int IDS_FTP_ADVANCED = 370;
inline constexpr int IDS_FTP_SETTINGS = 371;
inline constexpr int IDS_FTP_HOST = 372;
inline constexpr int IDS_FTP_PORT = 373;
inline constexpr int IDS_FTP_INITIAL_PATH = 374;
inline constexpr int IDS_FTP_LOGIN = 375;
inline constexpr int IDS_FTP_NEW_PROFILE = 376;
inline constexpr int IDS_FTP_PASSWORD = 377;
inline constexpr int IDS_FTP_PASV = 378;
inline constexpr int IDS_FTP_PROFILE_NAME = 379;
inline constexpr int IDS_FTP_PROFILE_FRAME = 380;
inline constexpr int IDS_FTP_SAVE = 381;
inline constexpr int IDS_DDP_CHECKSUMS_VALID = 876;
inline constexpr int IDS_DDP_CHECK_FAILED = 3741;
// Texts of the compression window.
inline constexpr int IDS_ZIP_CAPTION = 614;
inline constexpr int IDS_ZIP_CLOSE = 615;
inline constexpr int IDS_ZIP_FILES_PROCESSED = 616;
inline constexpr int IDS_ZIP_FINISHED = 617;
inline constexpr int IDS_ZIP_CANCELLED = 618;
inline constexpr int IDS_ZIP_NO_SPACE = 3707;
inline constexpr int IDS_ZIP_ERROR = 3708;
inline constexpr int IDS_ZIP_COUNT = 3709;
inline constexpr int IDS_ZIP_COUNT_MOVING = 3710;
inline constexpr int IDS_FTP_PASSWORD_TOO_LONG = 3700;
inline constexpr int IDS_FTP_PASSWORD_NOT_PROTECTED = 3701;
inline constexpr int IDS_FTP_PASSWORDS_UNREADABLE = 3702;
inline constexpr int IDS_FTP_SAVE_FAILED = 3703;
inline constexpr int IDS_FTP_SOCKS4 = 3704;
inline constexpr int IDS_FTP_SOCKS5 = 3705;

// CFTPClientDlg
inline constexpr int IDD_FTP_CLIENT = 1116;
inline constexpr int IDC_FTPCLIENT_CANCEL = 4524;
inline constexpr int IDC_FTPCLIENT_CLOSE = 4525;
inline constexpr int IDC_FTPCLIENT_CONNECT = 4526;
inline constexpr int IDC_FTPCLIENT_DELETE = 4527;
inline constexpr int IDC_FTPCLIENT_SERVER_LIST = 4528;
inline constexpr int IDC_FTPCLIENT_HOST_FOLDER = 4529;
inline constexpr int IDC_FTPCLIENT_HOST_LABEL = 4530;
inline constexpr int IDC_FTPCLIENT_UP = 4531;
inline constexpr int IDC_FTPCLIENT_NEW_FOLDER = 4532;
inline constexpr int IDC_FTPCLIENT_REFRESH = 4533;
inline constexpr int IDC_FTPCLIENT_RENAME = 4534;
inline constexpr int IDC_FTPCLIENT_SEND = 4535;
inline constexpr int IDC_FTPCLIENT_LOCAL_FOLDER = 4536;
inline constexpr int IDC_FTPCLIENT_LOCAL_LABEL = 4537;
inline constexpr int IDC_FTPCLIENT_QUEUE = 4538;
inline constexpr int IDC_FTPCLIENT_LOG = 4539;

// The transfer window's texts
inline constexpr int IDS_FTP_CLOSE = 338;
// The column headings that OnInitDialog inserts in the queue list and the server list;
// IDS_FTP_COL_SIZE heads a column in both.
inline constexpr int IDS_FTP_COL_FILE_NAME = 339;
inline constexpr int IDS_FTP_COL_QUEUED = 340;
inline constexpr int IDS_FTP_COL_STATUS = 341;
inline constexpr int IDS_FTP_COL_SIZE = 342;
inline constexpr int IDS_FTP_CONNECT = 343;
// AfterConnect fills this with the set's name when the server's current folder already holds it;
// auto-send stops there.
inline constexpr int IDS_FTP_FOLDER_EXISTS = 344;
inline constexpr int IDS_FTP_CLIENT_CAPTION = 345;
// OnSend fills this with one queued name that the listing already holds, and asks once per such
// name.
inline constexpr int IDS_FTP_OVERWRITE = 346;
inline constexpr int IDS_FTP_FINISHED = 347;
// Shown as a row's status on a Cancelled event, and in the information box that ends a cancelled
// send.
inline constexpr int IDS_FTP_CANCELED = 349;
inline constexpr int IDS_FTP_NEW_FOLDER_PROMPT = 350;
inline constexpr int IDS_FTP_NEW_FOLDER_CAPTION = 351;
inline constexpr int IDS_FTP_RENAME_PROMPT = 352;
inline constexpr int IDS_FTP_RENAME_CAPTION = 353;
inline constexpr int IDS_FTP_SENDING = 354;
inline constexpr int IDS_FTP_SENT = 355;
// FillQueue shows this followed by ":\n" and the job's zip path.
inline constexpr int IDS_FTP_ZIP_NOT_FOUND = 356;
inline constexpr int IDS_FTP_HOST_FOLDER = 357;
inline constexpr int IDS_FTP_RENAME = 358;
inline constexpr int IDS_FTP_SEND_QUEUE = 359;
inline constexpr int IDS_FTP_LOCAL_FOLDER = 360;
inline constexpr int IDS_FTP_CREATE_FOLDER = 1142;
inline constexpr int IDS_FTP_DELETE_ITEM = 1183;
inline constexpr int IDS_FTP_ERR_NOT_CONNECTED = 3711;
inline constexpr int IDS_FTP_ERR_BAD_NAME = 3712;
inline constexpr int IDS_FTP_ERR_CREDENTIALS = 3713;
inline constexpr int IDS_FTP_ERR_CONNECT = 3714;
inline constexpr int IDS_FTP_ERR_NO_REPLY = 3715;
inline constexpr int IDS_FTP_ERR_LOCAL_FILE = 3716;
inline constexpr int IDS_FTP_ERR_BUSY = 3718;
// Formatted with two values, the profile's host and its port masked to 16 bits.
inline constexpr int IDS_FTP_LOG_CONNECTING = 3719;
// Logged by RefreshAndDisconnect when the connection dropped before the final listing.
inline constexpr int IDS_FTP_LOG_RECONNECTING = 3720;
inline constexpr int IDS_FTP_LOG_UPLOAD_ERROR = 3721;
inline constexpr int IDS_FTP_ERR_FOLDER_GONE = 3280;
inline constexpr int IDS_FTP_NOT_SUCCESSFUL = 3722;
// Logged only when OnCancelTransfer aborts work on the control, not when it cancels a session.
inline constexpr int IDS_FTP_LOG_CANCELLING = 3723;
// Logged by StoppedByCancel and on each Cancelled event.
inline constexpr int IDS_FTP_ACTION_CANCELLED = 3724;
// Filled with the chosen names, one per line. The box's default button is No.
inline constexpr int IDS_FTP_DELETE_CONFIRM = 3725;
inline constexpr int IDS_FTP_LOG_DISCONNECTING = 3726;
inline constexpr int IDS_FTP_LOG_LARGE_FILE = 3727;
inline constexpr int IDS_FTP_LARGE_CONNECT_FAILED = 3728;
inline constexpr int IDS_FTP_LOG_CHDIR = 3729;
inline constexpr int IDS_FTP_LARGE_CHDIR_FAILED = 3730;
inline constexpr int IDS_FTP_LARGE_NOT_STARTED = 3731;
inline constexpr int IDS_FTP_LOG_UPLOAD_FAILED = 3732;
inline constexpr int IDS_FTP_LARGE_PARAMETERS = 3733;
inline constexpr int IDS_FTP_GO_UP = 3734;
inline constexpr int IDS_FTP_ERR_TIMED_OUT = 3735;
inline constexpr int IDS_FTP_ERR_NOT_FTP = 3736;
inline constexpr int IDS_FTP_ERR_BAD_PASSIVE = 3737;
inline constexpr int IDS_FTP_ERR_REPLY_TOO_LONG = 3738;
inline constexpr int IDS_FTP_ERR_LISTING_TOO_LARGE = 3739;
inline constexpr int IDS_FTP_ERR_SHORT_COPY = 3740;
// Shared by two places: SendDdpSet's fault text and the transfer window's FillQueue each fill it
// with the path of an entry that is neither a regular file nor a folder.
inline constexpr int IDS_FTP_NOT_PLAIN_ENTRY = 3961;
inline constexpr int IDS_FTP_ERR_OUT_OF_TURN = 3302;
inline constexpr int IDS_FTP_ERR_LISTING_BROKEN = 3303;
inline constexpr int IDS_FTP_ERR_ACCOUNT = 3304;
inline constexpr int IDS_FTP_ERR_KEPT_AS_PART = 3305;
inline constexpr int IDS_FTP_LOG_LOGGED_IN = 3306;
inline constexpr int IDS_FTP_LOG_STORED = 3307;
inline constexpr int IDS_FTP_LOG_VERIFIED = 3308;
inline constexpr int IDS_FTP_LOG_NOT_VERIFIED = 3309;
inline constexpr int IDS_FTP_LOG_RENAMED = 3310;
inline constexpr int IDS_FTP_LOG_RENAME_REFUSED = 3311;
inline constexpr int IDS_FTP_LOG_REMOVED = 3312;
inline constexpr int IDS_FTP_LOG_DONE = 3313;
inline constexpr int IDS_FTP_LOG_DONE_UNVERIFIED = 3314;
// IDS_FTP_SENT_UNVERIFIED is a queue row's status after an unverified FileSent event.
// IDS_FTP_FINISHED_UNVERIFIED is formatted with the count of unverified files once the send ends.
inline constexpr int IDS_FTP_SENT_UNVERIFIED = 3315;
inline constexpr int IDS_FTP_FINISHED_UNVERIFIED = 3316;
inline constexpr int IDS_FTP_LARGE_LIST_FAILED = 3317;
inline constexpr int IDS_FTP_LOG_FOLDER_MADE = 3318;
inline constexpr int IDS_FTP_LOG_PROXY = 3319;
inline constexpr int IDS_FTP_ERR_PROXY_UNREACHABLE = 3320;
inline constexpr int IDS_FTP_ERR_PROXY_NO_ADDRESS = 3321;
inline constexpr int IDS_FTP_ERR_PROXY_LOGIN = 3322;
inline constexpr int IDS_FTP_ERR_PROXY_NOT_ALLOWED = 3323;
inline constexpr int IDS_FTP_ERR_PROXY_TARGET_UNREACHABLE = 3324;
inline constexpr int IDS_FTP_ERR_PROXY_TARGET_REFUSED = 3325;
inline constexpr int IDS_FTP_ERR_PROXY_FAILED = 3326;
inline constexpr int IDS_FTP_ERR_PROXY_BAD_REPLY = 3327;

// Sending a DDP image set
inline constexpr int IDS_DDP_COMPRESS_QUESTION = 877;
// IDS_FTP_SETTINGS_TITLE is the caption of every warnSettings box, and MISSING and UNREADABLE are
// its only two texts. IDS_SEND_DDP_CAPTION captions SendDdpSet's own boxes.
inline constexpr int IDS_FTP_SETTINGS_TITLE = 878;
inline constexpr int IDS_FTP_SETTINGS_UNREADABLE = 879;
inline constexpr int IDS_FTP_SETTINGS_MISSING = 880;
inline constexpr int IDS_SEND_DDP_CAPTION = 881;
// IDS_ZIP_EXISTS is filled with the zip's path, IDS_DDP_NO_SET with the folder, and
// IDS_DDP_SET_UNREADABLE with "<path>: <reason>".
inline constexpr int IDS_ZIP_EXISTS = 882;
inline constexpr int IDS_DDP_NO_SET = 3938;
inline constexpr int IDS_DDP_SET_UNREADABLE = 3939;

}  // namespace delivery

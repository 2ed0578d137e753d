#pragma once
// Dialog templates, controls and UI texts of the delivery of DDP image sets.

namespace delivery {

// CFTPSettingsDlg
inline constexpr int IDD_FTP_SETTINGS = 1119;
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
inline constexpr int IDC_FTPTEXT_PROMPT = 4400;
inline constexpr int IDC_FTPTEXT_TEXT = 4472;

// CZIPDlg
inline constexpr int IDD_ZIP = 1214;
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

}  // namespace delivery

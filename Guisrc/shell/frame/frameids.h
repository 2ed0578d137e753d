#pragma once
// Template and control ids of the main frame's own dialogs: the start window,
// the start-up list and the engine command line.

namespace shell {

// The engine command line the user types (Run KELN Command).
inline constexpr int IDD_RUN_COMMAND = 1167;
inline constexpr int IDC_RUNCMD_LINE = 5107;
inline constexpr int IDC_RUNCMD_PROMPT = 5108;

inline constexpr int IDD_STARTUP = 1171;
inline constexpr int IDC_STARTUP_LIST = 4008;

// The start window (ShowWelcomeDlg).
inline constexpr int IDD_WELCOME = 1212;
inline constexpr int IDC_WELCOME_CLOSE = 8;
inline constexpr int IDC_WELCOME_APPEND = 5489;
inline constexpr int IDC_WELCOME_SHOW_AT_START = 5491;
inline constexpr int IDC_WELCOME_COPY_DISC = 5492;
inline constexpr int IDC_WELCOME_NEW = 5494;
inline constexpr int IDC_WELCOME_OPEN = 5496;

}  // namespace shell

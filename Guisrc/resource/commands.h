#pragma once
// The program's command, bar and indicator ids: menu and accelerator
// resource 1356 (IDR_MAINFRAME), the docking bars and the status bar panes.
// Commands of the layer's own (ID_HELP, ID_CONTEXT_HELP) are in
// <kelnui/wintypes.h>.

namespace res {

inline constexpr int IDR_MAINFRAME = 1356;

// Docking bars and the project bar.
inline constexpr int ID_PROJECT_BAR = 1166;
inline constexpr int ID_JUKEBOX_BAR = 59424;
inline constexpr int ID_DEVICE_BAR = 59425;
inline constexpr int ID_LOG_BAR = 59426;

// Commands the main frame handles itself (the menu resource lists the rest).
inline constexpr int ID_FILE_RUN_BATCH = 32895;
inline constexpr int ID_FILE_GENERATE_LOG = 32902;
inline constexpr int ID_CANCEL_ACTION = 32979;
inline constexpr int ID_LOG_WINDOW_SETTINGS = 33035;
inline constexpr int ID_VIEW_SHOW_LOG = 33037;
inline constexpr int ID_VIEW_SHOW_PROJECTBAR = 33038;

// The shell's information windows.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_HELP_UPDATES = 32925;

// Status bar panes.
inline constexpr unsigned ID_SEPARATOR = 0;
inline constexpr unsigned ID_INDICATOR_SUBACTION = 32998;
inline constexpr unsigned ID_INDICATOR_FREE = 32999;
inline constexpr unsigned ID_INDICATOR_WRITEMETHOD = 33000;

}  // namespace res

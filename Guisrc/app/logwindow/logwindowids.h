#pragma once
// Template and control ids of the log window and its settings dialog.

namespace app {

inline constexpr int IDD_LOG = 1136;
inline constexpr int IDC_LOG_LIST = 4737;

inline constexpr int IDD_LOG_SETTINGS = 1137;
inline constexpr int IDC_LOGSET_BUFFER = 4735;
inline constexpr int IDC_LOGSET_SIZE = 4736;
inline constexpr int IDC_LOGSET_BUFFER_LABEL = 5127;
inline constexpr int IDC_LOGSET_SIZE_LABEL = 5139;

}  // namespace app

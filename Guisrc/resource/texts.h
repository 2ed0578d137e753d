#pragma once
// Named UI text numbers of the language modules that templates and windows
// label their controls with.

namespace res {

inline constexpr int IDS_CANCEL = 83;
inline constexpr int IDS_PROGRESS_ACTION = 599;
inline constexpr int IDS_PROGRESS_BUFFER = 600;
inline constexpr int IDS_PROGRESS_INFO = 601;
inline constexpr int IDS_PROGRESS_SPEED = 602;
inline constexpr int IDS_PROGRESS_TOTAL = 605;
inline constexpr int IDS_PROGRESS_TRACK = 606;

}  // namespace res

#pragma once
// UI text numbers of start-up's own messages.

namespace app {

inline constexpr int IDS_MODULE_ENTRY_MISSING = 703;
inline constexpr int IDS_MODULE_LOAD_FAILED = 705;

}  // namespace app

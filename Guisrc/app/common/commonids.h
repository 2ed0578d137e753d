#pragma once
// UI text numbers that windows of several concerns label their controls
// with. A text one concern alone uses is named in that concern's ids header.

namespace app {

inline constexpr int IDS_OK = 89;
inline constexpr int IDS_CANCEL = 83;
inline constexpr int IDS_CLOSE = 768;

}  // namespace app

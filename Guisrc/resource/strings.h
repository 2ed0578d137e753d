#pragma once
// The program's string resources by number: texts that belong to the
// program itself rather than to a language module.

namespace res {

inline constexpr int IDS_APP_TITLE = 57344;  // the application's title
// The kinds of track the append dialog lists, and two captions.
inline constexpr int IDS_KIND_BLURAY_ROM = 1412;
inline constexpr int IDS_KIND_HDDVD_ROM = 1413;
inline constexpr int IDS_KIND_DVD_ROM = 1414;
inline constexpr int IDS_KIND_AUDIO = 1415;
inline constexpr int IDS_KIND_MODE1 = 1416;
inline constexpr int IDS_KIND_MODE2 = 1417;
inline constexpr int IDS_CAPTION_ERROR = 1418;
inline constexpr int IDS_CAPTION_WARNING = 1420;

}  // namespace res

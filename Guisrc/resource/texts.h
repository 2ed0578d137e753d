/*
 * Gives names to text numbers as int constants in namespace res. The progress window's labels come
 * first, then those of the shell's utility windows, with each name standing for one number that is
 * looked up in a language module.
 */
#pragma once
// Named UI text numbers of the language modules that templates and windows
// label their controls with.

namespace res {

inline constexpr int IDS_CANCEL = 83;
// The progress labels run 599 to 602, then 605 and 606; no name here holds 603 or 604.
inline constexpr int IDS_PROGRESS_ACTION = 599;
inline constexpr int IDS_PROGRESS_BUFFER = 600;
inline constexpr int IDS_PROGRESS_INFO = 601;
inline constexpr int IDS_PROGRESS_SPEED = 602;
inline constexpr int IDS_PROGRESS_TOTAL = 605;
inline constexpr int IDS_PROGRESS_TRACK = 606;

// The shell's utility windows.
inline constexpr int IDS_OK = 89;
inline constexpr int IDS_NEW_FOLDER = 177;
inline constexpr int IDS_ABOUT_CAPTION = 204;
inline constexpr int IDS_LEGAL_WARNING1 = 208;
inline constexpr int IDS_LEGAL_WARNING2 = 209;
inline constexpr int IDS_ASSOC_CAPTION = 329;
inline constexpr int IDS_ASSOC_AUTOMATIC = 330;
inline constexpr int IDS_ASSOC_EXIT = 331;
inline constexpr int IDS_ASSOC_OPTIONS = 332;
inline constexpr int IDS_ASSOC_BATCH = 333;
inline constexpr int IDS_ASSOC_TITLE = 334;
inline constexpr int IDS_ASSOC_VOLUME = 335;
inline constexpr int IDS_CLICK_HERE = 707;
inline constexpr int IDS_DEVKIT_GROUP = 708;
inline constexpr int IDS_PRODUCT_INTRO = 710;
inline constexpr int IDS_HOME_PAGE = 712;
inline constexpr int IDS_UPDATES_CAPTION = 713;
inline constexpr int IDS_CLOSE = 768;
inline constexpr int IDS_DIR_SELECTION = 771;
inline constexpr int IDS_DIR_SELECTION_PROMPT = 803;

}  // namespace res

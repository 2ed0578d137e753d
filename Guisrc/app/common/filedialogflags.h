#pragma once
// The flags of the program's open and save dialogs, with the values the
// resource code uses. No widgets: code that only describes a chooser names
// them too.
namespace app {

inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_NOCHANGEDIR = 0x8;
inline constexpr unsigned OFN_ALLOWMULTISELECT = 0x200;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
inline constexpr unsigned OFN_NOREADONLYRETURN = 0x8000;
inline constexpr unsigned OFN_EXPLORER = 0x80000;

}  // namespace app

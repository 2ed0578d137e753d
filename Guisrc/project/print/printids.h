#pragma once
// Template, control and text ids of the booklet and inlay print window.

namespace project {

// The window's caption.
inline constexpr int IDS_PRINT_CAPTION = 698;

// The texts bar (docked at the top): artist and album.
inline constexpr int IDD_PRINT_TEXTS_BAR = 1163;
inline constexpr int IDC_PRINT_ALBUM = 5035;
inline constexpr int IDC_PRINT_ALBUM_LABEL = 5036;
inline constexpr int IDC_PRINT_ARTIST = 5037;
inline constexpr int IDC_PRINT_ARTIST_LABEL = 5038;
inline constexpr int IDS_PRINT_ALBUM = 1046;
inline constexpr int IDS_PRINT_ARTIST = 1047;

// The booklet's sizes bar.
inline constexpr int IDD_PRINT_BOOKLET_BAR = 1161;
inline constexpr int IDC_PRINT_ALBUM_SIZE = 5025;
inline constexpr int IDC_PRINT_ARTIST_SIZE_LABEL = 5026;
inline constexpr int IDC_PRINT_ARTIST_SIZE = 5027;
inline constexpr int IDC_PRINT_ALBUM_SIZE_LABEL = 5028;
inline constexpr int IDC_PRINT_ALBUM_SIZE_SPIN = 4359;
inline constexpr int IDC_PRINT_ARTIST_SIZE_SPIN = 4361;
inline constexpr int IDC_PRINT_FONT = 4173;
inline constexpr int IDS_PRINT_ALBUM_SIZE = 1049;
inline constexpr int IDS_PRINT_ARTIST_SIZE = 1050;

// The inlay's sizes bar.
inline constexpr int IDD_PRINT_INLAY_BAR = 1162;
inline constexpr int IDC_PRINT_SHOW_ARTIST = 5024;
inline constexpr int IDC_PRINT_SIDE_SIZE = 5029;
inline constexpr int IDC_PRINT_SIDE_SIZE_SPIN = 5030;
inline constexpr int IDC_PRINT_SIDE_SIZE_LABEL = 5031;
inline constexpr int IDC_PRINT_TRACK_SIZE_LABEL = 5032;
inline constexpr int IDC_PRINT_TRACK_SIZE = 5033;
inline constexpr int IDC_PRINT_TRACK_SIZE_SPIN = 5034;
inline constexpr int IDS_PRINT_SHOW_ARTIST = 1048;
inline constexpr int IDS_PRINT_SIDE_SIZE = 1051;
inline constexpr int IDS_PRINT_TRACK_SIZE = 1052;

// The disc-label settings bar, which the window keeps hidden.
inline constexpr int IDD_PRINT_LABEL_BAR = 1160;

// The toolbar's tips and the window's messages.
inline constexpr int IDS_PRINT_TIP_BOOKLET = 3200;
inline constexpr int IDS_PRINT_TIP_INLAY = 3201;
inline constexpr int IDS_PRINT_TIP_PRINT = 3202;
inline constexpr int IDS_PRINT_FAILED = 3203;
inline constexpr int IDS_PRINT_ALBUMINFO_NOT_SAVED = 3204;

}  // namespace project

/*
 * Gives each jukebox window its template id (IDD_), the ids of its controls (IDC_), the command of
 * the empty-element menu (ID_) and the ids of its texts (IDS_). They are inline constexpr ints in
 * namespace jukebox, so a dialog's template, its message handlers and its text lookups all use one
 * value.
 */
#pragma once
// Template, control and text ids of the jukebox windows: the Jukebox bar's
// control dialog, the move-to list, the writer selection, the jukebox
// settings and the jukebox tree dialog.

namespace jukebox {

// The jukebox tree dialog.
inline constexpr int IDD_JUKEBOX_CONTROL = 1130;
// The tree dialog's ids: the tree itself and a status line beside it.
inline constexpr int IDC_JUKECONTROL_TREE = 4682;
inline constexpr int IDC_JUKECONTROL_STATUS = 4683;

// The move-to list.
inline constexpr int IDD_JUKEBOX_MOVE_TO = 1131;
// CJukeboxMoveToDlg fills this combo box with one row per MoveTarget, and each row's item data
// holds that target's element number.
inline constexpr int IDC_JUKEMOVE_TARGETS = 4713;
// Move ends the dialog with the selected element; Cancel ends it with -1.
inline constexpr int IDC_JUKEMOVE_MOVE = 4714;
inline constexpr int IDC_JUKEMOVE_CANCEL = 4712;

// The writer selection.
inline constexpr int IDD_JUKEBOX_WRITER_SELECTION = 1132;
// Each row of this combo box carries a locked CRecorder pointer as its item data.
inline constexpr int IDC_JUKESELECT_DEVICES = 4681;
inline constexpr int IDC_JUKESELECT_PROMPT = 4755;

// The jukebox settings.
inline constexpr int IDD_JUKEBOX_SETTINGS = 1133;
// Each of the three number edits is followed in the template by its up-down control, which buddies
// with the edit; Load sets the ranges from the writer's stored values and the jukebox's counts.
inline constexpr int IDC_JUKESET_SLOTS_CHECK_INIT = 4715;
inline constexpr int IDC_JUKESET_FIRST_SLOT = 4716;
inline constexpr int IDC_JUKESET_FIRST_SLOT_LABEL = 4717;
inline constexpr int IDC_JUKESET_FIRST_SLOT_SPIN = 4718;
// The group, its labels, edits and spins are enabled only while Use and Initialize are both
// checked.
inline constexpr int IDC_JUKESET_RANGE_GROUP = 4719;
inline constexpr int IDC_JUKESET_SLOT_COUNT = 4720;
inline constexpr int IDC_JUKESET_SLOT_COUNT_LABEL = 4721;
inline constexpr int IDC_JUKESET_SLOT_COUNT_SPIN = 4722;
inline constexpr int IDC_JUKESET_POSITION = 4723;
inline constexpr int IDC_JUKESET_POSITION_LABEL = 4724;
inline constexpr int IDC_JUKESET_POSITION_SPIN = 4725;
inline constexpr int IDC_JUKESET_USE_CHANGER = 4726;

// The Jukebox bar's control dialog.
inline constexpr int IDD_JUKEBOX_BAR = 1134;
inline constexpr int IDC_JUKEBAR_STATUS = 4676;
inline constexpr int IDC_JUKEBAR_LIST = 4677;
inline constexpr int IDC_JUKEBAR_REFRESH = 4678;
inline constexpr int IDC_JUKEBAR_SETTINGS = 4679;
inline constexpr int IDC_JUKEBAR_TREE = 4680;

// The pop-up menu of an empty drive or slot: its one command.
inline constexpr int ID_JUKEBOX_LOAD_DISC = 32956;

// Texts of the historic table.
inline constexpr int IDS_JUKEBOX_SETTINGS_RANGE = 434;
// The caption OnInitDialog gives the settings dialog.
inline constexpr int IDS_JUKEBOX_SETTINGS = 435;
inline constexpr int IDS_JUKEBOX_SETTINGS_INIT = 436;
inline constexpr int IDS_JUKEBOX_SETTINGS_USE = 437;
inline constexpr int IDS_JUKEBOX_SETTINGS_FIRST = 438;
inline constexpr int IDS_JUKEBOX_SETTINGS_COUNT = 439;
inline constexpr int IDS_JUKEBOX_SETTINGS_POSITION = 440;
// IDS_JUKEBOX_DRIVE_ITEM and IDS_JUKEBOX_SLOT start each tree item in the pattern "%s %d: %s",
// which ends with IDS_JUKEBOX_MEDIUM_PRESENT or IDS_JUKEBOX_EMPTY.
inline constexpr int IDS_JUKEBOX_DRIVE_ITEM = 775;
inline constexpr int IDS_JUKEBOX_EMPTY = 780;
inline constexpr int IDS_JUKEBOX = 793;
inline constexpr int IDS_JUKEBOX_MAILBOX = 797;
inline constexpr int IDS_JUKEBOX_DRIVE = 847;
inline constexpr int IDS_JUKEBOX_DRIVE_ELEMENT = 848;
inline constexpr int IDS_JUKEBOX_LOAD_DISC = 849;
inline constexpr int IDS_JUKEBOX_MAILBOX_ELEMENT = 850;
inline constexpr int IDS_JUKEBOX_MEDIUM_PRESENT = 851;
// Filled twice: first with the source element's name, then with the target's.
inline constexpr int IDS_JUKEBOX_MOVING = 852;
inline constexpr int IDS_JUKEBOX_READY = 853;
inline constexpr int IDS_JUKEBOX_SLOT = 854;
inline constexpr int IDS_JUKEBOX_STORAGE_ELEMENT = 855;
// This text and the next are filled with the element's number, counted from 1.
inline constexpr int IDS_JUKEBOX_DRIVE_EMPTY = 856;
inline constexpr int IDS_JUKEBOX_SLOT_EMPTY = 857;
// Shown when the settings dialog cannot read the writer or the jukebox.
inline constexpr int IDS_JUKEBOX_NO_INFORMATION = 874;

// Texts the program adds.
inline constexpr int IDS_JUKEBOX_NONE_INITIALIZED = 3000;
inline constexpr int IDS_JUKEBOX_INITIALIZED = 3001;
inline constexpr int IDS_JUKEBOX_SETTINGS_BUTTON = 3002;
inline constexpr int IDS_JUKEBOX_MOVE_TO = 3003;
inline constexpr int IDS_JUKEBOX_INITIALIZE_FIRST = 3004;
inline constexpr int IDS_JUKEBOX_MEDIA_SCAN_CAPTION = 3005;
inline constexpr int IDS_JUKEBOX_WRITER_SELECTION = 3006;
inline constexpr int IDS_JUKEBOX_SELECT_WRITER = 3007;
inline constexpr int IDS_DEVICE_SELECTION = 3008;
inline constexpr int IDS_SELECT_DEVICE = 3009;
inline constexpr int IDS_JUKEBOX_MOVE_FAILED = 3010;
// This text and the next are filled with the engine's error text, or with the profile's error
// text.
inline constexpr int IDS_JUKEBOX_PARAMS_UNREADABLE = 3011;
inline constexpr int IDS_JUKEBOX_PARAMS_NOT_STORED = 3012;

}  // namespace jukebox

#pragma once
// Template and control ids of the program's shared dialogs: the context help
// popup, the generic engine dialog and the settings pages' default template.

namespace app {

// The context help popup.
inline constexpr int IDD_CSHELP = 1089;
inline constexpr int IDC_CSHELP_PANEL = 4375;
inline constexpr int IDC_CSHELP_FRAME = 4376;
inline constexpr int IDC_CSHELP_SHADOW = 4377;
inline constexpr int IDC_CSHELP_TEXT = 4378;

// The generic engine dialog: five buttons in a row from IDC_GENERIC_BUTTON1 on.
inline constexpr int IDD_GENERIC = 1121;
inline constexpr int IDC_GENERIC_BUTTON1 = 4586;
inline constexpr int IDC_GENERIC_BUTTON2 = 4587;
inline constexpr int IDC_GENERIC_BUTTON3 = 4588;
inline constexpr int IDC_GENERIC_BUTTON4 = 4589;
inline constexpr int IDC_GENERIC_BUTTON5 = 4590;
inline constexpr int IDC_GENERIC_ENTRY = 4591;
inline constexpr int IDC_GENERIC_ICON = 4592;
inline constexpr int IDC_GENERIC_MESSAGE = 4593;

// The one-line text prompt.
inline constexpr int IDD_GET_TEXT = 1124;
inline constexpr int IDC_GETTEXT_PROMPT = 4400;
inline constexpr int IDC_GETTEXT_TEXT = 4472;

// Help-text authoring (a developer tool): the editor of one control's help
// entry and the choice between showing and changing help texts.
inline constexpr int IDD_HELP_TEXT_INPUT = 1125;
inline constexpr int IDC_HELPINPUT_TEXT = 4663;
inline constexpr int IDC_HELPINPUT_LANGUAGE = 4664;
inline constexpr int IDC_HELPINPUT_SYMBOL = 4665;
inline constexpr int IDC_HELPINPUT_ID = 4666;
inline constexpr int IDC_HELPINPUT_LINES = 4667;
inline constexpr int IDC_HELPINPUT_NAME = 4668;
inline constexpr int IDC_HELPINPUT_APPLY = 4669;
inline constexpr int IDD_HELP_TEXT_MODE = 1126;
inline constexpr int IDC_HELPMODE_CHANGE = 4271;
inline constexpr int IDC_HELPMODE_SHOW = 5113;

// The recorder settings' Advanced page; the settings pages' default template.
inline constexpr int IDD_RECSET_ADVANCED = 1505;

}  // namespace app

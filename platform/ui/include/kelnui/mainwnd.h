#pragma once
// The main window as the dialogs see it: the window itself (none before the
// main frame exists and after it has gone) and its help-mode flag, which is
// set by a Help button or the context-help command and ends after one help
// click. Until the main frame exists the flag is kept here; the frame hands
// over its own flag with SetHelpModeFlag.
class QWidget;

namespace ui {

class Wnd;

Wnd* GetMainWnd();
void SetMainWnd(Wnd* w);  // null when the frame goes away

bool GetHelpMode();
void SetHelpMode(bool on);
// Points the accessors at the frame's own flag (null: back to the layer's).
void SetHelpModeFlag(int* flag);

}  // namespace ui

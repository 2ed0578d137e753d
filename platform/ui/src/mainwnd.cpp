/*
 * Keeps the main window pointer and the help-mode flag; the flag lives in a private int unless
 * SetHelpModeFlag points it elsewhere.
 */
#include <kelnui/mainwnd.h>

namespace ui {

namespace {
Wnd* g_main = nullptr;
int g_ownFlag = 0;
int* g_flag = &g_ownFlag;
}  // namespace

Wnd* GetMainWnd() {
  return g_main;
}
void SetMainWnd(Wnd* w) {
  g_main = w;
}

bool GetHelpMode() {
  return *g_flag != 0;
}
void SetHelpMode(bool on) {
  *g_flag = on ? 1 : 0;
}
void SetHelpModeFlag(int* flag) {
  g_flag = flag ? flag : &g_ownFlag;
}

}  // namespace ui

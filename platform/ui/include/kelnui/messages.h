#pragma once
// Private window messages between the program's windows. The numbers are
// fixed: WM_USER is 0x400 and each message keeps its place above it. A posted
// message is queued and handled when the event loop runs; a sent one is
// handled before the sender goes on (see Wnd::PostMessage, Wnd::SendMessage).
#include <kelnui/wintypes.h>

namespace ui {

constexpr UINT WM_USER = 0x400;

// WM_USER+1 has three users, each on its own kind of window.
constexpr UINT WM_STARTUP_ENGINE = WM_USER + 1;      // start-up window: start the engine now
constexpr UINT WM_CELLEDIT_DONE = WM_USER + 1;       // in-place cell editor lost the focus
constexpr UINT WM_FIRST_SHOW = WM_USER + 1;          // device dialog: slow set-up after showing
constexpr UINT WM_EXTPROG_ENDED = WM_USER + 2;       // external program has ended
constexpr UINT WM_AUDIOEDITOR_CLOSED = WM_USER + 3;  // 1027; wParam caller value, lParam 0
constexpr UINT WM_REFRESH_ACTIVE_DOC = WM_USER + 11;
constexpr UINT WM_ANIMATION_CODE = WM_USER + 12;     // wParam animation code, lParam percent
constexpr UINT WM_ANIMATION_PERCENT = WM_USER + 13;  // wParam animation code, lParam percent
constexpr UINT WM_DEVICE_ROW_DBLCLK = WM_USER + 15;  // 1039; wParam item, lParam sub-item
constexpr UINT WM_LIST_CHANGED = WM_USER + 16;       // a list's rows have changed
constexpr UINT WM_LIST_CHANGING = WM_USER + 17;      // wParam 0 add, 1 remove, 2 clear, 3 states
constexpr UINT WM_DEVICE_JOB_DONE = WM_USER + 17;    // 1041; wParam 0, lParam the recorder
constexpr UINT WM_BUSY_CLOSE = WM_USER + 20;         // 0x414

}  // namespace ui

#pragma once
// Where the main window first appears.
//
// Maximised when the settings say so. Otherwise a stored width
// (Generic/WinSizeWidth) of at least 430 pixels gives a window that wide
// and three quarters as high; without a stored width the window keeps its
// own size. Both are centred on the screen's available area.

#include <app/settings/guisettings.h>

#include <cstdint>

namespace app {

struct WindowRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct MainWindowPlacement {
  bool maximized = false;
  WindowRect rect;  // when not maximised
};

inline constexpr int32_t kMinMainWindowWidth = 430;

// Raises a smaller stored width to the minimum in the record only: the
// settings file never receives WinSizeWidth, so it keeps what it held.
MainWindowPlacement PlaceMainWindow(SGuiSettings* settings, const WindowRect& screen,
                                    int32_t ownWidth, int32_t ownHeight);

// The rectangle of that size centred on the screen, moved back so that its
// top-left corner stays on the screen when it is larger.
WindowRect CentredRect(const WindowRect& screen, int32_t width, int32_t height);

}  // namespace app

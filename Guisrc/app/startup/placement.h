#pragma once
// Where the main window first appears.
//
// Maximised when the settings say so. Otherwise a stored width
// (Generic/WinSizeWidth) of at least 430 pixels gives a window that wide
// and three quarters as high; without a stored width the window keeps its
// own size. Both are centred on the screen's available area. The place and
// size the user left the window in come back over these (RestoredWindowRect).

#include <app/settings/guisettings.h>

#include <cstdint>
#include <optional>
#include <vector>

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

// The place and size the main window had when the user last closed it
// un-maximised (the frame's top-left corner and the window's size), kept
// where it can still be reached: when its caption strip (the top
// kCaptionStrip pixels, at least kGripWidth of them wide) lies on none of
// `screens` (the available areas, the primary first), the size, cut to the
// primary screen, is centred there. A size of its own is at least 430
// wide; no saved size (0 or less) gives nothing.
inline constexpr int32_t kCaptionStrip = 24;
inline constexpr int32_t kGripWidth = 100;
std::optional<WindowRect> RestoredWindowRect(const WindowRect& saved,
                                             const std::vector<WindowRect>& screens);

}  // namespace app

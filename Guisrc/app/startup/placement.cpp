#include <app/startup/placement.h>

#include <algorithm>

namespace app {

WindowRect CentredRect(const WindowRect& screen, int32_t width, int32_t height) {
  WindowRect r{screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2,
               width, height};
  r.x = std::max(r.x, screen.x);
  r.y = std::max(r.y, screen.y);
  return r;
}

MainWindowPlacement PlaceMainWindow(SGuiSettings* s, const WindowRect& screen, int32_t ownWidth,
                                    int32_t ownHeight) {
  MainWindowPlacement p;
  if (s->ShowMaximized) {
    p.maximized = true;
    return p;
  }
  if (s->WinSizeWidth != 0) {
    s->WinSizeWidth = std::max(s->WinSizeWidth, kMinMainWindowWidth);
    // 64-bit product: a stored width near the 32-bit limit must not overflow.
    auto height = static_cast<int32_t>(int64_t{s->WinSizeWidth} * 3 / 4);
    p.rect = CentredRect(screen, s->WinSizeWidth, height);
  } else {
    p.rect = CentredRect(screen, ownWidth, ownHeight);
  }
  return p;
}

}  // namespace app

/*
 * Computes where the main window first appears and where a saved window comes back. Both results
 * go through CentredRect. PlaceMainWindow may raise the stored width in the settings record it is
 * given. RestoredWindowRect keeps a saved place only when its caption strip lies on some screen.
 */
#include <app/startup/placement.h>

#include <algorithm>

namespace app {

WindowRect CentredRect(const WindowRect& screen, int32_t width, int32_t height) {
  // For a 1920x1080 screen and a 430x322 window: x = (1920-430)/2 = 745, y = (1080-322)/2 = 379.
  WindowRect r{screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2,
               width, height};
  // A window wider than the screen would get a negative offset; for example 3000 wide on 1920
  // gives -540, which is raised to 0.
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
  // Zero means no stored width. Negative values are raised to 430 as well.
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

namespace {

// The caption counts as reachable when at least min(100, width) of it overlaps the screen
// horizontally, its top is not above the screen, and its 24-pixel strip ends inside the screen.
bool CaptionOnScreen(const WindowRect& r, const WindowRect& screen) {
  const int64_t left = std::max<int64_t>(r.x, screen.x);
  const int64_t right = std::min<int64_t>(int64_t{r.x} + r.width, int64_t{screen.x} + screen.width);
  const int64_t grip = std::min<int64_t>(kGripWidth, r.width);
  return right - left >= grip && r.y >= screen.y &&
         int64_t{r.y} + kCaptionStrip <= int64_t{screen.y} + screen.height;
}

}  // namespace

std::optional<WindowRect> RestoredWindowRect(const WindowRect& saved,
                                             const std::vector<WindowRect>& screens) {
  if (saved.width <= 0 || saved.height <= 0 || screens.empty())
    return std::nullopt;
  WindowRect r = saved;
  r.width = std::max(r.width, kMinMainWindowWidth);
  for (const WindowRect& screen : screens)
    if (CaptionOnScreen(r, screen))
      return r;
  const WindowRect& primary = screens.front();
  // The size is cut to the primary screen so the centred window fits: 3000x2000 on 1280x1024
  // becomes 1280x1024 at 0,0.
  return CentredRect(primary, std::min(r.width, primary.width), std::min(r.height, primary.height));
}

}  // namespace app

// Kept apart: Xlib's macros clash with the names of other headers.
#include <shell/frame/tests/wmclose.h>

#include <X11/Xlib.h>

namespace shell::test {

bool CloseAsTheWindowManager(uint64_t windowId) {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(windowId);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return sent != 0;
}

}  // namespace shell::test

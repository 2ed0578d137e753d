// Kept apart: Xlib's macros clash with the names of other headers.
#include <shell/frame/tests/wmclose.h>

// Qt's headers before Xlib's, which define Status and Bool.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <xcb/xproto.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace shell::test {

namespace {

// The window ids of a root window property of type WINDOW.
std::vector<Window> rootWindows(const char* property) {
  std::vector<Window> out;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False),
                         0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    out.assign(ids, ids + count);
  }
  if (data)
    XFree(data);
  XCloseDisplay(display);
  return out;
}

// True once the window manager frames a newly mapped window. It names its
// check window before it has taken over the display, and a window mapped in
// between stays unmanaged for good, so a probe that is not framed soon is
// replaced by a new one.
bool managesNewWindows(const QDeadlineTimer& deadline) {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  const Window root = DefaultRootWindow(display);
  bool framed = false;
  while (!framed && !deadline.hasExpired()) {
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    const QDeadlineTimer attempt(300);
    while (!framed && !attempt.hasExpired()) {
      Window rootReturn = 0, parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (XQueryTree(display, probe, &rootReturn, &parent, &children, &count))
        framed = parent != root;
      if (children)
        XFree(children);
      if (!framed)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return framed;
}

}  // namespace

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

struct CloseRequestWatch::Filter : QAbstractNativeEventFilter {
  uint32_t protocols = 0, deleteWindow = 0;
  int count = 0;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t")
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
      return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == protocols && client->data.data32[0] == deleteWindow)
      ++count;
    return false;
  }
};

CloseRequestWatch::CloseRequestWatch() : filter_(std::make_unique<Filter>()) {
  // Atoms are the X server's: the same for Qt's connection as for this one.
  if (Display* display = XOpenDisplay(nullptr)) {
    filter_->protocols = static_cast<uint32_t>(XInternAtom(display, "WM_PROTOCOLS", False));
    filter_->deleteWindow = static_cast<uint32_t>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XCloseDisplay(display);
  }
  QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

CloseRequestWatch::~CloseRequestWatch() {
  QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

int CloseRequestWatch::Count() const {
  return filter_->count;
}

WindowManager::WindowManager() {
  pid_ = fork();
  if (pid_ < 0) {
    error_ = "fork failed";
    return;
  }
  if (pid_ == 0) {
    // The test's own HOME and XDG folders hold no configuration of it, so
    // it runs on its defaults; no session manager.
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Managing once it names its check window on the root window; the wait
  // runs the test's events, as Qt's own waits do.
  QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired()) {
    if (!rootWindows("_NET_SUPPORTING_WM_CHECK").empty()) {
      running_ = managesNewWindows(deadline);
      if (!running_)
        error_ = "openbox never framed a window";
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "openbox ended at once (is it installed?)";
      return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  error_ = "openbox never took the display";
}

WindowManager::~WindowManager() {
  if (pid_ <= 0)
    return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

uint64_t WindowManager::ActiveWindow() {
  const std::vector<Window> active = rootWindows("_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active.front();
}

bool WindowManager::StackedAbove(uint64_t upper, uint64_t lower) {
  const std::vector<Window> order = rootWindows("_NET_CLIENT_LIST_STACKING");
  int up = -1, low = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    if (order[i] == upper)
      up = i;
    if (order[i] == lower)
      low = i;
  }
  return up >= 0 && low >= 0 && up > low;
}

}  // namespace shell::test

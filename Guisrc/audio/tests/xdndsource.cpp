#include <audio/tests/xdndsource.h>

#include <X11/Xlib.h>

#include <chrono>
#include <future>
#include <initializer_list>
#include <map>

namespace audio::test {

namespace {

// A drag source on its own connection to the display.
class XdndSource {
 public:
  XdndSource() : display_(XOpenDisplay(nullptr)) {
    if (!display_)
      return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    for (const char* name :
         {"XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished",
          "XdndLeave", "XdndSelection", "XdndActionCopy", "text/uri-list", "XdndTypeList"})
      atoms_[name] = XInternAtom(display_, name, False);
  }
  ~XdndSource() {
    if (display_) {
      XDestroyWindow(display_, window_);
      XCloseDisplay(display_);
    }
  }
  bool ok() const { return display_ != nullptr; }

  // Drags `uris` onto the X window `target` at the root point (x, y) and
  // drops them; true when the target finished the drop and took it.
  bool Drop(unsigned long target, int x, int y, const std::string& uris) {
    uris_ = uris;
    XSetSelectionOwner(display_, atoms_["XdndSelection"], window_, CurrentTime);
    Send(target, "XdndEnter",
         {static_cast<long>(window_), 5L << 24, static_cast<long>(atoms_["text/uri-list"]), 0, 0});
    Send(target, "XdndPosition",
         {static_cast<long>(window_), 0, (x << 16) | y, CurrentTime,
          static_cast<long>(atoms_["XdndActionCopy"])});
    long accepted = -1;
    if (!Await("XdndStatus", [&](const XClientMessageEvent& e) { accepted = e.data.l[1] & 1; }) ||
        accepted != 1)
      return false;
    Send(target, "XdndDrop", {static_cast<long>(window_), 0, CurrentTime, 0, 0});
    long took = 0;
    return Await("XdndFinished", [&](const XClientMessageEvent& e) { took = e.data.l[1] & 1; }) &&
           took == 1;
  }

 private:
  void Send(unsigned long target, const char* type, std::initializer_list<long> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = atoms_[type];
    e.xclient.format = 32;
    int i = 0;
    for (long v : data)
      e.xclient.data.l[i++] = v;
    XSendEvent(display_, target, False, NoEventMask, &e);
    XFlush(display_);
  }

  // Reads this client's events until the message of `type` arrives; the
  // selection requests on the way are answered with the file list.
  bool Await(const char* type, const std::function<void(const XClientMessageEvent&)>& got) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == SelectionRequest)
          Answer(e.xselectionrequest);
        if (e.type == ClientMessage && e.xclient.message_type == atoms_[type]) {
          got(e.xclient);
          return true;
        }
      }
    }
    return false;
  }

  void Answer(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    if (r.target == atoms_["text/uri-list"]) {
      XChangeProperty(display_, r.requestor, r.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uris_.data()),
                      static_cast<int>(uris_.size()));
      reply.xselection.property = r.property;
    }
    XSendEvent(display_, r.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  Display* display_;
  Window window_ = 0;
  std::map<std::string, Atom> atoms_;
  std::string uris_;
};

}  // namespace

bool DropFilesFromOutside(unsigned long target, int x, int y, const std::string& uris,
                          const std::function<void()>& pump) {
  // The other program runs beside the one under test, as it would: the
  // window asks for the file list while it handles the drag and waits for
  // the answer.
  auto drop = std::async(std::launch::async, [&] {
    XdndSource source;
    return source.ok() && source.Drop(target, x, y, uris);
  });
  while (drop.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    pump();
  return drop.get();
}

}  // namespace audio::test

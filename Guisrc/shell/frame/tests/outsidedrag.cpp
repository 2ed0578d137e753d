// Kept apart: Xlib's macros clash with the names of other headers.
#include <shell/frame/tests/outsidedrag.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace shell::test {
namespace {

constexpr long kProtocolVersion = 5;
// One deadline covers the whole drag, from waiting for the server time through to XdndFinished.
constexpr auto kPatience = std::chrono::seconds(10);

// Interns every atom the drag uses once, on the drag's own connection; stamp is a private property
// touched only to learn a server time.
struct Atoms {
  explicit Atoms(Display* d)
      : selection(XInternAtom(d, "XdndSelection", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        leave(XInternAtom(d, "XdndLeave", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        copy(XInternAtom(d, "XdndActionCopy", False)),
        uriList(XInternAtom(d, "text/uri-list", False)),
        stamp(XInternAtom(d, "KELN_TEST_STAMP", False)) {}
  Atom selection, enter, position, status, leave, drop, finished, copy, uriList, stamp;
};

// Builds a 32-bit client message with five longs; with no event mask, XSendEvent delivers it to
// the client that created target. The flush sends it now, because the caller then blocks waiting
// for a reply.
void send(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, target, False, NoEventMask, &e);
  XFlush(d);
}

// The next event, or false once the deadline has passed.
bool nextEvent(Display* d, std::chrono::steady_clock::time_point deadline, XEvent& e) {
  // XPending only reports events already read, so poll on the connection's socket until data
  // arrives or the remaining time runs out, then check again, since the bytes may not yet make a
  // whole event.
  while (!XPending(d)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(left.count()));
  }
  XNextEvent(d, &e);
  return true;
}

// Hands the URIs to the window that asks for the selection's text/uri-list.
void serve(Display* d, const Atoms& a, const XSelectionRequestEvent& r, const std::string& data) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  reply.xselection.property = None;
  // Only XdndSelection as text/uri-list into a named property is answered with data; anything else
  // gets a reply with property None, which tells the requestor the conversion failed.
  if (r.selection == a.selection && r.target == a.uriList && r.property != None) {
    XChangeProperty(d, r.requestor, r.property, a.uriList, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
    reply.xselection.property = r.property;
  }
  XSendEvent(d, r.requestor, False, NoEventMask, &reply);
  XFlush(d);
}

OutsideDropOutcome drag(Display* d, Window target, int x, int y, const std::string& data) {
  const Atoms a(d);
  // An unmapped 1x1 window that acts as the drag's source and the selection owner.
  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(d, source, PropertyChangeMask);
  // A server time for the selection and the protocol's messages.
  XChangeProperty(d, source, a.stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  XEvent e{};
  Time now = CurrentTime;
  // Other events are skipped until the stamp's notification arrives.
  while (now == CurrentTime) {
    if (!nextEvent(d, deadline, e))
      return OutsideDropOutcome::NoAnswer;
    if (e.type == PropertyNotify && e.xproperty.atom == a.stamp)
      now = e.xproperty.time;
  }
  XSetSelectionOwner(d, a.selection, source, now);
  const long from = static_cast<long>(source);
  send(d, target, a.enter, from, kProtocolVersion << 24, static_cast<long>(a.uriList), 0, 0);
  // The position is packed as x in the high 16 bits and y in the low 16, e.g. x=100, y=50 gives
  // 6553650, followed by the timestamp and the copy action.
  send(d, target, a.position, from, 0, (static_cast<long>(x) << 16) | (y & 0xffff),
       static_cast<long>(now), static_cast<long>(a.copy));
  bool dropped = false;
  while (nextEvent(d, deadline, e)) {
    if (e.type == SelectionRequest) {
      serve(d, a, e.xselectionrequest, data);
    } else if (e.type == ClientMessage && e.xclient.message_type == a.status && !dropped) {
      // Bit 0 of XdndStatus's second field means the target accepts; without it the drag is
      // withdrawn with XdndLeave.
      if (!(e.xclient.data.l[1] & 1)) {
        send(d, target, a.leave, from, 0, 0, 0, 0);
        return OutsideDropOutcome::Refused;
      }
      // The drop goes out only once; the dropped flag makes later status messages be ignored.
      send(d, target, a.drop, from, 0, static_cast<long>(now), 0, 0);
      dropped = true;
    } else if (e.type == ClientMessage && e.xclient.message_type == a.finished) {
      return OutsideDropOutcome::Dropped;
    }
  }
  return OutsideDropOutcome::NoAnswer;
}

}  // namespace

std::future<OutsideDropOutcome> DropFromAnotherClient(uint64_t windowId, int x, int y,
                                                      std::vector<std::string> uris) {
  // Each URI ends with CRLF, the text/uri-list line ending; an empty list gives empty data.
  std::string data;
  for (const std::string& uri : uris)
    data += uri + "\r\n";
  // The lambda copies the data and opens its own display connection, so the drag runs entirely on
  // the async thread.
  return std::async(std::launch::async, [windowId, x, y, data] {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
      return OutsideDropOutcome::NoDisplay;
    const OutsideDropOutcome outcome = drag(d, static_cast<Window>(windowId), x, y, data);
    XCloseDisplay(d);
    return outcome;
  });
}

}  // namespace shell::test

#pragma once
// A drag source of another program on the test's display: an X client of its
// own that drags a list of files onto a window with the desktop's
// drag-and-drop protocol (XDND) and answers for the list (text/uri-list)
// when the window asks. Kept apart from Qt's headers, which Xlib's macros
// would break.
#include <functional>
#include <string>

namespace audio::test {

// Drags `uris` ("file:///..." lines) onto the X window `target` at the root
// point (x, y) and drops them, calling `pump` to let the program under test
// run meanwhile; true when the window took the drop. False at once without
// a display.
bool DropFilesFromOutside(unsigned long target, int x, int y, const std::string& uris,
                          const std::function<void()>& pump);

}  // namespace audio::test

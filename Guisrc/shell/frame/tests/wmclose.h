#pragma once
// Asks a window of the test's X display to close as a window manager does
// (WM_DELETE_WINDOW); false when the display cannot be reached.
#include <cstdint>

namespace shell::test {

bool CloseAsTheWindowManager(uint64_t windowId);

}  // namespace shell::test

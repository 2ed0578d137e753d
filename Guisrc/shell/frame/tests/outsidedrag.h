#pragma once
// A drag from another program of the test's X display: a client of its own
// connection, on a thread of its own, drags file URLs (text/uri-list) over
// a window and drops them there by the drag-and-drop protocol desktop file
// managers speak, serving the data when the window asks for it. The drop's
// outcome is ready once the window has answered the drop (or refused the
// drag), or after a few seconds without an answer.
#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace shell::test {

enum class OutsideDropOutcome {
  Dropped,    // the window took the drop and said it had finished
  Refused,    // the window would not take the drag
  NoAnswer,   // the window did not answer in time
  NoDisplay,  // the display could not be reached
};

// Starts the drag over the top-level window `windowId` at the point (x, y)
// of the screen. The caller keeps its event loop running until the future
// is ready.
std::future<OutsideDropOutcome> DropFromAnotherClient(uint64_t windowId, int x, int y,
                                                      std::vector<std::string> uris);

}  // namespace shell::test

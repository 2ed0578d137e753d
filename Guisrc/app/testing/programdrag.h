#pragma once
// Files dragged from another program onto a window of the program under
// test, on the test's display: the other program is keln_filedragsource, a
// small Qt program of the tests that starts a real drag (QDrag) of the files
// when pressed, and the display's pointer is moved from it to the target and
// let go there as a user's hand would (the X test extension).
#include <QPoint>

#include <string>
#include <vector>

namespace apptest {

struct ProgramDrag {
  std::vector<std::string> paths;
  // The drop actions the source offers, the preferred first: "copy",
  // "move", "copy,move" or "move,copy".
  std::string actions = "copy";
  // The data it offers: "uri-list" (text/uri-list, as every file manager
  // offers) or "gnome-copied-files" (x-special/gnome-copied-files only).
  std::string offer = "uri-list";
};

struct ProgramDragResult {
  // False when the drag could not be made (no test extension, the source
  // did not start or did not start its drag); `why` says what.
  bool dragged = false;
  std::string why;
  // The target's answer as the source learnt it: "copy", "move" or
  // "ignore".
  std::string action;
};

// Drags `drag.paths` from the other program onto the root point `to` and
// drops them there, running the test's own event loop meanwhile.
ProgramDragResult DragFromAnotherProgram(const ProgramDrag& drag, QPoint to);

}  // namespace apptest

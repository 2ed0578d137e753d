#pragma once
// Files dragged onto a window from the desktop or another program: what the
// program reads of a drag and how it answers it. A drop of files is always
// taken as a copy: the program adds copies of the files, and a source told
// "move" would delete its files afterwards (or at once, when the adding
// fails). A source that offers only a move is refused, so it keeps its
// files.
#include <string>
#include <vector>

class QDropEvent;
class QEvent;
class QMimeData;

namespace ui {

// The local files a drag carries, in order: the file URLs of this machine
// (no host, "localhost" or this machine's name) of its URI list (comment
// lines and line ends skipped, percent-encoding decoded), or else of the
// list a GNOME file manager gives ("x-special/gnome-copied-files": "copy"
// or "cut", then one URI a line).
std::vector<std::string> LocalFilesOf(const QMimeData* mime);

// Takes a drag or a drop as a copy; false (the event refused) when the
// source offers no copy.
[[nodiscard]] bool AcceptAsCopy(QDropEvent* e);

// One window's answers to the drags of files over it, from a drag's entering
// to its drop. The files are read as the drag enters and kept: a source that
// can no longer answer at the drop (it ended, or gave up its data) was told
// that its files would be copied, and they still are.
class FileDropTarget {
 public:
  // Answers a DragEnter, DragMove, DragLeave or Drop event (anything else is
  // left alone); `taking` says whether the window takes files now. Returns
  // the files of a drop it took, to be added; nothing otherwise.
  std::vector<std::string> Handle(QEvent* e, bool taking);

 private:
  std::vector<std::string> offered_;
};

}  // namespace ui

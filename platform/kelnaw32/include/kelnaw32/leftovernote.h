#pragma once
// Temporary files and folders that a killed process leaves behind, anywhere
// it wrote: a hidden ".keln-PID-N-R.part" beside a file being replaced, a
// ".ddp-part-PID-R" folder beside a DDP image set being written. Before a
// process makes one, it notes the exact path in a note of its own in the
// user's state folder ($XDG_STATE_HOME/keln/leftovers, by default
// ~/.local/state/keln/leftovers); the note goes when the temporary one is
// renamed into place or removed. A killed process leaves its note, so the
// next start knows exactly where to look, and nowhere else is searched.
//
// The sweep removes what a note names only when the process that wrote the
// note is gone (never a part another running instance is writing), only
// when the name holds that process's number as "-PID-" (as every such name
// of ours does), and only when it is still what was made: a regular file,
// or a folder, never a link.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace keln {

class LeftoverNote {
 public:
  enum class Kind { File, Folder };

  LeftoverNote() = default;
  // Drops the note.
  ~LeftoverNote();
  LeftoverNote(LeftoverNote&& other) noexcept;
  LeftoverNote& operator=(LeftoverNote&& other) noexcept;
  LeftoverNote(const LeftoverNote&) = delete;
  LeftoverNote& operator=(const LeftoverNote&) = delete;

  // Notes that this process is about to make `path` (absolute, or taken
  // from the current folder), replacing the note it held. False, and no
  // note, when the state folder cannot be written: the caller goes on all
  // the same, its leftover then unknown to the sweep.
  bool note(const std::filesystem::path& path, Kind kind);
  // The temporary one is in place or gone: the note goes.
  void drop();

  bool held() const { return !file_.empty(); }

 private:
  std::filesystem::path file_;
};

// The folder of the notes; empty when neither XDG_STATE_HOME (absolute)
// nor HOME says where the user's state lives.
std::filesystem::path leftoverNotesFolder();

// Removes what the notes of processes that are gone name (see above) and
// those notes; a line for each path removed or that could not be.
void sweepLeftoverNotes(std::vector<std::string>& lines);

}  // namespace keln

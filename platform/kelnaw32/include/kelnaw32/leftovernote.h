#pragma once
// Temporary files and folders that a killed process leaves behind, anywhere
// it wrote: a hidden ".keln-PID-N-R.part" beside a file being replaced, a
// ".ddp-part-PID-R" folder beside a DDP image set being written, a
// ".keln-tape-PID-R" folder for a disc on its way to tape, a
// ".keln-copy-PID-R" folder holding a disc read for its copies, a
// ".keln-scratch-PID-R" folder holding the steps of an image's conversion
// beside it, a hidden ".keln-copy-XXXXXX.EXT" beside a track copied from a
// disc and its "keln-track-XXXXXX.wav" in the audio folder, the audio
// editor's undo file "keln-undo-XXXXXX", a simulated disc's
// ".trackNN.EXT.PID.part" (EXT "wav", "bin" or "iso") on its way into place.
// Before a process makes one, it notes the exact path in a note of its own
// in the user's state folder ($XDG_STATE_HOME/keln/leftovers, by default
// ~/.local/state/keln/leftovers) and holds a lock on that note for as long as
// it works; the note goes when the temporary one is renamed into place or
// removed. A killed process leaves its note, unlocked, so the next start
// knows exactly where to look, and nowhere else is searched.
//
// The sweep removes only what this user's own program made and no live
// writer holds:
// - notes are read only from a notes folder that is a folder of the user's
//   (no link) with mode 0700, and only notes the user owns;
// - a note whose lock another process holds is a live writer's, whatever its
//   process number says (another instance, another PID namespace, another
//   machine on the same home);
// - the path must be absolute, without "." or ".." parts, reached from "/"
//   through folders alone (no link anywhere on the way), and its last part
//   one of the forms above, still of the kind noted (a regular file, or a
//   folder) and the user's;
// - a folder is removed by a walk that never follows a link: a link inside
//   is removed as a link, never what it points to.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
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
  // from the current folder; its folder must exist), replacing the note it
  // held. The note names the folder as the system resolves it, so it is
  // reached without links, and is locked before it names anything. False,
  // and no note, when the state folder cannot be written or is not the
  // user's alone, when no lock can be taken there, or when the last part of
  // `path` is not one of the forms above: the caller goes on all the same,
  // its leftover then unknown to the sweep.
  [[nodiscard]] bool note(const std::filesystem::path& path, Kind kind);
  // The temporary one is in place or gone: the note goes, then its lock.
  void drop();

  bool held() const { return fd_ >= 0; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;  // the note, locked while held
};

// Whether `name`, the last part of a path, is one of the program's
// temporary file forms above (XXXXXX six letters or digits, EXT of a copied
// track one to four lower-case letters or digits).
bool isTemporaryFileName(std::string_view name);

// Makes a new empty file `prefix`XXXXXX`suffix` in `folder` (six letters or
// digits at random; never a file that exists, never through a link there),
// with the mode new files of the user's get. It is noted in `note` before it
// exists when its name is one of the forms above; the caller drops the note
// once the file is in place or removed. The open descriptor (the caller's to
// close) with `made` its path, or -1 with errno set.
int makeNotedFile(const std::filesystem::path& folder, std::string_view prefix,
                  std::string_view suffix, LeftoverNote& note, std::filesystem::path& made);

// What a note names.
struct NotedLeftover {
  LeftoverNote::Kind kind = LeftoverNote::Kind::File;
  std::filesystem::path path;
};

// Reads a note's text: the kind's letter ('F' or 'D'), a blank, the path and
// a line end. True with `noted` filled when the path is one the sweep may
// remove (see above, as far as the text alone tells). False with `why`
// empty for a text that is no whole note (cut short by a kill); false with
// `why` saying why, and `noted` filled, for a whole note naming a path the
// sweep never touches.
[[nodiscard]] bool readLeftoverNote(std::string_view text, NotedLeftover& noted, std::string& why);

// The folder of the notes; empty when neither XDG_STATE_HOME (absolute)
// nor HOME says where the user's state lives.
std::filesystem::path leftoverNotesFolder();

// Removes what the notes of writers that are gone name (see above) and
// those notes; a line for each path removed or that could not be, for each
// note refused, and for a notes folder that is not the user's alone.
void sweepLeftoverNotes(std::vector<std::string>& lines);

}  // namespace keln

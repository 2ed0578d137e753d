#pragma once
// What the writers of leftover notes and their sweep share: the check of the
// notes folder and the names of the program's own temporary files and
// folders.

#include <kelnaw32/leftovernote.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace keln::notes {

// The notes folder, open for reading, when it is the user's alone: a folder
// (not a link to one) owned by the effective user, with mode 0700. -1 with
// errno ENOENT and `why` empty when there is none; -1 with `why` saying why
// when it cannot be used.
int openNotesFolder(const std::filesystem::path& folder, std::string& why);

// Whether `name` is one of the program's temporary forms of `kind`: a file
// of isTemporaryFileName(), a folder ".ddp-part-PID-R" or ".keln-tape-PID-R"
// (the engine's job folders), with PID decimal and R eight hexadecimal
// digits.
bool isTemporaryName(std::string_view name, LeftoverNote::Kind kind);

}  // namespace keln::notes

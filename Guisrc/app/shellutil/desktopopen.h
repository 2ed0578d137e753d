#pragma once
// Opening a file in the desktop's default program for its type (the
// user's PDF viewer for the guide). Tests put an opener of their own in
// place (app/shellutil/testing/recordingdesktopopener.h), so no viewer
// starts.
#include <functional>
#include <string>
#include <vector>

namespace app {

// True when the desktop took the file.
using DesktopOpener = std::function<bool(const std::string& path)>;

// `mimeType` names the file's type where the caller knows it; empty: the
// type its name and contents give. The desktop's own opener answers false
// at once, starting nothing, when the desktop lists no program for the
// type (DesktopListsProgramFor): its opener would only fail out of sight.
[[nodiscard]] bool OpenWithDesktop(const std::string& path, const std::string& mimeType = {});
// Null puts the desktop's own opener back.
void SetDesktopOpener(DesktopOpener opener);

// True when the desktop lists a program that opens files of `mimeType` (or
// of a type it names in `alsoTypes`, its aliases and parents): a desktop
// entry of the data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS) that declares
// the type, an association of a mimeapps.list naming an entry that exists,
// a mailcap entry ($MAILCAPS, else the user's and the system's), or a
// browser in $BROWSER, which the desktop's opener falls back on.
[[nodiscard]] bool DesktopListsProgramFor(const std::string& mimeType,
                                          const std::vector<std::string>& alsoTypes = {});

}  // namespace app

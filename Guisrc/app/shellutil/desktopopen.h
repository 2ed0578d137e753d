#pragma once
// Opening a file in the desktop's default program for its type (the
// user's PDF viewer for the guide). Tests put an opener of their own in
// place (app/shellutil/testing/recordingdesktopopener.h), so no viewer
// starts.
#include <functional>
#include <string>

namespace app {

// True when the desktop took the file.
using DesktopOpener = std::function<bool(const std::string& path)>;

bool OpenWithDesktop(const std::string& path);
// Null puts the desktop's own opener back.
void SetDesktopOpener(DesktopOpener opener);

}  // namespace app

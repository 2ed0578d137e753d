#pragma once
// The desktop opener that tests put in place of the desktop's own while it
// lives: it keeps every path it is asked to open and answers as the test
// says, so no viewer starts. The desktop's opener is back when it goes.
#include <string>
#include <vector>

#include <app/shellutil/desktopopen.h>

namespace app::testing {

class RecordingDesktopOpener {
 public:
  RecordingDesktopOpener() {
    SetDesktopOpener([this](const std::string& path) {
      opened.push_back(path);
      return answer;
    });
  }
  ~RecordingDesktopOpener() { SetDesktopOpener(nullptr); }
  RecordingDesktopOpener(const RecordingDesktopOpener&) = delete;
  RecordingDesktopOpener& operator=(const RecordingDesktopOpener&) = delete;

  std::vector<std::string> opened;
  bool answer = true;  // whether the desktop took the file
};

}  // namespace app::testing

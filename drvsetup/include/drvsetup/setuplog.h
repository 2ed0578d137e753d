#pragma once
// The installer's log file: each line in UTF-16 little-endian followed by CR
// LF, without a byte-order mark, as the setup programs that read it expect.

#include <filesystem>
#include <string>
#include <string_view>

namespace keln::drvsetup {

class SetupLog {
 public:
  // Creates `file`, or empties the regular file of that name; isOpen() is
  // false when that fails, and the lines then go nowhere. A link of that
  // name, a file with a second name, or anything but a regular file is
  // never opened: the log is not written through it.
  explicit SetupLog(const std::filesystem::path& file);
  ~SetupLog();
  SetupLog(const SetupLog&) = delete;
  SetupLog& operator=(const SetupLog&) = delete;

  bool isOpen() const { return m_fd >= 0; }
  // `text` is UTF-8; a byte that is not is written as U+FFFD.
  void writeLine(std::string_view text);

 private:
  int m_fd = -1;
};

// The UTF-16LE bytes of UTF-8 `text` (U+FFFD for each byte that is not
// UTF-8), without a terminator.
std::string utf16LittleEndian(std::string_view text);

}  // namespace keln::drvsetup

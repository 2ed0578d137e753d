// Any bytes as a folder listing of an FTP server (names, or a machine
// listing): within its bounds it splits into lines without line ends, every
// entry taken from a line has a name, and the folder and its parent are
// never entries.
#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/ftpreplies.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keln::controls;
  std::vector<std::string> lines;
  const FtpStatus split =
      SplitFtpListing(std::string_view(reinterpret_cast<const char*>(data), size), lines);
  if (split != FtpStatus::Ok)
    return 0;
  if (lines.size() > kFtpMaxListingEntries)
    std::abort();
  for (const std::string& line : lines) {
    if (line.empty() || line.size() > kFtpMaxListingLineBytes ||
        line.find('\n') != std::string::npos)
      std::abort();
    FtpListEntry entry;
    bool skip = false;
    if (!ParseFtpMlsdLine(line, entry, skip))
      continue;
    if (entry.name.empty() || entry.name.size() >= line.size())
      std::abort();
    if (!skip && (entry.name == "." || entry.name == ".."))
      std::abort();
    if (!entry.sizeKnown && entry.size != 0)
      std::abort();
  }
  return 0;
}

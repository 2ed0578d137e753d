#pragma once
// What an FTP server sends, taken apart within bounds: the lines of the
// control connection, a whole reply, the passive reply, the folder reply
// and the lines of a listing. No sockets here, so that every input a server
// can send is tried by the fuzz targets.

#include <controls/ftp/ftpconnection.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keln::controls {

// A line of the control connection, without its line end.
inline constexpr size_t kFtpMaxReplyLineBytes = 4096;
// A whole reply, every line of a multi-line one counted.
inline constexpr size_t kFtpMaxReplyBytes = 64 * 1024;
// A listing: its bytes, its entries and one line of it.
inline constexpr size_t kFtpMaxListingBytes = 16 * 1024 * 1024;
inline constexpr size_t kFtpMaxListingEntries = 100000;
inline constexpr size_t kFtpMaxListingLineBytes = 8192;

// The lines of a byte stream as they arrive, each without its LF and a CR
// before it.
class FtpLineSplitter {
 public:
  enum class Next { Line, NeedMore, TooLong };

  explicit FtpLineSplitter(size_t maxLine) : m_maxLine(maxLine) {}
  void Append(std::string_view bytes) { m_buffer.append(bytes); }
  // The next whole line; TooLong once more than the bound came without a
  // line end (the splitter is then of no further use).
  Next Take(std::string& line);
  void Clear() { m_buffer.clear(); }
  // Whether nothing waits to be taken, not even part of a line.
  bool Empty() const { return m_buffer.empty(); }

 private:
  size_t m_maxLine;
  std::string m_buffer;
};

struct FtpReply {
  int code = 0;          // the three digits
  std::string lastLine;  // the line that ended the reply
};

// One reply from its lines: a line "NNN text" alone, or "NNN-text" up to a
// line that starts with the same code and a space.
class FtpReplyAssembler {
 public:
  enum class State { More, Done, NotFtp, TooLong };

  State Add(const std::string& line);
  const FtpReply& Reply() const { return m_reply; }

 private:
  FtpReply m_reply;
  bool m_started = false;
  size_t m_bytes = 0;
};

// The commands whose replies are told apart. A transfer (STOR, NLST, MLSD)
// is answered twice: TransferStart before its data, TransferEnd after it.
enum class FtpCommand {
  Greeting,
  User,
  Pass,
  ChangeDir,
  ChangeDirUp,
  CurrentDir,
  MakeDir,
  RemoveDir,
  Delete,
  RenameFrom,
  RenameTo,
  Size,
  Type,
  Passive,
  TransferStart,
  TransferEnd,
};

// How a reply stands to the command it follows.
enum class FtpAnswer {
  Preliminary,  // 1xx: the answer is still to come
  Positive,     // one of the command's own positive replies
  Negative,     // 4xx or 5xx: the command was refused
  OutOfTurn,    // a 2xx or 3xx that no such command gets: a stray or shifted reply
};

// The positive replies are those the protocol gives each command, and the
// variants servers use (200 beside 250 for CWD, CDUP, DELE, RMD and RNTO;
// 250 beside 257 for MKD): "226" can never pass for the answer to SIZE, nor
// "213" for the answer to RNFR.
FtpAnswer ClassifyFtpReply(FtpCommand command, int code);

// The preliminary replies one command may get before its answer; a server
// that sends more is answering out of turn.
inline constexpr int kFtpMaxPreliminaryReplies = 8;

// The data port of a "227" reply: the first six numbers after the code,
// separated by commas, each 0 to 255, and a port that is not 0. The four
// address numbers are checked and then left: data goes to the control
// connection's peer.
[[nodiscard]] bool ParseFtpPassiveReply(const std::string& reply, uint16_t& port);

// The folder of a "257" reply: the text between its quotes, a doubled quote
// standing for one.
[[nodiscard]] bool ParseFtpFolderReply(const std::string& reply, std::string& folder);

// One line of a machine listing: "fact=value;fact=value; name". False for a
// line without facts or name; `skip` for the entries of the folder itself
// and its parent.
[[nodiscard]] bool ParseFtpMlsdLine(const std::string& line, FtpListEntry& entry, bool& skip);

// The non-empty lines of a listing's text; ListingTooLarge when a line or
// the count of lines passes its bound.
[[nodiscard]] FtpStatus SplitFtpListing(std::string_view text, std::vector<std::string>& lines);

}  // namespace keln::controls

// Any bytes as what an FTP server says on its control connection, cut into
// chunks as they might arrive: lines and replies stay within their bounds,
// a reply's code is a reply code, each reply stands to every command as its
// class says (1xx wait, 4xx and 5xx refuse, a 2xx or 3xx answers only the
// commands that get it), and the passive, folder and size replies taken
// from it give only what they may.
#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/ftpreplies.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(const keln::controls::FtpReply& reply) {
  using namespace keln::controls;
  if (reply.code < 100 || reply.code > 599 || reply.lastLine.size() > kFtpMaxReplyLineBytes)
    std::abort();
  uint16_t port = 0;
  if (ParseFtpPassiveReply(reply.lastLine, port) && (port == 0 || reply.code != 227))
    std::abort();
  std::string folder;
  if (ParseFtpFolderReply(reply.lastLine, folder) && (folder.empty() || reply.code != 257))
    std::abort();
  uint64_t size = 0;
  if (ParseFtpSizeReply(reply.lastLine, size) && reply.code != 213)
    std::abort();
  const int kind = reply.code / 100;
  for (int c = 0; c <= static_cast<int>(FtpCommand::TransferEnd); ++c) {
    const FtpCommand command = static_cast<FtpCommand>(c);
    const FtpAnswer answer = ClassifyFtpReply(command, reply.code);
    if ((answer == FtpAnswer::Preliminary) != (kind == 1) ||
        (answer == FtpAnswer::Negative) != (kind == 4 || kind == 5) ||
        (answer == FtpAnswer::Positive && kind != 2 && kind != 3))
      std::abort();
    if (answer == FtpAnswer::Positive && command == FtpCommand::Size && reply.code != 213)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keln::controls;
  if (size == 0)
    return 0;
  // The first byte sets the chunk size, so lines split across reads.
  const size_t chunk = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  FtpLineSplitter lines(kFtpMaxReplyLineBytes);
  FtpReplyAssembler reply;
  size_t replyBytes = 0;
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    lines.Append(bytes.substr(at, chunk));
    std::string line;
    for (;;) {
      const FtpLineSplitter::Next next = lines.Take(line);
      if (next == FtpLineSplitter::Next::TooLong)
        return 0;
      if (next == FtpLineSplitter::Next::NeedMore)
        break;
      if (line.size() > kFtpMaxReplyLineBytes || line.find('\n') != std::string::npos)
        std::abort();
      replyBytes += line.size() + 2;
      switch (reply.Add(line)) {
        case FtpReplyAssembler::State::More:
          break;
        case FtpReplyAssembler::State::Done:
          if (replyBytes > kFtpMaxReplyBytes)
            std::abort();
          check(reply.Reply());
          reply = FtpReplyAssembler();
          replyBytes = 0;
          break;
        case FtpReplyAssembler::State::NotFtp:
        case FtpReplyAssembler::State::TooLong:
          return 0;
      }
    }
  }
  return 0;
}

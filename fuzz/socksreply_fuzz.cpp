// Any bytes as what a SOCKS proxy answers: each answer is read only as far
// as its length says (a version 5 CONNECT answer's from its first five
// bytes, never past its bound), and a grant is taken only from an answer of
// the version asked, whole and granting.
#include <controls/ftp/socksreplies.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using keln::controls::FtpStatus;

void check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keln::controls;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };

  if (ParseSocks4Reply(bytes) == FtpStatus::Ok)
    check(size == kSocks4ReplyBytes && byte(0) == 0 && byte(1) == 90);
  for (const bool offered : {false, true}) {
    bool login = true;
    if (ParseSocks5MethodReply(bytes, offered, login) == FtpStatus::Ok)
      check(size == kSocks5MethodReplyBytes && byte(0) == 5 && (!login || offered));
    else
      check(!login);
  }
  if (ParseSocks5LoginReply(bytes) == FtpStatus::Ok)
    check(size == kSocks5LoginReplyBytes && byte(1) == 0);

  // A CONNECT answer as the handshake reads it: the head, then the rest.
  if (size >= kSocks5ReplyHeadBytes) {
    const size_t length = Socks5ReplyLength(bytes.substr(0, kSocks5ReplyHeadBytes));
    // The shortest names a bound address of one byte.
    check(length == 0 || (length >= 8 && length <= kSocks5MaxReplyBytes));
    if (length != 0 && size >= length)
      check((ParseSocks5ConnectReply(bytes.substr(0, length)) == FtpStatus::Ok) == (byte(1) == 0));
  }
  if (ParseSocks5ConnectReply(bytes) == FtpStatus::Ok)
    check(byte(0) == 5 && byte(1) == 0 && size == Socks5ReplyLength(bytes));
  return 0;
}

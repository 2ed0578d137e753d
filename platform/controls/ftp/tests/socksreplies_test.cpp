// What a SOCKS proxy is asked, byte for byte as the two versions lay it
// out, and every kind of answer it may give: granted, refused for each
// reason, and answers that are not SOCKS or not of the version asked.
#include <controls/ftp/socksreplies.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace keln::controls::test {
namespace {

// Each int is narrowed to a char, so byte values such as 0xC3 can be written as plain numbers next
// to text parts.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

// The target that every request below names.
const Ipv4Address kServer{192, 0, 2, 7};

// The SOCKS4 request is version 4, command 1 (connect), the port high byte first, the four address
// bytes, the user id, then a NUL; an empty id leaves just the NUL. The SOCKS5 greeting lists
// method 0, plus method 2 when a login is offered. The login request is version 1, then user and
// password, each with its length. In the connect request, port 2121 = 8*256 + 0x49.
TEST(SocksRequestTest, RequestsAreLaidOutAsEachVersionAsks) {
  EXPECT_EQ(Socks4Request(kServer, 21, "plant"),
            bytes({4, 1, 0, 21, 192, 0, 2, 7}) + "plant" + bytes({0}));
  EXPECT_EQ(Socks4Request(kServer, 0xC351, ""), bytes({4, 1, 0xC3, 0x51, 192, 0, 2, 7, 0}));
  EXPECT_EQ(Socks5Greeting(false), bytes({5, 1, 0}));
  EXPECT_EQ(Socks5Greeting(true), bytes({5, 2, 0, 2}));
  EXPECT_EQ(Socks5LoginRequest("plant", "pw"), bytes({1, 5}) + "plant" + bytes({2}) + "pw");
  EXPECT_EQ(Socks5ConnectRequest(kServer, 2121), bytes({5, 1, 0, 1, 192, 0, 2, 7, 8, 0x49}));
}

// Parser picks the function under test. MethodOfferingLogin differs from Method only in passing
// true for an offered login, which is the only case where a reply choosing method 2 is accepted
// and sets `login`.
TEST(SocksReplyTest, EachAnswerHasItsStatus) {
  enum class Parser { Socks4, Method, MethodOfferingLogin, Login, Connect };
  struct Case {
    const char* name;
    Parser parser;
    std::string reply;
    FtpStatus expected;
    bool login = false;
  };
  const std::string ipv4Bound = bytes({0, 1, 10, 0, 0, 1, 0, 21});
  // SOCKS4 answers start with 0: 90 grants, 91 fails, 92 and 93 refuse the login, and any other
  // code, a leading 5, or fewer than eight bytes is a bad reply. A SOCKS5 refusal is judged by its
  // code even when only five bytes arrive, whereas a short grant is bad. An unknown refusal code,
  // 77, is ProxyFailed, not ProxyBadReply.
  const Case cases[] = {
      {"4: granted", Parser::Socks4, bytes({0, 90, 0, 21, 10, 0, 0, 1}), FtpStatus::Ok},
      {"4: refused", Parser::Socks4, bytes({0, 91, 0, 0, 0, 0, 0, 0}), FtpStatus::ProxyFailed},
      {"4: no ident", Parser::Socks4, bytes({0, 92, 0, 0, 0, 0, 0, 0}),
       FtpStatus::ProxyLoginRefused},
      {"4: another user id", Parser::Socks4, bytes({0, 93, 0, 0, 0, 0, 0, 0}),
       FtpStatus::ProxyLoginRefused},
      {"4: an unknown code", Parser::Socks4, bytes({0, 17, 0, 0, 0, 0, 0, 0}),
       FtpStatus::ProxyBadReply},
      {"4: a version 5 answer", Parser::Socks4, bytes({5, 90, 0, 0, 0, 0, 0, 0}),
       FtpStatus::ProxyBadReply},
      {"4: short", Parser::Socks4, bytes({0, 90, 0, 0}), FtpStatus::ProxyBadReply},
      {"5: no login", Parser::Method, bytes({5, 0}), FtpStatus::Ok},
      {"5: a login not offered", Parser::Method, bytes({5, 2}), FtpStatus::ProxyBadReply},
      {"5: a login offered", Parser::MethodOfferingLogin, bytes({5, 2}), FtpStatus::Ok, true},
      {"5: no way acceptable", Parser::MethodOfferingLogin, bytes({5, 0xFF}),
       FtpStatus::ProxyLoginRefused},
      {"5: a way never offered", Parser::MethodOfferingLogin, bytes({5, 1}),
       FtpStatus::ProxyBadReply},
      {"5: a version 4 answer", Parser::Method, bytes({4, 0}), FtpStatus::ProxyBadReply},
      {"5: login taken", Parser::Login, bytes({1, 0}), FtpStatus::Ok},
      {"5: login refused", Parser::Login, bytes({1, 1}), FtpStatus::ProxyLoginRefused},
      {"5: login answer of another version", Parser::Login, bytes({5, 0}),
       FtpStatus::ProxyBadReply},
      {"5: granted", Parser::Connect, bytes({5, 0}) + ipv4Bound, FtpStatus::Ok},
      {"5: granted, a name bound", Parser::Connect, bytes({5, 0, 0, 3, 2}) + "px" + bytes({0, 1}),
       FtpStatus::Ok},
      {"5: granted, short", Parser::Connect, bytes({5, 0, 0, 1, 10, 0, 0}),
       FtpStatus::ProxyBadReply},
      {"5: granted, an empty name", Parser::Connect, bytes({5, 0, 0, 3, 0, 0, 21}),
       FtpStatus::ProxyBadReply},
      {"5: granted, an unknown address type", Parser::Connect,
       bytes({5, 0, 0, 9, 10, 0, 0, 1, 0, 21}), FtpStatus::ProxyBadReply},
      {"5: general failure", Parser::Connect, bytes({5, 1}) + ipv4Bound, FtpStatus::ProxyFailed},
      {"5: not allowed", Parser::Connect, bytes({5, 2}) + ipv4Bound, FtpStatus::ProxyNotAllowed},
      {"5: network unreachable", Parser::Connect, bytes({5, 3}) + ipv4Bound,
       FtpStatus::ProxyTargetUnreachable},
      {"5: host unreachable, told by the head alone", Parser::Connect, bytes({5, 4, 0, 0, 0}),
       FtpStatus::ProxyTargetUnreachable},
      {"5: connection refused", Parser::Connect, bytes({5, 5}) + ipv4Bound,
       FtpStatus::ProxyTargetRefused},
      {"5: time to live expired", Parser::Connect, bytes({5, 6}) + ipv4Bound,
       FtpStatus::ProxyTargetUnreachable},
      {"5: an unknown code", Parser::Connect, bytes({5, 77}) + ipv4Bound, FtpStatus::ProxyFailed},
      {"5: a version 4 grant", Parser::Connect, bytes({0, 90, 0, 21, 10, 0, 0, 1}),
       FtpStatus::ProxyBadReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case; only the method parser writes it, so every other case expects false.
    bool login = false;
    FtpStatus status = FtpStatus::Ok;
    switch (c.parser) {
      case Parser::Socks4:
        status = ParseSocks4Reply(c.reply);
        break;
      case Parser::Method:
      case Parser::MethodOfferingLogin:
        status = ParseSocks5MethodReply(c.reply, c.parser == Parser::MethodOfferingLogin, login);
        break;
      case Parser::Login:
        status = ParseSocks5LoginReply(c.reply);
        break;
      case Parser::Connect:
        status = ParseSocks5ConnectReply(c.reply);
        break;
    }
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(login, c.login);
  }
}

// The length follows from the address type in the fifth byte's context: type 1 gives 4+4+2 = 10,
// type 4 gives 4+16+2 = 22, and type 3 with name length n gives 7+n, so n = 1 gives 8 and n = 255
// gives 262, which equals kSocks5MaxReplyBytes. Zero means unknown: an empty name, a version other
// than 5, or fewer than five bytes.
TEST(SocksReplyTest, AConnectAnswersLengthIsKnownFromItsHead) {
  EXPECT_EQ(Socks5ReplyLength(bytes({5, 0, 0, 1, 10})), 10u);
  EXPECT_EQ(Socks5ReplyLength(bytes({5, 0, 0, 4, 0})), 22u);
  EXPECT_EQ(Socks5ReplyLength(bytes({5, 0, 0, 3, 255})), kSocks5MaxReplyBytes);
  EXPECT_EQ(Socks5ReplyLength(bytes({5, 0, 0, 3, 1})), 8u) << "the shortest";
  EXPECT_EQ(Socks5ReplyLength(bytes({5, 0, 0, 3, 0})), 0u);
  EXPECT_EQ(Socks5ReplyLength(bytes({4, 0, 0, 1, 10})), 0u);
  EXPECT_EQ(Socks5ReplyLength(bytes({5, 0, 0, 1})), 0u);
}

}  // namespace
}  // namespace keln::controls::test

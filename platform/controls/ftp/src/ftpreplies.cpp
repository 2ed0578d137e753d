/*
 * Bounded parsers for server replies, working on strings only. FtpLineSplitter keeps a buffer
 * across Append and Take and yields lines without their ends. FtpReplyAssembler keeps one reply's
 * state across Add, with no reset, so each reply needs a fresh assembler. ClassifyFtpReply judges
 * a finished code against the command sent. The 227 and 257 parsers read those replies, and
 * listings go through SplitFtpListing and then ParseFtpMlsdLine per line.
 */
#include <controls/ftp/ftpreplies.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace keln::controls {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithCode(const std::string& line) {
  // The first digit must be 1 to 5, so a reply such as "600" or "099" is NotFtp.
  return line.size() >= 3 && line[0] >= '1' && line[0] <= '5' && isDigit(line[1]) &&
         isDigit(line[2]);
}

char lower(char c) {
  // The cast avoids passing a negative char to tolower, which is undefined.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i]))
      return false;
  return true;
}

}  // namespace

FtpLineSplitter::Next FtpLineSplitter::Take(std::string& line) {
  const size_t end = m_buffer.find('\n');
  // With a bound of 4096, a buffer of 4096 bytes without LF waits for more, and one of 4097 is
  // TooLong.
  if (end == std::string::npos)
    return m_buffer.size() > m_maxLine ? Next::TooLong : Next::NeedMore;
  size_t length = end;
  // The CR is dropped before the bound is checked, so a line of exactly the bound plus CR and LF
  // still passes.
  if (length > 0 && m_buffer[length - 1] == '\r')
    --length;
  if (length > m_maxLine)
    return Next::TooLong;
  line.assign(m_buffer, 0, length);
  m_buffer.erase(0, end + 1);
  return Next::Line;
}

FtpReplyAssembler::State FtpReplyAssembler::Add(const std::string& line) {
  // Every line is counted with two bytes for its end, whether a CR came or not.
  m_bytes += line.size() + 2;
  if (m_bytes > kFtpMaxReplyBytes)
    return State::TooLong;
  if (!m_started) {
    // "220" alone or "220 ready" ends at once, "220-" opens a multi-line reply, and "220x" is
    // NotFtp.
    if (!startsWithCode(line) || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
      return State::NotFtp;
    m_started = true;
    m_reply.code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    m_reply.lastLine = line;
    return line.size() > 3 && line[3] == '-' ? State::More : State::Done;
  }
  // Lines inside a multi-line reply may say anything, digits first too;
  // only the code and a space (or nothing) end it.
  m_reply.lastLine = line;
  // The code has three digits here, so with code 220, "220 ok" and "220" end the reply, while
  // "220-more" and "2201" keep it open.
  if (line.size() >= 3 && line.compare(0, 3, std::to_string(m_reply.code)) == 0 &&
      (line.size() == 3 || line[3] == ' '))
    return State::Done;
  return State::More;
}

FtpAnswer ClassifyFtpReply(FtpCommand command, int code) {
  // Codes outside 100 to 599 fall to the default and are OutOfTurn.
  switch (code / 100) {
    case 1:
      return FtpAnswer::Preliminary;
    case 4:
    case 5:
      return FtpAnswer::Negative;
    case 2:
    case 3:
      break;
    default:
      return FtpAnswer::OutOfTurn;
  }
  // Only the listed codes are Positive, so 226 after SIZE or 213 after RenameFrom is OutOfTurn.
  auto among = [code](std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end() ? FtpAnswer::Positive
                                                                      : FtpAnswer::OutOfTurn;
  };
  switch (command) {
    case FtpCommand::Greeting:
      return among({220});
    case FtpCommand::User:
      return among({230, 331, 332});
    case FtpCommand::Pass:
      return among({202, 230, 332});
    case FtpCommand::ChangeDir:
    case FtpCommand::ChangeDirUp:
    case FtpCommand::RemoveDir:
    case FtpCommand::Delete:
    case FtpCommand::RenameTo:
      return among({200, 250});
    case FtpCommand::CurrentDir:
      return among({257});
    case FtpCommand::MakeDir:
      return among({250, 257});
    case FtpCommand::RenameFrom:
      return among({350});
    case FtpCommand::Size:
      return among({213});
    case FtpCommand::Type:
      return among({200});
    case FtpCommand::Passive:
      return among({227});
    case FtpCommand::TransferStart:
    case FtpCommand::TransferEnd:
      return among({226, 250});
  }
  // Reached only for a value outside the enumerators.
  return FtpAnswer::OutOfTurn;
}

bool ParseFtpPassiveReply(const std::string& reply, uint16_t& port) {
  if (reply.size() < 4 || reply.compare(0, 3, "227") != 0)
    return false;
  size_t at = 3;
  // Any text before the first digit is skipped: "227 Entering Passive Mode (10,0,0,1,4,1)" starts
  // at 10 and gives port 4*256+1 = 1025.
  while (at < reply.size() && !isDigit(reply[at]))
    ++at;
  int numbers[6];
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      while (at < reply.size() && reply[at] == ' ')
        ++at;
      if (at >= reply.size() || reply[at] != ',')
        return false;
      ++at;
      while (at < reply.size() && reply[at] == ' ')
        ++at;
    }
    int value = 0;
    size_t digits = 0;
    while (at < reply.size() && isDigit(reply[at])) {
      // More than three digits fails, which also keeps value from growing; "0255" is rejected.
      if (++digits > 3)
        return false;
      value = value * 10 + (reply[at] - '0');
      ++at;
    }
    if (digits == 0 || value > 255)
      return false;
    numbers[i] = value;
  }
  const int value = numbers[4] * 256 + numbers[5];
  // Anything after the sixth number is ignored.
  if (value == 0)
    return false;
  port = static_cast<uint16_t>(value);
  return true;
}

bool ParseFtpFolderReply(const std::string& reply, std::string& folder) {
  if (reply.size() < 4 || reply.compare(0, 3, "257") != 0)
    return false;
  // The folder starts at the first quote after the code; `257 "/a ""b"" c" made` gives `/a "b" c`,
  // and an empty or unclosed name fails with `folder` untouched.
  size_t at = reply.find('"', 3);
  if (at == std::string::npos)
    return false;
  std::string text;
  for (++at; at < reply.size(); ++at) {
    if (reply[at] != '"') {
      text.push_back(reply[at]);
      continue;
    }
    if (at + 1 < reply.size() && reply[at + 1] == '"') {
      text.push_back('"');
      ++at;
      continue;
    }
    if (text.empty())
      return false;
    folder = std::move(text);
    return true;
  }
  return false;
}

bool ParseFtpMlsdLine(const std::string& line, FtpListEntry& entry, bool& skip) {
  skip = false;
  const size_t space = line.find(' ');
  // The name starts after the first space and may hold spaces itself; "type=file;size=12; a b.txt"
  // gives "a b.txt".
  if (space == std::string::npos || space == 0 || space + 1 >= line.size())
    return false;
  FtpListEntry parsed;
  parsed.name = line.substr(space + 1);
  std::string_view facts(line.data(), space);
  while (!facts.empty()) {
    const size_t semicolon = facts.find(';');
    const std::string_view fact = facts.substr(0, semicolon);
    facts = semicolon == std::string_view::npos ? std::string_view() : facts.substr(semicolon + 1);
    const size_t equals = fact.find('=');
    // A fact without "=" is passed over, not an error.
    if (equals == std::string_view::npos)
      continue;
    const std::string_view key = fact.substr(0, equals);
    const std::string_view value = fact.substr(equals + 1);
    if (sameWord(key, "type")) {
      if (sameWord(value, "cdir") || sameWord(value, "pdir"))
        skip = true;
      // cdir and pdir set `skip` but leave `folder` false.
      parsed.folder = sameWord(value, "dir");
    } else if (sameWord(key, "size") && !value.empty() && value.size() <= 20) {
      const std::string digits(value);
      if (digits.find_first_not_of("0123456789") != std::string::npos)
        continue;
      errno = 0;
      const unsigned long long size = std::strtoull(digits.c_str(), nullptr, 10);
      if (errno == ERANGE)
        continue;
      parsed.size = size;
      parsed.sizeKnown = true;
    }
  }
  // A name of "." or ".." is skipped even without a type fact.
  if (parsed.name == "." || parsed.name == "..")
    skip = true;
  entry = std::move(parsed);
  return true;
}

FtpStatus SplitFtpListing(std::string_view text, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    size_t length = end - start;
    if (length > 0 && text[start + length - 1] == '\r')
      --length;
    // An overlong line fails even when it is empty after all, before the entry count is checked.
    if (length > kFtpMaxListingLineBytes)
      return FtpStatus::ListingTooLarge;
    if (length > 0) {
      // The check comes before each insert, so the 100001st non-empty line fails; `lines` then
      // holds those taken so far.
      if (lines.size() >= kFtpMaxListingEntries)
        return FtpStatus::ListingTooLarge;
      lines.emplace_back(text.substr(start, length));
    }
    start = end + 1;
  }
  return FtpStatus::Ok;
}

}  // namespace keln::controls

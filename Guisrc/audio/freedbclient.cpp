/*
 * Implements the CDDB client. The constructor parses the server setting and fills the table of
 * contents from the disc. GetDiscId and Query derive the disc id and frame offsets from that
 * table. Query and Read build a command, append the hello, and hand it to SendRequest, which makes
 * one GET through the fetcher and splits the body with AnswerLines. ParseQueryResponse and
 * ParseEntry turn those lines into records, passing every text through FreeDBText to repair its
 * encoding and cut it to its bound.
 */
#include <audio/freedbclient.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/utf8.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace audio {
namespace {

constexpr const char* kClientName = "Keln";
constexpr const char* kClientVersion = "7";
// Level 6 answers in UTF-8; at level 5 a server turns every character
// outside Latin-1 into '?'.
constexpr int kProtocolLevel = 6;
// CDDB answers are a few kilobytes; a megabyte is far past any real entry.
constexpr size_t kMaxAnswerBytes = 1024 * 1024;

bool isHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// The script path goes into the address as it is: only characters that
// need no encoding and cannot start a new query or fragment.
bool isSafeScript(std::string_view s) {
  if (s.empty() || s.front() != '/')
    return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-._~/%").find(c) != std::string_view::npos;
  });
}

// An empty word takes the fallback. The word is then cut to 260 bytes, and every byte that is not
// an ASCII letter or digit becomes '_', so that "j.doe" gives "j_doe". The hello joins its words
// with '+' in the address, so only letters and digits may pass. The 0x80 test keeps high bytes out
// even where the locale's isalnum accepts them.
std::string helloWord(std::string word, const char* fallback) {
  if (word.empty())
    word = fallback;
  if (word.size() > 260)
    word.resize(260);
  for (char& c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
      c = '_';
  return word;
}

// The reentrant form: lookups run on a background job beside the GUI thread.
std::string loginName() {
  passwd entry{};
  passwd* found = nullptr;
  // Room for the strings of the user record. Any failure, or no entry for the user, returns empty,
  // which helloWord replaces with "username".
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name)
    return found->pw_name;
  return {};
}

std::string hostName() {
  char name[261] = {};
  // Passing one byte less than the buffer keeps the final zero in place even if a long name is cut
  // without one.
  if (gethostname(name, sizeof name - 1) != 0)
    return {};
  return name;
}

// "210 Found exact" gives 210, while "OK" or a line shorter than three characters gives 0.
int responseCode(const std::string& line) {
  if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
      !std::isdigit(static_cast<unsigned char>(line[1])) ||
      !std::isdigit(static_cast<unsigned char>(line[2])))
    return 0;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// The match line: "category discid artist / title".
FreeDBMatch_t parseMatchLine(std::string_view line) {
  // "rock 7a0b1c0d Artist / Album" gives category "rock", id "7a0b1c0d", artist "Artist" and title
  // "Album". A line with fewer spaces fills only the fields before the first missing one.
  FreeDBMatch_t m;
  const size_t sp1 = line.find(' ');
  m.category = FreeDBText(line.substr(0, sp1), kFreeDBMatchFieldBytes);
  if (sp1 == std::string_view::npos)
    return m;
  const size_t sp2 = line.find(' ', sp1 + 1);
  // When there is no second space, the length npos takes the rest of the line as the id.
  m.discId = FreeDBText(line.substr(sp1 + 1, sp2 == std::string_view::npos ? sp2 : sp2 - sp1 - 1),
                        kFreeDBDiscIdBytes);
  if (sp2 == std::string_view::npos)
    return m;
  const std::string_view rest = line.substr(sp2 + 1);
  const size_t slash = rest.find(" / ");
  if (slash == std::string_view::npos) {
    // The entry format's reading of a title without a separator.
    m.artist = m.title = FreeDBText(rest, kFreeDBMatchFieldBytes);
  } else {
    m.artist = FreeDBText(rest.substr(0, slash), kFreeDBMatchFieldBytes);
    m.title = FreeDBText(rest.substr(slash + 3), kFreeDBMatchFieldBytes);
  }
  return m;
}

// The protocol's categories are lower-case words; anything else could
// carry further parameters into the next request.
bool isCategory(const std::string& s) {
  return !s.empty() && s.size() <= 32 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Exactly eight lower-case hex digits, the form Query prints with "%08x".
bool isDiscId(const std::string& s) {
  return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

// 122 gives 5. A negative n gives 0, like 0 does.
int SumDigits(int n) {
  int sum = 0;
  while (n > 0) {
    sum += n % 10;
    n /= 10;
  }
  return sum;
}

std::string FreeDBText(std::string_view text, size_t maxBytes) {
  std::string out;
  // Twice the input, because each Latin-1 byte can become two UTF-8 bytes.
  out.reserve(std::min(text.size() * 2, maxBytes + 1));
  // A level 6 answer is UTF-8; a server that answers at level 5 anyway (or
  // keeps old entries as they were sent) gives Latin-1, which is never
  // well-formed UTF-8 once it holds a character past ASCII.
  const bool utf8 = keln::utf8Valid(text);
  // Copying stops a few bytes past the bound rather than converting a long text whole. The spare
  // bytes let utf8Cut find a complete character at the cut.
  for (size_t i = 0; i < text.size() && out.size() < maxBytes + 4; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      continue;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (utf8) {
      // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
      if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        ++i;
        continue;
      }
      out += static_cast<char>(c);
    } else if (c >= 0xA0) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  keln::utf8Cut(out, maxBytes);
  return out;
}

std::optional<FreeDBServerAddress> ParseFreeDBServer(std::string_view setting) {
  FreeDBServerAddress a;
  if (setting.substr(0, 8) == "https://") {
    a.https = true;
    a.port = 443;
    setting.remove_prefix(8);
  } else if (setting.substr(0, 7) == "http://") {
    setting.remove_prefix(7);
  }
  if (!setting.empty() && setting.back() == '/')
    setting.remove_suffix(1);
  const size_t colon = setting.find(':');
  const std::string_view host = setting.substr(0, colon);
  // The host may hold letters, digits, '-' and '.', up to 253 of them.
  if (host.empty() || host.size() > 253 || !std::all_of(host.begin(), host.end(), isHostChar))
    return std::nullopt;
  a.host = std::string(host);
  if (colon != std::string_view::npos) {
    const std::string_view port = setting.substr(colon + 1);
    // Limiting the port to five digits keeps stoi from overflowing. The range check then refuses 0
    // and anything above 65535.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        }))
      return std::nullopt;
    const int p = std::stoi(std::string(port));
    if (p < 1 || p > 65535)
      return std::nullopt;
    a.port = static_cast<uint16_t>(p);
  }
  return a;
}

// An unparsable server leaves server_ empty, and SendRequest then fails every request without
// sending.
CFreeDBClient::CFreeDBClient(const TKDiscInfoEx_t* disc, const char* server, const char* script,
                             FreeDBClientOptions options)
    : server_(ParseFreeDBServer(server ? server : kFreeDBDefaultServer)),
      script_(script ? script : kFreeDBDefaultScript),
      options_(std::move(options)) {
  // Without a caller's fetcher, the client makes one and keeps ownership in ownFetcher_, so it
  // lives as long as the client.
  if (!options_.fetcher) {
    ownFetcher_ = keln::win::makeCurlHttpFetcher();
    options_.fetcher = ownFetcher_.get();
  }
  // With a null disc, the table stays all zero and the track count stays 0.
  if (disc)
    BuildTOC(*disc);
}

CFreeDBClient::~CFreeDBClient() = default;

void CFreeDBClient::BuildTOC(const TKDiscInfoEx_t& disc) {
  // At most 99 tracks, because toc_ holds 100 entries. Tracks 1 to n go to entries 0 to n-1, and
  // the lead-out goes to entry n.
  const int n = std::min<int>(disc.trackCount, 99);
  auto toATime = [](int32_t sector, FreeDBTocEntry_t& e) {
    // A start past 65535 minutes, which no disc has, keeps a zero time.
    (void)CKELNApi::mf_SectorsToATime(static_cast<uint32_t>(std::max<int32_t>(sector, 0)), 0,
                                      &e.minutes, &e.seconds, &e.frames);
  };
  for (int t = 1; t <= n; ++t)
    toATime(disc.tracks[t].startSector, toc_[t - 1]);
  toATime(disc.leadOut, toc_[n]);
  trackCount_ = n;
}

// Two tracks at 0:02 and 3:00 with the lead-out at 6:00 give digit sums 2 + 9 = 11 and a length t
// of 358 s. The id is then (11 << 24) | (358 << 8) | 2 = 0x0B016602.
uint32_t CFreeDBClient::GetDiscId() const {
  const int n = trackCount_;
  uint32_t s = 0;
  for (int i = 0; i < n; ++i)
    s += static_cast<uint32_t>(SumDigits(toc_[i].minutes * 60 + toc_[i].seconds));
  const int t = (toc_[n].minutes * 60 + toc_[n].seconds) - (toc_[0].minutes * 60 + toc_[0].seconds);
  return ((s % 255) << 24) | (static_cast<uint32_t>(t) << 8) | static_cast<uint32_t>(n);
}

std::string CFreeDBClient::GetHello() const {
  const std::string user =
      helloWord(options_.helloUser.empty() ? loginName() : options_.helloUser, "username");
  const std::string host =
      helloWord(options_.helloHost.empty() ? hostName() : options_.helloHost, "hostname");
  return "hello=" + user + "+" + host + "+" + kClientName + "+" + kClientVersion +
         "&proto=" + std::to_string(kProtocolLevel);
}

bool CFreeDBClient::Query(FreeDBQueryResult_t& result, int& code, const FreeDBStopCheck& stop) {
  // Eight hex digits plus the terminator, in lower case, as isDiscId expects.
  char id[9];
  std::snprintf(id, sizeof id, "%08x", GetDiscId());
  std::string offsets;
  for (int i = 0; i < trackCount_; ++i) {
    if (i > 0)
      offsets += '+';
    // Frames at 75 a second and 4500 a minute, so 0:02.00 gives 150.
    offsets += std::to_string(toc_[i].minutes * 4500 + toc_[i].seconds * 75 + toc_[i].frames);
  }
  const int totalSeconds = toc_[trackCount_].minutes * 60 + toc_[trackCount_].seconds;
  const std::string command = std::string("?cmd=cddb+query+") + id + "+" +
                              std::to_string(trackCount_) + "+" + offsets + "+" +
                              std::to_string(totalSeconds) + "&" + GetHello();
  std::vector<std::string> lines;
  if (!SendRequest(command, lines, stop))
    return false;
  return ParseQueryResponse(lines, result, code);
}

bool CFreeDBClient::Read(const std::string& category, const std::string& discId,
                         FreeDBDiscEntry_t& entry, int& code, const FreeDBStopCheck& stop) {
  // Category and id go into the address unencoded, so they are checked before anything is sent.
  // Code 0 marks a refusal made without an answer.
  if (!isCategory(category) || !isDiscId(discId)) {
    code = 0;
    return false;
  }
  std::vector<std::string> lines;
  if (!SendRequest("?cmd=cddb+read+" + category + "+" + discId + "&" + GetHello(), lines, stop))
    return false;
  return ParseEntry(lines, entry, code);
}

bool CFreeDBClient::SendRequest(const std::string& command, std::vector<std::string>& lines,
                                const FreeDBStopCheck& stop) {
  lines.clear();
  // Nothing is sent without a parsed server and a script made only of safe characters.
  if (!server_ || !isSafeScript(script_))
    return false;
  const std::string url = std::string(server_->https ? "https://" : "http://") + server_->host +
                          ":" + std::to_string(server_->port) + script_ + command;
  keln::win::HttpFetchOptions fetch;
  fetch.connectTimeout = options_.connectTimeout;
  fetch.receiveTimeout = options_.receiveTimeout;
  // The fetch is bounded so that a runaway answer cannot grow without end.
  fetch.maxBodyBytes = kMaxAnswerBytes;
  fetch.userAgent = "FreeDB Session";
  fetch.caFile = options_.caFile;
  fetch.stopRequested = stop;
  const keln::win::HttpFetchResult r = options_.fetcher->get(url, fetch);
  // A fetch error or any status other than 200 leaves `lines` empty, as the clear above left it.
  // The caller's code stays unchanged.
  if (r.error != keln::win::HttpFetchError::None || r.status != 200)
    return false;
  lines = AnswerLines(r.body);
  return true;
}

// "200 ok\r\n.\n" gives "200 ok" and ".". A final line end adds no empty line, and an empty body
// gives no lines.
std::vector<std::string> CFreeDBClient::AnswerLines(std::string_view body) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < body.size()) {
    size_t end = body.find('\n', pos);
    if (end == std::string_view::npos)
      end = body.size();
    std::string line(body.substr(pos, end - pos));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

bool CFreeDBClient::ParseQueryResponse(const std::vector<std::string>& lines,
                                       FreeDBQueryResult_t& result, int& code) {
  result = {};
  if (lines.empty())
    return false;
  code = responseCode(lines[0]);
  switch (code) {
    case 202:
    case 403:
    case 409:
      return false;
    case 200:
      // A 200 answer carries its single match on the status line itself, after the four characters
      // "200 ".
      result.matches.push_back(
          parseMatchLine(std::string_view(lines[0]).substr(std::min<size_t>(4, lines[0].size()))));
      return true;
    case 210:
    case 211:
      // 210 and 211 list their matches on the following lines up to ".", keeping the first
      // kFreeDBMaxMatches.
      for (size_t i = 1; i < lines.size() && lines[i] != "."; ++i) {
        if (result.MatchCount() >= kFreeDBMaxMatches)
          break;
        result.matches.push_back(parseMatchLine(lines[i]));
      }
      return true;
    default:
      return true;
  }
}

bool CFreeDBClient::ParseEntry(const std::vector<std::string>& lines, FreeDBDiscEntry_t& entry,
                               int& code) {
  entry = {};
  if (lines.empty())
    return false;
  code = responseCode(lines[0]);
  // Only 210 carries an entry. Every other code, 0 included, fails with that code.
  if (code != 210)
    return false;
  // Values of a keyword that comes on several lines are joined before use;
  // each join stops growing at a bound well past its field's.
  std::string discId, title, year, genre;
  std::map<int, std::string> titles;
  // Each joined value stops at four times its field's bound. FreeDBText later cuts it to the exact
  // bound.
  auto append = [](std::string& to, std::string_view value, size_t bound) {
    if (to.size() < bound * 4)
      to.append(value.substr(0, bound * 4 - to.size()));
  };
  for (size_t i = 1; i < lines.size() && lines[i] != "."; ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#')
      continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      continue;
    const std::string_view key = line.substr(0, eq);
    const std::string_view value = line.substr(eq + 1);
    if (key == "DISCID") {
      append(discId, value, kFreeDBDiscIdBytes);
    } else if (key == "DTITLE") {
      // Twice the entry bound, because DTITLE holds artist and title together until the split
      // below.
      append(title, value, kFreeDBEntryFieldBytes * 2);
    } else if (key == "DYEAR") {
      append(year, value, kFreeDBYearBytes);
    } else if (key == "DGENRE") {
      append(genre, value, kFreeDBEntryFieldBytes);
    } else if (key.substr(0, 6) == "TTITLE") {
      const std::string_view number = key.substr(6);
      // Up to four digits keeps stoi from overflowing. Numbers from kFreeDBMaxTrackTitles up are
      // dropped.
      if (number.empty() || number.size() > 4 ||
          !std::all_of(number.begin(), number.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        continue;
      const int k = std::stoi(std::string(number));
      if (k >= kFreeDBMaxTrackTitles)
        continue;
      append(titles[k], value, kFreeDBTrackTitleBytes);
    }
  }
  // A disc id line may list several ids, separated by commas.
  entry.discId =
      FreeDBText(std::string_view(discId).substr(0, discId.find(',')), kFreeDBDiscIdBytes);
  entry.year = FreeDBText(year, kFreeDBYearBytes);
  entry.genre = FreeDBText(genre, kFreeDBEntryFieldBytes);
  // The title is split at the first " / ". Without that separator, artist and title both take the
  // whole text.
  const size_t slash = title.find(" / ");
  if (slash == std::string::npos) {
    entry.artist = entry.title = FreeDBText(title, kFreeDBEntryFieldBytes);
  } else {
    entry.artist = FreeDBText(std::string_view(title).substr(0, slash), kFreeDBEntryFieldBytes);
    entry.title = FreeDBText(std::string_view(title).substr(slash + 3), kFreeDBEntryFieldBytes);
  }
  if (!titles.empty()) {
    // The count is the highest track number plus one. TTITLE0 and TTITLE2 give 3 titles, with
    // entry 1 left empty.
    entry.trackTitleCount = titles.rbegin()->first + 1;
    entry.trackTitles.resize(static_cast<size_t>(entry.trackTitleCount));
    for (const auto& [k, text] : titles)
      entry.trackTitles[static_cast<size_t>(k)] = FreeDBText(text, kFreeDBTrackTitleBytes);
  }
  return true;
}

// A query fails with a code only for 202, 403 and 409; the last two say
// what they say for a read.
const char* CFreeDBClient::GetQueryResultText(int code) {
  return code == 202 ? "No match found" : GetReadResultText(code);
}

const char* CFreeDBClient::GetReadResultText(int code) {
  switch (code) {
    case 401:
      return "Specified CDDB entry not found";
    case 402:
      return "Server error";
    case 403:
      return "Database entry is corrupt";
    case 409:
      return "No handshake";
    default:
      return "Unknown CDDB response";
  }
}

}  // namespace audio

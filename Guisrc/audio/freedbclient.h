#pragma once
// CDDB lookups (protocol level 6 over HTTP GET) for the titles of an audio
// disc: the disc's table of contents and CDDB disc id, the query and read
// commands, and their answers taken apart into plain records. Every answer
// is outside input: texts are taken as UTF-8 (Latin-1 when they are not
// well-formed UTF-8, as a server of an older level sends them) and each
// field is cut to its bound on a character boundary; a read refuses a
// category or disc id that is not one the protocol can carry.
// Calls block their thread for at most the connect and receive time-outs,
// or until the caller's stop check says so (a window runs them on a
// background job, FreeDBLookup).

#include <win/httpfetch.h>

#include <kelntk32/records.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

inline constexpr int kFreeDBMaxMatches = 100;
inline constexpr int kFreeDBMaxTrackTitles = 1024;
// Byte bounds of the record fields (UTF-8, cut on a character boundary).
inline constexpr size_t kFreeDBMatchFieldBytes = 99;
inline constexpr size_t kFreeDBDiscIdBytes = 8;
inline constexpr size_t kFreeDBYearBytes = 4;
inline constexpr size_t kFreeDBEntryFieldBytes = 1023;
inline constexpr size_t kFreeDBTrackTitleBytes = 98;

struct FreeDBMatch_t {
  std::string discId;
  std::string category;
  std::string title;  // the album title
  std::string artist;
};

// The matches of a query, in the server's order; at most kFreeDBMaxMatches.
struct FreeDBQueryResult_t {
  std::vector<FreeDBMatch_t> matches;
  int32_t MatchCount() const { return static_cast<int32_t>(matches.size()); }
};

// One database entry; an absent keyword leaves its text empty.
struct FreeDBDiscEntry_t {
  std::string discId;
  std::string genre;
  std::string year;
  std::string artist;
  std::string title;  // the album title
  int32_t trackTitleCount = 0;
  std::vector<std::string> trackTitles;  // entry k: track k + 1; trackTitleCount entries
};

struct FreeDBTocEntry_t {
  uint16_t minutes = 0;
  uint8_t seconds = 0;
  uint8_t frames = 0;
};

// Where the server setting points: "host", "host:port", "http://host[:port]"
// or "https://host[:port]" (port 80 and 443 by default). Empty when the
// setting is none of these.
struct FreeDBServerAddress {
  bool https = false;
  std::string host;
  uint16_t port = 80;
};
std::optional<FreeDBServerAddress> ParseFreeDBServer(std::string_view setting);

// What a client needs besides the disc and the settings; tests set all of it.
struct FreeDBClientOptions {
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds receiveTimeout{10000};
  // The hello's user and host words; empty takes the login and host names.
  std::string helloUser;
  std::string helloHost;
  // An https:// server's certificate must chain to the authorities of this
  // PEM file; empty: the system's.
  std::string caFile;
  // The fetcher to use (not owned, must outlive the client); null uses libcurl.
  keln::win::HttpFetcher* fetcher = nullptr;
};

// The public CDDB server used when a caller passes no server.
inline constexpr const char* kFreeDBDefaultServer = "gnudb.gnudb.org";
inline constexpr const char* kFreeDBDefaultScript = "/~cddb/cddb.cgi";

// Asked while a request waits for the server; true ends the wait at once
// and the request fails as one that read no answer. Empty: never.
using FreeDBStopCheck = std::function<bool()>;

class CFreeDBClient {
 public:
  // Builds the table of contents from `disc` (read here only). A null
  // server or script takes the defaults above.
  CFreeDBClient(const TKDiscInfoEx_t* disc, const char* server, const char* script,
                FreeDBClientOptions options = {});
  ~CFreeDBClient();

  // The 32-bit CDDB disc id of the table of contents.
  uint32_t GetDiscId() const;
  // "hello=<user>+<host>+Keln+7&proto=6"; the words hold only letters,
  // digits and "_".
  std::string GetHello() const;
  int32_t TrackCount() const { return trackCount_; }
  // Entries 0 to TrackCount() - 1 are the track starts, entry TrackCount()
  // the lead-out, all as absolute disc times.
  const FreeDBTocEntry_t& TocEntry(int i) const { return toc_[i]; }

  // The query command. True on success (with 0, 1 or many matches); false
  // on a failure: `code` is the CDDB response code, or unchanged when no
  // answer was read from the server.
  [[nodiscard]] bool Query(FreeDBQueryResult_t& result, int& code,
                           const FreeDBStopCheck& stop = {});
  // The read command for one match. False also, with `code` 0, for a
  // category or disc id that the protocol cannot carry; otherwise `code` as
  // for Query.
  [[nodiscard]] bool Read(const std::string& category, const std::string& discId,
                          FreeDBDiscEntry_t& entry, int& code, const FreeDBStopCheck& stop = {});
  // One GET of script + command; the answer's lines without their line
  // ends. True only for HTTP status 200.
  [[nodiscard]] bool SendRequest(const std::string& command, std::vector<std::string>& lines,
                                 const FreeDBStopCheck& stop = {});

  static const char* GetQueryResultText(int code);
  static const char* GetReadResultText(int code);

  // An answer's body as lines without their CR and LF ends.
  static std::vector<std::string> AnswerLines(std::string_view body);
  // The answers taken apart; `code` from the first line's three digits (0
  // when they are not digits).
  [[nodiscard]] static bool ParseQueryResponse(const std::vector<std::string>& lines,
                                               FreeDBQueryResult_t& result, int& code);
  [[nodiscard]] static bool ParseEntry(const std::vector<std::string>& lines,
                                       FreeDBDiscEntry_t& entry, int& code);

 private:
  void BuildTOC(const TKDiscInfoEx_t& disc);

  std::optional<FreeDBServerAddress> server_;
  std::string script_;
  FreeDBClientOptions options_;
  std::unique_ptr<keln::win::HttpFetcher> ownFetcher_;
  int32_t trackCount_ = 0;
  FreeDBTocEntry_t toc_[100] = {};
};

// Sum of the decimal digits of n; 0 for 0.
int SumDigits(int n);
// `text` (UTF-8, or ISO-8859-1 when it is not well-formed UTF-8) as UTF-8
// without control characters (a tab becomes a space), cut to maxBytes on a
// character boundary.
std::string FreeDBText(std::string_view text, size_t maxBytes);

}  // namespace audio

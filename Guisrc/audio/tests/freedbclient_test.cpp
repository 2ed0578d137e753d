// The CDDB client against a server of the test's own on 127.0.0.1: the
// exact request a disc makes, every answer code, entries with continued
// keys and comments, UTF-8 texts and the Latin-1 of older servers, and hostile answers that must
// end in a clear failure within the injected time-outs and never past a bound; and the lookup job
// that runs a window's steps beside its thread, whose Cancel ends a wait for a silent server at
// once.
#include <audio/freedbclient.h>
#include <audio/freedblookupjob.h>

#include <gtest/gtest.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <testsupport/cdwave.h>
#include <testsupport/hermetic.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/scopedenv.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace audio {
namespace {

using keln::test::HttpAnswer;
using keln::test::LocalHttpServer;

// A title outside Latin-1, as a level 6 server sends it.
constexpr const char* kTokyo =
    "Stra\xC3\x9F"
    "e nach Tokyo \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC";

// An audio disc of the given track starts (sectors) and lead-out.
std::unique_ptr<TKDiscInfoEx_t> disc(std::initializer_list<int32_t> starts, int32_t leadOut) {
  // Track slots are filled from index 1 onward. The zeroing leaves every other field and slot at
  // 0.
  auto d = std::make_unique<TKDiscInfoEx_t>();
  *d = {};
  int t = 1;
  for (int32_t s : starts)
    d->tracks[t++].startSector = s;
  d->trackCount = static_cast<uint8_t>(starts.size());
  d->leadOut = leadOut;
  return d;
}

// Each test gets its own local server, and the client is pointed at its host and port. Short
// time-outs keep the failure cases fast.
class FreeDBClientTest : public ::testing::Test {
 protected:
  FreeDBClientOptions options() const {
    FreeDBClientOptions o;
    o.connectTimeout = std::chrono::milliseconds(500);
    o.receiveTimeout = std::chrono::milliseconds(300);
    o.helloUser = "Audio User";
    o.helloHost = "studio-pc";
    return o;
  }
  CFreeDBClient client() {
    return CFreeDBClient(disc_.get(), server_.HostPort().c_str(), "/~cddb/cddb.cgi", options());
  }
  // no_proxy set to "*" keeps the HTTP client from routing the local requests through a proxy
  // taken from the environment.
  ScopedEnv noProxy_{"no_proxy", "*"};
  std::unique_ptr<TKDiscInfoEx_t> disc_ = disc({0}, 1000);
  LocalHttpServer server_;
};

// Start sector 0 plus the 150-frame offset is 2 s 0 frames. The lead-out of 1000 plus 150 gives
// 1150 frames = 15 s 25 frames. The id is then digit sum 2, 15 − 2 = 13 (0x0d) seconds and 1
// track, which is 0x02000d01.
TEST_F(FreeDBClientTest, OneTrackDiscSendsItsTocIdAndHelloExactly) {
  CFreeDBClient c = client();
  EXPECT_EQ(c.TrackCount(), 1);
  EXPECT_EQ(c.TocEntry(0).minutes, 0);
  EXPECT_EQ(c.TocEntry(0).seconds, 2);
  EXPECT_EQ(c.TocEntry(0).frames, 0);
  EXPECT_EQ(c.TocEntry(1).seconds, 15);
  EXPECT_EQ(c.TocEntry(1).frames, 25);
  EXPECT_EQ(c.GetDiscId(), 0x02000d01u);
  // Spaces and the hyphen in the user and host become underscores, so neither can break the query
  // string.
  EXPECT_EQ(c.GetHello(), "hello=Audio_User+studio_pc+Keln+7&proto=6");

  server_.Script(HttpAnswer::Status(200, "202 No match for disc ID 02000d01.\r\n"));
  FreeDBQueryResult_t result;
  int code = -1;
  EXPECT_FALSE(c.Query(result, code));
  EXPECT_EQ(code, 202);
  ASSERT_EQ(server_.Targets().size(), 1u);
  // The query carries the id, the track count, each track's frame offset (150) and the disc length
  // in seconds (15).
  EXPECT_EQ(server_.Targets()[0],
            "/~cddb/cddb.cgi?cmd=cddb+query+02000d01+1+150+15&hello=Audio_User+studio_pc+Keln+7&"
            "proto=6");
}

TEST_F(FreeDBClientTest, DiscIdOfSeveralTracksSumsTheirStartDigits) {
  // Starts 0, 18000 (4:02), 40000 (8:55.25); lead-out 60000 (13:22).
  const auto d = disc({0, 18000, 40000}, 60000);
  CFreeDBClient c(d.get(), "localhost", nullptr, options());
  // The starts become 150, 18150 and 40150 frames, that is 2, 242 and 535 s. The digit sums 2 + 8
  // + 13 = 23 fill the top byte. 802 − 2 = 800 s fills the middle bits, and 3 is the track count.
  const uint32_t s = 2 + (2 + 4 + 2) + (5 + 3 + 5);  // digit sums of 2, 242, 535
  const uint32_t t = 802 - 2;
  EXPECT_EQ(c.GetDiscId(), (s % 255) << 24 | t << 8 | 3u);
}

struct QueryCase {
  const char* name;
  std::string body;
  bool ok;
  int code;
  std::vector<std::string> categoryIdArtistTitle;  // of each match, in order
};

// One client runs all the cases in turn, so each case also shows that a query leaves nothing
// behind from the previous answer.
TEST_F(FreeDBClientTest, QueryAnswersGiveTheirMatchesAndCodes) {
  const std::string three =
      "rock 0a0b0c0d A / B\r\njazz 11111111 C / D\r\nmisc 22222222 E / F\r\n.\r\n";
  const QueryCase cases[] = {
      {"200 exact",
       "200 rock 0a0b0c0d Some Artist / Some Album\r\n",
       true,
       200,
       {"rock", "0a0b0c0d", "Some Artist", "Some Album"}},
      {"211 inexact list",
       "211 close matches\r\n" + three,
       true,
       211,
       {"rock", "0a0b0c0d", "A", "B", "jazz", "11111111", "C", "D", "misc", "22222222", "E", "F"}},
      {"210 list with LF ends",
       "210 exact\n" + std::string("folk 33333333 G / H\n.\n"),
       true,
       210,
       {"folk", "33333333", "G", "H"}},
      {"no separator: whole text both",
       "200 rock 0a0b0c0d Only Title\r\n",
       true,
       200,
       {"rock", "0a0b0c0d", "Only Title", "Only Title"}},
      {"list without its end line",
       "211 m\r\nrock 0a0b0c0d A / B\r\n",
       true,
       211,
       {"rock", "0a0b0c0d", "A", "B"}},
      {"Latin-1 decoded",
       "200 rock 0a0b0c0d Bj\xF6rk / D\xE9"
       "but\r\n",
       true,
       200,
       {"rock", "0a0b0c0d", "Bj\xC3\xB6rk",
        "D\xC3\xA9"
        "but"}},
      {"UTF-8 kept whole",
       "200 rock 0a0b0c0d Bj\xC3\xB6rk / " + std::string(kTokyo) + "\r\n",
       true,
       200,
       {"rock", "0a0b0c0d", "Bj\xC3\xB6rk", kTokyo}},
      {"unknown code succeeds empty", "500 Command syntax error\r\n", true, 500, {}},
      {"malformed code succeeds empty", "OK then\r\n", true, 0, {}},
      {"202 no match", "202 none\r\n", false, 202, {}},
      {"403 corrupt", "403 corrupt\r\n", false, 403, {}},
      {"409 no handshake", "409 no\r\n", false, 409, {}},
  };
  CFreeDBClient c = client();
  for (const QueryCase& qc : cases) {
    server_.Script(HttpAnswer::Status(200, qc.body));
    FreeDBQueryResult_t result;
    // The stale entries must be gone after Query, even when the answer has no matches.
    result.matches.resize(3);  // the fill starts from an empty record
    int code = -1;
    EXPECT_EQ(c.Query(result, code), qc.ok) << qc.name;
    EXPECT_EQ(code, qc.code) << qc.name;
    std::vector<std::string> got;
    for (const auto& m : result.matches)
      got.insert(got.end(), {m.category, m.discId, m.artist, m.title});
    EXPECT_EQ(got, qc.categoryIdArtistTitle) << qc.name;
  }
  EXPECT_STREQ(CFreeDBClient::GetQueryResultText(202), "No match found");
  EXPECT_STREQ(CFreeDBClient::GetQueryResultText(403), "Database entry is corrupt");
  EXPECT_STREQ(CFreeDBClient::GetQueryResultText(409), "No handshake");
}

// Each of these fails before any CDDB code is read. The caller's −1 must therefore survive, and no
// match may be left in the result.
TEST_F(FreeDBClientTest, TransportFailuresLeaveTheCodeAsTheCallerSetIt) {
  const std::pair<const char*, HttpAnswer> cases[] = {
      {"HTTP 404", HttpAnswer::Status(404, "210 not really\r\n")},
      {"HTTP 500", HttpAnswer::Status(500, "")},
      {"closed connection", HttpAnswer::CloseAtOnce()},
      {"malformed status line", HttpAnswer::Raw("CDDB 200 OK\r\n\r\n200 rock 0a0b0c0d A / B\r\n")},
      {"slow beyond the time-out", HttpAnswer::Stall()},
      {"oversized body",
       HttpAnswer::Raw("HTTP/1.0 200 OK\r\n\r\n211 m\r\n" + std::string(3 * 1024 * 1024, 'x'))},
      {"empty body", HttpAnswer::Status(200, "")},
  };
  CFreeDBClient c = client();
  for (const auto& [name, answer] : cases) {
    server_.Script(answer);
    FreeDBQueryResult_t result;
    int code = -1;
    EXPECT_FALSE(c.Query(result, code)) << name;
    EXPECT_EQ(code, -1) << name;
    EXPECT_EQ(result.MatchCount(), 0) << name;
  }
}

// 150 matches of 500-byte fields test both caps. The match count stops at kFreeDBMaxMatches and
// keeps the first ones in server order, so index 99 is id 1099. Each text is cut to its field
// size.
TEST_F(FreeDBClientTest, HostileQueryAnswersStayWithinTheirBounds) {
  std::string many = "211 many\r\n";
  for (int i = 0; i < 150; ++i)
    many += "rock 0000" + std::to_string(1000 + i) + " " + std::string(500, 'a') + " / " +
            std::string(500, '\xE9') + "\r\n";
  many += ".\r\n";
  server_.Script(HttpAnswer::Status(200, many));
  CFreeDBClient c = client();
  FreeDBQueryResult_t result;
  int code = -1;
  ASSERT_TRUE(c.Query(result, code));
  ASSERT_EQ(result.MatchCount(), kFreeDBMaxMatches);
  EXPECT_EQ(result.matches[99].discId, "00001099");
  EXPECT_EQ(result.matches[0].artist.size(), kFreeDBMatchFieldBytes);
  // The 500 Latin-1 é become two-byte UTF-8, and the cut falls one byte short of the limit rather
  // than splitting a character.
  EXPECT_EQ(result.matches[0].title.size(), 98u) << "two-byte characters cut on a boundary";

  // Three-byte UTF-8 characters: 33 of them fill the 99 bytes exactly,
  // 32 the 98 bytes of a track title.
  std::string cjk;
  for (int i = 0; i < 60; ++i)
    cjk += "\xE6\x9D\xB1";
  server_.Script(HttpAnswer::Status(200, "200 rock 0a0b0c0d " + cjk + " / x\r\n"));
  ASSERT_TRUE(c.Query(result, code));
  EXPECT_EQ(result.matches[0].artist.size(), 99u);
  // The same 60 three-byte characters in a track title are cut to 32 whole ones.
  server_.Script(HttpAnswer::Status(200, "210 entry\r\nTTITLE0=" + cjk + "\r\n.\r\n"));
  FreeDBDiscEntry_t e;
  ASSERT_TRUE(c.Read("rock", "0a0b0c0d", e, code));
  EXPECT_EQ(e.trackTitles.at(0).size(), 96u);
}

struct EntryCase {
  const char* name;
  std::string lines;  // after the 210 line
  std::string artist, title, year, genre, discId;
  std::vector<std::string> tracks;
};

// One client reads every case, and each case seeds a stale track title so that Read can be seen to
// start from an empty entry.
TEST_F(FreeDBClientTest, EntriesJoinContinuedKeysAndSkipComments) {
  const EntryCase cases[] = {
      {"plain entry",
       "# xmcd\r\nDISCID=02000d01\r\nDTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\n"
       "DGENRE=Rock\r\nTTITLE0=One\r\nTTITLE1=Two\r\nEXTD=\r\nPLAYORDER=\r\n.\r\n",
       "Some Artist",
       "Some Album",
       "1999",
       "Rock",
       "02000d01",
       {"One", "Two"}},
      {"continued title and DTITLE",
       "TTITLE0=One\r\nTTITLE1=Long \r\n# comment between\r\nTTITLE1=Title\r\n"
       "DTITLE=Art\r\nDTITLE=ist / Al\r\nDTITLE=bum\r\n.\r\n",
       "Artist",
       "Album",
       "",
       "",
       "",
       {"One", "Long Title"}},
      {"titles out of order",
       "TTITLE1=Second\r\nTTITLE0=First\r\n.\r\n",
       "",
       "",
       "",
       "",
       "",
       {"First", "Second"}},
      {"no separator: whole value both",
       "DTITLE=Just One\r\n.\r\n",
       "Just One",
       "Just One",
       "",
       "",
       "",
       {}},
      {"several disc ids and a long year",
       "DISCID=0a0b0c0d,11111111\r\nDYEAR=19999\r\n.\r\n",
       "",
       "",
       "1999",
       "",
       "0a0b0c0d",
       {}},
      {"Latin-1 and control characters",
       "DTITLE=Caf\xE9\x01 / Cr\xE8me\tBr\xFB"
       "l\xE9\r\n.\r\n",
       "Caf\xC3\xA9",
       "Cr\xC3\xA8me Br\xC3\xBB"
       "l\xC3\xA9",
       "",
       "",
       "",
       {}},
      {"UTF-8 kept, its C1 controls dropped",
       "DTITLE=Bj\xC3\xB6rk / " + std::string(kTokyo) +
           "\r\nTTITLE0=\xE6\x9D\xB1\xC2\x85\xE4\xBA\xAC\r\n.\r\n",
       "Bj\xC3\xB6rk",
       kTokyo,
       "",
       "",
       "",
       {"\xE6\x9D\xB1\xE4\xBA\xAC"}},
      {"lines after the end line ignored",
       "TTITLE0=A\r\n.\r\nTTITLE1=B\r\n",
       "",
       "",
       "",
       "",
       "",
       {"A"}},
      {"no end line", "TTITLE0=A\r\nTTITLE1=B", "", "", "", "", "", {"A", "B"}},
      {"track numbers out of range refused",
       "TTITLE99999=x\r\nTTITLE1024=x\r\nTTITLE-1=x\r\nTTITLE=x\r\nTTITLEx=x\r\nTTITLE2=C\r\n"
       ".\r\n",
       "",
       "",
       "",
       "",
       "",
       {"", "", "C"}},
  };
  CFreeDBClient c = client();
  for (const EntryCase& ec : cases) {
    // Every answer starts with a 210 line; the case supplies the entry lines after it.
    server_.Script(HttpAnswer::Status(200, "210 rock 0a0b0c0d entry follows\r\n" + ec.lines));
    FreeDBDiscEntry_t e;
    e.trackTitles = {"stale"};
    int code = -1;
    ASSERT_TRUE(c.Read("rock", "0a0b0c0d", e, code)) << ec.name;
    EXPECT_EQ(code, 210);
    EXPECT_EQ(e.artist, ec.artist) << ec.name;
    EXPECT_EQ(e.title, ec.title) << ec.name;
    EXPECT_EQ(e.year, ec.year) << ec.name;
    EXPECT_EQ(e.genre, ec.genre) << ec.name;
    EXPECT_EQ(e.discId, ec.discId) << ec.name;
    EXPECT_EQ(e.trackTitles, ec.tracks) << ec.name;
    // trackTitleCount follows the highest accepted track index plus one. In the out-of-range case
    // only TTITLE2 is taken, so tracks 0 and 1 stay empty and the count is 3.
    EXPECT_EQ(e.trackTitleCount, static_cast<int32_t>(ec.tracks.size())) << ec.name;
  }
  EXPECT_EQ(server_.Targets().back(),
            "/~cddb/cddb.cgi?cmd=cddb+read+rock+0a0b0c0d&hello=Audio_User+studio_pc+Keln+7&"
            "proto=6");
}

// All 40 TTITLE0 lines continue one title, so it grows to 4000 bytes before it is cut. The DTITLE
// has no separator, so the artist is cut to its field size as well.
TEST_F(FreeDBClientTest, LongEntryValuesAreCutToTheirFields) {
  std::string lines;
  for (int i = 0; i < 40; ++i)
    lines += "TTITLE0=" + std::string(100, '\xFC') + "\r\nDTITLE=" + std::string(100, 'a') + "\r\n";
  server_.Script(HttpAnswer::Status(200, "210 entry\r\n" + lines + ".\r\n"));
  CFreeDBClient c = client();
  FreeDBDiscEntry_t e;
  int code = -1;
  ASSERT_TRUE(c.Read("rock", "0a0b0c0d", e, code));
  ASSERT_EQ(e.trackTitleCount, 1);
  EXPECT_EQ(e.trackTitles[0].size(), kFreeDBTrackTitleBytes);
  EXPECT_EQ(e.artist.size(), kFreeDBEntryFieldBytes);
}

// A 211 code is not a valid read answer, so it maps to the generic unknown-response text.
TEST_F(FreeDBClientTest, ReadFailuresGiveTheirTexts) {
  const std::pair<int, const char*> cases[] = {{401, "Specified CDDB entry not found"},
                                               {402, "Server error"},
                                               {403, "Database entry is corrupt"},
                                               {409, "No handshake"},
                                               {211, "Unknown CDDB response"}};
  CFreeDBClient c = client();
  for (const auto& [status, text] : cases) {
    server_.Script(HttpAnswer::Status(200, std::to_string(status) + " x\r\n"));
    FreeDBDiscEntry_t e;
    int code = -1;
    EXPECT_FALSE(c.Read("rock", "0a0b0c0d", e, code)) << status;
    EXPECT_EQ(code, status);
    EXPECT_STREQ(CFreeDBClient::GetReadResultText(code), text);
  }
}

// Category and id go straight into the request. A category must be plain lowercase letters, and an
// id exactly eight lowercase hex digits. Anything else is refused with code 0 before any request
// is made.
TEST_F(FreeDBClientTest, ReadRefusesWhatCouldCarryFurtherParameters) {
  const std::pair<std::string, std::string> cases[] = {
      {"rock&cmd=x", "0a0b0c0d"}, {"Rock", "0a0b0c0d"},  {"", "0a0b0c0d"},
      {"rock", "0a0b0c0"},        {"rock", "0A0B0C0D"},  {"rock", "0a0b0c0d\r\n"},
      {"ro ck", "0a0b0c0d"},      {"rock", "../../etc"},
  };
  CFreeDBClient c = client();
  for (const auto& [category, id] : cases) {
    FreeDBDiscEntry_t e;
    int code = -1;
    EXPECT_FALSE(c.Read(category, id, e, code)) << category << " " << id;
    EXPECT_EQ(code, 0);
  }
  EXPECT_TRUE(server_.Targets().empty()) << "nothing was sent";
}

TEST(FreeDBServerTest, SettingsNameHostPortAndScheme) {
  struct Row {
    const char* setting;
    bool valid;
    bool https;
    const char* host;
    uint16_t port;
  };
  // A bare host means HTTP on port 80, and https means port 443 unless a port is given. Port 0,
  // ports above 65535, user names, paths, queries and other schemes are refused.
  const Row rows[] = {
      {"gnudb.gnudb.org", true, false, "gnudb.gnudb.org", 80},
      {"127.0.0.1:8880", true, false, "127.0.0.1", 8880},
      {"http://cddb.example.org/", true, false, "cddb.example.org", 80},
      {"https://cddb.example.org", true, true, "cddb.example.org", 443},
      {"https://cddb.example.org:8443", true, true, "cddb.example.org", 8443},
      {"", false, false, "", 0},
      {"host:0", false, false, "", 0},
      {"host:65536", false, false, "", 0},
      {"host:", false, false, "", 0},
      {"host:80x", false, false, "", 0},
      {"user@host", false, false, "", 0},
      {"host/path?x", false, false, "", 0},
      {"ftp://host", false, false, "", 0},
  };
  for (const Row& r : rows) {
    const auto a = ParseFreeDBServer(r.setting);
    ASSERT_EQ(a.has_value(), r.valid) << r.setting;
    if (!a)
      continue;
    EXPECT_EQ(a->https, r.https) << r.setting;
    EXPECT_EQ(a->host, r.host) << r.setting;
    EXPECT_EQ(a->port, r.port) << r.setting;
  }
}

// A host with a space, or a script path holding '#', fails before connecting. The code stays −1
// and the server sees no request.
TEST_F(FreeDBClientTest, AnUnusableServerOrScriptSendsNothing) {
  FreeDBQueryResult_t result;
  int code = -1;
  CFreeDBClient badServer(disc_.get(), "bad host", "/~cddb/cddb.cgi", options());
  EXPECT_FALSE(badServer.Query(result, code));
  CFreeDBClient badScript(disc_.get(), server_.HostPort().c_str(), "/cgi?cmd=x#", options());
  EXPECT_FALSE(badScript.Query(result, code));
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(server_.Targets().empty());
}

}  // namespace
}  // namespace audio

namespace audio {
namespace {

// A WAV file of CD audio, `sectors` sectors of silence.
void writeCdWave(const std::filesystem::path& file, uint32_t sectors) {
  // Each sector is 2352 bytes of zeros after a WAV header sized to match.
  std::ofstream(file, std::ios::binary)
      << keln::test::cdWaveHeader(sectors * 2352) << std::string(sectors * 2352, '\0');
}

// A closed audio CD written by the engine: the disc id and query are those
// of its table of contents worked out by hand, not of the medium's 80
// minutes (the disc information once gave the medium's capacity as every
// disc's lead-out).
TEST_F(FreeDBClientTest, AWrittenDiscAsksForTheIdOfItsOwnTableOfContents) {
  const std::filesystem::path folder = keln::test::freshFolder("written-disc");
  // The ini sets up a simulated engine with one burner holding a blank CD. Its capacity differs
  // from the music's length, so a lead-out taken from the capacity would give a different id.
  std::ofstream(folder / "world.ini") << "[engine]\ntimescale = 0\nrealdrives = 0\n"
                                         "[disc cdr]\nmedium = cd\ncapacity = 359847\n"
                                         "[device burner]\nkind = 102\nvendor = ACME\n"
                                         "address = 0:1:0\ndisc = cdr\nwritemethods = 0x7b11007f\n";
  ScopedEnv world("KELN_ENGINE_WORLD", (folder / "world.ini").c_str());
  CKELNApi api;
  api.mf_LoadLib();
  SUserFunc callbacks{};
  TKError_t err{};
  ASSERT_TRUE(api.mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
  ASSERT_TRUE(api.mf_SetCurrentWorkingDirectory(folder.c_str(), &err)) << err.ErrorText;
  // Three tracks of 4 seconds one after the other: 12 seconds of music.
  std::string lines = "NEWVOL Short\n";
  // Each track's WAV is 300 sectors, 4 seconds at 75 sectors a second. Tracks 2 and 3 get a zero
  // pause, so the tracks start 300 sectors apart.
  for (int t = 1; t <= 3; ++t) {
    const std::filesystem::path wave = folder / ("t" + std::to_string(t) + ".wav");
    writeCdWave(wave, 300);
    lines += "NEWTRK 200\nCOPY \"" + wave.string() + "\"\n";
    if (t > 1)
      lines += "TRKPARM PAUSE 0\n";
  }
  lines += "CLOSEVOL\n";
  std::ofstream(folder / "short.kbf") << lines;
  ASSERT_TRUE(api.mf_RunBatch("short.kbf", 1, &err)) << err.ErrorText;
  CRecorder recorder(&api, 1);
  const tagKelnDeviceInfo_t burner{11, 0, 1, 0};
  ASSERT_TRUE(recorder.mf_OpenDrive(&burner, &err, KELN_MODE_OWN)) << err.ErrorText;
  ASSERT_TRUE(recorder.mf_WriteVolume(1, "Short", &err, 16)) << err.ErrorText;
  auto written = std::make_unique<TKDiscInfoEx_t>();
  ASSERT_TRUE(recorder.mf_DiscInfo(written.get(), &err, 0, KELN_MODE_OWN)) << err.ErrorText;
  EXPECT_TRUE(recorder.mf_CloseDrive(&err, KELN_MODE_OWN)) << err.ErrorText;
  api.mf_DeInitialize();

  // By hand: tracks at 00:02, 00:06 and 00:10 (sectors 0, 300 and 600 plus
  // the 2-second offset), the lead-out at 00:14 (sector 900).
  ASSERT_EQ(+written->trackCount, 3);
  EXPECT_EQ(+written->leadOut, 900);
  // Starts 0, 300 and 600 plus 150 frames are 2, 6 and 10 s, so the digit sums are 2 + 6 + 1 = 9.
  // The lead-out 900 + 150 = 1050 frames is 14 s, and 14 − 2 = 12 gives 0x0c.
  const uint32_t digits = 2 + 6 + (1 + 0);
  const uint32_t seconds = 14 - 2;
  CFreeDBClient c(written.get(), server_.HostPort().c_str(), "/~cddb/cddb.cgi", options());
  EXPECT_EQ(c.GetDiscId(), digits << 24 | seconds << 8 | 3u);
  server_.Script(HttpAnswer::Status(200, "202 No match.\r\n"));
  FreeDBQueryResult_t result;
  int code = -1;
  (void)c.Query(result, code);  // only the request the query sends is checked here
  ASSERT_EQ(server_.Targets().size(), 1u);
  EXPECT_EQ(server_.Targets()[0],
            "/~cddb/cddb.cgi?cmd=cddb+query+09000c03+3+150+450+750+14&hello=Audio_User+studio_pc+"
            "Keln+7&proto=6");
}

// A whole lookup reads the first match's entry; a read of a chosen match
// reads that one, and none past the match count.
TEST_F(FreeDBClientTest, ALookupJobQueriesThenReadsTheFirstOrTheChosenMatch) {
  // The three answers are used in order by the query, the first read and the later chosen read.
  server_.Script(HttpAnswer::Status(
      200, "211 two\r\nrock 0a0b0c0d Band / First\r\nfolk 11111111 Other / Second\r\n.\r\n"));
  server_.Script(
      HttpAnswer::Status(200, "210 entry\r\nDTITLE=Band / First\r\nTTITLE0=One\r\n.\r\n"));
  server_.Script(
      HttpAnswer::Status(200, "210 entry\r\nDTITLE=Other / Second\r\nTTITLE0=Uno\r\n.\r\n"));
  FreeDBLookupJob job(std::make_unique<CFreeDBClient>(disc_.get(), server_.HostPort().c_str(),
                                                      "/~cddb/cddb.cgi", options()));
  ASSERT_TRUE(job.StartLookup());
  EXPECT_FALSE(job.StartRead({}, 0)) << "one run at a time";
  // Take waits for the run to end and hands over its outcome, so Running is false afterwards.
  const FreeDBLookupOutcome first = job.Take();
  EXPECT_FALSE(job.Running());
  EXPECT_FALSE(first.cancelled);
  EXPECT_TRUE(first.queried && first.queryOk);
  EXPECT_EQ(first.queryCode, 211);
  ASSERT_EQ(first.matches.MatchCount(), 2);
  EXPECT_TRUE(first.readTried && first.readOk);
  EXPECT_EQ(first.entry.trackTitles, std::vector<std::string>{"One"});

  ASSERT_TRUE(job.StartRead(first.matches, 1));
  const FreeDBLookupOutcome chosen = job.Take();
  EXPECT_FALSE(chosen.queried);
  EXPECT_TRUE(chosen.readTried && chosen.readOk);
  EXPECT_EQ(chosen.entry.artist, "Other");

  // Index 2 is past the two matches, so no read is sent. The server therefore sees three requests:
  // the query and two reads.
  ASSERT_TRUE(job.StartRead(first.matches, 2));
  EXPECT_FALSE(job.Take().readTried) << "no third match to read";
  const auto targets = server_.Targets();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_NE(targets[2].find("cddb+read+folk+11111111"), std::string::npos);
}

// What each failing step leaves for the window's messages.
TEST_F(FreeDBClientTest, ALookupJobReportsTheStepThatFailedWithItsCode) {
  struct Row {
    const char* name;
    std::vector<HttpAnswer> answers;
    bool queryOk;
    int queryCode;
    bool readTried;
    int readCode;
  };
  // readCode stays −1 whenever no read is sent or the read gets no CDDB answer. A 210 query with
  // no match lines succeeds but leaves nothing to read.
  const Row rows[] = {
      {"no server answer", {HttpAnswer::CloseAtOnce()}, false, -1, false, -1},
      {"no match", {HttpAnswer::Status(200, "202 none\r\n")}, false, 202, false, -1},
      {"a query of no matches",
       {HttpAnswer::Status(200, "210 none\r\n.\r\n")},
       true,
       210,
       false,
       -1},
      {"the entry is gone",
       {HttpAnswer::Status(200, "200 rock 0a0b0c0d A / B\r\n"),
        HttpAnswer::Status(200, "401 gone\r\n")},
       true,
       200,
       true,
       401},
      {"no answer to the read",
       {HttpAnswer::Status(200, "200 rock 0a0b0c0d A / B\r\n"), HttpAnswer::CloseAtOnce()},
       true,
       200,
       true,
       -1},
  };
  for (const Row& row : rows) {
    for (const HttpAnswer& answer : row.answers)
      server_.Script(answer);
    FreeDBLookupJob job(std::make_unique<CFreeDBClient>(disc_.get(), server_.HostPort().c_str(),
                                                        "/~cddb/cddb.cgi", options()));
    ASSERT_TRUE(job.StartLookup());
    const FreeDBLookupOutcome o = job.Take();
    EXPECT_EQ(o.queryOk, row.queryOk) << row.name;
    EXPECT_EQ(o.queryCode, row.queryCode) << row.name;
    EXPECT_EQ(o.readTried, row.readTried) << row.name;
    EXPECT_FALSE(o.readOk) << row.name;
    EXPECT_EQ(o.readCode, row.readCode) << row.name;
    EXPECT_TRUE(o.entry.artist.empty()) << row.name;
  }
}

// A server that takes the request and never answers: Cancel ends the
// lookup at once, long before the 30-second time-outs, with nothing but
// the cancel in its outcome; destroying a job in the same wait returns as
// soon.
TEST_F(FreeDBClientTest, CancelEndsALookupWaitingForASilentServerAtOnce) {
  // The 30-second time-outs make sure that only Cancel or the destructor can end these waits
  // quickly.
  FreeDBClientOptions slow = options();
  slow.connectTimeout = std::chrono::seconds(30);
  slow.receiveTimeout = std::chrono::seconds(30);
  auto silentJob = [&] {
    server_.Script(HttpAnswer::Stall());
    return std::make_unique<FreeDBLookupJob>(
        std::make_unique<CFreeDBClient>(disc_.get(), server_.HostPort().c_str(), nullptr, slow));
  };
  // The check spins until the server has the request, so the cancel lands while the client is
  // waiting for the answer. The count keeps growing across both jobs.
  auto waitForRequest = [&](size_t n) {
    while (server_.Targets().size() < n)
      std::this_thread::yield();
  };
  using Clock = std::chrono::steady_clock;

  auto job = silentJob();
  ASSERT_TRUE(job->StartLookup());
  waitForRequest(1);
  EXPECT_FALSE(job->Ended());
  auto start = Clock::now();
  job->Cancel();
  const FreeDBLookupOutcome o = job->Take();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(o.cancelled);
  EXPECT_TRUE(o.queried) << "a whole lookup";
  EXPECT_FALSE(o.queryOk);
  EXPECT_EQ(o.matches.MatchCount(), 0);
  EXPECT_FALSE(o.readTried);

  job = silentJob();
  ASSERT_TRUE(job->StartLookup());
  waitForRequest(2);
  start = Clock::now();
  // Destroying a job mid-wait must stop its thread without the outcome having been taken.
  job.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace audio

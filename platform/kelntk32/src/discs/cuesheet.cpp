/*
 * Reads and writes CUE sheets. parseCueSheet runs a Parser over the text a line at a time: words
 * splits the line and command dispatches on its first word. The Parser's state carries the
 * ordering rules from line to line: the open track, the current session, and the last index number
 * and position in the current file. endTrack closes a track when FILE, TRACK, REM SESSION or the
 * end of the text follows. writeCueSheet turns a CueSheet back into text, emitting session and
 * file lines only where they change and each track's lines in the order the parser takes them.
 */
#include "discs/cuesheet.h"

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace keln::tk::discs {

namespace {

// Compares byte by byte without regard to letter case; the cast to unsigned char keeps bytes above
// 0x7F from reaching toupper as negative values.
bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// True when `text` is well-formed UTF-8 without control characters and
// without a double quote, which a sheet cannot hold inside a quoted text.
bool plainText(std::string_view text) {
  return keln::utf8Valid(text) && std::none_of(text.begin(), text.end(), [](char ch) {
           const auto c = static_cast<unsigned char>(ch);
           return c < 0x20 || c == 0x7F || c == '"';
         });
}

// Bytes of ISO 8859-1 as UTF-8; the C1 controls, which sheets of other
// programs use for the letters of their own code pages, as '?'.
std::string latin1ToUtf8(std::string_view text) {
  // Each byte from 0xA0 up becomes two bytes: 0xE9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      out += '?';
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Only ASCII digits count, with the length held between the two bounds.
bool digits(std::string_view s, std::size_t minLen, std::size_t maxLen) {
  return s.size() >= minLen && s.size() <= maxLen &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// No overflow check: callers bound the digit count first, and nine digits (REM START) stay below
// UINT32_MAX.
uint32_t number(std::string_view s) {
  uint32_t n = 0;
  for (char c : s)
    n = n * 10 + static_cast<uint32_t>(c - '0');
  return n;
}

// A track or index number as a sheet writes it: "01" to "99".
std::string twoDigits(uint32_t n) {
  // Numbers above 99 simply print with more digits.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u", n);
  return buf;
}

// "mm:ss:ff" as sectors.
bool parseTime(std::string_view s, uint32_t& out) {
  const std::size_t a = s.find(':');
  const std::size_t b = a == std::string_view::npos ? a : s.find(':', a + 1);
  if (b == std::string_view::npos)
    return false;
  // A third colon lands in `ff` and fails its digit check. Minutes take up to three digits, so the
  // largest time is 999:59:74.
  const std::string_view mm = s.substr(0, a), ss = s.substr(a + 1, b - a - 1), ff = s.substr(b + 1);
  if (!digits(mm, 1, 3) || !digits(ss, 1, 2) || !digits(ff, 1, 2))
    return false;
  const uint32_t m = number(mm), sec = number(ss), f = number(ff);
  if (sec >= 60 || f >= 75)
    return false;
  // 75 frames to a second: "01:02:03" is (1 × 60 + 2) × 75 + 3 = 4653 sectors.
  out = (m * 60 + sec) * 75 + f;
  return true;
}

// The words of a line: blanks separate them, a double quote runs to the next
// one. False for a quote that is not closed.
bool words(std::string_view line, std::vector<std::string>& out) {
  out.clear();
  std::size_t pos = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (true) {
    while (pos < line.size() && blank(line[pos]))
      ++pos;
    if (pos >= line.size())
      return true;
    // A quote opens a text only at the start of a word; inside an unquoted word it stays a plain
    // byte. A closed quote ends the word even without a blank after it, so "a"b gives the two
    // words a and b, and "" gives an empty word.
    if (line[pos] == '"') {
      const std::size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos)
        return false;
      out.emplace_back(line.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      const std::size_t start = pos;
      while (pos < line.size() && !blank(line[pos]))
        ++pos;
      out.emplace_back(line.substr(start, pos - start));
    }
  }
}

struct ModeName {
  const char* name;
  TrackMode mode;
};
// modeName and trackCommand both scan this table, and each mode appears in it once.
constexpr ModeName kModes[] = {
    {"MODE1/2048", TrackMode::Mode1}, {"MODE1/2352", TrackMode::Mode1Raw},
    {"MODE2/2336", TrackMode::Mode2}, {"MODE2/2352", TrackMode::Mode2Raw},
    {"AUDIO", TrackMode::Audio},
};

class Parser {
 public:
  // error_ is copied out only on failure, with no line prefix for the checks made outside a line.
  bool parse(std::string_view text, CueSheet& sheet, std::string& error) {
    if (run(text, sheet))
      return true;
    error = error_;
    return false;
  }

 private:
  bool run(std::string_view text, CueSheet& sheet);
  bool fail(std::string why) {
    error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }
  bool command(std::vector<std::string>& w);
  bool text(const std::vector<std::string>& w, std::string& into, const char* what);
  bool fileCommand(const std::vector<std::string>& w);
  bool trackCommand(const std::vector<std::string>& w);
  bool indexCommand(const std::vector<std::string>& w);
  bool remCommand(const std::vector<std::string>& w);
  bool endTrack();
  CueTrack* track() { return inTrack_ ? &sheet_->tracks.back() : nullptr; }

  // Points at the sheet that run fills, for the commands that write into it.
  CueSheet* sheet_ = nullptr;
  std::string error_;
  std::size_t line_ = 0;
  // True from a TRACK line until endTrack has checked that track's INDEX 01.
  bool inTrack_ = false;
  bool haveFile_ = false;
  // Session 1 until a REM SESSION line changes it.
  uint32_t session_ = 1;
  bool sessionGiven_ = false;
  // -1 until the open track has an INDEX line. The index numbers rise, so a value of 1 or more
  // proves that INDEX 01 was given.
  int lastIndex_ = -1;
  // Kept across tracks of one file, so index positions never fall within a file.
  uint32_t lastPosition_ = 0;  // the latest INDEX position in the current file
  bool anyIndexInFile_ = false;
};

bool Parser::run(std::string_view text, CueSheet& sheet) {
  sheet = CueSheet{};
  sheet_ = &sheet;
  if (text.size() > kMaxCueBytes)
    return (error_ = "the sheet is larger than " + std::to_string(kMaxCueBytes / 1024) + " KiB",
            false);
  // A UTF-8 byte order mark at the start is skipped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  if (text.find('\0') != std::string_view::npos)
    return (error_ = "the sheet holds a NUL byte", false);
  std::vector<std::string> w;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_;
    // Lines end at '\n', and a '\r' before it is dropped, so CRLF sheets read the same way. line_
    // counts from 1.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.size() > kMaxCueLine)
      return fail("the line is longer than " + std::to_string(kMaxCueLine) + " bytes");
    if (!words(line, w))
      return fail("a quoted text is not closed");
    if (!w.empty() && !command(w))
      return false;
  }
  // Closes the last track, which has no later line to do so.
  if (!endTrack())
    return false;
  if (sheet.tracks.empty())
    return (error_ = "the sheet holds no track", false);
  // A file no track lies in would be lost when the sheet is written again.
  for (std::size_t f = 0; f < sheet.files.size(); ++f)
    if (std::none_of(sheet.tracks.begin(), sheet.tracks.end(),
                     [&](const CueTrack& t) { return t.file == f; }))
      return (error_ = "FILE \"" + sheet.files[f].name + "\" holds no track", false);
  // A REM SESSION line with no track after it leaves a session with no track, which this refuses.
  for (const CueSession& s : sheet.sessions)
    if (std::none_of(sheet.tracks.begin(), sheet.tracks.end(),
                     [&](const CueTrack& t) { return t.session == s.number; }))
      return (error_ = "session " + std::to_string(s.number) + " holds no track", false);
  return true;
}

bool Parser::endTrack() {
  if (!inTrack_)
    return true;
  CueTrack& t = sheet_->tracks.back();
  // A track with only INDEX 00, or no INDEX at all, has no start.
  if (lastIndex_ < 1)
    return fail("track " + std::to_string(t.number) + " has no INDEX 01");
  inTrack_ = false;
  return true;
}

bool Parser::text(const std::vector<std::string>& w, std::string& into, const char* what) {
  // The length is checked on the bytes as given, before any conversion.
  if (w.size() != 2)
    return fail(std::string(what) + " takes one text");
  if (w[1].size() > kMaxCueText)
    return fail(std::string(what) + " is longer than " + std::to_string(kMaxCueText) + " bytes");
  if (plainText(w[1])) {
    into = w[1];
    return true;
  }
  // Bytes that are not valid UTF-8 are read as ISO 8859-1; the text fails only when the converted
  // form still holds a control character or a double quote.
  if (!plainText(latin1ToUtf8(w[1])))
    return fail(std::string(what) + " holds a control character");
  // The conversion can double the byte count (100 bytes of 0xE9 give 200), so the result is cut to
  // kMaxCueText again.
  into = latin1ToUtf8(w[1]);
  keln::utf8Cut(into, kMaxCueText);
  return true;
}

bool Parser::command(std::vector<std::string>& w) {
  const std::string& c = w[0];
  // Taken once per line; TITLE, PERFORMER and SONGWRITER go to the open track when there is one,
  // otherwise to the disc.
  CueTrack* t = track();
  if (sameWord(c, "REM"))
    return remCommand(w);
  if (sameWord(c, "FILE"))
    return fileCommand(w);
  if (sameWord(c, "TRACK"))
    return trackCommand(w);
  if (sameWord(c, "INDEX"))
    return indexCommand(w);
  if (sameWord(c, "TITLE"))
    return text(w, t ? t->title : sheet_->title, "TITLE");
  if (sameWord(c, "PERFORMER"))
    return text(w, t ? t->performer : sheet_->performer, "PERFORMER");
  if (sameWord(c, "SONGWRITER"))
    return text(w, t ? t->songwriter : sheet_->songwriter, "SONGWRITER");
  if (sameWord(c, "CATALOG")) {
    if (t || w.size() != 2 || !digits(w[1], 13, 13))
      return fail("CATALOG takes 13 digits, before the first track");
    sheet_->catalog = w[1];
    return true;
  }
  if (sameWord(c, "ISRC")) {
    if (!t || w.size() != 2 || w[1].size() != 12 ||
        !std::all_of(w[1].begin(), w[1].end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }))
      return fail("ISRC takes 12 letters and digits, inside a track");
    t->isrc = w[1];
    return true;
  }
  if (sameWord(c, "FLAGS")) {
    if (!t || w.size() < 2)
      return fail("FLAGS takes DCP, 4CH, PRE or SCMS, inside a track");
    // The bits add up over the words and over repeated FLAGS lines. SCMS is accepted but sets no
    // bit, so it is never written back.
    for (std::size_t i = 1; i < w.size(); ++i) {
      if (sameWord(w[i], "DCP"))
        t->control |= 0x2;
      else if (sameWord(w[i], "4CH"))
        t->control |= 0x8;
      else if (sameWord(w[i], "PRE"))
        t->control |= 0x1;
      else if (!sameWord(w[i], "SCMS"))
        return fail("FLAGS does not know \"" + w[i] + "\"");
    }
    return true;
  }
  if (sameWord(c, "PREGAP")) {
    uint32_t frames = 0;
    if (!t || w.size() != 2 || !parseTime(w[1], frames))
      return fail("PREGAP takes mm:ss:ff, inside a track");
    // The PREGAP line has to come before any of the track's INDEX lines.
    if (lastIndex_ >= 0)
      return fail("PREGAP comes before the track's INDEX lines");
    t->pregap = frames;
    return true;
  }
  // No disc layout here keeps a gap after a track's data; reading the sheet
  // without it would move every later track.
  if (sameWord(c, "POSTGAP"))
    return fail("POSTGAP is not taken: give the gap as the next track's PREGAP");
  if (sameWord(c, "CDTEXTFILE")) {
    if (t || !sheet_->cdTextFile.empty() || w.size() != 2 || w[1].empty() || !plainText(w[1]))
      return fail("CDTEXTFILE takes one file name, once, before the first track");
    if (w[1].size() > kMaxCueFileName)
      return fail("the CDTEXTFILE name is longer than " + std::to_string(kMaxCueFileName) +
                  " bytes");
    sheet_->cdTextFile = w[1];
    return true;
  }
  return fail("unknown command \"" + c + "\"");
}

bool Parser::remCommand(const std::vector<std::string>& w) {
  if (w.size() >= 2 && sameWord(w[1], "SESSION")) {
    // A session number is one or two digits and not zero.
    if (w.size() != 3 || !digits(w[2], 1, 2) || number(w[2]) == 0)
      return fail("REM SESSION takes a session number from 1 to 99");
    const uint32_t n = number(w[2]);
    // A new session closes the open track first.
    if (!endTrack())
      return false;
    // Sessions run 1, 2, 3 and so on. Tracks given before any REM SESSION sit in the implicit
    // session 1, so the first REM SESSION after them must be 2.
    const uint32_t expected = sessionGiven_ || !sheet_->tracks.empty() ? session_ + 1 : 1;
    if (n != expected)
      return fail("session " + std::to_string(n) + " follows session " +
                  std::to_string(sheet_->tracks.empty() && !sessionGiven_ ? 0 : session_));
    session_ = n;
    sessionGiven_ = true;
    sheet_->sessions.push_back(CueSession{n, std::nullopt});
    return true;
  }
  // Before any REM SESSION, a REM START line is taken as a comment.
  if (w.size() >= 2 && sameWord(w[1], "START") && sessionGiven_) {
    CueSession& s = sheet_->sessions.back();
    // Up to nine digits, once per session.
    if (w.size() != 3 || !digits(w[2], 1, 9) || s.start)
      return fail("REM START takes the session's first sector, once");
    const bool tracksOfSession =
        !sheet_->tracks.empty() && sheet_->tracks.back().session == s.number;
    if (tracksOfSession)
      return fail("REM START comes before the session's first track");
    s.start = number(w[2]);
    return true;
  }
  // Every other REM line, whatever follows REM, is ignored.
  return true;  // a comment
}

bool Parser::fileCommand(const std::vector<std::string>& w) {
  if (!endTrack())
    return false;
  if (w.size() != 3)
    return fail("FILE takes a name and a type");
  if (w[1].empty() || !plainText(w[1]))
    return fail("the FILE name is empty or not plain UTF-8 text");
  // The writer has no more room for a name on its line.
  if (w[1].size() > kMaxCueFileName)
    return fail("the FILE name is longer than " + std::to_string(kMaxCueFileName) + " bytes");
  CueFile f;
  f.name = w[1];
  if (sameWord(w[2], "BINARY"))
    f.type = CueFileType::Binary;
  else if (sameWord(w[2], "WAVE"))
    f.type = CueFileType::Wave;
  else
    return fail("files of type " + w[2] + " are not read (BINARY and WAVE are)");
  sheet_->files.push_back(std::move(f));
  haveFile_ = true;
  // Positions restart from zero in a new file, so the per-file index state does too.
  anyIndexInFile_ = false;
  lastPosition_ = 0;
  return true;
}

bool Parser::trackCommand(const std::vector<std::string>& w) {
  if (!endTrack())
    return false;
  if (!haveFile_)
    return fail("TRACK before any FILE");
  if (w.size() != 3 || !digits(w[1], 1, 2) || number(w[1]) == 0)
    return fail("TRACK takes a number from 1 to 99 and a mode");
  const uint32_t n = number(w[1]);
  if (sheet_->tracks.size() >= kMaxCueTracks)
    return fail("a sheet holds at most 99 tracks");
  // Track numbers rise by one; the first track may have any number from 1 to 99.
  if (!sheet_->tracks.empty() && n != sheet_->tracks.back().number + 1)
    return fail("track " + std::to_string(n) + " follows track " +
                std::to_string(sheet_->tracks.back().number));
  CueTrack t;
  t.number = n;
  bool known = false;
  for (const ModeName& m : kModes)
    if (sameWord(w[2], m.name)) {
      t.mode = m.mode;
      known = true;
    }
  if (!known)
    return fail("tracks of mode " + w[2] +
                " are not written (AUDIO, MODE1/2048, MODE1/2352, MODE2/2336 and MODE2/2352 are)");
  // A sheet without REM SESSION gets session 1 with its first track.
  if (sheet_->sessions.empty())
    sheet_->sessions.push_back(CueSession{1, std::nullopt});
  t.session = session_;
  // The track lies in the latest FILE; haveFile_ guarantees that there is one.
  t.file = sheet_->files.size() - 1;
  sheet_->tracks.push_back(std::move(t));
  inTrack_ = true;
  lastIndex_ = -1;
  return true;
}

bool Parser::indexCommand(const std::vector<std::string>& w) {
  CueTrack* t = track();
  uint32_t at = 0;
  if (!t || w.size() != 3 || !digits(w[1], 1, 2) || !parseTime(w[2], at))
    return fail("INDEX takes a number and mm:ss:ff, inside a track");
  const uint32_t n = number(w[1]);
  // Each index number must be higher than the last, so INDEX 00 is taken only as a track's first
  // index.
  if (lastIndex_ >= 0 && n <= static_cast<uint32_t>(lastIndex_))
    return fail("INDEX " + twoDigits(n) + " follows INDEX " +
                twoDigits(static_cast<uint32_t>(lastIndex_)) + ": a track's index numbers rise");
  // The track starts at INDEX 01; the points after it belong to the track,
  // so a sheet that skips it has no start to give them.
  if (n > 1 && lastIndex_ < 1)
    return fail("INDEX " + twoDigits(n) + " comes before the track's INDEX 01");
  if (anyIndexInFile_ && at < lastPosition_)
    return fail("INDEX " + twoDigits(n) + " lies before the index before it");
  // A track starts behind the one before it in the same file.
  if (lastIndex_ < 0 && anyIndexInFile_ && at == lastPosition_)
    return fail("track " + std::to_string(t->number) +
                " starts where the last index of the track before it lies");
  if (n == 0)
    t->index0 = at;
  else if (n == 1)
    t->index1 = at;
  else
    t->laterIndexes.push_back(CueIndex{n, at});
  lastIndex_ = static_cast<int>(n);
  lastPosition_ = at;
  anyIndexInFile_ = true;
  return true;
}

std::string cueQuoted(std::string_view s, std::size_t maxBytes = kMaxCueText) {
  return "\"" + cueText(s, maxBytes) + "\"";
}

// A CD-Text text of the sheet in `code`: in ISO 8859-1 a character past
// U+00FF, and a C1 control, becomes '?'.
std::string cueQuotedText(std::string_view s, CueTextCode code) {
  // cueText runs first with its default limit of kMaxCueText.
  const std::string text = cueText(s);
  if (code == CueTextCode::Utf8)
    return "\"" + text + "\"";
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = keln::utf8Next(text, pos);
    // In ISO 8859-1 a code point below 0x80 or from 0xA0 to 0xFF is written as that single byte
    // (U+00E9 as 0xE9); anything else is written as '?'.
    out += c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? static_cast<char>(c) : '?';
  }
  return "\"" + out + "\"";
}

}  // namespace

std::string cueText(std::string_view text, std::size_t maxBytes) {
  std::string out(text);
  // The UTF-8 check covers the whole text: if any of it is invalid, every byte from 0x80 up
  // becomes '?' and the result is ASCII.
  const bool utf8 = keln::utf8Valid(out);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    // Control bytes become blanks and double quotes become apostrophes, so the text can stand
    // inside quotes.
    if (c < 0x20 || c == 0x7F)
      ch = ' ';
    else if (c == '"')
      ch = '\'';
    else if (c >= 0x80 && !utf8)
      ch = '?';
  }
  keln::utf8Cut(out, maxBytes);
  return out;
}

uint32_t fileSectorBytes(TrackMode mode) {
  // Bytes per sector in the file. Every mode has a case, so the final return is reached only for a
  // value outside the enum.
  switch (mode) {
    case TrackMode::Mode1:
      return 2048;
    case TrackMode::Mode2:
      return 2336;
    case TrackMode::Mode1Raw:
    case TrackMode::Mode2Raw:
    case TrackMode::Audio:
      return 2352;
  }
  return 2048;
}

uint32_t discSectorBytes(TrackMode mode) {
  return fileSectorBytes(discMode(mode));
}

TrackMode discMode(TrackMode mode) {
  // The raw file modes become the disc modes they are written as. discSectorBytes therefore gives
  // 2048 for MODE1/2352 and 2336 for MODE2/2352.
  return mode == TrackMode::Mode1Raw   ? TrackMode::Mode1
         : mode == TrackMode::Mode2Raw ? TrackMode::Mode2
                                       : mode;
}

const char* modeName(TrackMode mode) {
  for (const ModeName& m : kModes)
    if (m.mode == mode)
      return m.name;
  return "MODE1/2048";
}

const CueSession* CueSheet::session(uint32_t number) const {
  for (const CueSession& s : sessions)
    if (s.number == number)
      return &s;
  return nullptr;
}

bool parseCueSheet(std::string_view text, CueSheet& out, std::string& error) {
  Parser p;
  if (p.parse(text, out, error))
    return true;
  // On failure `out` is reset, so no half-read sheet is left in it.
  out = CueSheet{};
  return false;
}

std::string cueTime(uint32_t sectors) {
  char buf[16];
  // 4500 sectors to a minute: 4653 gives 01:02:03. Minutes above 99 take three digits, which
  // parseTime still reads.
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
  return buf;
}

std::string writeCueSheet(const CueSheet& sheet, CueTextCode code) {
  std::string out;
  if (!sheet.catalog.empty())
    out += "CATALOG " + sheet.catalog + "\n";
  if (!sheet.title.empty())
    out += "TITLE " + cueQuotedText(sheet.title, code) + "\n";
  if (!sheet.performer.empty())
    out += "PERFORMER " + cueQuotedText(sheet.performer, code) + "\n";
  if (!sheet.songwriter.empty())
    out += "SONGWRITER " + cueQuotedText(sheet.songwriter, code) + "\n";
  if (!sheet.cdTextFile.empty())
    out += "CDTEXTFILE " + cueQuoted(sheet.cdTextFile, kMaxCueFileName) + "\n";
  // Starting at session 0 and at file SIZE_MAX makes the first track always write REM SESSION and
  // FILE lines, even in a single-session sheet.
  uint32_t session = 0;
  std::size_t file = SIZE_MAX;
  for (const CueTrack& t : sheet.tracks) {
    if (t.session != session) {
      session = t.session;
      out += "REM SESSION " + twoDigits(session) + "\n";
      if (const CueSession* s = sheet.session(session); s && s->start)
        out += "REM START " + std::to_string(*s->start) + "\n";
    }
    if (t.file != file) {
      file = t.file;
      const CueFile& f = sheet.files[file];
      out += "FILE " + cueQuoted(f.name, kMaxCueFileName) +
             (f.type == CueFileType::Wave ? " WAVE\n" : " BINARY\n");
    }
    // Within a track, PREGAP comes before the INDEX lines and INDEX 00 before INDEX 01, the order
    // the parser requires.
    out += "  TRACK " + twoDigits(t.number) + " " + modeName(t.mode) + "\n";
    if (t.control) {
      out += "    FLAGS";
      if (t.control & 0x2)
        out += " DCP";
      if (t.control & 0x8)
        out += " 4CH";
      if (t.control & 0x1)
        out += " PRE";
      out += "\n";
    }
    if (!t.title.empty())
      out += "    TITLE " + cueQuotedText(t.title, code) + "\n";
    if (!t.performer.empty())
      out += "    PERFORMER " + cueQuotedText(t.performer, code) + "\n";
    if (!t.songwriter.empty())
      out += "    SONGWRITER " + cueQuotedText(t.songwriter, code) + "\n";
    if (!t.isrc.empty())
      out += "    ISRC " + t.isrc + "\n";
    if (t.pregap)
      out += "    PREGAP " + cueTime(t.pregap) + "\n";
    if (t.index0)
      out += "    INDEX 00 " + cueTime(*t.index0) + "\n";
    out += "    INDEX 01 " + cueTime(t.index1) + "\n";
    for (const CueIndex& i : t.laterIndexes)
      out += "    INDEX " + twoDigits(i.number) + " " + cueTime(i.position) + "\n";
  }
  return out;
}

}  // namespace keln::tk::discs

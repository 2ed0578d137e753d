/*
 * Reads and writes the text table of contents kept beside a pseudo-drive's medium file.
 * `loadPseudoMedium` starts from a blank DVD-R layout. Without a table it judges the medium file
 * by its size; with one it parses each key=value line, checks each against the layout built so
 * far, and checks the result as a whole. `savePseudoMedium` writes the same keys in the same
 * order, so a saved layout loads back, and replaces the file whole. Both report through `refuse`
 * with TK_ERR_FILE_IO.
 */
#include "devices/burn/pseudomedium.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/errors.h>
#include <win/atomicfile.h>

#include <sstream>
#include <system_error>

namespace keln::tk::burnbackend {

namespace fs = std::filesystem;
using discs::DiscLayout;
using discs::DiscState;
using discs::DiscTrack;

namespace {

// A line a track: far less than this.
constexpr std::uintmax_t kLongestToc = 1u << 20;

// A capacity of zero means the world gave none, so kPseudoCapacity is used.
DiscLayout emptyMedium(uint32_t capacity) {
  DiscLayout d;
  d.medium = discs::Medium::DVD;
  d.material = discs::DiscMaterial::R;
  d.state = DiscState::Blank;
  d.capacity = capacity ? capacity : kPseudoCapacity;
  return d;
}

// Appends a track numbered after the last one. A session number that differs from the last
// session's opens a new session, which starts at this track.
void addTrack(DiscLayout& d, uint32_t session, uint32_t start, uint32_t length) {
  DiscTrack t;
  t.number = static_cast<uint32_t>(d.tracks.size() + 1);
  t.session = session;
  t.mode = discs::TrackMode::Mode1;
  t.start = start;
  t.length = length;
  t.control = 4;  // a data track
  // The new session's first and last track are both this one; later tracks of the same session
  // only move lastTrack.
  if (d.sessions.empty() || d.sessions.back().number != session)
    d.sessions.push_back(discs::DiscSession{session, start, t.number, t.number});
  d.sessions.back().lastTrack = t.number;
  d.tracks.push_back(std::move(t));
}

bool damaged(Failure& f, const fs::path& toc, int line, const std::string& why) {
  return refuse(f, TK_ERR_FILE_IO,
                toc.string() + " line " + std::to_string(line) + ": " + why +
                    "; the medium's table of contents is damaged");
}

}  // namespace

// Appends to the whole name rather than replacing the extension: "disc.iso" gives "disc.iso.toc".
fs::path pseudoTocFile(const fs::path& medium) {
  fs::path toc = medium;
  toc += ".toc";
  return toc;
}

bool loadPseudoMedium(const fs::path& medium, uint32_t capacity, DiscLayout& out, Failure& f) {
  // Keys the file leaves out keep these blank-medium values.
  out = emptyMedium(capacity);
  const fs::path toc = pseudoTocFile(medium);
  std::string text;
  const keln::WholeRead read = keln::readWholeFile(toc, kLongestToc, text, keln::FileLinks::Refuse);
  // Only a missing table falls through; any other read failure is an error.
  if (!read && read.outcome != keln::WholeRead::Outcome::Missing)
    return refuse(f, TK_ERR_FILE_IO, toc.string() + " " + read.why);
  if (!read) {
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(medium, ec);
    // A medium file that cannot be sized, or is empty, stays a blank medium.
    if (ec || bytes == 0)
      return true;
    out.state = DiscState::Closed;
    // Only whole sectors count: a 5000-byte file is one track of 2 sectors, and its last 904 bytes
    // are ignored.
    addTrack(out, 1, 0, static_cast<uint32_t>(std::min<uintmax_t>(bytes / 2048, UINT32_MAX)));
    return true;
  }
  std::istringstream in(text);
  std::string line;
  int number = 1;
  if (!std::getline(in, line) || line != "KELNTOC 1")
    return damaged(f, toc, number, "it does not start with KELNTOC 1");
  while (std::getline(in, line)) {
    ++number;
    // The split is at the first '=', so any later '=' belongs to the value.
    const auto eq = line.find('=');
    if (eq == std::string::npos)
      return damaged(f, toc, number, "no key=value");
    const std::string key = line.substr(0, eq);
    std::istringstream value(line.substr(eq + 1));
    uint32_t a = 0, b = 0, c = 0;
    bool ok = true;
    if (key == "state") {
      std::string s;
      value >> s;
      if (s == "blank")
        out.state = DiscState::Blank;
      else if (s == "appendable")
        out.state = DiscState::Appendable;
      else if (s == "closed")
        out.state = DiscState::Closed;
      else
        ok = false;
    } else if (key == "capacity") {
      // A capacity in the file overrides the one the caller passed.
      ok = static_cast<bool>(value >> out.capacity);
    } else if (key == "next") {
      ok = static_cast<bool>(value >> out.next);
    } else if (key == "unfinished") {
      ok = static_cast<bool>(value >> a >> b);
      // Assigned even when the parse failed; the check below then rejects the line.
      out.unfinished = discs::UnfinishedSession{a, b};
    } else if (key == "track") {
      // A track's session is 1 for the first track, then the last session's number or one more. It
      // starts no earlier than the previous track's end, and start plus length fits in 32 bits.
      // After "track=1 0 100", "track=2 150 50" passes, while "track=3 150 50" and "track=1 90 5"
      // fail.
      ok = value >> a >> b >> c && a >= 1 &&
           (out.sessions.empty()
                ? a == 1
                : a == out.sessions.back().number || a == out.sessions.back().number + 1) &&
           (out.tracks.empty() || b >= out.tracks.back().end()) && uint64_t{b} + c <= UINT32_MAX;
      if (ok)
        addTrack(out, a, b, c);
    } else {
      return damaged(f, toc, number, "unknown key \"" + key + "\"");
    }
    std::string rest;
    // Anything after the expected values fails the line, e.g. "capacity=5 6".
    if (!ok || value >> rest)
      return damaged(f, toc, number, "\"" + line + "\" is not valid");
  }
  // A written state needs a track or an unfinished session; these last checks report the file's
  // last line.
  if (out.state != DiscState::Blank && out.tracks.empty() && !out.unfinished)
    return damaged(f, toc, number, "a written medium without tracks");
  if (out.used() > out.capacity)
    return damaged(f, toc, number, "more sectors used than the medium holds");
  return true;
}

bool savePseudoMedium(const fs::path& medium, const DiscLayout& d, Failure& f) {
  std::ostringstream out;
  // Writes keys in load's order. Tracks keep only session, start and length, so a reloaded track
  // is Mode1 with control 4.
  out << "KELNTOC 1\n";
  out << "state="
      << (d.state == DiscState::Blank        ? "blank"
          : d.state == DiscState::Appendable ? "appendable"
                                             : "closed")
      << "\n";
  out << "capacity=" << d.capacity << "\n";
  out << "next=" << d.next << "\n";
  if (d.unfinished)
    out << "unfinished=" << d.unfinished->start << " " << d.unfinished->sectors << "\n";
  for (const DiscTrack& t : d.tracks)
    out << "track=" << t.session << " " << t.start << " " << t.length << "\n";
  const fs::path toc = pseudoTocFile(medium);
  // The table is replaced through a temporary file, so a failed write leaves the old one.
  const win::AtomicWriteResult r = win::WriteFileAtomically(toc, out.str());
  if (!r.ok)
    return refuse(f, TK_ERR_FILE_IO, toc.string() + ": cannot be written: " + r.reason);
  return true;
}

}  // namespace keln::tk::burnbackend

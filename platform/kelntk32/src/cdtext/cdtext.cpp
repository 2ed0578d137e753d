/*
 * Keeps a disc's CD-Text as plain values: one array of texts for the disc and a map of arrays for
 * tracks, ordered by track number. Texts go in through set, which cuts them and drops a track once
 * all its texts are empty, so a track entry means some text. renumbered and tracksBetween copy
 * everything and rebuild only the track map.
 */
#include "cdtext/cdtext.h"

#include <kelnaw32/utf8.h>

#include <algorithm>

namespace keln::tk::cdtext {

namespace {

std::size_t index(Field f) {
  return static_cast<std::size_t>(f);
}

bool allEmpty(const CdText::Texts& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string& s) { return s.empty(); });
}

}  // namespace

bool CdText::empty() const {
  // A track entry counts as text without its texts being checked; set erases an entry once every
  // text in it is empty.
  return genreCode == 0 && tracks.empty() && allEmpty(disc);
}

const std::string& CdText::text(uint32_t track, Field field) const {
  // Static, so the reference returned for a track without an entry stays valid after the call.
  static const std::string kNone;
  if (track == 0)
    return disc[index(field)];
  auto it = tracks.find(track);
  return it == tracks.end() ? kNone : it->second[index(field)];
}

void CdText::set(uint32_t track, Field field, std::string value) {
  // Cut before storing, on a character boundary, so no stored text is longer than kMaxText.
  utf8Cut(value, kMaxText);
  if (track == 0) {
    disc[index(field)] = std::move(value);
    return;
  }
  // operator[] creates the entry, so setting "" on a track without one briefly adds it and the
  // check below removes it.
  Texts& t = tracks[track];
  t[index(field)] = std::move(value);
  if (allEmpty(t))
    tracks.erase(track);
}

uint32_t CdText::lastTrack() const {
  return tracks.empty() ? 0 : tracks.rbegin()->first;
}

CdText CdText::renumbered(int by) const {
  CdText out = *this;
  out.tracks.clear();
  for (const auto& [n, t] : tracks) {
    // Summed as a signed long so a move below 1 is not wrapped: track 2 moved by -3 gives -1 and
    // is dropped.
    const long moved = static_cast<long>(n) + by;
    if (moved >= 1 && moved <= 99)
      out.tracks[static_cast<uint32_t>(moved)] = t;
  }
  return out;
}

CdText CdText::tracksBetween(uint32_t first, uint32_t last) const {
  // Disc texts and codes are copied unchanged; both bounds are inclusive.
  CdText out = *this;
  out.tracks.clear();
  for (const auto& [n, t] : tracks)
    if (n >= first && n <= last)
      out.tracks[n] = t;
  return out;
}

}  // namespace keln::tk::cdtext

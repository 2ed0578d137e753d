/*
 * Aborts the process on the first broken rule, so the fuzzer reports it as a crash.
 * CheckFreeDBText is the shared step: the query and entry checks first test their counts, then
 * pass each text field to it with that field's own byte bound.
 */
#pragma once
// What every CDDB answer taken apart must hold, whatever the server sent:
// counts within their tables, every field within its bound and UTF-8.
#include <audio/freedbclient.h>
#include <kelnaw32/utf8.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace fuzz {

inline void CheckFreeDBText(const std::string& text, size_t bound) {
  if (text.size() > bound)
    std::abort();
  size_t pos = 0;
  // Walks the text one character at a time, with utf8Next moving pos on; any sequence it answers
  // with kNotUtf8 aborts.
  while (pos < text.size())
    if (keln::utf8Next(text, pos) == keln::kNotUtf8)
      std::abort();
}

inline void CheckFreeDBQuery(const audio::FreeDBQueryResult_t& result) {
  if (result.MatchCount() > audio::kFreeDBMaxMatches)
    std::abort();
  for (const auto& m : result.matches) {
    CheckFreeDBText(m.category, audio::kFreeDBMatchFieldBytes);
    CheckFreeDBText(m.discId, audio::kFreeDBDiscIdBytes);
    CheckFreeDBText(m.artist, audio::kFreeDBMatchFieldBytes);
    CheckFreeDBText(m.title, audio::kFreeDBMatchFieldBytes);
  }
}

inline void CheckFreeDBEntry(const audio::FreeDBDiscEntry_t& entry) {
  // The stored count must stay within the table and also equal the number of titles actually held.
  if (entry.trackTitleCount > audio::kFreeDBMaxTrackTitles ||
      entry.trackTitles.size() != static_cast<size_t>(entry.trackTitleCount))
    std::abort();
  for (const auto& t : entry.trackTitles)
    CheckFreeDBText(t, audio::kFreeDBTrackTitleBytes);
  CheckFreeDBText(entry.artist, audio::kFreeDBEntryFieldBytes);
  CheckFreeDBText(entry.title, audio::kFreeDBEntryFieldBytes);
  CheckFreeDBText(entry.year, audio::kFreeDBYearBytes);
}

}  // namespace fuzz

// A CDDB server's answer taken apart as a query answer and as an entry:
// every field stays within its bound and every text is UTF-8.
#include <audio/freedbclient.h>
#include <kelnaw32/utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void check(const std::string& text, size_t bound) {
  if (text.size() > bound)
    std::abort();
  size_t pos = 0;
  while (pos < text.size())
    if (keln::utf8Next(text, pos) == keln::kNotUtf8)
      std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = audio::CFreeDBClient::AnswerLines(
      std::string_view(reinterpret_cast<const char*>(data), size));
  audio::FreeDBQueryResult_t result;
  int code = -1;
  audio::CFreeDBClient::ParseQueryResponse(lines, result, code);
  if (result.MatchCount() > audio::kFreeDBMaxMatches)
    std::abort();
  for (const auto& m : result.matches) {
    check(m.category, audio::kFreeDBMatchFieldBytes);
    check(m.discId, audio::kFreeDBDiscIdBytes);
    check(m.artist, audio::kFreeDBMatchFieldBytes);
    check(m.title, audio::kFreeDBMatchFieldBytes);
  }
  audio::FreeDBDiscEntry_t entry;
  audio::CFreeDBClient::ParseEntry(lines, entry, code);
  if (entry.trackTitleCount > audio::kFreeDBMaxTrackTitles ||
      entry.trackTitles.size() != static_cast<size_t>(entry.trackTitleCount))
    std::abort();
  for (const auto& t : entry.trackTitles)
    check(t, audio::kFreeDBTrackTitleBytes);
  check(entry.artist, audio::kFreeDBEntryFieldBytes);
  check(entry.title, audio::kFreeDBEntryFieldBytes);
  check(entry.year, audio::kFreeDBYearBytes);
  return 0;
}

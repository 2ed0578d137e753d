// A CDDB server's answer taken apart as a query answer and as an entry:
// every field stays within its bound and every text is UTF-8.
#include <audio/freedbclient.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "freedbchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = audio::CFreeDBClient::AnswerLines(
      std::string_view(reinterpret_cast<const char*>(data), size));
  audio::FreeDBQueryResult_t result;
  int code = -1;
  // What a refused reply left filled in is checked as well.
  (void)audio::CFreeDBClient::ParseQueryResponse(lines, result, code);
  fuzz::CheckFreeDBQuery(result);
  audio::FreeDBDiscEntry_t entry;
  (void)audio::CFreeDBClient::ParseEntry(lines, entry, code);
  fuzz::CheckFreeDBEntry(entry);
  return 0;
}

#pragma once
// The text of a track-information file, taken apart and put together
// without touching a file: one record a line, key "###" value 1 "###"
// value 2. Lines end in a line feed, maybe after a carriage return; the
// last line may lack its line feed. Any bytes are safe to hand in.
#include <string>
#include <string_view>

namespace audio {

// A key or value that would break a line or shift a field: a line break in
// any of them, "###" in the key or in value 1. Value 2 is the rest of its
// line and may hold "###".
bool IsStorableTrackInfo(std::string_view key, std::string_view value1, std::string_view value2);

// Finds the first line that starts with `key` followed by "###". Found:
// true, and when the line holds two "###" the values are set (value 2 up
// to the line's end, without its line break); otherwise they stay as they
// were.
[[nodiscard]] bool FindTrackInfo(std::string_view text, std::string_view key, std::string& value1,
                                 std::string& value2);

// `text` with every line of `key` replaced by the record of the values, or
// with that record added as the last line when no line has the key. Other
// lines keep their bytes and order; the result ends in a line feed.
std::string SetTrackInfo(std::string_view text, std::string_view key, std::string_view value1,
                         std::string_view value2);

}  // namespace audio

#pragma once
// UDF timestamps (12 bytes): local time with its offset from UTC. The engine
// records UTC (offset 0), to the second.

#include <cstdint>

namespace keln::tk::image::udf {

// Seconds since 1970 (UTC); years outside 1 to 9999 are clamped.
void putTimestamp(uint8_t* field, int64_t seconds);
// Back to seconds since 1970, the recorded offset taken into account; false
// for a timestamp whose fields are out of range.
[[nodiscard]] bool getTimestamp(const uint8_t* field, int64_t& seconds);

}  // namespace keln::tk::image::udf

#pragma once
// Errors raised by the class layer itself, and bounded text copies.

#include <kelntk32/records.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelnapi {

// Class 3, the code, the extra value and a short English text for the code.
void setClassLayerError(TKError_t* err, uint32_t code, uint32_t extra);

// Code 100 with its text; the error class is left as it was.
void setNotStarted(TKError_t* err);

// Copies text and its terminator into dst when it fits dstSize; otherwise
// false and dst untouched.
[[nodiscard]] bool copyText(std::string_view text, char* dst, size_t dstSize);

}  // namespace kelnapi

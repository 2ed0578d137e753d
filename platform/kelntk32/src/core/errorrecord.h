#pragma once
// Filling the caller's TKError_t.

#include <kelntk32/errors.h>
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

namespace keln::tk {

// A failure on its way to the caller's record.
struct Failure {
  uint32_t errorClass = TK_CLASS_ENGINE;
  uint32_t code = 0;
  std::string text;
};

// Fills `err` (when not null) with class, code, extra 0 and the text, cut to
// the record's 4095 bytes at a character boundary. Returns 0, the engine's
// failure result, so callers can `return fail(...)`.
int fail(TKError_t* err, uint32_t errorClass, uint32_t code, const std::string& text);
int fail(TKError_t* err, const Failure& failure);

// Fills `err` (when not null) for a call that succeeded: class and code 0
// and `note`, what the caller should still be told (empty for nothing).
// Returns 1, the engine's success result.
int succeed(TKError_t* err, const std::string& note);

// Fills `f` with a failure of class TK_CLASS_ENGINE; returns false, so
// callers can `return refuse(...)`.
inline bool refuse(Failure& f, uint32_t code, std::string text) {
  f = Failure{TK_CLASS_ENGINE, code, std::move(text)};
  return false;
}

// printf-style text.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace keln::tk

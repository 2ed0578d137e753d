#include "core/errorrecord.h"

#include "core/enginecore.h"
#include "core/textfield.h"
#include "core/usertext.h"

#include <kelntk32/errors.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace keln::tk {

int fail(TKError_t* err, uint32_t errorClass, uint32_t code, const std::string& text) {
  if (err) {
    err->ErrorClass = errorClass;
    err->ErrorCode = code;
    err->ErrorExtra = 0;
    const std::string shown = userText(text, code);
    // The engine log keeps the failures of the calls, in the words the user
    // reads; the end of a folder's listing is where a listing stops, no
    // failure.
    if (shown != text && code != TK_ERR_NO_MORE_FILES && EngineCore::instance().log().active())
      EngineCore::instance().log().write(shown);
    copyField(err->ErrorText, shown);
  }
  return 0;
}

int fail(TKError_t* err, const Failure& failure) {
  return fail(err, failure.errorClass, failure.code, failure.text);
}

int succeed(TKError_t* err, const std::string& note) {
  if (err) {
    err->ErrorClass = 0;
    err->ErrorCode = 0;
    err->ErrorExtra = 0;
    copyField(err->ErrorText, note);
  }
  return 1;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, again);
    out.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
  return out;
}

}  // namespace keln::tk

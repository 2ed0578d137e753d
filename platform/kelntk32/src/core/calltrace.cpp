/*
 * Keeps a mutex-guarded trace of entry-point calls, one text line "function(name=value, ...)" per
 * call, and exposes it through C functions. TraceArg formats each argument when it is built;
 * record joins them and appends the line, dropping the oldest once kMaxLines are held.
 */
#include "core/calltrace.h"

#include "core/textfield.h"

#include <kelntk32/trace.h>

#include <cstring>

namespace keln::tk {

namespace {
constexpr std::size_t kMaxTextBytes = 512;
}

void TraceArg::appendText(const char* value) {
  if (!value) {
    text_ += "null";
    return;
  }
  std::string_view all(value);
  // Cuts at a UTF-8 character boundary within 512 bytes.
  std::size_t n = keln::utf8CutLength(all, kMaxTextBytes);
  text_ += '"';
  // Quotes and backslashes are escaped, so a quoted value stays unambiguous in the line.
  for (char c : all.substr(0, n)) {
    if (c == '"' || c == '\\')
      text_ += '\\';
    text_ += c;
  }
  text_ += '"';
  if (n < all.size())
    text_ += "...";
}

CallTrace& CallTrace::instance() {
  static CallTrace trace;
  return trace;
}

void CallTrace::record(const char* function, std::initializer_list<TraceArg> args) {
  std::string line(function);
  line += '(';
  bool first = true;
  for (const TraceArg& arg : args) {
    if (!first)
      line += ", ";
    first = false;
    line += arg.text();
  }
  line += ')';
  // The line is built before the lock; only the append is locked.
  std::lock_guard lock(mutex_);
  // At 65536 lines the oldest goes first.
  if (lines_.size() == kMaxLines)
    lines_.pop_front();
  lines_.push_back(std::move(line));
}

void CallTrace::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

int32_t CallTrace::count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(lines_.size());
}

bool CallTrace::line(int32_t index, std::string& out) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || static_cast<std::size_t>(index) >= lines_.size())
    return false;
  out = lines_[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace keln::tk

using keln::tk::CallTrace;

extern "C" {

void tk_trace_enable(int on) {
  CallTrace::instance().enable(on != 0);
}

int tk_trace_enabled(void) {
  return CallTrace::instance().enabled() ? 1 : 0;
}

void tk_trace_clear(void) {
  CallTrace::instance().clear();
}

int32_t tk_trace_count(void) {
  return CallTrace::instance().count();
}

int32_t tk_trace_line(int32_t index, char* buffer, int32_t size) {
  std::string line;
  if (!CallTrace::instance().line(index, line))
    return -1;
  // A null buffer or non-positive size copies nothing, yet the full length is still returned, so a
  // caller can ask for the size first.
  if (buffer && size > 0)
    keln::copyField(buffer, static_cast<std::size_t>(size), line);
  return static_cast<int32_t>(line.size());
}

}  // extern "C"

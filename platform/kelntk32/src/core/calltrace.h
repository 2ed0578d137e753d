#pragma once
// The engine's call trace: one line per entry-point call while it is on.

#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <type_traits>

namespace keln::tk {

// One argument written as name=value.
class TraceArg {
 public:
  template <typename T>
  TraceArg(const char* name, const T& value) : text_(name) {
    text_ += '=';
    if constexpr (std::is_same_v<T, const char*>) {
      appendText(value);
    } else if constexpr (std::is_pointer_v<T>) {
      text_ += value ? "ptr" : "null";
    } else if constexpr (std::is_enum_v<T>) {
      text_ += std::to_string(static_cast<int64_t>(value));
    } else if constexpr (std::is_signed_v<T>) {
      text_ += std::to_string(static_cast<int64_t>(value));
    } else {
      text_ += std::to_string(static_cast<uint64_t>(value));
    }
  }
  const std::string& text() const { return text_; }

 private:
  void appendText(const char* value);
  std::string text_;
};

class CallTrace {
 public:
  static constexpr std::size_t kMaxLines = 65536;

  static CallTrace& instance();

  bool enabled() const { return enabled_.load(std::memory_order_acquire); }
  void enable(bool on) { enabled_.store(on, std::memory_order_release); }
  void record(const char* function, std::initializer_list<TraceArg> args);
  void clear();
  int32_t count() const;
  // The line at `index`, or false when there is none.
  [[nodiscard]] bool line(int32_t index, std::string& out) const;

 private:
  std::atomic<bool> enabled_{false};
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
};

}  // namespace keln::tk

// Records the calling entry point and its arguments while the trace is on.
#define TK_TRACE(...)                                                    \
  do {                                                                   \
    if (::keln::tk::CallTrace::instance().enabled())                     \
      ::keln::tk::CallTrace::instance().record(__func__, {__VA_ARGS__}); \
  } while (0)
// One argument under its own name.
#define TA(x) ::keln::tk::TraceArg(#x, x)

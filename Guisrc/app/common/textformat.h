#pragma once
// Fills the conversions of a text that comes from a language module
// ("Unable to load %s (%lu).") with the arguments given. The module's text is
// never handed to printf as a format, so a translation whose conversions do
// not match the arguments shows a wrong word, never reads memory it should
// not: each conversion takes the next argument, "%%" is one percent sign,
// and a conversion without an argument (or one this formatter does not know,
// such as %n) stays as it stands.
//
// Known conversions: s, c, d, i, u, x and X, with the flags '-' and '0', a
// width, a precision and the length letters (h, l, ll, z), as printf reads
// them. A number given for %s shows in decimal; a text given for a number
// conversion shows as it is, padded to the width.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace app {

// One argument of FormatText: a text or a whole number.
class TextArg {
 public:
  TextArg(std::string_view text) : text_(text) {}
  TextArg(const std::string& text) : text_(text) {}
  TextArg(const char* text) : text_(text ? text : "") {}
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                             !std::is_same_v<T, char>,
                                         int> = 0>
  TextArg(T value) : isNumber_(true), negative_(value < 0) {
    magnitude_ = negative_ ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  }

  bool IsNumber() const { return isNumber_; }
  bool Negative() const { return negative_; }
  uint64_t Magnitude() const { return magnitude_; }
  std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
  bool isNumber_ = false;
  bool negative_ = false;
  uint64_t magnitude_ = 0;
};

std::string FormatText(std::string_view format, std::initializer_list<TextArg> args);

}  // namespace app

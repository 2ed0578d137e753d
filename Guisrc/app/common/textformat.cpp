/*
 * FormatText walks the format one character at a time and copies plain characters. "%%" becomes
 * one percent sign. At any other '%', Parse reads one conversion; if it parses and an argument
 * remains, Convert renders the next argument and the scan jumps past the conversion. Otherwise
 * only the '%' is copied and the scan goes on with the next character, so an unknown or unfed
 * conversion such as "%n" shows literally. ReadNumber caps widths and precisions, and Digits
 * builds the number text that Convert pads.
 */
#include <app/common/textformat.h>

#include <cctype>

namespace app {

namespace {

// One conversion as printf reads it: %[flags][width][.precision][length]kind.
struct Conversion {
  bool left = false;
  bool zeros = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
  char kind = 0;
  size_t length = 0;  // characters after the '%'
};

// Widths and precisions of a module's text are small; a larger one is no
// conversion of ours and stays as written.
constexpr size_t kMaxWidth = 256;

// Reads the digits at `at` (none is 0); false for a number past kMaxWidth.
bool ReadNumber(std::string_view s, size_t& at, size_t& value) {
  value = 0;
  // Example: for "300d" the value goes 3, 30, 300; 300 passes kMaxWidth and the call fails, so
  // "%300d" stays as written.
  for (; at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])); ++at) {
    value = value * 10 + static_cast<size_t>(s[at] - '0');
    if (value > kMaxWidth)
      return false;
  }
  return true;
}

// Flags may repeat in any order, and "-0" sets both. A '.' without digits gives precision 0.
bool Parse(std::string_view rest, Conversion& c) {
  size_t at = 0;
  for (; at < rest.size() && (rest[at] == '-' || rest[at] == '0'); ++at)
    (rest[at] == '-' ? c.left : c.zeros) = true;
  if (!ReadNumber(rest, at, c.width))
    return false;
  if (at < rest.size() && rest[at] == '.') {
    ++at;
    c.hasPrecision = true;
    if (!ReadNumber(rest, at, c.precision))
      return false;
  }
  // "ll" and "hh" are tried before "l" and "h", so "%lld" takes both letters. At most one length
  // is taken, and its letters change nothing in the output.
  for (std::string_view len : {"ll", "hh", "l", "h", "z"})
    if (rest.substr(at).starts_with(len)) {
      at += len.size();
      break;
    }
  // A trailing "%" or "%5" with nothing after it is no conversion.
  if (at >= rest.size())
    return false;
  c.kind = rest[at];
  if (std::string_view("scdiuxX").find(c.kind) == std::string_view::npos)
    return false;
  // Counts the kind letter too, so FormatText advances by 1 + length.
  c.length = at + 1;
  return true;
}

std::string Digits(uint64_t value, int base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  // The do-while makes zero give "0". Digits are put in front one at a time, e.g. 255 in base 16
  // gives "f" then "ff".
  do {
    out.insert(out.begin(), digits[value % static_cast<uint64_t>(base)]);
    value /= static_cast<uint64_t>(base);
  } while (value != 0);
  return out;
}

std::string Convert(const Conversion& c, const TextArg& arg) {
  std::string sign;
  std::string body;
  bool numeric = false;
  if (!arg.IsNumber()) {
    body = arg.Text();
    // A text argument shows as it is for every kind; only %s cuts it to the precision.
    if (c.kind == 's' && c.hasPrecision && body.size() > c.precision)
      body.resize(c.precision);
  } else if (c.kind == 'c') {
    body = std::string(1, static_cast<char>(arg.Magnitude()));
  } else {
    // A number given for %s shows in decimal, and neither precision nor the '0' flag applies to
    // it. A negative number shows '-' and its magnitude for every number kind, %u and %x included.
    numeric = c.kind != 's';
    const bool hex = c.kind == 'x' || c.kind == 'X';
    body = Digits(arg.Magnitude(), hex ? 16 : 10, c.kind == 'X');
    if (arg.Negative())
      sign = "-";
    if (numeric && c.hasPrecision && body.size() < c.precision)
      body.insert(0, c.precision - body.size(), '0');
  }
  // The width counts the sign. Example: -42 with "%05d" gives pad 2 and "-0042", the zeros between
  // the sign and the digits.
  const size_t shown = sign.size() + body.size();
  if (shown >= c.width)
    return sign + body;
  const size_t pad = c.width - shown;
  if (c.left)
    return sign + body + std::string(pad, ' ');
  if (c.zeros && numeric && !c.hasPrecision)
    return sign + std::string(pad, '0') + body;
  return std::string(pad, ' ') + sign + body;
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<TextArg> args) {
  std::string out;
  auto next = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    std::string_view rest = format.substr(i + 1);
    // "%%" never takes an argument.
    if (rest.starts_with('%')) {
      out += '%';
      i += 2;
      continue;
    }
    Conversion c;
    if (!Parse(rest, c) || next == args.end()) {
      out += format[i++];
      continue;
    }
    out += Convert(c, *next++);
    i += 1 + c.length;
  }
  return out;
}

}  // namespace app

#include <app/common/textformat.h>

namespace app {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  static constexpr std::string_view kConversions[] = {"s", "d", "u", "c", "ld", "lu"};
  std::string out;
  auto next = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    std::string_view rest = format.substr(i + 1);
    if (rest.starts_with('%')) {
      out += '%';
      i += 2;
      continue;
    }
    size_t taken = 0;
    for (std::string_view c : kConversions)
      if (rest.starts_with(c) && c.size() > taken)
        taken = c.size();
    if (taken == 0 || next == args.end()) {
      out += format[i++];
      continue;
    }
    out += *next++;
    i += 1 + taken;
  }
  return out;
}

}  // namespace app

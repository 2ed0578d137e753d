#include <app/common/namerules.h>

namespace app {

namespace {
constexpr std::string_view kRefusedInProjectName = "\\\"%&'*,./:;<>?|";
constexpr std::string_view kRefusedInFileName = "/\\:*?\"<>|";
}  // namespace

char RefusedProjectNameChar(std::string_view name) {
  size_t at = name.find_first_of(kRefusedInProjectName);
  return at == std::string_view::npos ? '\0' : name[at];
}

std::string ProjectNameMessage(char refused) {
  return std::string("The character '") + refused + "' is not allowed in a KELN project name.";
}

void MakeValidFileName(std::string& name) {
  // Every refused character is ASCII, so no byte of a longer UTF-8
  // character is ever replaced.
  for (char& c : name)
    if (kRefusedInFileName.find(c) != std::string_view::npos)
      c = '_';
}

}  // namespace app

/*
 * Maps language codes to the two-letter texts of kCodes and back, and builds the file names of a
 * language's interface and help modules from its code. It can also check that both modules exist
 * in a folder. Codes out of range fall back to English throughout.
 */
#include <app/settings/languagesetting.h>
#include <kelnaw32/kelnaw32.h>

#include <cctype>

namespace app {

namespace {

// Index = language code.
constexpr const char* kCodes[] = {"EN", "NL", "DE", "FR", "ES", "IT", "SV"};
constexpr int32_t kCodeCount = sizeof kCodes / sizeof kCodes[0];

std::string lowerCode(int32_t code) {
  std::string text = LanguageCodeText(code);
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const char* LanguageCodeText(int32_t code) {
  // Index 0 and any code outside 1..6, negatives included, give "EN": 2 gives "DE", 9 gives "EN".
  return (code >= 1 && code < kCodeCount) ? kCodes[code] : kCodes[0];
}

int32_t LanguageCodeFromText(std::string_view text) {
  // Copied because a string_view need not be terminated, while st_stricmp needs a C string.
  std::string value(text);
  for (int32_t code = 1; code < kCodeCount; ++code)
    if (st_stricmp(value.c_str(), kCodes[code]) == 0)
      return code;
  return 0;
}

std::string UITextModuleName(int32_t code) {
  return "uitxt" + lowerCode(code) + ".so";
}

std::string HelpTextModuleName(int32_t code) {
  return "hlptxt" + lowerCode(code) + ".so";
}

bool LanguageModulesPresent(const std::filesystem::path& programFolder, int32_t code) {
  // With ec, a missing folder or an access failure gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(programFolder / UITextModuleName(code), ec) &&
         std::filesystem::is_regular_file(programFolder / HelpTextModuleName(code), ec);
}

}  // namespace app

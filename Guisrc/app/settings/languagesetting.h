#pragma once
// The language code of the settings (the engine's ELanguageType), its
// two-letter text in the settings file and its language modules.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// "NL", "DE", "FR", "ES", "IT", "SV" for 1 to 6; "EN" for any other code.
const char* LanguageCodeText(int32_t code);

// The code of a two-letter text, without regard to case; 0 (English) for
// "EN" and for any text that names no language.
int32_t LanguageCodeFromText(std::string_view text);

// The file names of the two modules of a language: "uitxt" or "hlptxt", the
// lower-case two-letter code and ".so" ("uitxtnl.so").
std::string UITextModuleName(int32_t code);
std::string HelpTextModuleName(int32_t code);

// True when both modules of the language are files in programFolder.
bool LanguageModulesPresent(const std::filesystem::path& programFolder, int32_t code);

}  // namespace app

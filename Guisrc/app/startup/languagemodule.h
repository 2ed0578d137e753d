#pragma once
// A language module of the program, loaded by its full path from the
// program folder (never by a bare name that the loader would search for),
// with its text-function table filled by the init export.

#include <langmod/textfunc.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

class LanguageModule {
 public:
  enum class Failure { None, NotLoaded, NoEntry };

  LanguageModule() = default;
  ~LanguageModule() { unload(); }
  LanguageModule(const LanguageModule&) = delete;
  LanguageModule& operator=(const LanguageModule&) = delete;

  // Loads the file and calls `initName` to fill the table. On failure the
  // module stays unloaded and failure() says what went wrong.
  [[nodiscard]] bool load(const std::filesystem::path& file, const char* initName);
  void unload();

  bool loaded() const { return m_handle != nullptr; }
  const STextFunc& table() const { return m_table; }
  Failure failure() const { return m_failure; }
  // The system error of a failed load (ENOENT for a missing file).
  int loadError() const { return m_loadError; }
  const std::filesystem::path& file() const { return m_file; }

 private:
  void* m_handle = nullptr;
  STextFunc m_table{};
  Failure m_failure = Failure::None;
  int m_loadError = 0;
  std::filesystem::path m_file;
};

// Start-up's loads of the pair of a language: the module file of the code
// (English for a code outside 1-6) in the program folder. On failure
// `message` gets the text to show. The UI module's messages are literal
// English, as no text table exists yet; the help module's come from the UI
// table `ui`.
[[nodiscard]] bool LoadUITextModule(const std::filesystem::path& programFolder, int32_t code,
                                    LanguageModule* module, std::string* message);
[[nodiscard]] bool LoadHelpTextModule(const std::filesystem::path& programFolder, int32_t code,
                                      const STextFunc& ui, LanguageModule* module,
                                      std::string* message);

}  // namespace app

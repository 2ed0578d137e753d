/*
 * Loads a language module from an exact path with dlopen and fills its text-function table through
 * the named init export. The two start-up helpers build that path from the program folder and the
 * language code, and turn a failure into a message. The UI module's messages are literal English.
 * The help module's messages are looked up in the UI table, so the UI module must already be
 * loaded when the help module is tried.
 */
#include <app/common/textformat.h>
#include <app/settings/languagesetting.h>
#include <app/startup/languagemodule.h>
#include <app/startup/startupids.h>
#include <dlfcn.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace app {

bool LanguageModule::load(const std::filesystem::path& file, const char* initName) {
  // Closing any earlier handle first means a failed load always leaves the module unloaded rather
  // than still holding the previous file.
  unload();
  m_file = file;
  m_failure = Failure::None;
  m_loadError = 0;
  // Cleared so that only an errno set during this dlopen is reported.
  errno = 0;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::error_code ec;
    // A missing file gives ENOENT (2), which the help message shows as "(2)". A file that exists
    // but fails with errno still 0 gives ENOEXEC.
    m_loadError = std::filesystem::exists(file, ec) ? (errno ? errno : ENOEXEC) : ENOENT;
    m_failure = Failure::NotLoaded;
    return false;
  }
  auto init = reinterpret_cast<TextInitFn>(dlsym(handle, initName));
  STextFunc table{};
  // The init call must return the very table it was given; anything else counts as a missing
  // entry, and the handle is closed.
  if (!init || init(&table) != &table) {
    dlclose(handle);
    m_failure = Failure::NoEntry;
    return false;
  }
  // Handle and table are stored only after both steps succeed.
  m_handle = handle;
  m_table = table;
  return true;
}

void LanguageModule::unload() {
  if (m_handle)
    dlclose(m_handle);
  m_handle = nullptr;
  m_table = STextFunc{};
}

bool LoadUITextModule(const std::filesystem::path& programFolder, int32_t code,
                      LanguageModule* module, std::string* message) {
  if (module->load(programFolder / UITextModuleName(code), KELN_UITXT_INIT))
    return true;
  // file() holds the tried path even on failure, because load sets it before calling dlopen.
  const std::string file = module->file().string();
  *message =
      module->failure() == LanguageModule::Failure::NotLoaded
          ? FormatText("Unable to load %s.", {file})
          : FormatText("Unable to obtain function entry '%s' from %s", {KELN_UITXT_INIT, file});
  return false;
}

bool LoadHelpTextModule(const std::filesystem::path& programFolder, int32_t code,
                        const STextFunc& ui, LanguageModule* module, std::string* message) {
  if (module->load(programFolder / HelpTextModuleName(code), KELN_HLPTXT_INIT))
    return true;
  // A missing help file gives text 705 filled with the path and the error number; a missing entry
  // gives text 703.
  const std::string file = module->file().string();
  *message = module->failure() == LanguageModule::Failure::NotLoaded
                 ? FormatText(ui.txt_get(IDS_MODULE_LOAD_FAILED),
                              {file, std::to_string(module->loadError())})
                 : FormatText(ui.txt_get(IDS_MODULE_ENTRY_MISSING), {KELN_HLPTXT_INIT, file});
  return false;
}

}  // namespace app

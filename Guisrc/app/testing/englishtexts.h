#pragma once
// The English UI-text module from the program folder, loaded the way the
// program loads it and registered as the UI texts for a test.
#include <langmod/textfunc.h>

#include <dlfcn.h>

#include <string>

#include <app/common/apptexts.h>

namespace apptest {

class EnglishTexts {
 public:
  EnglishTexts() {
    handle_ = dlopen((std::string(KELN_BIN_DIR) + "/uitxten.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    auto init = handle_ ? reinterpret_cast<TextInitFn>(dlsym(handle_, KELN_UITXT_INIT)) : nullptr;
    if (init)
      app::RegisterUiTexts(init(&table_));
  }
  ~EnglishTexts() {
    app::RegisterUiTexts(nullptr);
    if (handle_)
      dlclose(handle_);
  }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;
  bool ok() const { return table_.txt_get != nullptr; }

 private:
  void* handle_ = nullptr;
  STextFunc table_{};
};

}  // namespace apptest

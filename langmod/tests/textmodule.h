#pragma once
// A language module loaded at run time by its full path, the way the program
// loads it, with its text-function table filled by the init export.
#include <langmod/textfunc.h>

#include <dlfcn.h>

#include <string>

namespace keln::test {

class TextModule {
 public:
  TextModule(const std::string& path, const char* initName) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      error_ = dlerror();
      return;
    }
    auto init = reinterpret_cast<TextInitFn>(dlsym(handle_, initName));
    if (!init) {
      error_ = std::string("no export ") + initName;
      return;
    }
    if (init(&fn_) != &fn_)
      error_ = "init did not return its argument";
  }
  ~TextModule() {
    if (handle_)
      dlclose(handle_);
  }
  TextModule(const TextModule&) = delete;
  TextModule& operator=(const TextModule&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void* handle() const { return handle_; }
  const STextFunc& fn() const { return fn_; }

 private:
  void* handle_ = nullptr;
  STextFunc fn_{};
  std::string error_;
};

inline std::string binModule(const char* fileName) {
  return std::string(KELN_BIN_DIR) + "/" + fileName;
}
inline std::string fixtureModule(const char* fileName) {
  return std::string(KELN_FIXTURE_MODULE_DIR) + "/" + fileName;
}

}  // namespace keln::test

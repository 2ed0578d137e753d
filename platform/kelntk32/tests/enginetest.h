#pragma once
// Shared pieces of the engine's tests: a started engine whose WriteLine
// lines are kept, and environment variables set for one test.

#include <gtest/gtest.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keln::test {

// A field of a packed record, by value: the test macros bind references,
// which a packed field cannot give safely.
template <typename T>
constexpr T field(T value) {
  return value;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The lines the engine wrote through its callbacks.
class LineSink {
 public:
  static LineSink& instance() {
    static LineSink sink;
    return sink;
  }
  void add(const char* text) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(text ? text : "");
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  static SUserFunc callbacks() {
    SUserFunc f{};
    f.WriteLine = [](void*, const char* text) { instance().add(text); };
    f.TemporaryLine = [](void*, const char* text) {
      instance().add((std::string("~") + text).c_str());
    };
    return f;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// A started engine for each test; stopped afterwards.
class StartedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    LineSink::instance().clear();
    SUserFunc callbacks = LineSink::callbacks();
    ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  }
  void TearDown() override { ExitKelnToolkit(); }

  std::string workingDir() {
    char buf[4096];
    EXPECT_NE(tk_getworkingdir(1, &err, buf, sizeof buf), 0) << err.ErrorText;
    return buf;
  }

  TKError_t err{};
};

// A started engine whose working folder is a fresh folder of the test.
class EngineInFolder : public StartedEngine {
 protected:
  void SetUp() override {
    StartedEngine::SetUp();
    dir_ = freshFolder("work");
    ASSERT_NE(tk_setworkingdir(1, &err, dir_.c_str()), 0) << err.ErrorText;
  }
  // Runs `text` as a batch file of the working folder, in automatic mode.
  int batch(const std::string& text) {
    writeFile(dir_ / "build.kbf", text);
    return tk_batch(1, &err, "build.kbf", 1);
  }
  std::filesystem::path dir_;
};

// A started engine over a world file of the test's own.
class EngineInWorld : public StartedEngine {
 protected:
  explicit EngineInWorld(std::string worldText) : text_(std::move(worldText)) {}
  void SetUp() override {
    world_ = freshFolder("world") / "world.ini";
    writeFile(world_, text_);
    env_.emplace("KELN_ENGINE_WORLD", world_.string());
    StartedEngine::SetUp();
  }
  // Starts the engine again over the world with `extra` appended.
  void restartWith(const std::string& extra) {
    ExitKelnToolkit();
    writeFile(world_, text_ + extra);
    SUserFunc callbacks = LineSink::callbacks();
    ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  }

 private:
  std::string text_;
  std::filesystem::path world_;
  std::optional<ScopedEnv> env_;
};

}  // namespace keln::test

/*
 * Helps the engine tests. It names a world file through KELN_ENGINE_WORLD, reads the engine's call
 * trace, and records start-failure messages through the message hook. SetUp clears the messages
 * and the trace and turns tracing on. TearDown turns tracing off and restores the default hook and
 * the built-in world, so no world or trace carries into the next test.
 */
#include "enginefixture.h"

#include <testsupport/hermetic.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace kelnapi_test {
namespace {

// Shared by the whole process and emptied in each SetUp.
std::vector<std::pair<std::string, std::string>> g_messages;

void recordMessage(const char* title, const char* text) {
  g_messages.emplace_back(title, text);
}

}  // namespace

fs::path useWorld(const std::string& text) {
  fs::path file = keln::test::freshFolder("world") / "world.txt";
  std::ofstream(file) << text;
  // The overwrite flag 1 lets a later world replace an earlier one.
  setenv("KELN_ENGINE_WORLD", file.c_str(), 1);
  return file;
}

void useBuiltInWorld() {
  unsetenv("KELN_ENGINE_WORLD");
}

std::vector<std::string> traceLines() {
  std::vector<std::string> lines;
  const int32_t count = tk_trace_count();
  for (int32_t i = 0; i < count; ++i) {
    // A call with no buffer and size 0 reports the line's length. A negative length skips the
    // line.
    const int32_t length = tk_trace_line(i, nullptr, 0);
    if (length < 0)
      continue;
    // Room is made for one byte beyond the length and trimmed after the copy.
    std::string line(static_cast<size_t>(length) + 1, '\0');
    tk_trace_line(i, line.data(), length + 1);
    line.resize(static_cast<size_t>(length));
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> traceLinesOf(const std::string& function) {
  std::vector<std::string> out;
  for (const std::string& line : traceLines()) {
    // The match must include "(", so traceLinesOf("ParseCommand") skips the "ParseCommandHandle("
    // lines.
    if (line.rfind(function + "(", 0) == 0)
      out.push_back(line);
  }
  return out;
}

const std::vector<std::pair<std::string, std::string>>& recordedMessages() {
  return g_messages;
}

void EngineTest::SetUp() {
  useBuiltInWorld();
  g_messages.clear();
  CKELNApi::mf_SetMessageHook(&recordMessage);
  tk_trace_clear();
  tk_trace_enable(1);
}

void EngineTest::TearDown() {
  tk_trace_enable(0);
  CKELNApi::mf_SetMessageHook(nullptr);
  useBuiltInWorld();
}

void EngineTest::start(CKELNApi& api) {
  SUserFunc callbacks{};
  api.mf_LoadLib();
  // Starts with an empty set of user callbacks and asserts that start-up succeeds.
  ASSERT_TRUE(api.mf_Initialize(&callbacks, LANG_ENGLISH, &err_)) << err_.ErrorText;
}

fs::path EngineTest::useFreshWorkingFolder(CKELNApi& api, const std::string& hint) {
  fs::path folder = keln::test::freshFolder(hint);
  EXPECT_TRUE(api.mf_SetCurrentWorkingDirectory(folder.c_str(), &err_)) << err_.ErrorText;
  return folder;
}

}  // namespace kelnapi_test

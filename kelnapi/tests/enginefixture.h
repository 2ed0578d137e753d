#pragma once
// Shared set-up of the tests that run the class layer over the real engine:
// world files, the engine's call trace and a message hook that records.

#include <kelnapi/kelnapi.h>
#include <kelntk32/trace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kelnapi_test {

// Writes a world file and names it in KELN_ENGINE_WORLD for the next start.
std::filesystem::path useWorld(const std::string& text);
// The built-in world for the next start.
void useBuiltInWorld();

// Every line the engine's call trace holds, oldest first.
std::vector<std::string> traceLines();
// The trace lines of one engine function, in call order.
std::vector<std::string> traceLinesOf(const std::string& function);

// Start-failure messages (title, text) recorded since the fixture began.
const std::vector<std::pair<std::string, std::string>>& recordedMessages();

// Each test starts with the built-in world, a cleared trace that records, and
// a message hook that records; the default hook comes back at the end.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads and starts a session over the configured world; asserts success.
  void start(CKELNApi& api);
  // A fresh folder made the session's working folder.
  std::filesystem::path useFreshWorkingFolder(CKELNApi& api, const std::string& hint);

  TKError_t err_{};
};

}  // namespace kelnapi_test

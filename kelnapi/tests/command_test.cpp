// The command parser and batch runs of the session, as the engine sees them.
#include "enginefixture.h"

#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace kelnapi_test;

namespace {

class CommandTest : public EngineTest {};

TEST_F(CommandTest, ParseCommandHandlePassesZeroThenTheHandle) {
  CKELNApi api;
  start(api);
  api.mf_SetCommandMode(5);
  tk_trace_clear();
  api.mf_ParseCommandHandle("EJECT", KELN_MODE_OWN, &err_, 4242);
  api.mf_ParseCommandHandle("EJECT", 0x14, &err_, 7);
  const auto lines = traceLinesOf("ParseCommandHandle");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ParseCommandHandle(line=\"EJECT\", mode=5, reserved=0, device=4242)");
  EXPECT_EQ(lines[1], "ParseCommandHandle(line=\"EJECT\", mode=20, reserved=0, device=7)");
}

TEST_F(CommandTest, ParseCommandPassesTheLineTheModeAndTheContext) {
  CKELNApi api;
  start(api);
  tk_trace_clear();
  int context = 0;
  api.mf_ParseCommand("NOSUCHWORD", KELN_MODE_OWN, &err_, &context);
  const auto lines = traceLinesOf("ParseCommand");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ParseCommand(line=\"NOSUCHWORD\", mode=1, context=ptr)");
  EXPECT_NE(+err_.ErrorCode, 0u) << "an unknown word is an error";
  TKEngine_t engine = -1;
  EXPECT_FALSE(api.mf_GetCommandEngine("NOSUCHWORD", &engine));
}

TEST_F(CommandTest, BatchRunsInTheSessionAndAnUnknownWordFails) {
  CKELNApi api;
  start(api);
  const fs::path folder = keln::test::freshFolder("batch");
  const fs::path bad = folder / "bad.kbf";
  std::ofstream(bad) << "# a comment\nNOSUCHWORD\n";
  EXPECT_FALSE(api.mf_RunBatch(bad.c_str(), 1, &err_));
  EXPECT_NE(+err_.ErrorCode, 0u);
  EXPECT_NE(+err_.ErrorText[0], '\0');
  const auto lines = traceLinesOf("tk_batch");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "tk_batch(mode=1, file=\"" + bad.string() + "\", automatic=1)");
}

}  // namespace

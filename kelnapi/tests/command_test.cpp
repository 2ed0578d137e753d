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

// The object mode is set to 5. KELN_MODE_OWN should therefore reach the engine as mode=5, while an
// explicit 0x14 arrives as 20. The reserved argument is always 0.
TEST_F(CommandTest, ParseCommandHandlePassesZeroThenTheHandle) {
  CKELNApi api;
  start(api);
  api.mf_SetCommandMode(5);
  // The trace is cleared after start and the mode change, so only the two parse calls are counted.
  tk_trace_clear();
  // Neither handle is a device's: the engine refuses both.
  EXPECT_FALSE(api.mf_ParseCommandHandle("EJECT", KELN_MODE_OWN, &err_, 4242));
  EXPECT_FALSE(api.mf_ParseCommandHandle("EJECT", 0x14, &err_, 7));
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
  // The context pointer shows in the trace only as "ptr". The same unknown word also has no
  // command engine.
  EXPECT_FALSE(api.mf_ParseCommand("NOSUCHWORD", KELN_MODE_OWN, &err_, &context));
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
  // The batch file holds a comment line and then an unknown word. The run must fail and fill in
  // both the error code and the error text.
  std::ofstream(bad) << "# a comment\nNOSUCHWORD\n";
  EXPECT_FALSE(api.mf_RunBatch(bad.c_str(), 1, &err_));
  EXPECT_NE(+err_.ErrorCode, 0u);
  EXPECT_NE(+err_.ErrorText[0], '\0');
  const auto lines = traceLinesOf("tk_batch");
  ASSERT_EQ(lines.size(), 1u);
  // The trace shows the second argument of mf_RunBatch as automatic=1.
  EXPECT_EQ(lines[0], "tk_batch(mode=1, file=\"" + bad.string() + "\", automatic=1)");
}

// Methods that reorder or add arguments on their way to the engine.
TEST_F(CommandTest, PassThroughsReachTheEngineInItsArgumentOrder) {
  CKELNApi api;
  start(api);
  api.mf_SetCommandMode(3);
  // Each case makes one call and expects exactly one trace line. A method that reached the engine
  // twice, or not at all, fails the size check.
  struct Case {
    const char* name;
    int (*call)(CKELNApi&, TKError_t*);
    const char* line;
    bool done;  // none of the files named is there: only the generator starts
  } cases[] = {
      {"multimedia file information",
       [](CKELNApi& a, TKError_t* e) {
         TKMMFileInfo info{};
         return a.mf_GetMMFileInfo("in.mpg", 2, 1, &info, e);
       },
       "tk_getmmfileinfo(mode=3, file=\"in.mpg\", discType=2, standard=1, info=ptr)", false},
      {"checksum of a DDP set",
       [](CKELNApi& a, TKError_t* e) { return a.mf_VerifyFileChecksum("set", e); },
       "tk_verifyfilecrc(mode=3, kind=1, file=\"set\", extra=\"\")", false},
      {"boot image with the own mode",
       [](CKELNApi& a, TKError_t* e) {
         // With the object mode at 3, KELN_MODE_OWN becomes mode=3. The next case passes 0x14,
         // which arrives unchanged as 20.
         return a.mf_CreateBootImage(KELN_MODE_OWN, e, "E:", "boot.kbt");
       },
       "tk_createbootimage(mode=3, driveText=\"E:\", outputFile=\"boot.kbt\")", false},
      {"boot image with a given mode",
       [](CKELNApi& a, TKError_t* e) { return a.mf_CreateBootImage(0x14, e, "E:", "boot.kbt"); },
       "tk_createbootimage(mode=20, driveText=\"E:\", outputFile=\"boot.kbt\")", false},
      {"picture to MPEG",
       [](CKELNApi& a, TKError_t* e) {
         return a.mf_ConvertBmptoMpeg(e, "a.bmp", "b.mpg", 1, 2, 3, 4);
       },
       "tk_ConvertBmptoMpeg(mode=3, src=\"a.bmp\", dst=\"b.mpg\", a=1, b=2, c=3, d=4)", false},
      {"picture for Video CD",
       [](CKELNApi& a, TKError_t* e) {
         return a.mf_ConvertJpegToVCDPic(e, "a.jpg", "b.mpg", 5, 6, 7);
       },
       "tk_ConvertJpegToVCDPic(mode=3, src=\"a.jpg\", dst=\"b.mpg\", a=5, b=6, c=7)", false},
      {"generator start", [](CKELNApi& a, TKError_t* e) { return a.mf_InitGen(e); },
       "tk_initgen(mode=3, reserved=0)", true},
  };
  for (const auto& c : cases) {
    tk_trace_clear();
    // Each case gets a fresh error, so one case's text cannot show up in another case's failure
    // message.
    TKError_t err{};
    EXPECT_EQ(c.call(api, &err) != 0, c.done) << c.name << ": " << err.ErrorText;
    const auto lines = traceLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0], c.line) << c.name;
  }
}

}  // namespace

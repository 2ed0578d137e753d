// Start and stop of the toolkit session over the real engine, and the
// session methods that must refuse before the start.
#include "enginefixture.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace kelnapi_test;

namespace {

// This class value is set before each call, to show that a refusal leaves it as it was.
constexpr uint32_t kSomeClass = 77;

class SessionTest : public EngineTest {};

// The library is loaded but the session is not started. Each call must fail with
// TK_ERR_NOT_INITIALIZED, keep the class and leave the buffer as it was. The lambdas capture
// nothing, so they convert to the plain function pointer in Case.
TEST_F(SessionTest, BeforeTheStartWorkingFolderAndLogFailWithCode100AndTouchNothing) {
  CKELNApi api;
  api.mf_LoadLib();
  char buffer[64] = "untouched";
  struct Case {
    const char* name;
    bool (*call)(CKELNApi&, char*, TKError_t*);
  } cases[] = {
      {"get working folder",
       [](CKELNApi& a, char* b, TKError_t* e) {
         return a.mf_GetCurrentWorkingDirectory(b, 64, e) != nullptr;
       }},
      {"set working folder",
       [](CKELNApi& a, char*, TKError_t* e) {
         return a.mf_SetCurrentWorkingDirectory("/tmp", e) != 0;
       }},
      {"start logging",
       [](CKELNApi& a, char*, TKError_t* e) { return a.mf_StartLogging("x.log", e) != 0; }},
      {"stop logging", [](CKELNApi& a, char*, TKError_t* e) { return a.mf_StopLogging(e) != 0; }},
  };
  for (const auto& c : cases) {
    TKError_t err{};
    err.ErrorClass = kSomeClass;
    EXPECT_FALSE(c.call(api, buffer, &err)) << c.name;
    EXPECT_EQ(+err.ErrorCode, TK_ERR_NOT_INITIALIZED) << c.name;
    EXPECT_EQ(+err.ErrorClass, kSomeClass) << c.name << ": the class is left as it was";
    EXPECT_STREQ(buffer, "untouched") << c.name;
  }
  EXPECT_FALSE(api.mf_IsLoggingActive());
  EXPECT_TRUE(traceLines().empty()) << "no engine call before the start";
}

// The command mode is 0 before the start and 1 after it. A 4-byte buffer cannot hold the folder
// name, so the call returns nullptr and keeps "abc". The destructor at the scope's end stops the
// engine once, and a new session can then start.
TEST_F(SessionTest, StartsSetsTheWorkingFolderAndStopsInTheDestructor) {
  fs::path folder;
  {
    CKELNApi api;
    EXPECT_EQ(api.mf_GetCommandMode(), 0);
    EXPECT_FALSE(api.mf_IsInitialized());
    start(api);
    EXPECT_EQ(api.mf_GetCommandMode(), 1);
    EXPECT_TRUE(api.mf_IsInitialized());
    folder = useFreshWorkingFolder(api, "work");

    char buffer[KELN_PATH_SIZE];
    ASSERT_EQ(api.mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err_), buffer);
    EXPECT_EQ(fs::path(buffer), folder);
    // A folder name longer than the caller's buffer is refused, the buffer kept.
    char small[4] = "abc";
    EXPECT_EQ(api.mf_GetCurrentWorkingDirectory(small, sizeof small, &err_), nullptr);
    EXPECT_STREQ(small, "abc");
  }
  EXPECT_EQ(traceLinesOf("ExitKelnToolkit").size(), 1u);

  // Stopped: a new session starts again.
  CKELNApi again;
  start(again);
}

// The world reports 3.56.43 where 3.56.44 is expected. The version is checked once, and exactly
// one message is shown. Since InitKelnToolkitEx never runs, the destructor has nothing to stop.
TEST_F(SessionTest, WrongEngineVersionShowsOneMessageAndNeverStarts) {
  useWorld("[engine]\nversion = 3.56.43\ntimescale = 0\n");
  {
    CKELNApi api;
    api.mf_LoadLib();
    SUserFunc callbacks{};
    EXPECT_FALSE(api.mf_Initialize(&callbacks, LANG_ENGLISH, &err_));
    EXPECT_FALSE(api.mf_IsInitialized());
    ASSERT_EQ(recordedMessages().size(), 1u);
    EXPECT_EQ(recordedMessages()[0].first, "KELN API Error");
    EXPECT_EQ(recordedMessages()[0].second, "KELN Toolkit DLL wrong version (expected 3.56.44)");
  }
  EXPECT_EQ(traceLinesOf("CheckToolkitVersion").size(), 1u);
  EXPECT_TRUE(traceLinesOf("InitKelnToolkitEx").empty());
  EXPECT_TRUE(traceLinesOf("ExitKelnToolkit").empty())
      << "a session that never started stops nothing";
}

// A second start is refused while the first session runs. %.4x pads the extra code to at least
// four hex digits, so 0x1f would show as "001f h". The engine's text follows after a newline.
TEST_F(SessionTest, EngineRefusingTheStartShowsItsErrorInTheMessage) {
  CKELNApi first;
  start(first);
  {
    CKELNApi second;
    second.mf_LoadLib();
    SUserFunc callbacks{};
    TKError_t err{};
    EXPECT_FALSE(second.mf_Initialize(&callbacks, LANG_ENGLISH, &err));
    EXPECT_FALSE(second.mf_IsInitialized());
    ASSERT_EQ(recordedMessages().size(), 1u);
    char codes[128];
    std::snprintf(codes, sizeof codes, "Cannot initialize KELN Toolkit (%u, %u, %.4xh)",
                  err.ErrorClass, err.ErrorCode, err.ErrorExtra);
    // The codes, then the engine's reason in words.
    EXPECT_EQ(recordedMessages()[0].second, std::string(codes) + "\n" + err.ErrorText);
    EXPECT_NE(std::string(err.ErrorText).find("already started"), std::string::npos)
        << err.ErrorText;
    EXPECT_NE(+err.ErrorCode, 0u);
  }
  // The refused session did not stop the running engine.
  EXPECT_TRUE(traceLinesOf("ExitKelnToolkit").empty());
  // The first session still answers after the refused one is destroyed.
  char buffer[KELN_PATH_SIZE];
  EXPECT_NE(first.mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err_), nullptr);
}

// A copy that dies first must not stop the engine under the copies that
// still use it; the last holder stops it, once.
TEST_F(SessionTest, CopiesKeepTheEngineRunningUntilTheLastOneGoes) {
  // Copy-constructed and assigned objects share one running engine. The original and then the copy
  // go without stopping it. Only when the last holder, assigned, goes is ExitKelnToolkit traced,
  // exactly once.
  char buffer[KELN_PATH_SIZE];
  {
    CKELNApi assigned;
    {
      auto original = std::make_unique<CKELNApi>();
      start(*original);
      CKELNApi copied(*original);
      assigned = *original;
      EXPECT_TRUE(assigned.mf_IsInitialized());
      EXPECT_EQ(assigned.mf_GetCommandMode(), 1);
      original.reset();
      EXPECT_TRUE(traceLinesOf("ExitKelnToolkit").empty()) << "the first copy to go";
      EXPECT_NE(copied.mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err_), nullptr);
    }
    EXPECT_TRUE(traceLinesOf("ExitKelnToolkit").empty()) << "one holder is left";
    EXPECT_NE(assigned.mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err_), nullptr)
        << err_.ErrorText;
  }
  EXPECT_EQ(traceLinesOf("ExitKelnToolkit").size(), 1u);
  CKELNApi again;
  start(again);
}

// The program's end: a process that exits right after mf_DeInitialize
// must find the engine stopped (its volumes saved and unlocked), even while
// a copy still holds it; the copy's end stops nothing a second time.
TEST_F(SessionTest, DeInitializeStopsTheEngineAtOnceForEveryHolder) {
  {
    // mf_DeInitialize stops the engine at once, even while a copy holds it, and the copy then
    // reports TK_ERR_NOT_INITIALIZED. The copy starts a new session, and that session's stop makes
    // the second trace line at the scope's end.
    CKELNApi api;
    start(api);
    CKELNApi copy(api);
    EXPECT_TRUE(api.mf_DeInitialize());
    EXPECT_FALSE(api.mf_IsInitialized());
    EXPECT_EQ(traceLinesOf("ExitKelnToolkit").size(), 1u);
    char buffer[KELN_PATH_SIZE];
    EXPECT_EQ(copy.mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err_), nullptr);
    EXPECT_EQ(+err_.ErrorCode, TK_ERR_NOT_INITIALIZED);
    // Started again through the copy, the engine has a holder again.
    start(copy);
  }
  EXPECT_EQ(traceLinesOf("ExitKelnToolkit").size(), 2u);
}

// Before the start the answer is false. mf_SetRockRidge is stored in the generator parameters as
// AddRockRidgeInfo, which mf_GetGenParams reads back.
TEST_F(SessionTest, RockRidgeSwitchGoesThroughTheGeneratorParameters) {
  CKELNApi api;
  EXPECT_FALSE(api.mf_HasRockRidge()) << "no answer before the start";
  start(api);
  ASSERT_TRUE(api.mf_SetRockRidge(1));
  EXPECT_TRUE(api.mf_HasRockRidge());
  GenParams_t gen{};
  ASSERT_TRUE(api.mf_GetGenParams(&gen, &err_));
  EXPECT_EQ(+gen.AddRockRidgeInfo, 1u);
  ASSERT_TRUE(api.mf_SetRockRidge(0));
  EXPECT_FALSE(api.mf_HasRockRidge());
}

// The log file is named relative to the working folder set just above, which is where it must
// appear.
TEST_F(SessionTest, EngineLogSwitchesOnAndOff) {
  CKELNApi api;
  start(api);
  fs::path folder = useFreshWorkingFolder(api, "log");
  EXPECT_FALSE(api.mf_IsLoggingActive());
  ASSERT_TRUE(api.mf_StartLogging("session.log", &err_)) << err_.ErrorText;
  EXPECT_TRUE(api.mf_IsLoggingActive());
  ASSERT_TRUE(api.mf_StopLogging(&err_)) << err_.ErrorText;
  EXPECT_FALSE(api.mf_IsLoggingActive());
  EXPECT_TRUE(fs::exists(folder / "session.log"));
}

// An allocated record already has its Interface block set. Each record kind goes back through its
// own DeAllocate call.
TEST_F(SessionTest, ParameterRecordsComeWiredFromTheEngineAndGoBack) {
  CKELNApi api;
  start(api);
  RecParamsEx_t* rec = nullptr;
  ASSERT_TRUE(api.mf_AllocateRecParams(&rec));
  ASSERT_NE(rec, nullptr);
  EXPECT_NE(+rec->Interface, nullptr);
  EXPECT_TRUE(api.mf_DeAllocateRecParams(rec));
  TKTapeParams_t* tape = nullptr;
  ASSERT_TRUE(api.mf_AllocateTapeParams(&tape));
  ASSERT_NE(tape, nullptr);
  EXPECT_TRUE(api.mf_DeAllocateTapeParams(tape));
}

}  // namespace

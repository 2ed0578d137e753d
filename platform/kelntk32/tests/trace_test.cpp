// The call trace that the layers above read to check argument order.
#include "enginetest.h"

#include <kelntk32/trace.h>

#include <testsupport/hermetic.h>

#include <cstring>
#include <thread>

namespace {

using keln::test::StartedEngine;

std::vector<std::string> traceLines() {
  // Reads every recorded line. A first call with no buffer gives the length; the line is copied
  // into n+1 bytes for the terminator, which the resize then drops.
  std::vector<std::string> out;
  for (int32_t i = 0; i < tk_trace_count(); ++i) {
    int32_t n = tk_trace_line(i, nullptr, 0);
    std::string line(static_cast<std::size_t>(n) + 1, '\0');
    tk_trace_line(i, line.data(), n + 1);
    line.resize(static_cast<std::size_t>(n));
    out.push_back(line);
  }
  return out;
}

// Tracing is cleared and enabled only after the engine has started, so only the test's own calls
// are recorded. Teardown disables it before clearing.
class Trace : public StartedEngine {
 protected:
  void SetUp() override {
    StartedEngine::SetUp();
    tk_trace_clear();
    tk_trace_enable(1);
  }
  void TearDown() override {
    tk_trace_enable(0);
    tk_trace_clear();
    StartedEngine::TearDown();
  }
};

TEST_F(Trace, RecordsEachCallWithItsArgumentsInOrder) {
  // Mode 0x14 must be recorded as 20, and the quotes in the name escaped as \".
  tk_writecd_vol(0x14, &err, 1, "My \"Vol\"", 16, 4097, 1, 0);
  tk_writecd_ext(1, &err, 0, "img.cue", 13, 17, 1, 4098, 0);
  RecParamsEx_t* rec = nullptr;
  tk_getcdrparms_ex(4096, &err, rec, 12);
  ParseCommandHandle("SETCDRPARMS WriteCDRSpeed 16", 1, &err, 0, 5);
  tk_getworkingdir(1, &err, nullptr, 0);
  // An output buffer is never read as a text: it may hold anything.
  char junk[8];
  std::memset(junk, 'x', sizeof junk);
  // The buffer is 8 non-terminated 'x' bytes; the trace must show it as "ptr" and not read it.
  tk_getworkingdir(1, &err, junk, sizeof junk);
  EXPECT_EQ(traceLines(),
            (std::vector<std::string>{
                "tk_writecd_vol(mode=20, estimate=1, name=\"My \\\"Vol\\\"\", flags=16, "
                "device=4097, nw=1, reserved=0)",
                "tk_writecd_ext(mode=1, reserved1=0, file=\"img.cue\", kind=13, flags=17, nw=1, "
                "device=4098, reserved2=0)",
                "tk_getcdrparms_ex(mode=4096, rec=null, device=12)",
                "ParseCommandHandle(line=\"SETCDRPARMS WriteCDRSpeed 16\", mode=1, reserved=0, "
                "device=5)",
                "tk_getworkingdir(mode=1, buffer=null, size=0)",
                "tk_getworkingdir(mode=1, buffer=ptr, size=8)",
            }));
}

TEST_F(Trace, RecordsNothingWhileOffAndForgetsOnClear) {
  tk_trace_enable(0);
  EXPECT_EQ(tk_trace_enabled(), 0);
  tk_initgen(1, &err, 0);
  EXPECT_EQ(tk_trace_count(), 0);
  tk_trace_enable(1);
  tk_initgen(1, &err, 0);
  EXPECT_EQ(tk_trace_count(), 1);
  tk_trace_clear();
  EXPECT_EQ(tk_trace_count(), 0);
}

TEST_F(Trace, CopiesALineIntoABufferOfAnySizeWithoutOverflow) {
  // The path holds two two-byte UTF-8 sequences.
  tk_setworkingdir(1, &err, "/tmp/\xc3\xa9t\xc3\xa9");  // "été"
  const std::string full = "tk_setworkingdir(mode=1, path=\"/tmp/\xc3\xa9t\xc3\xa9\")";
  ASSERT_EQ(tk_trace_line(0, nullptr, 0), static_cast<int32_t>(full.size()));
  char small[40];
  std::memset(small, '#', sizeof small);
  // 37 bytes would end inside the "\xc3\xa9" after "/tmp/": the cut goes before it.
  EXPECT_EQ(tk_trace_line(0, small, 38), static_cast<int32_t>(full.size()));
  EXPECT_EQ(std::string(small), full.substr(0, 36));
  EXPECT_EQ(small[37], '#');
  EXPECT_EQ(tk_trace_line(1, small, sizeof small), -1);
  EXPECT_EQ(tk_trace_line(-1, small, sizeof small), -1);
}

TEST_F(Trace, LongTextsAreCutAndMarked) {
  std::string longName(2000, 'x');
  tk_delvol_byname(1, &err, longName.c_str(), 0);
  auto lines = traceLines();
  ASSERT_EQ(lines.size(), 1u);
  // The 2000-byte name is kept to 512 bytes, closed with a quote and marked with "...".
  EXPECT_NE(lines[0].find("name=\"" + std::string(512, 'x') + "\"...,"), std::string::npos);
}

TEST_F(Trace, CallsFromManyThreadsAreAllRecorded) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      TKError_t e{};
      TKDevicePre_t* chain = nullptr;
      for (int i = 0; i < 50; ++i)
        tk_scancdr(1, &e, &chain);
    });
  for (auto& t : threads)
    t.join();
  // 4 threads × 50 calls each make 200 lines, none lost.
  EXPECT_EQ(tk_trace_count(), 200);
}

}  // namespace

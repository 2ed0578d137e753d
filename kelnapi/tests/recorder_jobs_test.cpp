// CRecorder's disc operations over the real engine: each reaches its engine
// function with its arguments in the engine's order (the wait flag negated
// in its own place), none calls the engine on a closed recorder, empty names
// are refused before the engine, and a background write is followed through
// the polled status.
#include "enginefixture.h"

#include <kelnapi/discsession.h>
#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace kelnapi_test;
namespace fs = std::filesystem;

namespace {

// Two recorders, at 0:1:0 and 0:2:0, each holding its own disc: one of type r and one of type rw,
// with the same capacity.
const char* const kWorld = R"([engine]
timescale = 0

[disc blank]
medium = cd
type = r
capacity = 359847

[disc other]
medium = cd
type = rw
capacity = 359847

[device writer]
kind = 102
vendor = ACME
address = 0:1:0
disc = blank
writemethods = 0x7b11007f
erase = 15

[device second]
kind = 102
vendor = ACME
address = 0:2:0
disc = other
writemethods = 0x7b11007f
erase = 15
)";

// Returns by value, so a struct field becomes a plain copy before EXPECT_EQ binds it by reference.
template <typename T>
T value(T v) {
  return v;
}

class RecorderJobs : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The engine state is pointed at a fresh folder before the world is installed and the api
    // started.
    state_ = keln::test::freshFolder("state");
    setenv("KELN_ENGINE_STATE", state_.c_str(), 1);
    useWorld(kWorld);
    start(api_);
    // The working folder is set after start, once the api is running.
    work_ = useFreshWorkingFolder(api_, "work");
    writer_ = std::make_unique<CRecorder>(&api_, 1);
    second_ = std::make_unique<CRecorder>(&api_, 1);
  }
  // The recorders are destroyed before the base teardown runs.
  void TearDown() override {
    writer_.reset();
    second_.reset();
    EngineTest::TearDown();
  }
  void openAt(CRecorder& r, uint8_t target) {
    const tagKelnDeviceInfo_t at{11, 0, target, 0};
    ASSERT_TRUE(r.mf_OpenDrive(&at, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  }
  // Polls the extended status until State reads 0, yielding between polls. The last status
  // returned carries in Error how the job ended.
  TKDeviceStatusEx_t waitIdle(CRecorder& r) {
    TKDeviceStatusEx_t s{};
    do {
      std::this_thread::yield();
      EXPECT_TRUE(r.mf_GetCDRStatusEx(&s, &err_)) << err_.ErrorText;
    } while (value(s.State) != 0);
    return s;
  }

  CKELNApi api_;
  std::unique_ptr<CRecorder> writer_;
  std::unique_ptr<CRecorder> second_;
  fs::path state_;
  fs::path work_;
};

using Call = std::function<int(CRecorder&, CRecorder&, TKError_t*)>;

// The engine function expected in the trace, a call that runs one CRecorder method, and the
// argument list the trace must show.
struct JobCase {
  const char* function;
  Call call;
  const char* arguments;  // after "mode=M, ", with D the device and S the second's
};

// These globals give the out-parameters fixed addresses. The trace prints such pointers only as
// "ptr", so their contents do not matter.
TKDeviceStatus g_status{};
TKDeviceStatusEx_t g_statusEx{};
TKSectorReadInfo_t g_sector{};
// Starts null. Its address goes to mf_ReadCD, and the trace shows out=ptr.
TKCDDescr_t* g_descr = nullptr;

// The wait flag appears negated as nw. For example, mf_ReadCD with wait 1 traces nw=0, and with
// wait 0 traces nw=1. The description-filling mf_ReadCD passes the file "_DUMMY.TLF".
// TK_WM_RAW_DAO traces method=5 and TK_WM_DAO traces method=1.
const JobCase kCases[] = {
    {"tk_readtrack",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_ReadTrack(2, "t.wav", 1, 0, e); },
     "file=\"t.wav\", track=2, flags=0, kind=3, reserved2=0, device=D, nw=1, reserved3=0"},
    {"tk_readsector",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_ReadSector(&g_sector, e); },
     "rec=ptr, device=D"},
    {"tk_readcd",
     [](CRecorder& r, CRecorder&, TKError_t* e) {
       return r.mf_ReadCD("d.cue", "f", TK_WM_RAW_DAO, 1, e);
     },
     "file=\"d.cue\", folder=\"f\", method=5, reserved=0, out=null, device=D, nw=0"},
    {"tk_readcd",
     [](CRecorder& r, CRecorder&, TKError_t* e) {
       return r.mf_ReadCD(&g_descr, "tmp", TK_WM_DAO, 0, e);
     },
     "file=\"_DUMMY.TLF\", folder=\"tmp\", method=1, reserved=0, out=ptr, device=D, nw=1"},
    {"tk_copycd", [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_CopyCD(1, 2, e); },
     "a=1, b=2, device=D"},
    {"tk_copycddirect",
     [](CRecorder& r, CRecorder& s, TKError_t* e) { return r.mf_CopyCDDirect(1, &s, 0, e); },
     "a=1, source=S, device=D, nw=1"},
    {"tk_writecd_vol",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_EstimateVolume("V", e); },
     "estimate=1, name=\"V\", flags=0, device=D, nw=0, reserved=0"},
    {"tk_writecd_vol",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_WriteVolume(0, "V", e, 17); },
     "estimate=0, name=\"V\", flags=17, device=D, nw=1, reserved=0"},
    {"tk_writecd_ext",
     [](CRecorder& r, CRecorder&, TKError_t* e) {
       return r.mf_WriteExtImage("i.cue", 13, 0, e, 16);
     },
     "reserved1=0, file=\"i.cue\", kind=13, flags=16, nw=1, device=D, reserved2=0"},
    {"tk_writecd_ext",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_WriteTrackListFile("l.tlf", e, 16); },
     "reserved1=0, file=\"l.tlf\", kind=12, flags=16, nw=0, device=D, reserved2=0"},
    {"tk_writecd_descr",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_WriteTrackList(nullptr, 0, e, 16); },
     "reserved1=0, descr=null, flags=16, device=D, nw=1, reserved2=0"},
    {"tk_writecd_ddp",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_WriteDDPDir("ddp", "b", 1, e, 16); },
     "reserved1=0, folder=\"ddp\", file=\"b\", flags=16, device=D, nw=0, reserved2=0"},
    {"tk_fixation", [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_FixateDisc(e); },
     "device=D, reserved1=0, reserved2=0"},
    {"tk_erasecd",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_EraseDisc(1, 0, e, 0); },
     "kind=1, b=0, nw=1, device=D"},
    {"tk_format", [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_FormatDisc(1, e); },
     "reserved=0, nw=0, device=D"},
    {"tk_getcdrstatus",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_GetCDRStatus(&g_status, e); },
     "device=D, rec=ptr"},
    {"tk_getcdrstatus_ex",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_GetCDRStatusEx(&g_statusEx, e); },
     "device=D, rec=ptr"},
    {"tk_setcdrstatus",
     [](CRecorder& r, CRecorder&, TKError_t* e) { return r.mf_SetCDRStatus(1, e); },
     "device=D, value=1"},
};

// Each key ending in "D" or "S" is replaced by its handle: "device=D" with handle 7 becomes
// "device=7". The search resumes at the replaced text, which no longer matches, so every
// occurrence is replaced once. The two status functions and tk_setcdrstatus carry no mode prefix.
std::string expectedLine(const JobCase& c, uint16_t mode, TKHandle d, TKHandle s) {
  std::string args = c.arguments;
  auto put = [&](const std::string& key, TKHandle h) {
    for (std::size_t at = args.find(key); at != std::string::npos; at = args.find(key, at))
      args.replace(at, key.size(), key.substr(0, key.size() - 1) + std::to_string(h));
  };
  put("device=D", d);
  put("source=S", s);
  // rfind(prefix, 0) == 0 is a starts-with test, so it covers both tk_getcdrstatus and
  // tk_getcdrstatus_ex.
  const bool noMode = std::string(c.function).rfind("tk_getcdrstatus", 0) == 0 ||
                      std::string(c.function) == "tk_setcdrstatus";
  return std::string(c.function) + "(" + (noMode ? "" : "mode=" + std::to_string(mode) + ", ") +
         args + ")";
}

// The writer's mode 21 must appear as mode=21 in every traced call that carries a mode.
TEST_F(RecorderJobs, EachMethodCallsItsEngineFunctionWithTheWaitFlagNegatedInItsPlace) {
  openAt(*writer_, 1);
  openAt(*second_, 2);
  writer_->mf_SetCommandMode(21);
  for (const JobCase& c : kCases) {
    SCOPED_TRACE(c.arguments);
    // The trace is cleared before each call, so exactly one line of that function is expected.
    tk_trace_clear();
    // The return value is ignored; only the trace is checked.
    c.call(*writer_, *second_, &err_);
    const std::vector<std::string> lines = traceLinesOf(c.function);
    // ASSERT keeps lines[0] from being read when no line was traced.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              expectedLine(c, 21, writer_->mf_GetDeviceHandle(), second_->mf_GetDeviceHandle()));
  }
  // The command line runs on the recorder, in the mode given.
  tk_trace_clear();
  // The explicit mode 9 is what the trace shows, not the writer's mode 21.
  EXPECT_TRUE(writer_->mf_ParseCommand("SETCDRPARMS WriteCDRSpeed 8", 9, &err_)) << err_.ErrorText;
  const std::vector<std::string> lines = traceLinesOf("ParseCommandHandle");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "ParseCommandHandle(line=\"SETCDRPARMS WriteCDRSpeed 8\", mode=9, reserved=0, "
            "device=" +
                std::to_string(writer_->mf_GetDeviceHandle()) + ")");
}

// Only the second recorder is opened, so every call runs on a closed writer; each must return 0
// and leave the trace empty.
TEST_F(RecorderJobs, NothingReachesTheEngineFromAClosedRecorderOrWithoutAName) {
  openAt(*second_, 2);
  tk_trace_clear();
  for (const JobCase& c : kCases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(c.call(*writer_, *second_, &err_), 0);
  }
  EXPECT_EQ(writer_->mf_ParseCommand("FIXATION", 0x1000, &err_), 0);
  CDiscSession none(&api_);
  // A session that was never created cannot start a write through the closed writer either.
  EXPECT_EQ(writer_->mf_WriteVolume(&none, &err_, 16), 0);
  // gtest evaluates the streamed message only when the expectation fails, so front() is never
  // called on an empty trace.
  EXPECT_TRUE(traceLines().empty()) << traceLines().front();

  // With the writer open, each call without a name must fail with class 3 and code 260 while
  // nothing is traced.
  openAt(*writer_, 1);
  tk_trace_clear();
  struct Named {
    const char* name;
    std::function<int(TKError_t*)> call;
  };
  // An empty string and a null pointer both count as no name.
  const Named named[] = {
      {"external image", [&](TKError_t* e) { return writer_->mf_WriteExtImage("", 13, 0, e, 16); }},
      {"track-list file",
       [&](TKError_t* e) { return writer_->mf_WriteTrackListFile(nullptr, e, 16); }},
      {"DDP folder", [&](TKError_t* e) { return writer_->mf_WriteDDPDir("", "x", 0, e, 16); }},
      {"disc to a file",
       [&](TKError_t* e) { return writer_->mf_ReadCD("", nullptr, TK_WM_DAO, 1, e); }},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(n.name);
    err_ = TKError_t{};
    EXPECT_EQ(n.call(&err_), 0);
    EXPECT_EQ(value(err_.ErrorClass), 3u);
    EXPECT_EQ(value(err_.ErrorCode), 260u);
  }
  // A null source recorder and a null session are refused as well; only their return values and
  // the empty trace are checked.
  EXPECT_EQ(writer_->mf_CopyCDDirect(0, nullptr, 0, &err_), 0);
  EXPECT_EQ(writer_->mf_WriteVolume(static_cast<CDiscSession*>(nullptr), &err_, 16), 0);
  EXPECT_TRUE(traceLines().empty()) << traceLines().front();
}

// Builds a one-track volume "Hello" from a file, writes it in the background and polls until idle.
// It then reads the disc into a description, writes that to the second disc, and erases the second
// disc in the background.
TEST_F(RecorderJobs, ABackgroundWriteIsFollowedToItsEndAndItsDiscCopied) {
  const fs::path file = keln::test::freshFolder("files") / "hello.txt";
  std::ofstream(file) << "hello\n";
  CDiscSession session(&api_);
  ASSERT_TRUE(session.mf_New("Hello", 0, 0, &err_)) << err_.ErrorText;
  ASSERT_TRUE(api_.mf_ParseCommandHandle("NEWTRK 2", 0x1000, &err_, 0)) << err_.ErrorText;
  ASSERT_TRUE(
      api_.mf_ParseCommandHandle(("COPY \"" + file.string() + "\"").c_str(), 0x1000, &err_, 0))
      << err_.ErrorText;
  ASSERT_TRUE(session.mf_Close(&err_)) << err_.ErrorText;
  openAt(*writer_, 1);
  openAt(*second_, 2);

  // In the trace table, mf_WriteVolume with first argument 0 traces nw=1, so it returns at once
  // and waitIdle follows the job.
  ASSERT_TRUE(writer_->mf_WriteVolume(0, "Hello", &err_, 16)) << err_.ErrorText;
  const TKDeviceStatusEx_t last = waitIdle(*writer_);
  EXPECT_EQ(value(last.Error.ErrorCode), 0u) << last.Error.ErrorText;
  // Allocated once and reused for every disc-info read that follows.
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  ASSERT_TRUE(writer_->mf_DiscInfo(disc.get(), &err_, 0, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(value(disc->trackCount), 1);

  // Read into a description, then written to the second recorder's disc.
  TKCDDescr_t* descr = nullptr;
  // In the trace table, wait 1 traces nw=0, so the description is complete when the call returns.
  ASSERT_TRUE(writer_->mf_ReadCD(&descr, (work_ / "tmp").c_str(), TK_WM_DAO, 1, &err_))
      << err_.ErrorText;
  ASSERT_NE(descr, nullptr);
  EXPECT_EQ(value(descr->TrackCount), 1);
  ASSERT_TRUE(second_->mf_DiscInfo(disc.get(), &err_, 0, KELN_MODE_OWN));
  PrjMediaType_t media = PRJ_MEDIA_NOT_SET;
  uint32_t extra = 0;
  EXPECT_TRUE(second_->mf_IsWritableToDisc(descr, disc.get(), &media, &extra, &err_));
  // Wait 1 again, so the disc info read right after already sees the track without polling.
  ASSERT_TRUE(second_->mf_WriteTrackList(descr, 1, &err_, 16)) << err_.ErrorText;
  ASSERT_TRUE(second_->mf_DiscInfo(disc.get(), &err_, 0, KELN_MODE_OWN));
  EXPECT_EQ(value(disc->trackCount), 1);
  // And erased again in the background.
  ASSERT_TRUE(second_->mf_EraseDisc(1, 0, &err_, 0)) << err_.ErrorText;
  EXPECT_EQ(value(waitIdle(*second_).Error.ErrorCode), 0u);
  ASSERT_TRUE(second_->mf_DiscInfo(disc.get(), &err_, 0, KELN_MODE_OWN));
  // A disc kind of 1 is what the test expects after erasing.
  EXPECT_EQ(value(disc->discKind), 1u) << "blank";
}

}  // namespace

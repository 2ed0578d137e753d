// The disc session and track image objects over the real engine: the
// engine's call trace shows what reaches it and in which order.
#include "enginefixture.h"

#include <kelnapi/discsession.h>
#include <kelnapi/disctrackimage.h>
#include <kelnapi/tape.h>
#include <kelntk32/errors.h>

#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace kelnapi_test;

namespace {

// The handle as decimal text, as it appears in trace lines.
std::string handleText(const CDiscSession& s) {
  return std::to_string(s.mf_GetHandle());
}

class DiscSessionTest : public EngineTest {
 protected:
  // Each test starts the session and gets a fresh working folder of its own.
  void SetUp() override {
    EngineTest::SetUp();
    start(api_);
    work_ = useFreshWorkingFolder(api_, "work");
  }
  CKELNApi api_;
  fs::path work_;
};

TEST_F(DiscSessionTest, NewTakesABareNameInTheWorkingFolderOrSwitchesToThePathsFolder) {
  CDiscSession session(&api_);
  // A bare name is created in the working folder and keeps its given extension, here "Bare.VOL".
  ASSERT_TRUE(session.mf_New("Bare.VOL", 0, 0, &err_)) << err_.ErrorText;
  EXPECT_TRUE(fs::exists(work_ / "Bare.VOL"));
  const fs::path other = keln::test::freshFolder("other");
  tk_trace_clear();
  // A path in another folder is expected to bring three engine calls in order. First the working
  // folder switches, then the open volume is closed, then the new volume is made under its bare
  // name. "Elsewhere.vol" therefore becomes name "Elsewhere" and file Elsewhere.VOL.
  ASSERT_TRUE(session.mf_New((other / "Elsewhere.vol").c_str(), 74, 0, &err_)) << err_.ErrorText;
  const auto lines = traceLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "tk_setworkingdir(mode=1, path=\"" + other.string() + "\")");
  EXPECT_EQ(lines[1].rfind("tk_closevol(mode=1, volume=", 0), 0u) << "the open volume first";
  EXPECT_EQ(lines[2], "tk_newvol(mode=1, name=\"Elsewhere\", size=74, options=0)");
  EXPECT_TRUE(fs::exists(other / "Elsewhere.VOL"));
  char folder[KELN_PATH_SIZE];
  EXPECT_EQ(std::string(api_.mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err_)),
            other.string())
      << "the working folder stays switched";
  EXPECT_TRUE(session.mf_Close(&err_));
}

TEST_F(DiscSessionTest, CloseLeavesNoVolumeEvenWhenTheEngineRefusesAndValidAsksTheEngine) {
  CDiscSession session(&api_);
  ASSERT_TRUE(session.mf_New("Once", 0, 0, &err_));
  CDiscSession copy(&api_);
  // The copy holds the same engine handle. Once the original closes it, the engine refuses the
  // copy's close with TK_ERR_BAD_HANDLE, yet the copy's handle still drops to 0.
  copy = session;
  EXPECT_EQ(copy.mf_GetHandle(), session.mf_GetHandle()) << "copies share the handle";
  ASSERT_TRUE(session.mf_Close(&err_));
  EXPECT_EQ(session.mf_GetHandle(), 0u);
  EXPECT_FALSE(copy.mf_Close(&err_)) << "the engine no longer knows the handle";
  EXPECT_EQ(err_.ErrorCode, TK_ERR_BAD_HANDLE);
  EXPECT_EQ(copy.mf_GetHandle(), 0u);
  tk_trace_clear();
  // Validity is asked of the engine with handle 0, as the single trace line shows.
  EXPECT_FALSE(copy.mf_IsValid());
  EXPECT_EQ(traceLines(), std::vector<std::string>{"tk_getvolinfo(mode=1, volume=0, info=ptr)"});
}

TEST_F(DiscSessionTest, AppendNewDoesNotCloseFirstWhileOpenDoes) {
  CDiscSession session(&api_);
  ASSERT_TRUE(session.mf_New("Append", 0, 0, &err_));
  tk_trace_clear();
  // Appending needs a disc in a recorder; it fails here, without a close first.
  EXPECT_FALSE(session.mf_AppendNew("Disc", TK_TRACK_DATA, nullptr, &err_));
  EXPECT_TRUE(traceLinesOf("tk_closevol").empty());
  EXPECT_EQ(session.mf_GetHandle(), 0u) << "a failed append leaves no volume";

  CDiscSession other(&api_);
  ASSERT_TRUE(other.mf_New("Other", 0, 0, &err_));
  const std::string held = handleText(other);
  tk_trace_clear();
  // The engine still holds the volume the failed append left; opening it
  // adopts that volume instead of refusing it until a restart.
  EXPECT_TRUE(other.mf_Open("Append", nullptr, &err_)) << err_.ErrorText;
  const auto lines = traceLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "tk_closevol(mode=1, volume=" + held + ")");
  EXPECT_EQ(lines[1], "tk_openvol(mode=1, name=\"Append\", device=0)");
}

TEST_F(DiscSessionTest, TrackCallsMapTheirArgumentsAndFollowTheSessionsHandle) {
  CDiscSession session(&api_);
  ASSERT_TRUE(session.mf_New("Tracks", 0, 0, &err_));
  CDiscTrackImage track(&session);
  const std::string v = handleText(session);
  // The kind maps as follows: 0 and 1 unchanged; 2 keeps its kind and adds 4 to the flags (0x20
  // becomes 36); 3 becomes kind 2 without that bit; 7 becomes 0.
  struct Case {
    int kind;
    uint32_t flags;
    std::string expected;
  } cases[] = {
      {0, 0, "writeKind=0, flags=0"},     {1, 0, "writeKind=1, flags=0"},
      {2, 0x20, "writeKind=2, flags=36"}, {3, 0, "writeKind=2, flags=0"},
      {7, 1, "writeKind=0, flags=1"},
  };
  for (const Case& c : cases) {
    tk_trace_clear();
    ASSERT_TRUE(track.mf_NewVirt(TK_TRACK_DATA_ISO9660, 1, c.kind, c.flags, nullptr, &err_))
        << err_.ErrorText;
    EXPECT_EQ(traceLinesOf("tk_newtrk")[0],
              "tk_newtrk(mode=1, volume=" + v + ", " + c.expected + ", type=2, count=1, device=0)");
  }
  ASSERT_TRUE(track.mf_NewDir("D", &err_)) << err_.ErrorText;
  tk_trace_clear();
  // 493 is 0755 and reaches the engine as the text "755".
  ASSERT_TRUE(track.mf_ChangeFileMode(493, "D", 1, &err_)) << err_.ErrorText;
  EXPECT_EQ(traceLines()[0],
            "tk_chmod(mode=1, volume=" + v + ", path=\"D\", modeText=\"755\", flag=1)");
  tk_trace_clear();
  // The third argument arrives inverted: 1 gives flag=0 and 0 gives flag=1.
  EXPECT_TRUE(track.mf_Delete(2, &err_, 1)) << err_.ErrorText;
  EXPECT_TRUE(track.mf_Delete(2, &err_, 0)) << err_.ErrorText;
  const auto deletes = traceLinesOf("tk_deltrk");
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_EQ(deletes[0], "tk_deltrk(mode=1, volume=" + v + ", track=2, flag=0)");
  EXPECT_EQ(deletes[1], "tk_deltrk(mode=1, volume=" + v + ", track=2, flag=1)");

  // Once the session is closed, track calls reach the engine with volume=0 and fail. After the
  // reopen, the same track object works on the session's new handle.
  ASSERT_TRUE(session.mf_Close(&err_));
  tk_trace_clear();
  EXPECT_FALSE(track.mf_Open(1, &err_));
  EXPECT_FALSE(track.mf_NewDir("E", &err_));
  EXPECT_EQ(err_.ErrorCode, TK_ERR_BAD_HANDLE);
  for (const std::string& line : traceLines())
    EXPECT_NE(line.find("volume=0,"), std::string::npos) << line;
  ASSERT_TRUE(session.mf_Open("Tracks", nullptr, &err_)) << err_.ErrorText;
  EXPECT_TRUE(track.mf_Open(1, &err_)) << "the track object follows the reopened session";
  EXPECT_TRUE(session.mf_Close(&err_));
}

TEST_F(DiscSessionTest, ExternalTracksPassSizesInSixtyFourBitsAndThePregapsMagnitude) {
  CDiscSession session(&api_);
  ASSERT_TRUE(session.mf_New("Ext", 0, 0, &err_));
  CDiscTrackImage track(&session);
  const fs::path image = keln::test::freshFolder("img") / "big.iso";
  std::ofstream(image).close();
  // 5000000 sectors of 2048 bytes is 10240000000 bytes, more than 32 bits hold.
  fs::resize_file(image, uint64_t{5000000} * 2048);  // sparse
  tk_trace_clear();
  // Offset 2000000 and length 3000000 sectors reach the engine as 4096000000 and 6144000000 bytes,
  // both beyond 32 bits. The INT32_MIN pregap is stored with PauseFrames held at 65535.
  ASSERT_TRUE(
      track.mf_NewExt(image.c_str(), TK_TRACK_DATA, 1, 2048, INT32_MIN, 2000000, 3000000, 0, &err_))
      << err_.ErrorText;
  const std::string line = traceLinesOf("tk_newtrkext").at(0);
  EXPECT_NE(line.find("length=6144000000, offset=4096000000"), std::string::npos) << line;
  EXPECT_NE(line.find("b=1, unit=2048, c=0, d=0, range=ptr, pregap=150, e=1"), std::string::npos)
      << line;
  TrackParams_t params{};
  ASSERT_TRUE(track.mf_GetParams(&params, &err_));
  EXPECT_EQ(+params.PauseFrames, 65535) << "2^31 sectors of pregap, as far as the field holds";
  CurTrackInfo_t info{};
  ASSERT_TRUE(track.mf_GetInfo(&info, &err_, KELN_MODE_OWN));
  EXPECT_EQ(+info.TrackSize, 3000000u);
  EXPECT_TRUE(session.mf_Close(&err_));
}

TEST_F(DiscSessionTest, TheTapeWritesASessionsVolumeByItsHandle) {
  CDiscSession session(&api_);
  ASSERT_TRUE(session.mf_New("ToTape", 0, 0, &err_));
  CTape tape(&api_);
  tk_trace_clear();
  // The reserved 7 reaches the engine as 0, and the engine refuses a volume without tracks. The
  // tape write then makes no engine call at all, because the unit is not open.
  EXPECT_FALSE(tape.mf_WriteVolumeToDDPDir(&session, "/tmp/dest", "SET", &err_, 7))
      << "a volume without tracks";
  EXPECT_EQ(traceLinesOf("tk_writeddpdir_handle").at(0),
            "tk_writeddpdir_handle(mode=1, volume=" + handleText(session) +
                ", destination=\"/tmp/dest\", setName=\"SET\", reserved=0)");
  EXPECT_FALSE(tape.mf_WriteVolumeToTape(&session, &err_)) << "the unit is not open";
  EXPECT_TRUE(traceLinesOf("tk_writetape_handle").empty());
  EXPECT_TRUE(session.mf_Close(&err_));
}

}  // namespace

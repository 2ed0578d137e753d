// The jukebox object over the real engine: every call goes through the
// device handle of its writer's recorder.
#include "enginefixture.h"

#include <kelnapi/jukebox.h>
#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>

#include <cstring>
#include <memory>

using namespace kelnapi_test;

namespace {

// Slots 1 and 2 of the changer hold discs of 1000 and 2000 sectors, and slot 3 is empty. The
// changer names the writer as its recorder.
const char* const kJukeboxWorld = R"(
[engine]
timescale = 0

[disc first]
capacity = 1000
[disc second]
capacity = 2000

[device writer]
kind = 102
vendor = ACME
product = Writer
address = 0:1:0

[device changer]
kind = 3
vendor = ACME
product = Changer
address = 1:0:0
writer = writer
slots = 3
slot.1 = first
slot.2 = second
)";

class JukeboxTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useWorld(kJukeboxWorld);
    start(api_);
    const tagKelnDeviceInfo_t writer{11, 0, 1, 0};
    ASSERT_TRUE(recorder_.mf_OpenDrive(&writer, &err_, KELN_MODE_OWN)) << err_.ErrorText;
    // Cleared after the drive is opened, so each test sees only its own calls.
    tk_trace_clear();
  }

  // Slot and drive flags, as the jukebox bar reads them.
  std::string elements(CJukebox& jukebox) {
    JukeInfo_t info{};
    EXPECT_TRUE(jukebox.mf_GetMediaInfo(&info, &err_)) << err_.ErrorText;
    std::string out;
    for (int i = 0; i < +info.NrOfSlots; ++i)
      out += (info.SlotFlags[i] & 1) ? 'S' : '-';
    out += '|';
    for (int i = 0; i < +info.NrOfDrives; ++i)
      out += (info.DriveFlags[i] & 1) ? 'D' : '-';
    return out;
  }

  CKELNApi api_;
  CRecorder recorder_{&api_, 1};
};

TEST_F(JukeboxTest, AMoveFromSlotOneToTheDriveAndBackShowsInTheInformation) {
  CJukebox jukebox(&recorder_);
  JukeInfo_t info{};
  ASSERT_TRUE(jukebox.mf_GetMediaInfo(&info, &err_)) << err_.ErrorText;
  EXPECT_STREQ(info.Product, "Changer");
  EXPECT_EQ(elements(jukebox), "SS-|-");

  // Moving from slot 1 to element 1001 empties slot 1 and fills the drive. The reverse move
  // restores the starting layout.
  ASSERT_TRUE(jukebox.mf_MoveMedium(1, 1001, &err_)) << err_.ErrorText;
  EXPECT_EQ(elements(jukebox), "-S-|D");
  ASSERT_TRUE(jukebox.mf_MoveMedium(1001, 1, &err_)) << err_.ErrorText;
  EXPECT_EQ(elements(jukebox), "SS-|-");

  const std::string device = std::to_string(recorder_.mf_GetDeviceHandle());
  EXPECT_EQ(traceLinesOf("tk_movemedium"),
            (std::vector<std::string>{
                "tk_movemedium(mode=1, from=1, to=1001, device=" + device + ")",
                "tk_movemedium(mode=1, from=1001, to=1, device=" + device + ")",
            }));
}

TEST_F(JukeboxTest, TheWriterReportsTheDiscTheJukeboxLoaded) {
  CJukebox jukebox(&recorder_);
  auto info = std::make_unique<TKDiscInfoEx_t>();
  ASSERT_TRUE(jukebox.mf_MoveMedium(2, 1001, &err_)) << err_.ErrorText;
  ASSERT_TRUE(recorder_.mf_DiscInfo(info.get(), &err_, 0, KELN_MODE_OWN)) << err_.ErrorText;
  // A lead-out of 2000 matches the capacity of the disc in slot 2.
  EXPECT_EQ(+info->leadOut, 2000);
}

TEST_F(JukeboxTest, AMoveOntoAnOccupiedSlotFailsAndChangesNothing) {
  CJukebox jukebox(&recorder_);
  JukeInfo_t before{};
  ASSERT_TRUE(jukebox.mf_GetMediaInfo(&before, &err_));
  // The move is refused with TK_ERR_ELEMENT_FULL. The byte-wise compare then shows that not one
  // field of the information changed.
  EXPECT_FALSE(jukebox.mf_MoveMedium(1, 2, &err_));
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_ELEMENT_FULL);
  JukeInfo_t after{};
  ASSERT_TRUE(jukebox.mf_GetMediaInfo(&after, &err_));
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(JukeboxTest, AJukeboxWhoseRecorderIsClosedFailsCleanly) {
  ASSERT_TRUE(recorder_.mf_CloseDrive(&err_, KELN_MODE_OWN)) << err_.ErrorText;
  CJukebox closed(&recorder_);
  CJukebox none(nullptr);
  // A closed recorder and no recorder behave alike. All three calls still reach the engine with
  // device=0 and fail with TK_ERR_BAD_HANDLE.
  for (CJukebox* jukebox : {&closed, &none}) {
    tk_trace_clear();
    JukeInfo_t info{};
    err_ = TKError_t{};
    EXPECT_FALSE(jukebox->mf_GetMediaInfo(&info, &err_));
    EXPECT_EQ(+err_.ErrorCode, TK_ERR_BAD_HANDLE);
    err_ = TKError_t{};
    EXPECT_FALSE(jukebox->mf_MoveMedium(1, 1001, &err_));
    EXPECT_EQ(+err_.ErrorCode, TK_ERR_BAD_HANDLE);
    err_ = TKError_t{};
    EXPECT_FALSE(jukebox->mf_MediaScan(&err_));
    EXPECT_EQ(+err_.ErrorCode, TK_ERR_BAD_HANDLE);
    EXPECT_EQ(traceLines(), (std::vector<std::string>{
                                "tk_jukeinfo(mode=1, info=ptr, device=0)",
                                "tk_movemedium(mode=1, from=1, to=1001, device=0)",
                                "tk_jukemediascan(mode=1, device=0)",
                            }))
        << "the closed recorder's null handle reaches the engine";
  }
}

TEST_F(JukeboxTest, MediaScanAndCopiesUseTheObjectsModeAndRecorder) {
  CJukebox jukebox(&recorder_);
  jukebox.mf_SetCommandMode(0x14);
  CJukebox copy(nullptr);
  // Assignment carries over the mode 0x14 and the recorder, so the scan from the copy shows
  // mode=20 and the writer's handle.
  copy = jukebox;
  ASSERT_TRUE(copy.mf_MediaScan(&err_)) << err_.ErrorText;
  EXPECT_EQ(traceLines(), (std::vector<std::string>{
                              "tk_jukemediascan(mode=20, device=" +
                                  std::to_string(recorder_.mf_GetDeviceHandle()) + ")",
                          }));
}

}  // namespace

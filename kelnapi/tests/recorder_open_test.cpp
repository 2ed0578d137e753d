// CRecorder over the real engine: opening, closing, the cached information
// and the parameter records.
#include "enginefixture.h"

#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>

#include <memory>
#include <string>

using namespace kelnapi_test;

namespace {

// Two recorders and a reader; the defaults name the first writer (0:1).
const char* const kWorld = R"([engine]
timescale = 0

[device first]
kind = 102
vendor = ACME
product = First Burner
revision = 1.0
drive = E:
address = 0:1:0
writemethods = 0x21
readtracks = 0xf
multisession = 0x100
speeds.cdr-write = 4 8 16
speeds.cd-read = 8 24
speeds.dvdr-write = 2 4
speeds.dvd-read = 4 8 16

[device second]
kind = 140
vendor = OTHER
product = Second Burner
revision = 2.0
drive = F:
address = 2:5:0
writemethods = 0x300000000000
readtracks = 0x700000000000

[device reader]
kind = 20
vendor = READ
product = Reader
address = 3:0:0

[device box]
kind = 3
vendor = BOX
product = Changer
address = 4:0:0
writer = first
slots = 4

[device mute]
kind = 0
vendor = MUTE
address = 3:1:0

[fault broken]
op = open
target = reader
code = 4321
text = The reader does not answer

[fault silent]
op = info
target = mute
code = 4322
)";

// Each test gets a session started over kWorld and one CRecorder that holds a pointer to api_. The
// constructor's second argument is passed as it stands.
class RecorderOpen : public EngineTest {
 protected:
  // The world is chosen before start(api_), and the recorder is made last, once the session it
  // points to is running.
  void SetUp() override {
    EngineTest::SetUp();
    useWorld(kWorld);
    start(api_);
    recorder_ = std::make_unique<CRecorder>(&api_, 1);
  }
  // The recorder is released before the base class tears down, so it is gone before the engine
  // fixture's own cleanup runs.
  void TearDown() override {
    recorder_.reset();
    EngineTest::TearDown();
  }

  CKELNApi api_;
  std::unique_ptr<CRecorder> recorder_;
};

// With a null address the recorder opens whatever the engine defaults name, which in kWorld is the
// "first" device at 0:1:0. Its "speeds.cdr-write = 4 8 16" comes back as the array {4, 8, 16, 0},
// so index 3 holds the closing zero.
TEST_F(RecorderOpen, WithoutAnAddressTheDefaultRecorderOpens) {
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  tagKelnDeviceInfo_t at{};
  ASSERT_TRUE(recorder_->mf_GetCurrentDrive(&at));
  EXPECT_EQ(+at.Kind, 11);
  EXPECT_EQ(+at.HostAdapter, 0);
  EXPECT_EQ(+at.Target, 1);
  EXPECT_EQ(+at.Lun, 0);
  RecorderInfoEx_t info{};
  ASSERT_TRUE(recorder_->mf_GetInfo(&info, KELN_MODE_OWN));
  EXPECT_STREQ(info.Vendor, "ACME");
  EXPECT_STREQ(info.Product, "First Burner");
  EXPECT_STREQ(info.DriveLetter, "E:");
  const uint16_t* cdWrite = recorder_->mf_GetSuppCDWriteSpeeds();
  EXPECT_EQ(cdWrite[0], 4);
  EXPECT_EQ(cdWrite[2], 16);
  EXPECT_EQ(cdWrite[3], 0) << "a speed list ends with zero";
  EXPECT_EQ(recorder_->mf_GetSuppCDReadSpeeds()[1], 24);
  EXPECT_EQ(recorder_->mf_GetSuppDVDWriteSpeeds()[1], 4);
  EXPECT_EQ(recorder_->mf_GetSuppDVDReadSpeeds()[2], 16);
  EXPECT_TRUE(recorder_->mf_CanWriteCDText());
}

// An explicit address is first written into the engine defaults, through a get and a set in the
// session mode (mode=1). Only then does tk_initcdr run with the given mode, where 0x14 is traced
// as 20. The information and parameter reads follow in the same mode.
TEST_F(RecorderOpen, AnAddressBecomesTheDefaultsBeforeTheEngineOpens) {
  const tagKelnDeviceInfo_t second{11, 2, 5, 0};
  tk_trace_clear();
  ASSERT_TRUE(recorder_->mf_OpenDrive(&second, &err_, 0x14)) << err_.ErrorText;
  const std::vector<std::string> lines = traceLines();
  ASSERT_GE(lines.size(), 5u);
  // rfind(prefix, 0) == 0 is a starts-with test. The rest of each line holds pointers and handles
  // that change from run to run.
  EXPECT_EQ(lines[0].rfind("tk_getcdrdefaults_ex(mode=1,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("tk_setcdrdefaults_ex(mode=1,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "tk_initcdr(mode=20, reserved=0)");
  EXPECT_EQ(lines[3].rfind("tk_recorderinfo_ex(mode=20, reserved=0, info=ptr, device=", 0), 0u)
      << lines[3];
  EXPECT_EQ(lines[4].rfind("tk_getcdrparms_ex(mode=20, rec=ptr, device=", 0), 0u) << lines[4];

  // The comparison is against the address actually opened, so 2:5:0 matches and the default 0:1:0
  // no longer does.
  EXPECT_TRUE(recorder_->mf_IsCurrentDrive(&second));
  const tagKelnDeviceInfo_t first{11, 0, 1, 0};
  EXPECT_FALSE(recorder_->mf_IsCurrentDrive(&first));
  EXPECT_TRUE(recorder_->mf_CanWriteBDAny());
  EXPECT_FALSE(recorder_->mf_CanWriteCD());

  // The engine's defaults now name the second recorder.
  RecParamsEx_t* defaults = nullptr;
  // The defaults are read back after the open and still name bus 2, target 5, so the open leaves
  // them changed. The record comes from api_ and goes back through mf_DeAllocateRecParams.
  ASSERT_TRUE(api_.mf_AllocateRecParams(&defaults));
  ASSERT_TRUE(recorder_->mf_GetDefaults(defaults, &err_, KELN_MODE_OWN));
  EXPECT_EQ(+defaults->Interface->BusID, 2);
  EXPECT_EQ(+defaults->Interface->TargetID, 5);
  api_.mf_DeAllocateRecParams(defaults);
}

// Opening over an open drive first sends tk_exitcdr for the old handle in the session mode. The
// new open then yields a different handle.
TEST_F(RecorderOpen, ReopeningClosesTheOpenDriveFirst) {
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  const TKHandle firstHandle = recorder_->mf_GetDeviceHandle();
  tk_trace_clear();
  const tagKelnDeviceInfo_t second{11, 2, 5, 0};
  ASSERT_TRUE(recorder_->mf_OpenDrive(&second, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  const std::vector<std::string> lines = traceLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "tk_exitcdr(mode=1, device=" + std::to_string(firstHandle) + ")");
  EXPECT_NE(recorder_->mf_GetDeviceHandle(), firstHandle) << "handles are never reused";

  // Only the first close succeeds. After it, the recorder reports no current drive, and no address
  // matches.
  ASSERT_TRUE(recorder_->mf_CloseDrive(&err_, KELN_MODE_OWN));
  EXPECT_FALSE(recorder_->mf_IsOpen());
  EXPECT_FALSE(recorder_->mf_CloseDrive(&err_, KELN_MODE_OWN)) << "already closed";
  tagKelnDeviceInfo_t at{};
  EXPECT_FALSE(recorder_->mf_GetCurrentDrive(&at));
  EXPECT_FALSE(recorder_->mf_IsCurrentDrive(&second));
}

// err_ is reset for each case, so the code checked belongs to that case alone. The code for 3:0:0
// comes from the world's "broken" fault: op open on the reader, code 4321.
TEST_F(RecorderOpen, OpenFailuresLeaveTheRecorderClosed) {
  struct Case {
    const char* name;
    tagKelnDeviceInfo_t addr;
    uint32_t code;
  };
  const Case cases[] = {
      {"nothing at the address", {11, 7, 7, 0}, TK_ERR_NO_RECORDER},
      {"a jukebox is no recorder", {11, 4, 0, 0}, TK_ERR_NO_RECORDER},
      {"the world's open fault", {11, 3, 0, 0}, 4321},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err_ = TKError_t{};
    EXPECT_FALSE(recorder_->mf_OpenDrive(&c.addr, &err_, KELN_MODE_OWN));
    EXPECT_EQ(+err_.ErrorCode, c.code) << err_.ErrorText;
    EXPECT_FALSE(recorder_->mf_IsOpen());
  }
}

// The "mute" device has a fault on op info with code 4322. The open still returns true, but it
// reports 4322 in err_. The capabilities cached from the earlier drive are cleared rather than
// kept, which is why mf_CanWriteCD turns false.
TEST_F(RecorderOpen, UnreadableInformationIsReportedNotTakenAsTheDevices) {
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  ASSERT_TRUE(recorder_->mf_CanWriteCD());
  // The open succeeds; what it could not read stays empty, not the last
  // device's.
  const tagKelnDeviceInfo_t mute{11, 3, 1, 0};
  EXPECT_TRUE(recorder_->mf_OpenDrive(&mute, &err_, KELN_MODE_OWN));
  EXPECT_EQ(+err_.ErrorCode, 4322u);
  EXPECT_FALSE(recorder_->mf_CanWriteCD());
  RecorderInfoEx_t info{};
  // The marker 77 shows that a failed mf_GetInfo writes nothing into the caller's record.
  info.TestWrite = 77;
  EXPECT_FALSE(recorder_->mf_GetInfo(&info, KELN_MODE_OWN));
  EXPECT_EQ(+info.TestWrite, 77u) << "the caller's record is untouched";
}

// Open and close are tried on an object whose api was never started. The other calls go to
// recorder_, which was started but never opened. The empty trace proves that every refusal happens
// before any engine call.
TEST_F(RecorderOpen, NothingWorksBeforeTheSessionStartsOrOnAClosedDrive) {
  CKELNApi idle;
  CRecorder notStarted(&idle, 1);
  tk_trace_clear();
  EXPECT_FALSE(notStarted.mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN));
  EXPECT_FALSE(notStarted.mf_CloseDrive(&err_, KELN_MODE_OWN));
  RecorderInfoEx_t info{};
  EXPECT_FALSE(recorder_->mf_GetInfo(&info, KELN_MODE_OWN));
  EXPECT_FALSE(recorder_->mf_GetParams(nullptr, &err_, KELN_MODE_OWN));
  EXPECT_FALSE(recorder_->mf_SetParams(nullptr, &err_, KELN_MODE_OWN));
  EXPECT_FALSE(recorder_->mf_Eject(&err_));
  EXPECT_FALSE(recorder_->mf_Retract(&err_));
  EXPECT_FALSE(recorder_->mf_DiscInfo(nullptr, &err_, 0, KELN_MODE_OWN));
  TKDiscInfoEx_t disc{};
  // The DDP form of mf_IsWritableToDisc needs an open recorder, so it is refused here before
  // anything is read.
  EXPECT_FALSE(recorder_->mf_IsWritableToDisc("/nowhere/ddp", "", &disc, nullptr, nullptr, &err_))
      << "a DDP set is read through the open recorder";
  EXPECT_TRUE(traceLines().empty()) << traceLines().front();
}

// A copy that closes the shared handle leaves this object a stale one,
// which the engine no longer closes: the next open must still succeed.
TEST_F(RecorderOpen, AStaleHandleIsDroppedAndTheDriveOpensAnew) {
  // The copy carries the same handle, and closing it ends that handle for both objects. recorder_
  // is left with a stale handle, and the reopen must yield a fresh one that mf_GetParams can use.
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  const TKHandle stale = recorder_->mf_GetDeviceHandle();
  {
    CRecorder copy(*recorder_);
    ASSERT_TRUE(copy.mf_CloseDrive(&err_, KELN_MODE_OWN));
  }
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_NE(recorder_->mf_GetDeviceHandle(), stale);
  EXPECT_TRUE(recorder_->mf_GetParams(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
}

// The parameters of the default drive show its interface address, 0:1. The "box" changer names
// "first" as its writer and has "slots = 4", so the changer block reads drive 1 and 4 slots.
TEST_F(RecorderOpen, ParametersFillTheBlocksTheRecordPointsTo) {
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  RecParamsEx_t* rec = nullptr;
  ASSERT_TRUE(api_.mf_AllocateRecParams(&rec));
  ASSERT_TRUE(recorder_->mf_GetParams(rec, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(+rec->Interface->BusID, 0);
  EXPECT_EQ(+rec->Interface->TargetID, 1);
  EXPECT_EQ(+rec->MediumChanger->DriveNrInMediumChanger, 1) << "the jukebox's writer is drive 1";
  EXPECT_EQ(+rec->MediumChanger->NrOfSlotsInitialized, 4);

  // Edits to the record take effect only through mf_SetParams. After that the getters read 8 and
  // 3.
  rec->WriteCDRSpeed = 8;
  rec->NrOfCopies = 3;
  rec->MediumChanger->UseMediumChanger = 1;
  ASSERT_TRUE(recorder_->mf_SetParams(rec, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(recorder_->mf_GetWriteCDRSpeed(), 8);
  EXPECT_EQ(recorder_->mf_GetNrOfCopies(), 3);
  api_.mf_DeAllocateRecParams(rec);

  // The engine keeps them for the device: a second object sees them.
  CRecorder other(&api_, 1);
  // A second object opened on the same default drive reads speed 8 and UseMediumChanger 1, even
  // though the first record was already freed. The values live in the engine, per device.
  ASSERT_TRUE(other.mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(other.mf_GetWriteCDRSpeed(), 8);
  RecParamsEx_t* again = nullptr;
  ASSERT_TRUE(api_.mf_AllocateRecParams(&again));
  ASSERT_TRUE(other.mf_GetParams(again, &err_, KELN_MODE_OWN));
  EXPECT_EQ(+again->MediumChanger->UseMediumChanger, 1u);
  api_.mf_DeAllocateRecParams(again);
}

// Assignment copies the handle and the command mode, 0x13E. After the source is destroyed,
// mf_GetParams(nullptr, ...) refreshes the copy's own cached blocks, and the copy still reports
// target 1.
TEST_F(RecorderOpen, ACopyOutlivesItsSourceWithItsOwnBlocks) {
  ASSERT_TRUE(recorder_->mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  recorder_->mf_SetCommandMode(0x13E);
  // It is constructed with 0 only to be overwritten by the assignment below.
  CRecorder copy(&api_, 0);
  copy = *recorder_;
  EXPECT_EQ(copy.mf_GetDeviceHandle(), recorder_->mf_GetDeviceHandle());
  EXPECT_EQ(copy.mf_GetCommandMode(), 0x13E);
  recorder_.reset();
  // Refreshing the copy's parameters writes into the copy, not the source.
  EXPECT_TRUE(copy.mf_GetParams(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  tagKelnDeviceInfo_t at{};
  ASSERT_TRUE(copy.mf_GetCurrentDrive(&at));
  EXPECT_EQ(+at.Target, 1);
}

}  // namespace

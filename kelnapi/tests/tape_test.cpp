// The tape object over the real engine: opening and closing the one unit,
// its cached information and parameters, and the calls that need the unit
// open. The engine's call trace shows which calls reach the engine.
#include "enginefixture.h"

#include <kelnapi/tape.h>
#include <kelntk32/errors.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace kelnapi_test;

namespace {

// The engine's world has two tape units of kind 10. The unit at 3:6:0 carries the flag words that
// mf_GetInfo is checked against. The unit at 4:2:0 is the second address used for reopening.
const char* const kTapeWorld = R"(
[engine]
timescale = 0

[device tape]
kind = 10
vendor = ACME
product = DDP Tape
revision = 2.0
address = 3:6:0
capabilities = 0x100f1
sectorsizes = 0xb
blockfactors = 0x3f

[device other]
kind = 10
vendor = ACME
product = Other Tape
address = 4:2:0
)";

// The fields are, in order, Kind, HostAdapter, Target and Lun. Kind is 10, the same as the world's
// tape units, and the LUN is 0.
tagKelnDeviceInfo_t address(uint8_t bus, uint8_t target) {
  return {10, bus, target, 0};
}

class TapeTest : public EngineTest {
 protected:
  // The world must be loaded before start so that the session sees both units. Clearing the trace
  // leaves only the calls made by each test.
  void SetUp() override {
    EngineTest::SetUp();
    useWorld(kTapeWorld);
    start(api_);
    tk_trace_clear();
  }

  // Opens the unit at 3:6 and forgets the trace of the open.
  void openTape(CTape& tape) {
    const tagKelnDeviceInfo_t at = address(3, 6);
    ASSERT_TRUE(tape.mf_OpenDrive(&at, &err_, KELN_MODE_OWN)) << err_.ErrorText;
    // Clearing the trace here means later checks count only the calls under test, not the five
    // calls of the open.
    tk_trace_clear();
  }

  // This session is started in SetUp and shared by every CTape in a test.
  CKELNApi api_;
};

// A zero-filled cached address would match 3:6 being absent and 0:0 being given, yet nothing is
// current before the first open. Every call fails without calling the engine.
TEST_F(TapeTest, ANewTapeReportsClosedEvenForAddressZero) {
  CTape tape(&api_);
  tagKelnDeviceInfo_t current{};
  const tagKelnDeviceInfo_t zero = address(0, 0);
  TapeUnitInfo_t info{};
  EXPECT_FALSE(tape.mf_GetCurrentDrive(&current));
  EXPECT_FALSE(tape.mf_IsCurrentDrive(&zero)) << "no drive is current before the first open";
  EXPECT_FALSE(tape.mf_GetInfo(&info, KELN_MODE_OWN));
  EXPECT_FALSE(tape.mf_CloseDrive(&err_, KELN_MODE_OWN));
  EXPECT_TRUE(traceLines().empty()) << "a closed tape asks the engine nothing";
}

TEST_F(TapeTest, OpenPointsTheDefaultsAtTheAddressOpensAndCaches) {
  CTape tape(&api_);
  // The command mode, 0x14 = 20, drives the two defaults calls. The open's own mode, 0x1004 =
  // 4100, drives the three calls made on the unit.
  tape.mf_SetCommandMode(0x14);
  const tagKelnDeviceInfo_t at = address(3, 6);
  ASSERT_TRUE(tape.mf_OpenDrive(&at, &err_, 0x1004)) << err_.ErrorText;

  // The defaults are read, pointed at the address and written back. Only then is the unit
  // initialized, and its information and parameters are read into the object's cache.
  const std::vector<std::string> expected = {
      "tk_gettapedefaults(mode=20, rec=ptr)", "tk_settapedefaults(mode=20, rec=ptr)",
      "tk_inittape(mode=4100, reserved=0)",   "tk_tapeunitinfo(mode=4100, info=ptr)",
      "tk_gettapeparms(mode=4100, rec=ptr)",
  };
  EXPECT_EQ(traceLines(), expected) << "a new tape does not close first";

  tagKelnDeviceInfo_t current{};
  ASSERT_TRUE(tape.mf_GetCurrentDrive(&current));
  // The unary plus prints the small integer fields as numbers rather than as characters.
  EXPECT_EQ(+current.Kind, 10);
  EXPECT_EQ(+current.HostAdapter, 3);
  EXPECT_EQ(+current.Target, 6);
  EXPECT_EQ(+current.Lun, 0);
  EXPECT_TRUE(tape.mf_IsCurrentDrive(&at));
  const tagKelnDeviceInfo_t elsewhere = address(3, 7);
  EXPECT_FALSE(tape.mf_IsCurrentDrive(&elsewhere));

  TapeUnitInfo_t info{};
  ASSERT_TRUE(tape.mf_GetInfo(&info, KELN_MODE_OWN));
  EXPECT_STREQ(info.Product, "DDP Tape");
  EXPECT_EQ(+info.CapabilityFlags, 0x100f1u);
  EXPECT_EQ(+info.SectorSizeFlags, 0xbu);
  EXPECT_EQ(+info.BlockFactorFlags, 0x3fu);
  // A null destination is refused even while the unit is open.
  EXPECT_FALSE(tape.mf_GetInfo(nullptr, KELN_MODE_OWN));

  TKTapeParams_t defaults{};
  SCSIParams_t block{};
  // The defaults fill the caller's interface block. After the open it holds bus 3 and target 6.
  defaults.Interface = &block;
  ASSERT_TRUE(tape.mf_GetDefaults(&defaults, &err_));
  EXPECT_EQ(+block.BusID, 3) << "the defaults keep the address for the next open";
  EXPECT_EQ(+block.TargetID, 6);
}

// No unit offers a blocking factor of 1: the engine starts from the
// settings' defaults.
TEST_F(TapeTest, DefaultBlockingFactorsAreTheSettingsDefaults) {
  CTape tape(&api_);
  TKTapeParams_t defaults{};
  SCSIParams_t block{};
  defaults.Interface = &block;
  ASSERT_TRUE(tape.mf_GetDefaults(&defaults, &err_)) << err_.ErrorText;
  // These values come with no open unit, because mf_GetDefaults works on the settings alone.
  EXPECT_EQ(+defaults.DVDMode1TrackBlockingFactor, 16);
  EXPECT_EQ(+defaults.CDMode1TrackBlockingFactor, 4);
  EXPECT_EQ(+defaults.CDMode2TrackBlockingFactor, 4);
}

TEST_F(TapeTest, OpeningAnOpenTapeClosesItFirstWithTheObjectsMode) {
  CTape tape(&api_);
  openTape(tape);
  tape.mf_SetCommandMode(7);
  const tagKelnDeviceInfo_t other = address(4, 2);
  ASSERT_TRUE(tape.mf_OpenDrive(&other, &err_, 9)) << err_.ErrorText;
  // The close before the reopen uses the object's command mode, 7, not the new open's mode, 9.
  EXPECT_EQ(traceLinesOf("tk_exittape"), std::vector<std::string>{"tk_exittape(mode=7)"});
  TapeUnitInfo_t info{};
  ASSERT_TRUE(tape.mf_GetInfo(&info, KELN_MODE_OWN));
  // The information cache is refilled from the second unit.
  EXPECT_STREQ(info.Product, "Other Tape");
}

TEST_F(TapeTest, WithoutAnAddressTheDefaultsNameTheUnit) {
  CTape tape(&api_);
  openTape(tape);
  ASSERT_TRUE(tape.mf_CloseDrive(&err_, KELN_MODE_OWN));
  // With no address given, the open takes the unit from the defaults, which the earlier open left
  // pointing at 3:6.
  ASSERT_TRUE(tape.mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  const tagKelnDeviceInfo_t at = address(3, 6);
  EXPECT_TRUE(tape.mf_IsCurrentDrive(&at));
}

TEST_F(TapeTest, AFailedOpenLeavesItClosedAndTheInformationEmpty) {
  CTape tape(&api_);
  openTape(tape);
  const tagKelnDeviceInfo_t nowhere = address(9, 9);
  EXPECT_FALSE(tape.mf_OpenDrive(&nowhere, &err_, KELN_MODE_OWN));
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_TAPE_NOT_FOUND);
  tagKelnDeviceInfo_t current{};
  TapeUnitInfo_t info{};
  EXPECT_FALSE(tape.mf_GetCurrentDrive(&current));
  EXPECT_FALSE(tape.mf_GetInfo(&info, KELN_MODE_OWN));
  // The address is cached before the open is tried, so the comparison matches 9:9 even though that
  // unit was never opened.
  EXPECT_TRUE(tape.mf_IsCurrentDrive(&nowhere)) << "the cached address is the one tried last";
}

TEST_F(TapeTest, ASessionThatNeverStartedOpensNothing) {
  CKELNApi idle;
  CTape tape(&idle);
  // A session that was never started fails the open before any engine call.
  EXPECT_FALSE(tape.mf_OpenDrive(nullptr, &err_, KELN_MODE_OWN));
  EXPECT_TRUE(traceLines().empty());
}

TEST_F(TapeTest, ParametersGoToTheOpenUnitAndRefreshTheCachedOnes) {
  CTape tape(&api_);
  TKTapeParams_t* rec = nullptr;
  ASSERT_TRUE(api_.mf_AllocateTapeParams(&rec));
  tk_trace_clear();
  // Both calls fail while the unit is closed, and neither reaches the engine.
  EXPECT_FALSE(tape.mf_GetParams(rec, &err_, KELN_MODE_OWN)) << "closed";
  EXPECT_FALSE(tape.mf_SetParams(rec, &err_)) << "closed";
  EXPECT_TRUE(traceLines().empty());

  openTape(tape);
  // Here 0x10 = 16 is the mode seen in the trace.
  ASSERT_TRUE(tape.mf_GetParams(rec, &err_, 0x10)) << err_.ErrorText;
  std::strcpy(rec->DiscTitle, "Title");
  ASSERT_TRUE(tape.mf_SetParams(rec, &err_)) << err_.ErrorText;
  // mf_SetParams sends the record with mode 1 and then reads the parameters back with mode 1,
  // which refreshes the cached copy.
  EXPECT_EQ(traceLines(), (std::vector<std::string>{
                              "tk_gettapeparms(mode=16, rec=ptr)",
                              "tk_gettapeparms(mode=16, rec=ptr)",
                              "tk_settapeparms(mode=1, rec=ptr)",
                              "tk_gettapeparms(mode=1, rec=ptr)",
                          }));

  // The cached parameters were refreshed: handing them back keeps the title.
  std::memset(rec->DiscTitle, 0, sizeof rec->DiscTitle);
  // A null record sends the cached parameters. They still hold "Title" because of the read-back
  // above, even though rec's own copy was wiped.
  ASSERT_TRUE(tape.mf_SetParams(nullptr, &err_)) << err_.ErrorText;
  ASSERT_TRUE(tape.mf_GetParams(rec, &err_, KELN_MODE_OWN));
  EXPECT_STREQ(rec->DiscTitle, "Title");
  api_.mf_DeAllocateTapeParams(rec);
}

TEST_F(TapeTest, TapeWritesOnAClosedUnitMakeNoEngineCall) {
  CTape tape(&api_);
  // Each name is the engine call this method makes on an open unit. The trace stays empty because
  // none of them is reached.
  const std::pair<const char*, std::function<int()>> calls[] = {
      {"tk_writetape_vol", [&] { return tape.mf_WriteVolumeToTape("VOL", &err_); }},
      {"tk_writetape_ext", [&] { return tape.mf_WriteExtImageToTape("a.iso", 1, &err_); }},
      {"tk_writetape_ext", [&] { return tape.mf_WriteTrackListFileToTape("a.tl", &err_); }},
      {"tk_writetape_descr", [&] { return tape.mf_WriteTrackListToTape(nullptr, &err_); }},
      {"tk_cdtotape", [&] { return tape.mf_ConvertCDToTape("src", 0, &err_, 0); }},
      {"tk_cdtotape", [&] { return tape.mf_ConvertCDToTape(1, &err_, 0); }},
      {"tk_readtape", [&] { return tape.mf_ReadFiles("/tmp", &err_); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(call());
  }
  EXPECT_TRUE(traceLines().empty());
}

TEST_F(TapeTest, TapeWritesOnTheOpenUnitReachTheEngineWithTheirArguments) {
  CTape tape(&api_);
  openTape(tape);
  tape.mf_SetCommandMode(5);
  // This handle needs more than 32 bits, so the trace shows whether it is passed whole.
  const TKHandle source = 0x123456789abcull;
  struct Case {
    std::function<int()> call;
    const char* line;
  };
  // Passing 65537 (0x10001) reaches the engine as kind=1, the low 16 bits. A track-list file is
  // written as kind 12 through the same engine call.
  const Case cases[] = {
      {[&] { return tape.mf_WriteVolumeToTape("VOL", &err_); },
       "tk_writetape_vol(mode=5, name=\"VOL\")"},
      {[&] { return tape.mf_WriteExtImageToTape("a.iso", 65537, &err_); },
       "tk_writetape_ext(mode=5, file=\"a.iso\", kind=1)"},
      {[&] { return tape.mf_WriteTrackListFileToTape("a.tl", &err_); },
       "tk_writetape_ext(mode=5, file=\"a.tl\", kind=12)"},
      {[&] { return tape.mf_ConvertCDToTape("src", 1, &err_, source); }, nullptr},
      {[&] { return tape.mf_ConvertCDToTape(0, &err_, source); }, nullptr},
      {[&] { return tape.mf_ReadFiles("/out", &err_); }, "tk_readtape(mode=5, folder=\"/out\")"},
  };
  for (const Case& c : cases) {
    tk_trace_clear();
    err_ = TKError_t{};
    EXPECT_FALSE(c.call()) << "nothing of these exists to write or read";
    EXPECT_NE(+err_.ErrorCode, 0u) << "a failure says why";
    // Each method makes exactly one engine call even when it fails.
    ASSERT_EQ(traceLines().size(), 1u);
    if (c.line) {
      EXPECT_EQ(traceLines()[0], c.line);
    }
  }
  tk_trace_clear();
  EXPECT_FALSE(tape.mf_ConvertCDToTape("src", 1, &err_, source)) << "no recorder has that handle";
  EXPECT_FALSE(tape.mf_ConvertCDToTape(0, &err_, source));
  const std::string handle = std::to_string(source);
  // The name form passes fromDrive=0 with the name, and the drive form passes fromDrive=1 with an
  // empty name. The second argument of each becomes rwSubcode.
  EXPECT_EQ(
      traceLines(),
      (std::vector<std::string>{
          "tk_cdtotape(mode=5, fromDrive=0, name=\"src\", rwSubcode=1, source=" + handle + ")",
          "tk_cdtotape(mode=5, fromDrive=1, name=\"\", rwSubcode=0, source=" + handle + ")",
      }))
      << "the source recorder's handle is passed whole";
}

// These writes work without an open unit. Each trace line shows mode=1 and reserved=0, even though
// 77 is passed last.
TEST_F(TapeTest, DdpFolderWritesNeedNoOpenUnitAndPassZeroLast) {
  CTape tape(&api_);
  const TKHandle source = 0x123456789abcull;
  // None of these sources exists.
  EXPECT_FALSE(tape.mf_WriteVolumeToDDPDir("VOL", "/dst", "SET", &err_, 77));
  EXPECT_FALSE(tape.mf_WriteExtImageToDDPDir("a.iso", 3, "/dst", "SET", &err_, 77));
  EXPECT_FALSE(tape.mf_WriteTrackListFileToDDPDir("a.tl", "/dst", "SET", &err_, 77));
  EXPECT_FALSE(tape.mf_WriteTrackListToDDPDir(nullptr, "/dst", "SET", &err_, 77));
  // The error is reset here so that the code checked below comes from the conversion alone.
  err_ = TKError_t{};
  EXPECT_FALSE(tape.mf_ConvertCDToDDPDir("/dst", "SET", 1, &err_, source, 77));
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_BAD_HANDLE) << "no recorder is open under that handle";
  const std::string handle = std::to_string(source);
  EXPECT_EQ(
      traceLines(),
      (std::vector<std::string>{
          "tk_writeddpdir_vol(mode=1, name=\"VOL\", destination=\"/dst\", setName=\"SET\", "
          "reserved=0)",
          "tk_writeddpdir_ext(mode=1, file=\"a.iso\", kind=3, destination=\"/dst\", "
          "setName=\"SET\", reserved=0)",
          "tk_writeddpdir_ext(mode=1, file=\"a.tl\", kind=12, destination=\"/dst\", "
          "setName=\"SET\", reserved=0)",
          "tk_writeddpdir_descr(mode=1, descr=null, destination=\"/dst\", setName=\"SET\", "
          "reserved=0)",
          "tk_cdtoddpdir(mode=1, destination=\"/dst\", setName=\"SET\", reserved=0, rwSubcode=1, "
          "source=" +
              handle + ")",
      }));
}

TEST_F(TapeTest, ACopyKeepsItsOwnInterfaceBlock) {
  TKTapeParams_t* rec = nullptr;
  ASSERT_TRUE(api_.mf_AllocateTapeParams(&rec));
  // The copy is made on the heap so that it outlives the source, which is destroyed when its scope
  // ends.
  auto copy = std::make_unique<CTape>(&api_);
  {
    CTape source(&api_);
    openTape(source);
    *copy = source;
  }
  // The source is gone: the copy's cached parameters must not point into it.
  tagKelnDeviceInfo_t current{};
  ASSERT_TRUE(copy->mf_GetCurrentDrive(&current));
  EXPECT_EQ(+current.Target, 6);
  ASSERT_TRUE(copy->mf_GetParams(rec, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_TRUE(copy->mf_SetParams(nullptr, &err_)) << err_.ErrorText;
  // A copy-constructed object refers to the same engine unit. Closing through one closes it for
  // the other, so the second close fails with TK_ERR_TAPE_CLOSED.
  CTape constructed(*copy);
  EXPECT_TRUE(constructed.mf_CloseDrive(&err_, KELN_MODE_OWN)) << "a copy shares the open unit";
  EXPECT_FALSE(copy->mf_CloseDrive(&err_, KELN_MODE_OWN)) << "the engine closed it already";
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_TAPE_CLOSED);
  api_.mf_DeAllocateTapeParams(rec);
}

}  // namespace

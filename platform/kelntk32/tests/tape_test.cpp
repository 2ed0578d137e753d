// The tape unit: opened at the tape defaults' bus and target, one at a time,
// described and configured while open; a tape is a folder of the state.
#include "enginetest.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using keln::test::EngineInWorld;
using keln::test::field;

// Tests the engine's tape unit over the two tape devices that kTwoTapes describes. Tests open the
// unit with tk_inittape at the address the tape defaults hold, then check what tk_tapeunitinfo
// reports, which errors closed, repeated or refused opens give, and how parameters set on the open
// unit differ from the defaults. Only one unit is open at a time, tk_exittape closes it, and a
// restarted engine starts with none open. The device "second" has an open fault and an info fault,
// each firing once, so the first such call aimed at 2:5 fails and the next one succeeds.
const char* const kTwoTapes = R"(
[engine]
timescale = 0

[device first]
kind = 10
vendor = ACME
product = Tape One
revision = 1.0
address = 1:4:0
capabilities = 0x10001
sectorsizes = 0xb
blockfactors = 0x2

[device second]
kind = 10
vendor = ACME
product = Tape Two
address = 2:5:0
capabilities = 0xf100f1

[fault stuck]
op = open
target = second
code = 2100
text = The tape unit does not answer
times = 1

[fault unreadable]
op = info
target = second
times = 1
)";

// An engine started over kTwoTapes, with tape parameter records at hand.
class TapeUnit : public EngineInWorld {
 protected:
  // Hands kTwoTapes to EngineInWorld, so the engine starts over these devices and faults.
  TapeUnit() : EngineInWorld(kTwoTapes) {}
  // rec_ is allocated after the base SetUp and freed in TearDown before the base TearDown, the
  // reverse order.
  void SetUp() override {
    EngineInWorld::SetUp();
    ASSERT_NE(tk_allocate_tapeparams(&rec_), 0);
  }
  void TearDown() override {
    tk_free_tapeparams(rec_);
    EngineInWorld::TearDown();
  }

  // Points the tape defaults at bus:target.
  void aimDefaults(uint8_t bus, uint8_t target) {
    // Reads the stored defaults first, so only bus and target change and every other field, the
    // interface kind included, keeps its value.
    ASSERT_NE(tk_gettapedefaults(1, &err, rec_), 0) << err.ErrorText;
    rec_->Interface->BusID = bus;
    rec_->Interface->TargetID = target;
    ASSERT_NE(tk_settapedefaults(1, &err, rec_), 0) << err.ErrorText;
  }

  // A failed call counts only as a nonfatal expectation, so callers still compare the product
  // string it returns.
  std::string productOfOpenUnit() {
    TapeUnitInfo_t info{};
    EXPECT_NE(tk_tapeunitinfo(1, &err, &info), 0) << err.ErrorText;
    return info.Product;
  }

  TKTapeParams_t* rec_ = nullptr;
};

// No aimDefaults here: the defaults' own address reaches "first", whose vendor, revision and flag
// values kTwoTapes sets.
TEST_F(TapeUnit, OpensTheUnitAtTheDefaultsAddressAndDescribesIt) {
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  TapeUnitInfo_t info{};
  ASSERT_NE(tk_tapeunitinfo(1, &err, &info), 0) << err.ErrorText;
  EXPECT_STREQ(info.Vendor, "ACME");
  EXPECT_STREQ(info.Product, "Tape One");
  EXPECT_STREQ(info.Revision, "1.0");
  EXPECT_EQ(field(info.CapabilityFlags), 0x10001u);
  EXPECT_EQ(field(info.SectorSizeFlags), 0xbu);
  EXPECT_EQ(field(info.BlockFactorFlags), 0x2u);
  EXPECT_TRUE(std::filesystem::is_directory(
      std::filesystem::path(std::getenv("KELN_ENGINE_STATE")) / "tapes" / "first"))
      << "a tape is a folder of the engine's state";
}

TEST_F(TapeUnit, OneUnitAtATime) {
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  // Aiming the defaults elsewhere does not close the open unit, so the next open is refused.
  aimDefaults(2, 5);
  EXPECT_EQ(tk_inittape(1, &err, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_OPEN);
  EXPECT_EQ(productOfOpenUnit(), "Tape One") << "a refused open leaves the open unit as it was";
  ASSERT_NE(tk_exittape(1, &err), 0);
  // The unit was closed by the line above, so a second close has nothing to close.
  EXPECT_EQ(tk_exittape(1, &err), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_CLOSED);
}

TEST_F(TapeUnit, RefusedOpensLeaveTheUnitClosed) {
  struct Case {
    const char* name;
    uint8_t bus, target;
    uint32_t errorClass, code;
  };
  // 7:7 matches no device in kTwoTapes; 2:5 is "second", whose open fault sets class world and
  // code 2100.
  const Case cases[] = {
      {"no unit at the address", 7, 7, TK_CLASS_ENGINE, TK_ERR_TAPE_NOT_FOUND},
      {"a recorder's address is no tape unit", 0, 1, TK_CLASS_ENGINE, TK_ERR_TAPE_NOT_FOUND},
      {"injected open failure", 2, 5, TK_CLASS_WORLD, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    aimDefaults(c.bus, c.target);
    // Resetting err makes each case's class and code come from its own call only.
    err = TKError_t{};
    EXPECT_EQ(tk_inittape(1, &err, 0), 0);
    EXPECT_EQ(field(err.ErrorClass), c.errorClass);
    EXPECT_EQ(field(err.ErrorCode), c.code);
    TapeUnitInfo_t info{};
    EXPECT_EQ(tk_tapeunitinfo(1, &err, &info), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_CLOSED);
  }
}

// Bus 7 has no device in kTwoTapes, so a successful open shows that interface kind 0 ignores the
// address.
TEST_F(TapeUnit, InterfaceKindZeroOpensTheNullDeviceWhateverTheAddress) {
  ASSERT_NE(tk_gettapedefaults(1, &err, rec_), 0);
  rec_->Interface->InterfaceKind = 0;
  rec_->Interface->BusID = 7;
  ASSERT_NE(tk_settapedefaults(1, &err, rec_), 0);
  keln::test::LineSink::instance().clear();
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  EXPECT_EQ(keln::test::LineSink::instance().lines(),
            std::vector<std::string>{"Tape unit opened: KELN DDP Writer"});
  TapeUnitInfo_t info{};
  ASSERT_NE(tk_tapeunitinfo(1, &err, &info), 0) << err.ErrorText;
  EXPECT_STREQ(info.Product, "DDP Writer");
  // Masking checks only the two DDP bits, so other capability bits the null device sets do not
  // fail the test.
  EXPECT_EQ(field(info.CapabilityFlags) & 0x10001u, 0x10001u) << "DDP 1 and DDP 2";
  EXPECT_EQ(tk_inittape(1, &err, 0), 0) << "the null device is the one open unit";
  EXPECT_NE(tk_exittape(1, &err), 0);
}

TEST_F(TapeUnit, CallsOnAClosedUnitFail) {
  TapeUnitInfo_t info{};
  // Each call is a lambda over the fixture's err, info and rec_, so one loop checks every call for
  // a zero result, TK_ERR_TAPE_CLOSED and a text without function names.
  const std::pair<const char*, std::function<int()>> calls[] = {
      {"tk_exittape", [&] { return tk_exittape(1, &err); }},
      {"tk_tapeunitinfo", [&] { return tk_tapeunitinfo(1, &err, &info); }},
      {"tk_gettapeparms", [&] { return tk_gettapeparms(1, &err, rec_); }},
      {"tk_settapeparms", [&] { return tk_settapeparms(1, &err, rec_); }},
      {"tk_writetape_vol", [&] { return tk_writetape_vol(1, &err, "V"); }},
      {"tk_readtape", [&] { return tk_readtape(1, &err, "/tmp"); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    err = TKError_t{};
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_CLOSED);
    const std::string text = err.ErrorText;
    EXPECT_NE(text.find("no tape unit is open"), std::string::npos) << text;
    EXPECT_EQ(text.find("tk_"), std::string::npos) << text;
  }
}

TEST_F(TapeUnit, InjectedInformationFailureIsReported) {
  aimDefaults(2, 5);
  // This open uses up the open fault, which fires once.
  ASSERT_EQ(tk_inittape(1, &err, 0), 0);  // the open fault fires once
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  TapeUnitInfo_t info{};
  // The info fault also fires once, so the productOfOpenUnit call below succeeds.
  EXPECT_EQ(tk_tapeunitinfo(1, &err, &info), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INJECTED);
  EXPECT_EQ(productOfOpenUnit(), "Tape Two") << "the fault fires once";
}

TEST_F(TapeUnit, ParametersStartFromTheDefaultsAndStayWithTheOpenUnit) {
  ASSERT_NE(tk_gettapedefaults(1, &err, rec_), 0);
  std::strcpy(rec_->CustomerName, "Default customer");
  ASSERT_NE(tk_settapedefaults(1, &err, rec_), 0);
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;

  ASSERT_NE(tk_gettapeparms(1, &err, rec_), 0) << err.ErrorText;
  EXPECT_STREQ(rec_->CustomerName, "Default customer");
  std::strcpy(rec_->CustomerName, "Unit customer");
  rec_->CDMode1TrackBlockingFactor = 16;
  ASSERT_NE(tk_settapeparms(1, &err, rec_), 0) << err.ErrorText;

  // Clearing the name first means the next read must fill it from the unit.
  std::memset(rec_->CustomerName, 0, sizeof rec_->CustomerName);
  ASSERT_NE(tk_gettapeparms(1, &err, rec_), 0);
  EXPECT_STREQ(rec_->CustomerName, "Unit customer");
  EXPECT_EQ(field(rec_->CDMode1TrackBlockingFactor), 16);
  ASSERT_NE(tk_gettapedefaults(1, &err, rec_), 0);
  EXPECT_STREQ(rec_->CustomerName, "Default customer")
      << "the unit's parameters are not the defaults";

  // Closing and reopening drops the unit's parameters, so the reopened unit starts from the
  // defaults again.
  ASSERT_NE(tk_exittape(1, &err), 0);
  ASSERT_NE(tk_inittape(1, &err, 0), 0);
  ASSERT_NE(tk_gettapeparms(1, &err, rec_), 0);
  EXPECT_STREQ(rec_->CustomerName, "Default customer")
      << "a reopened unit starts from the defaults";
}

TEST_F(TapeUnit, ARecordWithoutItsInterfaceBlockIsRefused) {
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  // A zeroed record has a null Interface block; the calls refuse it, as they refuse null pointers,
  // with TK_ERR_INVALID_ARGUMENT.
  TKTapeParams_t bare{};
  EXPECT_EQ(tk_gettapeparms(1, &err, &bare), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tk_settapeparms(1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tk_tapeunitinfo(1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

TEST_F(TapeUnit, StoppingTheEngineClosesTheUnit) {
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  // Restarting closes the unit, so the next open succeeds and does not fail with TK_ERR_TAPE_OPEN.
  restartWith("");
  ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
}

}  // namespace

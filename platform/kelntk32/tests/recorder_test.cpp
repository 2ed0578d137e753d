// Recorders and readers: opening, information, parameters, the recorder
// command words, the tray and disc information.
#include "enginetest.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using keln::test::field;

// Three discs and five devices, with the recorder flags of burner checked verbatim by
// OpenTheDeviceTheDefaultsName. Burner (0:1:0) holds album, bd (0:2:0) holds movie, empty (0:3:0)
// holds nothing, and blank (0:4:0) holds blank-cdr. Box at 1:0:0 is a jukebox whose drives are
// burner and blank. Fault shy makes the first two information reads on bd fail with code 777.
const char* const kWorld = R"([engine]
timescale = 0

[disc blank-cdr]
medium = cd
type = r
capacity = 359847

[disc album]
medium = cd
type = rw
state = appendable
content = mixed
capacity = 333000
used = 9001
sessions = 2
tracks = 4
title = Greatest
performer = The Band
track.2.title = Opening
track.2.performer = Singer
track.2.isrc = USABC0912345
track.4.title = Closing

[disc movie]
medium = bd
type = rom
state = closed
content = data
capacity = 12219392
used = 8000000
layers = 2

[device burner]
kind = 102
vendor = ACME
product = Burner
revision = 1.5
drive = E:
address = 0:1:0
disc = album
testwrite = 1
burnproof = 1
writemethods = 0x7b11007f
readtracks = 0x17f00018f
tao = 7
multisession = 0xf1d
fixation = 0x303
erase = 3
speeds.cdr-write = 4 8 16
speeds.bdre-read = 2 4

[device bd]
kind = 140
vendor = OTHER
product = BD Burner
address = 0:2:0
disc = movie

[device empty]
kind = 0
vendor = READ
product = Empty Reader
address = 0:3:0

[device blank]
kind = 101
vendor = ACME
address = 0:4:0
disc = blank-cdr

[device box]
kind = 3
vendor = BOX
address = 1:0:0
writer = burner
drives = burner blank
slots = 6

[fault shy]
op = info
target = bd
code = 777
times = 2
)";

// A started engine over kWorld; opens devices by address.
class Recorders : public keln::test::EngineInWorld {
 protected:
  Recorders() : EngineInWorld(kWorld) {}
  // Lets a derived fixture start the engine over another world, as DiscStack does.
  explicit Recorders(const char* world) : EngineInWorld(world) {}
  void SetUp() override {
    EngineInWorld::SetUp();
    // The shared record is allocated only after the engine has started and is freed in TearDown
    // before the engine stops.
    ASSERT_NE(tk_allocate_recparams_ex(&rec), 0);
  }
  void TearDown() override {
    tk_free_recparams_ex(rec);
    EngineInWorld::TearDown();
  }

  // Names bus:target in the recorder defaults, then opens it.
  TKHandle open(uint8_t bus, uint8_t target) {
    // Updates the stored defaults as a side effect, so later argument-less INITCDR calls see the
    // last address opened.
    EXPECT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0);
    rec->Interface->BusID = bus;
    rec->Interface->TargetID = target;
    EXPECT_NE(tk_setcdrdefaults_ex(1, &err, rec), 0);
    // Returns 0 with err set and records no failure, so tests can use it to check refusals.
    return tk_initcdr(1, &err, 0);
  }

  TKHandle openOrFail(uint8_t bus, uint8_t target) {
    TKHandle h = open(bus, target);
    EXPECT_NE(h, 0u) << err.ErrorText;
    return h;
  }

  // Scratch record shared by every get and set in a test; each get overwrites it.
  RecParamsEx_t* rec = nullptr;
};

TEST_F(Recorders, OpenTheDeviceTheDefaultsName) {
  TKHandle burner = openOrFail(0, 1);
  TKHandle bd = openOrFail(0, 2);
  EXPECT_NE(burner, bd);
  RecorderInfoEx_t info{};
  ASSERT_NE(tk_recorderinfo_ex(1, &err, 0, &info, burner), 0) << err.ErrorText;
  EXPECT_STREQ(info.Product, "Burner");
  EXPECT_STREQ(info.Revision, "1.5");
  EXPECT_STREQ(info.DriveLetter, "E:");
  EXPECT_EQ(field(info.WriteMethodFlags), 0x7b11007fu);
  EXPECT_EQ(field(info.ReadTrackFlags), 0x17f00018fu);
  EXPECT_EQ(field(info.TestWrite), 1u);
  EXPECT_EQ(field(info.BurnProofCapability), 1);
  EXPECT_EQ(field(info.TAOWriteTrackFlags), 7);
  EXPECT_EQ(field(info.MultiSessionFlags), 0xf1du);
  EXPECT_EQ(field(info.ManualFixationFlags), 0x303);
  EXPECT_EQ(field(info.EraseFlags), 3);
  // The speed lists end with a 0: "4 8 16" gives 16 at index 2 and 0 at index 3.
  EXPECT_EQ(field(info.SpeedLists[TK_SPEEDS_CDR_WRITE][2]), 16);
  EXPECT_EQ(field(info.SpeedLists[TK_SPEEDS_CDR_WRITE][3]), 0);
  EXPECT_EQ(field(info.SpeedLists[TK_SPEEDS_BDRE_READ][1]), 4);
  // The world names no CD read speeds, so that list is empty from its first entry.
  EXPECT_EQ(field(info.SpeedLists[TK_SPEEDS_CD_READ][0]), 0);

  EXPECT_NE(tk_exitcdr(1, &err, burner), 0);
  // A handle is valid only until its first tk_exitcdr.
  EXPECT_EQ(tk_exitcdr(1, &err, burner), 0) << "closed twice";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);
}

TEST_F(Recorders, NothingOrNoRecorderAtTheAddressFails) {
  EXPECT_EQ(open(9, 9), 0u);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
  // A jukebox sits at 1:0, but it is no recorder, so it is refused with the same code as an empty
  // address.
  EXPECT_EQ(open(1, 0), 0u) << "a jukebox";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
}

TEST_F(Recorders, HandleZeroAndStaleHandlesFailEveryCall) {
  TKHandle stale = openOrFail(0, 1);
  ASSERT_NE(tk_exitcdr(1, &err, stale), 0);
  RecorderInfoEx_t info{};
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  const std::function<int(TKHandle)> calls[] = {
      [&](TKHandle h) { return tk_exitcdr(1, &err, h); },
      [&](TKHandle h) { return tk_recorderinfo_ex(1, &err, 0, &info, h); },
      [&](TKHandle h) { return tk_getcdrparms_ex(1, &err, rec, h); },
      [&](TKHandle h) { return tk_setcdrparms_ex(1, &err, rec, h); },
      [&](TKHandle h) { return tk_eject(1, &err, h); },
      [&](TKHandle h) { return tk_retract(1, &err, h); },
      [&](TKHandle h) { return tk_discinfo_ex(1, &err, disc.get(), 0, h); },
      [&](TKHandle h) { return ParseCommandHandle("SETCDRPARMS Fixation TRUE", 1, &err, 0, h); },
  };
  // Every call runs with handle 0 and with a closed handle, and each must refuse both with
  // BAD_HANDLE.
  for (TKHandle h : {TKHandle{0}, stale}) {
    for (std::size_t i = 0; i < std::size(calls); ++i) {
      SCOPED_TRACE(i);
      // Reset per call so that a code left by an earlier call cannot pass the check.
      err = TKError_t{};
      EXPECT_EQ(calls[i](h), 0);
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);
    }
  }
}

TEST_F(Recorders, TheWorldsInfoFaultFailsInformationReads) {
  TKHandle bd = openOrFail(0, 2);
  RecorderInfoEx_t info{};
  // Both kinds of information read draw on the same fault: recorder information takes its first
  // firing and disc information its second, so the third read succeeds.
  EXPECT_EQ(tk_recorderinfo_ex(1, &err, 0, &info, bd), 0);
  EXPECT_EQ(field(err.ErrorCode), 777u);
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  EXPECT_EQ(tk_discinfo_ex(1, &err, disc.get(), 0, bd), 0);
  EXPECT_EQ(field(err.ErrorCode), 777u);
  EXPECT_NE(tk_recorderinfo_ex(1, &err, 0, &info, bd), 0) << "the fault fires twice";
}

TEST_F(Recorders, EachDeviceKeepsItsOwnParameters) {
  TKHandle burner = openOrFail(0, 1);
  TKHandle blank = openOrFail(0, 4);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, burner), 0);
  EXPECT_EQ(field(rec->Interface->TargetID), 1);
  // Burner is the box's first drive and blank its second; the box's 6 slots come from the world.
  EXPECT_EQ(field(rec->MediumChanger->DriveNrInMediumChanger), 1);
  EXPECT_EQ(field(rec->MediumChanger->NrOfSlotsInitialized), 6);
  rec->WriteCDRSpeed = 16;
  rec->Interface->SCSIBufferSize = 12345;
  ASSERT_NE(tk_setcdrparms_ex(1, &err, rec, burner), 0);

  // Reading blank after changing burner shows speed 0, so one device's settings do not leak into
  // another's.
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, blank), 0);
  EXPECT_EQ(field(rec->WriteCDRSpeed), 0);
  EXPECT_EQ(field(rec->Interface->TargetID), 4);
  EXPECT_EQ(field(rec->MediumChanger->DriveNrInMediumChanger), 2);

  // Reopening the device finds what it kept.
  ASSERT_NE(tk_exitcdr(1, &err, burner), 0);
  // After a close and reopen the settings are still there, so they belong to the device rather
  // than to the handle.
  burner = openOrFail(0, 1);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, burner), 0);
  EXPECT_EQ(field(rec->WriteCDRSpeed), 16);
  EXPECT_EQ(field(rec->Interface->SCSIBufferSize), 12345u);

  // A value-initialised record has no sub-records behind its pointers, and the get refuses it
  // instead of filling it.
  RecParamsEx_t noBlocks{};
  EXPECT_EQ(tk_getcdrparms_ex(1, &err, &noBlocks, burner), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

TEST_F(Recorders, SetCdrParmsTakesEveryKeyOfTheSetters) {
  TKHandle h = openOrFail(0, 1);
  struct Case {
    const char* line;
    // Reads back the record field that the line's key should have set.
    std::function<uint32_t(const RecParamsEx_t&)> field;
    uint32_t expected;
  };
  // Each line is applied and read back in turn on one device. NrOfCopiesToWrite is the key for the
  // NrOfCopies field. 65535 is the top of the accepted range. The last row shows that word and key
  // are matched in any case.
  const Case cases[] = {
      {"SETCDRPARMS WriteEnable FALSE", [](auto& r) { return r.WriteEnable; }, 0},
      {"SETCDRPARMS WriteMethodCD 2", [](auto& r) { return r.WriteMethodCD; }, 2},
      {"SETCDRPARMS WriteMethodDVD 5", [](auto& r) { return r.WriteMethodDVD; }, 5},
      {"SETCDRPARMS WriteCDRSpeed 16", [](auto& r) { return r.WriteCDRSpeed; }, 16},
      {"SETCDRPARMS WriteCDRWSpeed 10", [](auto& r) { return r.WriteCDRWSpeed; }, 10},
      {"SETCDRPARMS WriteDVDRSpeed 8", [](auto& r) { return r.WriteDVDRSpeed; }, 8},
      {"SETCDRPARMS WriteDVDRWSpeed 4", [](auto& r) { return r.WriteDVDRWSpeed; }, 4},
      {"SETCDRPARMS ReadCDSpeedData 40", [](auto& r) { return r.ReadCDSpeedData; }, 40},
      {"SETCDRPARMS ReadCDRWSpeedData 24", [](auto& r) { return r.ReadCDRWSpeedData; }, 24},
      {"SETCDRPARMS ReadCDSpeedAudio 8", [](auto& r) { return r.ReadCDSpeedAudio; }, 8},
      {"SETCDRPARMS ReadCDRWSpeedAudio 3", [](auto& r) { return r.ReadCDRWSpeedAudio; }, 3},
      {"SETCDRPARMS ReadDVDSpeed 12", [](auto& r) { return r.ReadDVDSpeed; }, 12},
      {"SETCDRPARMS ReadDVDRWSpeed 6", [](auto& r) { return r.ReadDVDRWSpeed; }, 6},
      {"SETCDRPARMS VerifyAfterWrite TRUE", [](auto& r) { return r.VerifyAfterWrite; }, 1},
      {"SETCDRPARMS EjectAfterWrite TRUE", [](auto& r) { return r.EjectAfterWrite; }, 1},
      {"SETCDRPARMS Fixation FALSE", [](auto& r) { return r.Fixation; }, 0},
      {"SETCDRPARMS AllowDiscOverflow TRUE", [](auto& r) { return r.AllowDiscOverflow; }, 1},
      {"SETCDRPARMS WriteBurnProof FALSE", [](auto& r) { return r.WriteBurnProof; }, 0},
      {"SETCDRPARMS NrOfCopiesToWrite 7", [](auto& r) { return r.NrOfCopies; }, 7},
      {"SETCDRPARMS DiscInfoRetries 9", [](auto& r) { return r.DiscInfoRetries; }, 9},
      {"SETCDRPARMS ScanIndexes TRUE", [](auto& r) { return r.ScanIndexes; }, 1},
      {"SETCDRPARMS ScanIndexCheckCRC TRUE", [](auto& r) { return r.ScanIndexCheckCRC; }, 1},
      {"SETCDRPARMS ScanIndexCheckATime TRUE", [](auto& r) { return r.ScanIndexCheckATime; }, 1},
      {"SETCDRPARMS CorrectPostgap TRUE", [](auto& r) { return r.CorrectPostgap; }, 1},
      {"SETCDRPARMS C2ReadErrorRetries 65535", [](auto& r) { return r.C2ReadErrorRetries; }, 65535},
      {"setcdrparms writecdrspeed 32", [](auto& r) { return r.WriteCDRSpeed; }, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_NE(ParseCommandHandle(c.line, 1, &err, 0, h), 0) << err.ErrorText;
    ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0);
    EXPECT_EQ(c.field(*rec), c.expected);
  }
}

TEST_F(Recorders, MultiSessionCdSwitchesOnlyItsBit) {
  TKHandle h = openOrFail(0, 1);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0);
  // Start from 0x6 so that both setting and clearing bit 0 can be seen to leave the other bits
  // alone: 0x6 | 1 = 0x7, then back to 0x6.
  rec->MultiSessionCD = 0x6;
  ASSERT_NE(tk_setcdrparms_ex(1, &err, rec, h), 0);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0);
  EXPECT_EQ(field(rec->MultiSessionCD), 0x7u);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD FALSE", 1, &err, 0, h), 0);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0);
  EXPECT_EQ(field(rec->MultiSessionCD), 0x6u);
}

TEST_F(Recorders, SetCdrParmsRefusesWhatItCannotTakeAndChangesNothing) {
  TKHandle h = openOrFail(0, 1);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0);
  const RecParamsEx_t before = *rec;
  struct Case {
    const char* line;
    const char* words;
  };
  // The field name NrOfCopies is not a key; the key is NrOfCopiesToWrite. A key needs exactly one
  // value. Numbers must be decimal from 0 to 65535. Write methods run from 1 to 5. Booleans take
  // only TRUE or FALSE.
  const Case cases[] = {
      {"SETCDRPARMS NrOfCopies 2", "unknown key \"NrOfCopies\""},
      {"SETCDRPARMS WriteCDRSpeed", "needs a key and a value"},
      {"SETCDRPARMS WriteCDRSpeed 16 32", "needs a key and a value"},
      {"SETCDRPARMS WriteCDRSpeed fast", "a decimal number from 0 to 65535"},
      {"SETCDRPARMS WriteCDRSpeed 65536", "a decimal number from 0 to 65535"},
      {"SETCDRPARMS WriteCDRSpeed -1", "a decimal number"},
      {"SETCDRPARMS WriteMethodCD 0", "a write method from 1 to 5"},
      {"SETCDRPARMS WriteMethodCD 6", "a write method from 1 to 5"},
      {"SETCDRPARMS Fixation YES", "TRUE or FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    err = TKError_t{};
    EXPECT_EQ(ParseCommandHandle(c.line, 1, &err, 0, h), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
    EXPECT_NE(std::string(err.ErrorText).find(c.words), std::string::npos) << err.ErrorText;
  }
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0);
  // The byte comparison covers the top-level record, including its sub-record pointers, which are
  // unchanged because the same record is reused; the contents behind those pointers are not
  // compared.
  EXPECT_EQ(std::memcmp(&before, rec, sizeof before), 0);
}

TEST_F(Recorders, InitCdrPreparesTheRecorderOfABatch) {
  // ParseCommand's record names the recorder, as the program sends it.
  ASSERT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0);
  rec->Interface->BusID = 0;
  rec->Interface->TargetID = 4;
  // INITCDR given the record opens 0:4 (blank), and the batch that follows applies its SETCDRPARMS
  // to that recorder.
  ASSERT_NE(ParseCommand("INITCDR", 1, &err, rec), 0) << err.ErrorText;
  auto dir = keln::test::freshFolder("batch");
  keln::test::writeFile(dir / "run.kbf", "SETCDRPARMS WriteCDRSpeed 24\n");
  ASSERT_NE(tk_batch(1, &err, (dir / "run.kbf").c_str(), 0), 0) << err.ErrorText;
  // A caller that passes handle 0 explicitly means no recorder.
  EXPECT_EQ(ParseCommandHandle("SETCDRPARMS WriteCDRSpeed 4", 1, &err, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);
  ASSERT_NE(ParseCommand("EXITCDR", 1, &err, nullptr), 0) << err.ErrorText;
  // The first EXITCDR closed the recorder INITCDR opened, so the second one has nothing to close.
  EXPECT_EQ(ParseCommand("EXITCDR", 1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);

  TKHandle blank = openOrFail(0, 4);
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, blank), 0);
  // Blank kept the speed of 24 that the batch set.
  EXPECT_EQ(field(rec->WriteCDRSpeed), 24);

  // Without a record INITCDR opens what the defaults name (0:4 still).
  ASSERT_NE(ParseCommand("INITCDR", 1, &err, nullptr), 0) << err.ErrorText;
  // A command with no handle goes to the recorder the last INITCDR opened, which is blank, as the
  // read-back through blank shows.
  ASSERT_NE(ParseCommand("SETCDRPARMS WriteCDRSpeed 8", 1, &err, nullptr), 0) << err.ErrorText;
  ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, blank), 0);
  EXPECT_EQ(field(rec->WriteCDRSpeed), 8);
}

// INITCDR opens the recorder it names; without a name, the one the host
// chose (its user's selection), never another: a host that chose none gets
// a refusal, not the recorder the defaults last named.
TEST_F(Recorders, InitCdrOpensTheNamedOrTheChosenRecorderAndNoOther) {
  // Runs one command line with a cleared line sink. It returns "failed: " plus the error text on
  // refusal. Otherwise it returns the text after " at " in the last "Recorder opened" line, or an
  // empty string if no such line appeared.
  auto openedBy = [&](const char* line) -> std::string {
    keln::test::LineSink::instance().clear();
    err = TKError_t{};
    if (!ParseCommand(line, 1, &err, nullptr))
      return std::string("failed: ") + err.ErrorText;
    std::string opened;
    for (const std::string& l : keln::test::LineSink::instance().lines())
      if (l.rfind("Recorder opened", 0) == 0)
        opened = l.substr(l.rfind(" at ") + 4);
    return opened;
  };
  // The defaults name 0:4 until a host chooses.
  ASSERT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0);
  rec->Interface->BusID = 0;
  rec->Interface->TargetID = 4;
  ASSERT_NE(tk_setcdrdefaults_ex(1, &err, rec), 0);
  EXPECT_EQ(openedBy("INITCDR"), "0:4:0");
  EXPECT_EQ(openedBy("INITCDR 0:2"), "0:2:0");
  // "e" matches burner's drive text "E:" regardless of case and without the colon.
  EXPECT_EQ(openedBy("INITCDR e"), "0:1:0") << "its drive text, in any case";
  EXPECT_EQ(openedBy("INITCDR E:"), "0:1:0");
  EXPECT_NE(openedBy("INITCDR 7:7").find("no recorder or reader at 7:7"), std::string::npos);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
  EXPECT_NE(openedBy("INITCDR Z:").find("no recorder \"Z:\""), std::string::npos);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
  // A second name after the first is refused.
  EXPECT_NE(openedBy("INITCDR E: F:").find("takes at most the recorder"), std::string::npos);

  const tagKelnDeviceInfo_t bd{11, 0, 2, 0};
  // After this choice, a bare INITCDR opens 0:2:0 instead of what the defaults name.
  ASSERT_NE(tk_setcommandrecorder(1, &err, &bd), 0) << err.ErrorText;
  EXPECT_EQ(openedBy("INITCDR"), "0:2:0") << "the chosen one, not the defaults' 0:4";
  EXPECT_EQ(openedBy("INITCDR 0:1"), "0:1:0") << "a name still wins";
  const tagKelnDeviceInfo_t jukebox{3, 1, 0, 0};
  // The engine refuses this choice with NO_RECORDER, and the earlier choice remains in force.
  EXPECT_EQ(tk_setcommandrecorder(1, &err, &jukebox), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
  EXPECT_EQ(openedBy("INITCDR"), "0:2:0") << "a refused choice changes nothing";

  // Passing null clears the choice; a bare INITCDR is then refused, while a named one still works.
  ASSERT_NE(tk_setcommandrecorder(1, &err, nullptr), 0) << err.ErrorText;
  EXPECT_NE(openedBy("INITCDR").find("no recorder is selected"), std::string::npos);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
  EXPECT_EQ(openedBy("INITCDR 0:2"), "0:2:0");
  ASSERT_NE(ParseCommand("EXITCDR", 1, &err, nullptr), 0) << err.ErrorText;
}

// --- tray and disc information

class Discs : public Recorders {
 protected:
  void SetUp() override {
    Recorders::SetUp();
    // A fresh disc record for every test.
    info = std::make_unique<TKDiscInfoEx_t>();
  }
  std::unique_ptr<TKDiscInfoEx_t> info;
};

TEST_F(Discs, ABlankDisc) {
  TKHandle h = openOrFail(0, 4);
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, h), 0) << err.ErrorText;
  EXPECT_EQ(field(info->discKind), 1u);
  // A blank disc is writable from sector 0, and its lead-out equals its capacity.
  EXPECT_EQ(field(info->firstWritable), 0);
  EXPECT_EQ(field(info->leadOut), 359847);
  EXPECT_EQ(field(info->sessionCount), 0);
  EXPECT_EQ(field(info->trackCount), 0);
  EXPECT_EQ(field(info->mediaFlags), uint64_t{TK_MEDIA_LO_CD});
  EXPECT_EQ(field(info->fileSystems), 0u);
}

TEST_F(Discs, AnAppendableMixedDiscWithItsSessionsTracksAndTexts) {
  TKHandle h = openOrFail(0, 1);
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, h), 0) << err.ErrorText;
  // Album's 9001 used sectors set both the first writable sector and the lead-out.
  EXPECT_EQ(field(info->firstWritable), 9001);
  EXPECT_EQ(field(info->leadOut), 9001) << "where the last session's tracks end";
  EXPECT_EQ(field(info->mediumCapacity), 333000u);
  EXPECT_EQ(field(info->mediaFlags), uint64_t{TK_MEDIA_LO_CD | TK_MEDIA_LO_APPENDABLE |
                                              TK_MEDIA_LO_ERASABLE | TK_MEDIA_LO_CDTEXT});
  // The world's data track is an empty ISO 9660 image with Joliet and Rock
  // Ridge.
  EXPECT_EQ(field(info->fileSystems),
            uint64_t{TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_ROCK_RIDGE | TK_FS_CDDA});
  ASSERT_EQ(field(info->sessionCount), 2);
  ASSERT_EQ(field(info->trackCount), 4);
  // Sessions and tracks are indexed from 1.
  EXPECT_EQ(field(info->sessions[1].firstTrack), 1);
  EXPECT_EQ(field(info->sessions[1].lastTrack), 1);
  EXPECT_EQ(field(info->sessions[2].firstTrack), 2);
  EXPECT_EQ(field(info->sessions[2].lastTrack), 4);
  EXPECT_EQ(field(info->sessions[2].startSector), 2250u);
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_DATA1);
  int32_t total = 0;
  // Each track must start where the previous one ended, counting from 0, and the lengths must add
  // up to the 9001 sectors used.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    if (n > 1) {
      EXPECT_EQ(field(info->tracks[n].trackMode), TK_MODE_AUDIO);
    }
    EXPECT_EQ(field(info->tracks[n].startSector), total);
    total += field(info->tracks[n].length);
  }
  EXPECT_EQ(total, 9001);
  // Without flags 2 and 16 no ISRC and no CD-Text.
  EXPECT_STREQ(info->tracks[2].isrc, "");
  EXPECT_STREQ(info->tracks[2].title, "");
  EXPECT_STREQ(info->discCdText[0], "");

  // Flags 2 and 16 each fill only their own part. The flag-2 read gives the ISRC and no titles,
  // and the flag-16 read gives the texts and an empty ISRC, so nothing carries over from the
  // previous read.
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 2, h), 0);
  EXPECT_STREQ(info->tracks[2].isrc, "USABC0912345");
  EXPECT_STREQ(info->tracks[2].title, "");

  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 16, h), 0);
  EXPECT_STREQ(info->tracks[2].isrc, "");
  EXPECT_STREQ(info->discCdText[0], "Greatest");
  EXPECT_STREQ(info->discCdText[1], "The Band");
  EXPECT_STREQ(info->tracks[2].title, "Opening");
  EXPECT_STREQ(info->tracks[2].performer, "Singer");
  EXPECT_STREQ(info->tracks[4].title, "Closing");
}

TEST_F(Discs, AClosedDualLayerBluRay) {
  TKHandle h = openOrFail(0, 2);
  // The world's info fault fires twice first.
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, h), 0);
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, h), 0);
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, h), 0) << err.ErrorText;
  // A closed disc has no writable sector and reports -1.
  EXPECT_EQ(field(info->firstWritable), -1);
  EXPECT_EQ(field(info->layerCount), 2);
  // The BD flag lives in the high 32 bits of mediaFlags.
  EXPECT_EQ(field(info->mediaFlags), uint64_t{TK_MEDIA_HI_BD_ROM} << 32);
  EXPECT_EQ(field(info->fileSystems), uint64_t{TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_ROCK_RIDGE});
  EXPECT_EQ(field(info->trackCount), 1);
  EXPECT_EQ(field(info->tracks[1].length), 8000000);
}

TEST_F(Discs, AnEmptyDriveOrAnOpenTrayHasNoDisc) {
  TKHandle empty = openOrFail(0, 3);
  // Filling the record with 0x5A first shows that the failing read clears it.
  std::memset(info.get(), 0x5A, sizeof *info);
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, empty), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_DISC);
  EXPECT_EQ(field(info->leadOut), 0) << "nothing of an earlier answer stays";
  // The device is named as the device table shows it, not by the world's id.
  EXPECT_EQ(std::string(err.ErrorText), "Reading the disc: no disc in READ Empty Reader");

  TKHandle h = openOrFail(0, 4);
  ASSERT_NE(tk_eject(1, &err, h), 0);
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_DISC);
  EXPECT_NE(std::string(err.ErrorText).find("tray"), std::string::npos) << err.ErrorText;
  // The tray belongs to the drive, not to the handle.
  TKHandle again = openOrFail(0, 4);
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, again), 0);
  ASSERT_NE(tk_retract(1, &err, h), 0);
  EXPECT_NE(tk_discinfo_ex(1, &err, info.get(), 0, again), 0) << err.ErrorText;
  EXPECT_EQ(field(info->discKind), 1u);
}

// --- swapping discs: a drive's stack

const char* const kStackWorld = R"([engine]
timescale = 0

[disc used-rw]
medium = cd
type = rw
state = closed
content = data
capacity = 359847
used = 5000

[disc blank-1]
medium = cd
capacity = 359847

[disc blank-2]
medium = dvd
capacity = 2295104

[device swapper]
kind = 102
vendor = ACME
address = 0:1:0
disc = used-rw
stack = blank-1 blank-2

[device shelf]
kind = 102
vendor = ACME
address = 0:2:0
stack = blank-2x

[disc blank-2x]
medium = cd
capacity = 1000

# A drive with discs of every kind beside it, told apart by their capacities.
[device picker]
kind = 140
vendor = ACME
address = 0:3:0
disc = cd-loaded
stack = cd-blank dvd-small dvd-append dvd-rw dvd-blank

[disc cd-loaded]
medium = cd
capacity = 300000

[disc cd-blank]
medium = cd
capacity = 359847

[disc dvd-small]
medium = dvd
capacity = 1000

[disc dvd-append]
medium = dvd
state = appendable
content = data
capacity = 2295104
used = 1000

[disc dvd-rw]
medium = dvd
type = rw
state = closed
content = data
capacity = 1800000
used = 5000

[disc dvd-blank]
medium = dvd
capacity = 1500000
)";

class DiscStack : public Recorders {
 protected:
  DiscStack() : Recorders(kStackWorld) {}
  // Each test starts from the world's stacks, whatever an earlier one swapped.
  void SetUp() override {
    // Tray and stack state is kept in this file across restarts (see
    // TheSwappedDiscsAndAnOpenTrayOutlastARestart), so it is removed before the engine starts.
    std::filesystem::remove(keln::test::sandboxRoot() / "engine-state" / "trays.state");
    Recorders::SetUp();
  }

  // The capacity of the loaded disc, which tells the world's discs apart;
  // 0 with no disc.
  int32_t loaded(TKHandle h) {
    // Any failed read counts as 0, including an open tray or no disc.
    auto info = std::make_unique<TKDiscInfoEx_t>();
    TKError_t e{};
    return tk_discinfo_ex(1, &e, info.get(), 0, h) ? int32_t(field(info->mediumCapacity)) : 0;
  }
  // Closing the tray is what loads the next disc from the stack.
  void swap(TKHandle h) {
    ASSERT_NE(tk_eject(1, &err, h), 0) << err.ErrorText;
    ASSERT_NE(tk_retract(1, &err, h), 0) << err.ErrorText;
  }
};

// Used-rw and blank-1 share the capacity 359847, so firstWritable tells them apart: -1 for the
// closed used-rw and 0 for blank-1. The order traced is used-rw, then blank-1, then blank-2
// (2295104), then used-rw again.
TEST_F(DiscStack, OpeningAndClosingTheTrayLoadsTheNextDiscInTurn) {
  TKHandle h = openOrFail(0, 1);
  EXPECT_EQ(loaded(h), 359847);
  // Closing a tray that was shut changes nothing.
  ASSERT_NE(tk_retract(1, &err, h), 0);
  auto info = std::make_unique<TKDiscInfoEx_t>();
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, h), 0);
  EXPECT_EQ(field(info->firstWritable), -1) << "still the closed rewritable disc";

  keln::test::LineSink::instance().clear();
  swap(h);
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, h), 0);
  EXPECT_EQ(field(info->firstWritable), 0) << "a blank CD came in";
  // The log says what came in and where, in the words of the device table.
  EXPECT_EQ(keln::test::LineSink::instance().lines(),
            (std::vector<std::string>{"ACME: tray opened", "ACME: tray closed",
                                      "ACME: a blank CD-R was loaded"}));
  swap(h);
  EXPECT_EQ(loaded(h), 2295104);
  // The discs taken out wait at the back: the first comes round again.
  swap(h);
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, h), 0);
  EXPECT_EQ(field(info->firstWritable), -1);

  // An empty drive with a stack loads its first disc.
  TKHandle shelf = openOrFail(0, 2);
  EXPECT_EQ(loaded(shelf), 0);
  swap(shelf);
  EXPECT_EQ(loaded(shelf), 1000);
}

// Asked for a DVD, a drive whose stack starts with a blank CD-R once loaded
// the CD-R, and the write asked again: the stack now gives the disc the
// write needs, where it holds one.
TEST_F(DiscStack, AWishedDiscComesInInsteadOfTheFrontOne) {
  struct Case {
    const char* name;
    uint32_t medium;  // 0: no wish
    uint32_t sectors;
    int32_t loaded;  // capacity of the disc that comes in
  };
  // Picker starts loaded with cd-loaded (300000). The 1100000 case skips dvd-small (1000) for
  // dvd-blank (1500000) ahead of the rewritable and appendable discs. The 1600000 case has no
  // blank DVD large enough, so it takes dvd-rw (1800000). The 1900000 case fits only dvd-append's
  // 2294104 free sectors. The 2295000 case fits no DVD, so the front disc comes in.
  const Case cases[] = {
      {"no wish: the front one", 0, 0, 359847},
      {"the first blank DVD", PRJ_MEDIA_DVD, 0, 1000},
      {"a blank DVD with room before a rewritable or appendable one", PRJ_MEDIA_DVD, 1100000,
       1500000},
      {"no blank DVD with room: the rewritable one", PRJ_MEDIA_DVD, 1600000, 1800000},
      {"only the appendable one has room after its session", PRJ_MEDIA_DVD, 1900000, 2295104},
      {"no DVD has room: the front one", PRJ_MEDIA_DVD, 2295000, 359847},
      {"no Blu-ray disc in the stack: the front one", PRJ_MEDIA_BD, 0, 359847},
      {"a CD", PRJ_MEDIA_CD, 0, 359847},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts over from the world's stack: the saved trays are removed and the engine
    // restarts.
    std::filesystem::remove(keln::test::sandboxRoot() / "engine-state" / "trays.state");
    restartWith("");
    TKHandle h = openOrFail(0, 3);
    ASSERT_EQ(loaded(h), 300000);
    if (c.medium) {
      ASSERT_NE(tk_setwanteddisc(1, &err, c.medium, c.sectors, h), 0) << err.ErrorText;
    }
    swap(h);
    EXPECT_EQ(loaded(h), c.loaded);
  }
}

TEST_F(DiscStack, AWishHoldsForOneLoadAndCanBeWithdrawn) {
  TKHandle h = openOrFail(0, 3);
  ASSERT_NE(tk_setwanteddisc(1, &err, PRJ_MEDIA_DVD, 1100000, h), 0) << err.ErrorText;
  swap(h);
  // The wish loads dvd-blank, and cd-loaded goes to the back. The next swap, with no wish, takes
  // the front cd-blank (359847). Withdrawing the wish with PRJ_MEDIA_NOT_SET then leaves dvd-small
  // (1000) at the front.
  EXPECT_EQ(loaded(h), 1500000);
  // The rest keep their order; the disc taken out waits at the back.
  swap(h);
  EXPECT_EQ(loaded(h), 359847);
  ASSERT_NE(tk_setwanteddisc(1, &err, PRJ_MEDIA_DVD, 0, h), 0);
  ASSERT_NE(tk_setwanteddisc(1, &err, PRJ_MEDIA_NOT_SET, 0, h), 0);
  swap(h);
  EXPECT_EQ(loaded(h), 1000) << "withdrawn: the front one";

  // A medium value of 5 is refused.
  EXPECT_EQ(tk_setwanteddisc(1, &err, 5, 0, h), 0);
  EXPECT_EQ(err.ErrorCode, TK_ERR_INVALID_ARGUMENT);
}

TEST_F(DiscStack, TheSwappedDiscsAndAnOpenTrayOutlastARestart) {
  TKHandle h = openOrFail(0, 1);
  // After two swaps the swapper holds blank-2, with used-rw then blank-1 waiting. The restart must
  // keep both that and shelf's open tray, and the next swap brings used-rw.
  swap(h);
  swap(h);
  TKHandle shelf = openOrFail(0, 2);
  ASSERT_NE(tk_eject(1, &err, shelf), 0);
  restartWith("");
  h = openOrFail(0, 1);
  EXPECT_EQ(loaded(h), 2295104);
  shelf = openOrFail(0, 2);
  EXPECT_EQ(loaded(shelf), 0) << "its tray is still open";
  ASSERT_NE(tk_retract(1, &err, shelf), 0);
  EXPECT_EQ(loaded(shelf), 1000);
  swap(h);
  EXPECT_EQ(loaded(h), 359847) << "the stack kept its order";
}

}  // namespace

namespace {

// Device workers and the GUI thread use recorders at the same time; the
// engine's state stays consistent under its lock.
TEST_F(Recorders, RecordersMayBeUsedFromSeveralThreads) {
  TKHandle burner = openOrFail(0, 1);
  TKHandle blank = openOrFail(0, 4);
  // Each thread uses its own error record, parameter record and disc record, on its own device,
  // with its own speed. A read-back that shows the other thread's speed counts as a failure. The
  // disc read is made for its concurrent load, and its result is not counted.
  auto work = [](TKHandle h, int speed) {
    TKError_t e{};
    auto info = std::make_unique<TKDiscInfoEx_t>();
    RecParamsEx_t* r = nullptr;
    tk_allocate_recparams_ex(&r);
    const std::string line = "SETCDRPARMS WriteCDRSpeed " + std::to_string(speed);
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
      failures += ParseCommandHandle(line.c_str(), 1, &e, 0, h) ? 0 : 1;
      failures += tk_getcdrparms_ex(1, &e, r, h) && r->WriteCDRSpeed == speed ? 0 : 1;
      failures += tk_eject(1, &e, h) ? 0 : 1;
      failures += tk_retract(1, &e, h) ? 0 : 1;
      tk_discinfo_ex(1, &e, info.get(), 16, h);
    }
    tk_free_recparams_ex(r);
    return failures;
  };
  // Starting at -1 makes a thread that never stored its count fail the checks.
  int failuresA = -1;
  int failuresB = -1;
  std::thread a([&] { failuresA = work(burner, 8); });
  std::thread b([&] { failuresB = work(blank, 16); });
  a.join();
  b.join();
  EXPECT_EQ(failuresA, 0);
  EXPECT_EQ(failuresB, 0);
}

}  // namespace

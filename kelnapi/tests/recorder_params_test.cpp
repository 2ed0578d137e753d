// CRecorder's parameter getters and setters, the tray and the disc
// information, over the real engine.
#include "enginefixture.h"

#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace kelnapi_test;

namespace {

// Three drives hold discs, and "emptydrive" at 0:4:0 holds none. On the "session" disc, 30000 of
// the capacity is used, over 3 tracks. On the closed "pressed" disc, 1048576 is used.
const char* const kWorld = R"([engine]
timescale = 0

[disc blank]
medium = dvd
type = r
capacity = 2295104

[disc session]
medium = cd
type = r
state = appendable
content = audio
capacity = 359847
used = 30000
tracks = 3
title = Live
track.1.isrc = GBXYZ0100001

[disc pressed]
medium = dvd
type = rom
state = closed
content = data
capacity = 2295104
used = 1048576

[device blankdrive]
kind = 102
vendor = ACME
address = 0:1:0
disc = blank

[device sessiondrive]
kind = 102
vendor = ACME
address = 0:2:0
disc = session

[device pressdrive]
kind = 20
vendor = READ
address = 0:3:0
disc = pressed

[device emptydrive]
kind = 102
vendor = ACME
address = 0:4:0
)";

// info_ is a value-initialised (zeroed) disc record on the heap. The disc tests reuse it.
class RecorderUse : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useWorld(kWorld);
    start(api_);
    recorder_ = std::make_unique<CRecorder>(&api_, 1);
    info_ = std::make_unique<TKDiscInfoEx_t>();
  }
  void TearDown() override {
    recorder_.reset();
    EngineTest::TearDown();
  }
  // ASSERT_TRUE inside a void helper only returns from the helper. A failed open is recorded, but
  // the calling test keeps running.
  void openAt(uint8_t target) {
    const tagKelnDeviceInfo_t at{11, 0, target, 0};
    ASSERT_TRUE(recorder_->mf_OpenDrive(&at, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  }

  CKELNApi api_;
  std::unique_ptr<CRecorder> recorder_;
  std::unique_ptr<TKDiscInfoEx_t> info_;
};

// line is the exact command text the trace must show. expected is compared only when get is set.
struct ParamCase {
  const char* line;  // what the setter sends
  std::function<int(CRecorder&)> set;
  std::function<uint32_t(CRecorder&)> get;  // null: the setter has no getter
  uint32_t expected;
};

// The lines show how values are sent. TK_WM_TAO goes out as 2 and TK_WM_FIXED_PACKETS as 3. Any
// non-zero flag goes out as TRUE and reads back as 1, so mf_SetEjectAfterWrite(7) sends TRUE.
// Several keys differ from the method names, such as NrOfCopiesToWrite and ScanIndexCheckCRC.
const ParamCase kParams[] = {
    {"SETCDRPARMS WriteEnable FALSE", [](CRecorder& r) { return r.mf_SetWriteEnable(0); },
     [](CRecorder& r) { return r.mf_GetWriteEnable(); }, 0},
    {"SETCDRPARMS WriteMethodCD 2", [](CRecorder& r) { return r.mf_SetWriteMethodCD(TK_WM_TAO); },
     [](CRecorder& r) { return r.mf_GetWriteMethodCD(); }, 2},
    {"SETCDRPARMS WriteMethodDVD 3",
     [](CRecorder& r) { return r.mf_SetWriteMethodDVD(TK_WM_FIXED_PACKETS); },
     [](CRecorder& r) { return r.mf_GetWriteMethodDVD(); }, 3},
    {"SETCDRPARMS WriteCDRSpeed 16", [](CRecorder& r) { return r.mf_SetWriteCDRSpeed(16); },
     [](CRecorder& r) { return r.mf_GetWriteCDRSpeed(); }, 16},
    {"SETCDRPARMS WriteCDRWSpeed 10", [](CRecorder& r) { return r.mf_SetWriteCDRWSpeed(10); },
     [](CRecorder& r) { return r.mf_GetWriteCDRWSpeed(); }, 10},
    {"SETCDRPARMS WriteDVDRSpeed 8", [](CRecorder& r) { return r.mf_SetWriteDVDRSpeed(8); },
     [](CRecorder& r) { return r.mf_GetWriteDVDRSpeed(); }, 8},
    {"SETCDRPARMS WriteDVDRWSpeed 4", [](CRecorder& r) { return r.mf_SetWriteDVDRWSpeed(4); },
     [](CRecorder& r) { return r.mf_GetWriteDVDRWSpeed(); }, 4},
    {"SETCDRPARMS ReadCDSpeedData 40", [](CRecorder& r) { return r.mf_SetReadCDSpeedData(40); },
     [](CRecorder& r) { return r.mf_GetReadCDSpeedData(); }, 40},
    {"SETCDRPARMS ReadCDRWSpeedData 24", [](CRecorder& r) { return r.mf_SetReadCDRWSpeedData(24); },
     nullptr, 0},
    {"SETCDRPARMS ReadCDSpeedAudio 8", [](CRecorder& r) { return r.mf_SetReadCDSpeedAudio(8); },
     [](CRecorder& r) { return r.mf_GetReadCDSpeedAudio(); }, 8},
    {"SETCDRPARMS ReadCDRWSpeedAudio 3", [](CRecorder& r) { return r.mf_SetReadCDRWSpeedAudio(3); },
     nullptr, 0},
    {"SETCDRPARMS ReadDVDSpeed 12", [](CRecorder& r) { return r.mf_SetReadDVDSpeed(12); },
     [](CRecorder& r) { return r.mf_GetReadDVDSpeed(); }, 12},
    {"SETCDRPARMS ReadDVDRWSpeed 6", [](CRecorder& r) { return r.mf_SetReadDVDRWSpeed(6); },
     nullptr, 0},
    {"SETCDRPARMS VerifyAfterWrite TRUE", [](CRecorder& r) { return r.mf_SetVerifyAfterWrite(1); },
     [](CRecorder& r) { return r.mf_HasVerifyAfterWrite(); }, 1},
    {"SETCDRPARMS EjectAfterWrite TRUE", [](CRecorder& r) { return r.mf_SetEjectAfterWrite(7); },
     [](CRecorder& r) { return r.mf_HasEjectAfterWrite(); }, 1},
    {"SETCDRPARMS Fixation FALSE", [](CRecorder& r) { return r.mf_SetFixation(0); },
     [](CRecorder& r) { return r.mf_HasFixation(); }, 0},
    {"SETCDRPARMS MultiSessionCD TRUE", [](CRecorder& r) { return r.mf_SetMultiSession(1); },
     [](CRecorder& r) { return r.mf_HasMultiSession(); }, 1},
    {"SETCDRPARMS AllowDiscOverflow TRUE",
     [](CRecorder& r) { return r.mf_SetAllowDiscOverflow(1); },
     [](CRecorder& r) { return r.mf_HasAllowDiscOverflow(); }, 1},
    {"SETCDRPARMS WriteBurnProof FALSE", [](CRecorder& r) { return r.mf_SetWriteBurnProof(0); },
     [](CRecorder& r) { return r.mf_HasWriteBurnProof(); }, 0},
    {"SETCDRPARMS NrOfCopiesToWrite 3", [](CRecorder& r) { return r.mf_SetNrOfCopies(3); },
     [](CRecorder& r) { return r.mf_GetNrOfCopies(); }, 3},
    {"SETCDRPARMS DiscInfoRetries 5", [](CRecorder& r) { return r.mf_SetDiscInfoRetries(5); },
     [](CRecorder& r) { return r.mf_GetDiscInfoRetries(); }, 5},
    {"SETCDRPARMS ScanIndexes TRUE", [](CRecorder& r) { return r.mf_SetScanIndexes(1); },
     [](CRecorder& r) { return r.mf_HasScanIndexes(); }, 1},
    {"SETCDRPARMS ScanIndexCheckCRC TRUE",
     [](CRecorder& r) { return r.mf_SetScanIndexesCheckCRC(1); },
     [](CRecorder& r) { return r.mf_HasScanIndexesCheckCRC(); }, 1},
    {"SETCDRPARMS ScanIndexCheckATime TRUE",
     [](CRecorder& r) { return r.mf_SetScanIndexesCheckATime(1); },
     [](CRecorder& r) { return r.mf_HasScanIndexesCheckATime(); }, 1},
    {"SETCDRPARMS CorrectPostgap TRUE", [](CRecorder& r) { return r.mf_SetCorrectPostgap(1); },
     [](CRecorder& r) { return r.mf_HasCorrectPostgap(); }, 1},
    {"SETCDRPARMS C2ReadErrorRetries 9", [](CRecorder& r) { return r.mf_SetC2ReadErrorRetries(9); },
     [](CRecorder& r) { return r.mf_GetC2ReadErrorRetries(); }, 9},
};

// The command mode 0x14 appears as mode=20 in every line, and each line carries the recorder's own
// device handle. The trace is cleared per case, so each setter must send exactly one
// ParseCommandHandle.
TEST_F(RecorderUse, EverySetterSendsItsLineAndTheGetterReadsItBack) {
  openAt(1);
  recorder_->mf_SetCommandMode(0x14);
  const std::string device = std::to_string(recorder_->mf_GetDeviceHandle());
  for (const ParamCase& c : kParams) {
    SCOPED_TRACE(c.line);
    tk_trace_clear();
    ASSERT_TRUE(c.set(*recorder_)) << recorder_->mf_GetLastError().ErrorText;
    const std::vector<std::string> sent = traceLinesOf("ParseCommandHandle");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string("ParseCommandHandle(line=\"") + c.line +
                           "\", mode=20, reserved=0, device=" + device + ")");
    if (c.get) {
      EXPECT_EQ(c.get(*recorder_), c.expected);
    }
  }
}

// A closed recorder still sends the line, with device=0 and mode=1. The engine answers
// TK_ERR_BAD_HANDLE, which is kept for mf_GetLastError.
TEST_F(RecorderUse, SettersOnAClosedRecorderFailInTheEngine) {
  tk_trace_clear();
  EXPECT_FALSE(recorder_->mf_SetNrOfCopies(3));
  EXPECT_EQ(traceLines(), std::vector<std::string>{"ParseCommandHandle(line=\"SETCDRPARMS "
                                                   "NrOfCopiesToWrite 3\", mode=1, reserved=0, "
                                                   "device=0)"});
  EXPECT_EQ(+recorder_->mf_GetLastError().ErrorCode, TK_ERR_BAD_HANDLE);
  for (const ParamCase& c : kParams) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(c.set(*recorder_));
  }
  // Getters of a closed recorder ask nothing of the engine.
  tk_trace_clear();
  // A closed recorder's getter answers 0 from its cache, with no engine call.
  EXPECT_EQ(recorder_->mf_GetWriteCDRSpeed(), 0);
  EXPECT_TRUE(traceLines().empty());

  // A closed recorder leaves other recorders alone even while a command
  // recorder is open.
  RecParamsEx_t* rec = nullptr;
  // A recorder is opened by command with the defaults record. Even then, the closed object's
  // setter, still on handle 0, fails instead of reaching that recorder. EXITCDR closes it again
  // before the record is freed.
  ASSERT_TRUE(api_.mf_AllocateRecParams(&rec));
  ASSERT_TRUE(recorder_->mf_GetDefaults(rec, &err_, KELN_MODE_OWN));
  ASSERT_TRUE(api_.mf_ParseCommand("INITCDR", KELN_MODE_OWN, &err_, rec)) << err_.ErrorText;
  EXPECT_FALSE(recorder_->mf_SetWriteCDRSpeed(48));
  ASSERT_TRUE(api_.mf_ParseCommand("EXITCDR", KELN_MODE_OWN, &err_, nullptr)) << err_.ErrorText;
  api_.mf_DeAllocateRecParams(rec);
}

// Nothing is written on the blank DVD-R, so firstWritable is 0 and leadOut equals the world's
// capacity, 2295104. Its flags, DVD | DVDR, map to PRJ_MEDIA_DVD.
TEST_F(RecorderUse, DiscInformationOfABlankDisc) {
  openAt(1);
  ASSERT_TRUE(recorder_->mf_DiscInfo(info_.get(), &err_, 0, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(+info_->discKind, 1u);
  EXPECT_EQ(+info_->firstWritable, 0);
  EXPECT_EQ(+info_->leadOut, 2295104);
  EXPECT_EQ(+info_->trackCount, 0);
  EXPECT_EQ(CKELNApi::mf_DiscInfoFlagsToPrjMediaType(info_->mediaFlags), PRJ_MEDIA_DVD);
  EXPECT_EQ(+info_->mediaFlags, uint64_t{TK_MEDIA_LO_DVD | TK_MEDIA_LO_DVDR});
}

// The flags 2 | 16 (18) are passed through. Sessions and tracks are indexed from 1. The first
// writable sector follows the 30000 used, and track 3's length of 10000 is a third of that. The
// disc title "Live" lands in discCdText[0].
TEST_F(RecorderUse, DiscInformationOfAnAppendableAudioDisc) {
  openAt(2);
  ASSERT_TRUE(recorder_->mf_DiscInfo(info_.get(), &err_, 2 | 16, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(+info_->discKind, 0u);
  EXPECT_EQ(+info_->firstWritable, 30000);
  EXPECT_EQ(CKELNApi::mf_DiscInfoFlagsToPrjMediaType(info_->mediaFlags), PRJ_MEDIA_CD);
  EXPECT_EQ(+info_->sessionCount, 1);
  EXPECT_EQ(+info_->sessions[1].firstTrack, 1);
  EXPECT_EQ(+info_->sessions[1].lastTrack, 3);
  ASSERT_EQ(+info_->trackCount, 3);
  EXPECT_EQ(+info_->tracks[3].trackMode, TK_MODE_AUDIO);
  EXPECT_EQ(+info_->tracks[3].length, 10000);
  EXPECT_STREQ(info_->tracks[1].isrc, "GBXYZ0100001");
  EXPECT_STREQ(info_->discCdText[0], "Live");
}

// A null record fills only the recorder's cache, which mf_GetCachedDiscInfo copies out afterwards.
// 0x13E is traced as mode=318. The closed disc has no writable sector (-1) and one track spanning
// the used 1048576.
TEST_F(RecorderUse, DiscInformationOfAClosedDiscWithoutCopyRefreshesTheCache) {
  const tagKelnDeviceInfo_t at{11, 0, 3, 0};
  ASSERT_TRUE(recorder_->mf_OpenDrive(&at, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  tk_trace_clear();
  ASSERT_TRUE(recorder_->mf_DiscInfo(nullptr, &err_, 0, 0x13E)) << err_.ErrorText;
  const std::vector<std::string> calls = traceLinesOf("tk_discinfo_ex");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("tk_discinfo_ex(mode=318, info=ptr, flags=0, device=", 0), 0u);
  ASSERT_TRUE(recorder_->mf_GetCachedDiscInfo(info_.get()));
  EXPECT_EQ(+info_->firstWritable, -1);
  EXPECT_EQ(+info_->trackCount, 1);
  EXPECT_EQ(+info_->tracks[1].length, 1048576);
  EXPECT_EQ(+info_->fileSystems, uint64_t{TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_ROCK_RIDGE});
}

// The session disc is cached first. The record is then filled with 0x5A, so any byte left
// unwritten would show. On the empty drive the call fails with TK_ERR_NO_DISC, yet it still
// overwrites the record and clears the cache, leaving leadOut at 0.
TEST_F(RecorderUse, AnEmptyDriveAnswers2020AndForgetsTheEarlierDisc) {
  openAt(2);
  ASSERT_TRUE(recorder_->mf_DiscInfo(nullptr, &err_, 0, KELN_MODE_OWN));
  openAt(4);
  std::memset(info_.get(), 0x5A, sizeof *info_);
  EXPECT_FALSE(recorder_->mf_DiscInfo(info_.get(), &err_, 0, KELN_MODE_OWN));
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_NO_DISC);
  EXPECT_EQ(+info_->trackCount, 0) << "the copy is made whatever the result";
  ASSERT_TRUE(recorder_->mf_GetCachedDiscInfo(info_.get()));
  EXPECT_EQ(+info_->leadOut, 0);
}

// The command mode 0x10 is traced as mode=16. The folder holds no DDP set, so the only engine call
// is tk_getddpinfo. It fails, and the caller's extra value goes from 0xDEAD to 0.
TEST_F(RecorderUse, TheDdpFormAsksTheEngineForTheSetsFlags) {
  openAt(1);
  ASSERT_TRUE(recorder_->mf_DiscInfo(info_.get(), &err_, 0, KELN_MODE_OWN));
  recorder_->mf_SetCommandMode(0x10);
  tk_trace_clear();
  PrjMediaType_t media = PRJ_MEDIA_CD;
  uint32_t extra = 0xDEAD;
  const std::string folder = keln::test::freshFolder("no-ddp-set").string();
  EXPECT_FALSE(
      recorder_->mf_IsWritableToDisc(folder.c_str(), "SET", info_.get(), &media, &extra, &err_));
  EXPECT_EQ(traceLines(), std::vector<std::string>{"tk_getddpinfo(mode=16, flags=ptr, folder=\"" +
                                                   folder + "\", file=\"SET\")"});
  EXPECT_EQ(extra, 0u);
}

// After tk_eject, disc information fails with no disc. The tray state belongs to the drive in the
// engine: a second object sees it open, and its mf_Retract lets the first object read
// firstWritable 30000 again.
TEST_F(RecorderUse, EjectAndRetractMoveTheDrivesTray) {
  openAt(2);
  tk_trace_clear();
  ASSERT_TRUE(recorder_->mf_Eject(&err_)) << err_.ErrorText;
  const std::string device = std::to_string(recorder_->mf_GetDeviceHandle());
  EXPECT_EQ(traceLines(), std::vector<std::string>{"tk_eject(mode=1, device=" + device + ")"});
  EXPECT_FALSE(recorder_->mf_DiscInfo(info_.get(), &err_, 0, KELN_MODE_OWN));
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_NO_DISC);

  // Another object on the same drive sees the open tray too.
  CRecorder other(&api_, 1);
  const tagKelnDeviceInfo_t at{11, 0, 2, 0};
  ASSERT_TRUE(other.mf_OpenDrive(&at, &err_, KELN_MODE_OWN));
  EXPECT_FALSE(other.mf_DiscInfo(nullptr, &err_, 0, KELN_MODE_OWN));
  ASSERT_TRUE(other.mf_Retract(&err_)) << err_.ErrorText;
  EXPECT_TRUE(recorder_->mf_DiscInfo(info_.get(), &err_, 0, KELN_MODE_OWN)) << err_.ErrorText;
  EXPECT_EQ(+info_->firstWritable, 30000);
}

}  // namespace

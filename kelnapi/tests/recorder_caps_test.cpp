// CRecorder's capability tests, read from the information of simulated
// recorders whose flags each case sets.
#include "enginefixture.h"

#include <kelnapi/recorder.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kelnapi_test;

namespace {

using Test = int (CRecorder::*)() const;

// Maps each label to a capability member, all with the signature int() const. The labels are the
// vocabulary of CapsCase::expected: a case lists the labels that must answer nonzero, and every
// other label must answer zero.
const std::map<std::string, Test> kTests = {
    {"WriteCD", &CRecorder::mf_CanWriteCD},
    {"WriteCDRW", &CRecorder::mf_CanWriteCDRW},
    {"WriteCDText", &CRecorder::mf_CanWriteCDText},
    {"WriteSubc96Audio", &CRecorder::mf_CanWriteSubc96Audio},
    {"WriteDVD", &CRecorder::mf_CanWriteDVD},
    {"WriteDVDR", &CRecorder::mf_CanWriteDVDR},
    {"WriteDVDRW", &CRecorder::mf_CanWriteDVDRW},
    {"WriteDVDRAM", &CRecorder::mf_CanWriteDVDRAM},
    {"WriteDVDPRW", &CRecorder::mf_CanWriteDVDPRW},
    {"WriteDVDPR", &CRecorder::mf_CanWriteDVDPR},
    {"WriteDVDPR_DL", &CRecorder::mf_CanWriteDVDPR_DL},
    {"WriteDVDR_DL", &CRecorder::mf_CanWriteDVDR_DL},
    {"WriteDVDPRW_DL", &CRecorder::mf_CanWriteDVDPRW_DL},
    {"WriteHDDVDAny", &CRecorder::mf_CanWriteHDDVDAny},
    {"WriteHDDVDR", &CRecorder::mf_CanWriteHDDVDR},
    {"WriteHDDVDRW", &CRecorder::mf_CanWriteHDDVDRW},
    {"WriteHDDVDRAM", &CRecorder::mf_CanWriteHDDVDRAM},
    {"WriteHDDVDR_DL", &CRecorder::mf_CanWriteHDDVDR_DL},
    {"WriteHDDVDRW_DL", &CRecorder::mf_CanWriteHDDVDRW_DL},
    {"WriteBDR", &CRecorder::mf_CanWriteBDR},
    {"WriteBDRE", &CRecorder::mf_CanWriteBDRE},
    {"WriteBDAny", &CRecorder::mf_CanWriteBDAny},
    {"ReadCD", &CRecorder::mf_CanReadCD},
    {"ReadSubc96Audio", &CRecorder::mf_CanReadSubc96Audio},
    {"ReadCDText", &CRecorder::mf_CanReadCDText},
    {"ReadDVD", &CRecorder::mf_CanReadDVD},
    {"ReadDVDRW", &CRecorder::mf_CanReadDVDRW},
    {"ReadDVDRAM", &CRecorder::mf_CanReadDVDRAM},
    {"ReadDVDPRW", &CRecorder::mf_CanReadDVDPRW},
    {"ReadDVDPR", &CRecorder::mf_CanReadDVDPR},
    {"ReadDVDPR_DL", &CRecorder::mf_CanReadDVDPR_DL},
    {"ReadDVDPRW_DL", &CRecorder::mf_CanReadDVDPRW_DL},
    {"ReadDVDR_DL", &CRecorder::mf_CanReadDVDR_DL},
    {"ReadHDDVDAny", &CRecorder::mf_CanReadHDDVDAny},
    {"ReadHDDVDR", &CRecorder::mf_CanReadHDDVDR},
    {"ReadHDDVDRW", &CRecorder::mf_CanReadHDDVDRW},
    {"ReadHDDVDRAM", &CRecorder::mf_CanReadHDDVDRAM},
    {"ReadHDDVDR_DL", &CRecorder::mf_CanReadHDDVDR_DL},
    {"ReadHDDVDRW_DL", &CRecorder::mf_CanReadHDDVDRW_DL},
    {"ReadBDROM", &CRecorder::mf_CanReadBDROM},
    {"ReadBDR", &CRecorder::mf_CanReadBDR},
    {"ReadBDRE", &CRecorder::mf_CanReadBDRE},
    {"ReadBDAny", &CRecorder::mf_CanReadBDAny},
    {"HasCD", &CRecorder::mf_HasCDFeatures},
    {"HasDVD", &CRecorder::mf_HasDVDFeatures},
    {"HasHDDVD", &CRecorder::mf_HasHDDVDFeatures},
    {"HasBD", &CRecorder::mf_HasBDFeatures},
    {"TestWrite", &CRecorder::mf_CanDoTestWrite},
};

// Starts from uint64_t{1} so shifts of 32 and above, such as bit(44), stay in range instead of
// overflowing int.
constexpr uint64_t bit(int n) {
  return uint64_t{1} << n;
}

// One simulated recorder: its write-method, read-track and erase flags, and the labels that must
// answer nonzero.
struct CapsCase {
  const char* name;
  uint64_t write;
  uint64_t read;
  // Printed with %u into the erase key of the recorder's section.
  uint16_t erase;
  std::set<std::string> expected;  // every other test answers FALSE
};

// Position i is the recorder at 0:i:0, and ADriveTakesOnlyTheMediaItCanWrite refers to cases by
// index, so reordering breaks that test. Example: 0x21 is 0x1 | 0x20, the only pair that yields
// WriteCDText. bit(44) and bit(45) are 0x1000 and 0x2000 in the upper 32 bits, the 0x3000 that
// BD-any tests. bit(46) therefore answers nothing on writing but ReadBDRE on reading.
const std::vector<CapsCase> kCases = {
    {"nothing", 0, 0, 0, {}},
    {"CD-Text needs 0x1 and 0x20", 0x21, 0, 0, {"WriteCD", "WriteCDText", "HasCD"}},
    {"0x20 alone is no CD-Text", 0x20, 0, 0, {"WriteCD", "HasCD"}},
    {"0x1 alone is no CD-Text", 0x1, 0, 0, {"WriteCD", "HasCD"}},
    {"96-byte subchannel needs 0x10 and 0x40",
     0x50,
     0,
     0,
     {"WriteCD", "WriteSubc96Audio", "HasCD"}},
    {"0x40 alone", 0x40, 0, 0, {"WriteCD", "HasCD"}},
    {"rewritable CDs are the erase flags", 0, 0, 0x7F, {"WriteCDRW"}},
    {"erase bit 7 is no CD-RW", 0, 0, 0x80, {}},
    {"DVD-R", bit(24), 0, 0, {"WriteDVD", "WriteDVDR", "HasDVD"}},
    {"DVD-RW", bit(25), 0, 0, {"WriteDVD", "WriteDVDRW", "HasDVD"}},
    {"DVD-RAM", bit(26), 0, 0, {"WriteDVD", "WriteDVDRAM", "HasDVD"}},
    {"DVD+RW", bit(27), 0, 0, {"WriteDVD", "WriteDVDPRW", "HasDVD"}},
    {"DVD+R", bit(28), 0, 0, {"WriteDVD", "WriteDVDPR", "HasDVD"}},
    {"DVD+R DL", bit(29), 0, 0, {"WriteDVD", "WriteDVDPR_DL", "HasDVD"}},
    {"DVD-R DL", bit(30), 0, 0, {"WriteDVD", "WriteDVDR_DL", "HasDVD"}},
    {"DVD+RW DL is bit 20", bit(20), 0, 0, {"WriteDVD", "WriteDVDPRW_DL", "HasDVD"}},
    {"bit 16 writes some DVD", bit(16), 0, 0, {"WriteDVD", "HasDVD"}},
    {"bit 31 is no DVD", bit(31), 0, 0, {}},
    {"HD DVD-R", bit(36), 0, 0, {"WriteHDDVDAny", "WriteHDDVDR", "HasHDDVD"}},
    {"HD DVD-RW", bit(37), 0, 0, {"WriteHDDVDAny", "WriteHDDVDRW", "HasHDDVD"}},
    {"HD DVD-RAM", bit(38), 0, 0, {"WriteHDDVDAny", "WriteHDDVDRAM", "HasHDDVD"}},
    {"HD DVD-R DL", bit(40), 0, 0, {"WriteHDDVDAny", "WriteHDDVDR_DL", "HasHDDVD"}},
    {"HD DVD-RW DL", bit(41), 0, 0, {"WriteHDDVDAny", "WriteHDDVDRW_DL", "HasHDDVD"}},
    {"HD DVD any covers bit 43", bit(43), 0, 0, {"WriteHDDVDAny", "HasHDDVD"}},
    {"BD-R", bit(44), 0, 0, {"WriteBDR", "WriteBDAny", "HasBD"}},
    {"BD-RE", bit(45), 0, 0, {"WriteBDRE", "WriteBDAny", "HasBD"}},
    {"BD any tests 0x3000 only", bit(46), 0, 0, {}},
    {"reading CD", 0, 0x1, 0, {"ReadCD", "HasCD"}},
    {"reading CD, bit 3", 0, 0x8, 0, {"ReadCD", "HasCD"}},
    {"reading 96-byte subchannel", 0, bit(7), 0, {"ReadSubc96Audio"}},
    {"reading CD-Text", 0, bit(8), 0, {"ReadCDText"}},
    {"reading DVD", 0, bit(24), 0, {"ReadDVD", "HasDVD"}},
    {"reading DVD-RW", 0, bit(25), 0, {"ReadDVDRW"}},
    {"reading DVD-RAM", 0, bit(26), 0, {"ReadDVDRAM"}},
    {"reading DVD+RW", 0, bit(27), 0, {"ReadDVDPRW"}},
    {"reading DVD+R", 0, bit(28), 0, {"ReadDVDPR"}},
    {"reading DVD+R DL", 0, bit(29), 0, {"ReadDVDPR_DL"}},
    {"reading DVD+RW DL", 0, bit(30), 0, {"ReadDVDPRW_DL"}},
    {"reading DVD-R DL is bit 32", 0, bit(32), 0, {"ReadDVDR_DL"}},
    {"reading HD DVD-R", 0, bit(36), 0, {"ReadHDDVDAny", "ReadHDDVDR", "HasHDDVD"}},
    {"reading HD DVD-RW", 0, bit(37), 0, {"ReadHDDVDAny", "ReadHDDVDRW", "HasHDDVD"}},
    {"reading HD DVD-RAM", 0, bit(38), 0, {"ReadHDDVDAny", "ReadHDDVDRAM", "HasHDDVD"}},
    {"reading HD DVD any skips bit 39", 0, bit(39), 0, {}},
    {"reading HD DVD-R DL", 0, bit(40), 0, {"ReadHDDVDAny", "ReadHDDVDR_DL", "HasHDDVD"}},
    {"reading HD DVD-RW DL", 0, bit(41), 0, {"ReadHDDVDAny", "ReadHDDVDRW_DL", "HasHDDVD"}},
    {"reading BD-ROM", 0, bit(44), 0, {"ReadBDROM", "ReadBDAny", "HasBD"}},
    {"reading BD-R", 0, bit(45), 0, {"ReadBDR", "ReadBDAny", "HasBD"}},
    {"reading BD-RE", 0, bit(46), 0, {"ReadBDRE", "ReadBDAny", "HasBD"}},
};

// Multisession and fixation flags (both set to `flags`), the arguments, and
// the two answers.
struct SessionCase {
  // Written into both the multisession and the fixation key of one recorder, so one set of flags
  // drives both answers.
  uint32_t flags;
  // Passed as the first argument of both session tests.
  int b;
  // Cast to TKWriteMethod at the call.
  int method;
  bool multiSession;
  bool fixation;
};

// Entry i is the recorder at 2:i:0. With b = 1 and method 1, flags 0x100 answer both tests, while
// 0x1 answers neither. With b = 0 and method 1 the reverse holds. Methods 6 and 0 answer false
// even with every flag 0xFFFF set.
const SessionCase kSessionCases[] = {
    {0x100, 1, 1, true, true},   {0x1000, 1, 1, true, false},  {0x1000, 1, 5, true, false},
    {0x1, 0, 1, true, true},     {0x2, 0, 5, true, false},     {0x1, 1, 1, false, false},
    {0x100, 0, 1, false, false}, {0x200, 1, 2, true, true},    {0x4, 0, 2, true, false},
    {0x2, 0, 2, false, true},    {0x400, 1, 3, true, true},    {0x8, 0, 3, true, false},
    {0x4, 0, 3, false, true},    {0x800, 1, 4, true, true},    {0x10, 0, 4, true, false},
    {0x8, 0, 4, false, true},    {0xFFFF, 1, 6, false, false}, {0xFFFF, 0, 0, false, false},
};

// One recorder per capability case at 0:(index):0, one per session case at
// 2:(index):0, and one that can test-write at 1:0:0.
std::string worldOfCases() {
  std::string text = "[engine]\ntimescale = 0\n";
  for (size_t i = 0; i < std::size(kSessionCases); ++i) {
    // snprintf truncates at the buffer size rather than writing past it.
    char device[200];
    std::snprintf(device, sizeof device,
                  "[device m%zu]\nkind = 102\nvendor = V\naddress = 2:%zu:0\n"
                  "multisession = %u\nfixation = %u\n",
                  i, i, kSessionCases[i].flags, kSessionCases[i].flags);
    // Each section is appended to the world text as one formatted block.
    text += device;
  }
  for (size_t i = 0; i < kCases.size(); ++i) {
    char device[256];
    std::snprintf(device, sizeof device,
                  "[device c%zu]\nkind = 102\nvendor = V\naddress = 0:%zu:0\n"
                  "writemethods = 0x%llx\nreadtracks = 0x%llx\nerase = %u\n",
                  i, i, static_cast<unsigned long long>(kCases[i].write),
                  static_cast<unsigned long long>(kCases[i].read), kCases[i].erase);
    text += device;
  }
  // Only this recorder sets testwrite, so TestWrite is absent from every expected set in kCases.
  text += "[device tester]\nkind = 102\nvendor = V\naddress = 1:0:0\ntestwrite = 1\n";
  return text;
}

class RecorderCaps : public EngineTest {
 protected:
  // The base setup runs first, then the generated world is installed, then the api is started.
  void SetUp() override {
    EngineTest::SetUp();
    useWorld(worldOfCases());
    start(api_);
  }
  // Opens the recorder at bus:target with this test's recorder.
  void openAt(CRecorder& r, uint8_t bus, uint8_t target) {
    // Bus and target come from the addresses written by worldOfCases, all with a last part of 0.
    const tagKelnDeviceInfo_t at{11, bus, target, 0};
    // A fatal assertion in a void helper returns only from the helper, so the calling test goes on
    // after a failed open.
    ASSERT_TRUE(r.mf_OpenDrive(&at, &err_, KELN_MODE_OWN)) << err_.ErrorText;
  }
  CKELNApi api_;
};

// One CRecorder is reopened at each capability target in turn. The raw flags read back must equal
// the configured ones before every label is compared.
TEST_F(RecorderCaps, EveryTestReadsItsBits) {
  CRecorder recorder(&api_, 1);
  for (size_t i = 0; i < kCases.size(); ++i) {
    const CapsCase& c = kCases[i];
    SCOPED_TRACE(c.name);
    openAt(recorder, 0, static_cast<uint8_t>(i));
    EXPECT_EQ(recorder.mf_GetSuppWriteMethodFlags(), c.write);
    EXPECT_EQ(recorder.mf_GetSuppReadTrackFlags(), c.read);
    for (const auto& [name, test] : kTests)
      EXPECT_EQ((recorder.*test)() != 0, c.expected.count(name) > 0) << name;
  }
  // The dedicated recorder at 1:0:0 must answer yes to TestWrite.
  openAt(recorder, 1, 0);
  EXPECT_TRUE(recorder.mf_CanDoTestWrite());
}

TEST_F(RecorderCaps, MultiSessionAndFixationFollowTheWriteMethod) {
  CRecorder recorder(&api_, 1);
  for (size_t i = 0; i < std::size(kSessionCases); ++i) {
    const SessionCase& c = kSessionCases[i];
    // The trace names the flags and arguments, because one case's failure looks like another's.
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " b " << c.b << " m " << c.method);
    openAt(recorder, 2, static_cast<uint8_t>(i));
    const auto m = static_cast<TKWriteMethod>(c.method);
    EXPECT_EQ(recorder.mf_CanWriteMultiSession(c.b, m) != 0, c.multiSession);
    EXPECT_EQ(recorder.mf_CanFixateDisc(c.b, m) != 0, c.fixation);
  }
}

// Each drive is asked about one medium. An error code of 0 means the medium is writable, and any
// other listed code must appear in err_.ErrorCode.
TEST_F(RecorderCaps, ADriveTakesOnlyTheMediaItCanWrite) {
  CRecorder recorder(&api_, 1);
  struct Case {
    uint8_t target;  // the capability case of the drive
    PrjMediaType_t media;
    uint32_t code;  // 0: writable
  };
  // Targets index kCases. 0 is the drive with nothing, so it refuses every set medium but accepts
  // PRJ_MEDIA_NOT_SET. 26 is the bit-46 case, refused for BD because BD-any tests bits 44 and 45
  // only.
  const Case cases[] = {
      {0, PRJ_MEDIA_CD, 2605},  {0, PRJ_MEDIA_DVD, 2606},  {0, PRJ_MEDIA_HDDVD, 2603},
      {0, PRJ_MEDIA_BD, 2604},  {0, PRJ_MEDIA_NOT_SET, 0}, {1, PRJ_MEDIA_CD, 0},
      {8, PRJ_MEDIA_DVD, 0},    {18, PRJ_MEDIA_HDDVD, 0},  {24, PRJ_MEDIA_BD, 0},
      {26, PRJ_MEDIA_BD, 2604},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << kCases[c.target].name << ", medium " << c.media);
    openAt(recorder, 0, c.target);
    // Clearing the error first means a code of 0 on success proves nothing was recorded.
    err_ = TKError_t{};
    EXPECT_EQ(recorder.mf_IsWritableToDrive(c.media, &err_), c.code == 0 ? 1 : 0);
    EXPECT_EQ(+err_.ErrorCode, c.code);
  }
}

}  // namespace

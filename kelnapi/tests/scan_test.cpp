// The merge of the four device scans into the caller's chain of entries.
#include "enginefixture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace kelnapi_test;

namespace {

// A caller-owned chain of `count` entries, linked as the program links its 32.
struct Chain {
  // The memset leaves every field zero, including the last entry's Next, which becomes null.
  // filled() counts entries up to the first empty Vendor, so it relies on that zeroing.
  explicit Chain(size_t count) : entries(count) {
    std::memset(entries.data(), 0, entries.size() * sizeof(TKDevicePre_t));
    for (size_t i = 0; i + 1 < count; ++i)
      entries[i].Next = &entries[i + 1];
  }
  size_t filled() const {
    size_t n = 0;
    while (n < entries.size() && entries[n].Vendor[0] != '\0')
      ++n;
    return n;
  }
  std::vector<TKDevicePre_t> entries;
};

// A world of `recorders` recorders, `disks` disks, `jukeboxes` jukeboxes (each
// writing with the first recorder) and `tapes` tape units.
std::string worldOf(int recorders, int disks, int jukeboxes, int tapes) {
  std::string text = "[engine]\ntimescale = 0\n";
  // Targets run on across all kinds, and the address is target / 16 : target % 16 : 0. For
  // example, worldOf(2, 1, 1, 1) gives rec0 0:0, rec1 0:1, disk0 0:2, juke0 0:3 and tape0 0:4.
  // Device 20 would be 1:4:0.
  int target = 0;
  auto device = [&](const std::string& id, int kind, const std::string& vendor,
                    const std::string& extra) {
    text += "[device " + id + "]\nkind = " + std::to_string(kind) + "\nvendor = " + vendor +
            "\nproduct = Product " + id +
            "\nrevision = 1.0\naddress = " + std::to_string(target / 16) + ":" +
            std::to_string(target % 16) + ":0\n" + extra;
    ++target;
  };
  for (int i = 0; i < recorders; ++i)
    device("rec" + std::to_string(i), 102, "RECVEND", "drive = E:\n");
  for (int i = 0; i < disks; ++i)
    device("disk" + std::to_string(i), 2, "DISKVEND", "");
  for (int i = 0; i < jukeboxes; ++i)
    device("juke" + std::to_string(i), 3, "JUKEVEND", "writer = rec0\nslots = 4\n");
  for (int i = 0; i < tapes; ++i)
    device("tape" + std::to_string(i), 10, "TAPEVEND", "");
  return text;
}

// Fields of the packed records are compared by value (unary +): a reference
// to a packed member may be misaligned.
class ScanTest : public EngineTest {};

// With all four kinds at 0, the call returns false before touching the engine or the chain. The
// chain is filled with 0x5A and relinked so the bytewise compare catches any write.
TEST_F(ScanTest, NoKindAskedGivesFalseAndLeavesTheChainUntouched) {
  CKELNApi api;
  start(api);
  Chain chain(32);
  std::memset(chain.entries.data(), 0x5A, 32 * sizeof(TKDevicePre_t));
  for (size_t i = 0; i + 1 < 32; ++i)
    chain.entries[i].Next = &chain.entries[i + 1];
  chain.entries[31].Next = nullptr;
  const std::vector<TKDevicePre_t> before = chain.entries;
  tk_trace_clear();
  EXPECT_FALSE(api.mf_ScanSCSIDevices(chain.entries.data(), &err_, 0, 0, 0, 0, KELN_MODE_OWN));
  EXPECT_EQ(std::memcmp(before.data(), chain.entries.data(), 32 * sizeof(TKDevicePre_t)), 0);
  EXPECT_TRUE(traceLines().empty());
}

// After mf_LoadLib alone, the scan fails with TK_ERR_NOT_INITIALIZED. After the start, a null
// chain is still refused.
TEST_F(ScanTest, NotStartedOrNoChainGivesFalse) {
  CKELNApi api;
  api.mf_LoadLib();
  Chain chain(4);
  EXPECT_FALSE(api.mf_ScanSCSIDevices(chain.entries.data(), &err_, 1, 1, 1, 1, KELN_MODE_OWN));
  EXPECT_EQ(+err_.ErrorCode, TK_ERR_NOT_INITIALIZED);
  start(api);
  EXPECT_FALSE(api.mf_ScanSCSIDevices(nullptr, &err_, 1, 1, 1, 1, KELN_MODE_OWN));
  EXPECT_EQ(chain.filled(), 0u);
}

// Devices arrive in the order recorders, disks, jukeboxes, tapes. Only recorders carry "drive =
// E:", so only they get Extra "E:". Each Next keeps the caller's own link.
TEST_F(ScanTest, KindsInScanOrderWithDriveTextsFromRecordersOnly) {
  useWorld(worldOf(2, 1, 1, 1));
  CKELNApi api;
  start(api);
  Chain chain(32);
  ASSERT_TRUE(api.mf_ScanSCSIDevices(chain.entries.data(), &err_, 1, 1, 1, 1, KELN_MODE_OWN));
  ASSERT_EQ(chain.filled(), 5u);
  struct Expected {
    uint32_t kind;
    const char* vendor;
    const char* extra;
    uint8_t target;
  } expected[] = {{102, "RECVEND", "E:", 0},
                  {102, "RECVEND", "E:", 1},
                  {2, "DISKVEND", "", 2},
                  {3, "JUKEVEND", "", 3},
                  {10, "TAPEVEND", "", 4}};
  for (size_t i = 0; i < 5; ++i) {
    const TKDevicePre_t& e = chain.entries[i];
    EXPECT_EQ(+e.Kind, expected[i].kind) << i;
    EXPECT_STREQ(e.Vendor, expected[i].vendor) << i;
    EXPECT_STREQ(e.Extra, expected[i].extra) << i;
    EXPECT_EQ(+e.Target, expected[i].target) << i;
    EXPECT_EQ(+e.Next, &chain.entries[i + 1]) << i << ": the caller's links stay";
  }
  EXPECT_STREQ(chain.entries[0].Product, "Product rec0");
  EXPECT_STREQ(chain.entries[0].Revision, "1.0");
}

// The world has 42 devices for 32 entries. The 20 recorders and 10 disks take 30 entries, and two
// jukeboxes fill the last two. The last Next stays null as the caller set it, and tk_scantape
// never runs.
TEST_F(ScanTest, MoreDevicesThanEntriesFillTheChainAndSkipTheRemainingScans) {
  useWorld(worldOf(20, 10, 6, 6));
  CKELNApi api;
  start(api);
  Chain chain(32);
  ASSERT_TRUE(api.mf_ScanSCSIDevices(chain.entries.data(), &err_, 1, 1, 1, 1, KELN_MODE_OWN));
  EXPECT_EQ(chain.filled(), 32u);
  EXPECT_EQ(+chain.entries[31].Kind, 3u) << "two jukeboxes fit after 30 recorders and disks";
  EXPECT_EQ(+chain.entries[31].Next, nullptr);
  EXPECT_TRUE(traceLinesOf("tk_scantape").empty()) << "no scan once the chain is full";
}

// With only recorders asked, the faulted recorder scan makes the call false and writes nothing.
// With more kinds asked, the call succeeds and holds just the disk and the tape.
TEST_F(ScanTest, FailedRecorderScanIsNotWalkedAndTheOtherKindsStillCount) {
  useWorld(worldOf(2, 1, 0, 1) + "[fault nocdr]\nop = scan\ntarget = cdr\n");
  CKELNApi api;
  start(api);
  Chain only(8);
  EXPECT_FALSE(api.mf_ScanSCSIDevices(only.entries.data(), &err_, 1, 0, 0, 0, KELN_MODE_OWN));
  EXPECT_EQ(only.filled(), 0u);

  Chain chain(8);
  ASSERT_TRUE(api.mf_ScanSCSIDevices(chain.entries.data(), &err_, 1, 0, 1, 1, KELN_MODE_OWN));
  ASSERT_EQ(chain.filled(), 2u);
  EXPECT_EQ(+chain.entries[0].Kind, 2u);
  EXPECT_EQ(+chain.entries[1].Kind, 10u);
}

// KELN_MODE_OWN takes the session's command mode, 6. An explicit 0x14 reaches the engine as
// mode=20.
TEST_F(ScanTest, OwnModeMeansTheSessionModeAndOtherModesPassAsGiven) {
  CKELNApi api;
  start(api);
  api.mf_SetCommandMode(6);
  Chain chain(32);
  ASSERT_TRUE(api.mf_ScanSCSIDevices(chain.entries.data(), &err_, 1, 0, 0, 0, KELN_MODE_OWN));
  TKDevicePre_t* found = nullptr;
  ASSERT_TRUE(api.mf_ScanTape(&found, &err_, 0x14));
  const auto cdr = traceLinesOf("tk_scancdr");
  const auto tape = traceLinesOf("tk_scantape");
  ASSERT_EQ(cdr.size(), 1u);
  ASSERT_EQ(tape.size(), 1u);
  EXPECT_NE(cdr[0].find("mode=6"), std::string::npos) << cdr[0];
  EXPECT_NE(tape[0].find("mode=20"), std::string::npos) << tape[0];
}

}  // namespace

// The jukebox: described and loaded through the device handle of a recorder
// that is one of its drives. A refused move changes nothing.
#include "enginetest.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using keln::test::EngineInWorld;
using keln::test::field;

// Four discs, three recorders and a changer at 1:0:0 whose drives are writer and second; loose is
// no drive of it. The starting state is slot 1 holding d1, slot 2 empty, slot 3 holding d3, the
// mailbox holding d4, writer empty and second holding d2. That is the snapshot {1,0,1}, {0,1}, 1.
// Only d3 has capacity 3000, so a lead-out of 3000 shows that d3 is the disc loaded.
const char* const kJukeboxWorld = R"(
[engine]
timescale = 0

[disc d1]
capacity = 1000
[disc d2]
capacity = 1000
[disc d3]
capacity = 3000
[disc d4]
capacity = 1000

[device writer]
kind = 102
vendor = ACME
product = Writer
address = 0:1:0

[device second]
kind = 102
vendor = ACME
product = Second
address = 0:2:0
disc = d2

[device loose]
kind = 102
vendor = ACME
product = Loose
address = 0:3:0

[device changer]
kind = 3
vendor = ACME
product = Changer
revision = 3.1
address = 1:0:0
writer = writer
drives = writer second
slots = 3
slot.1 = d1
slot.3 = d3
mailbox = d4
)";

// Appended through restartWith, it makes the first information call aimed at the changer fail with
// code 2200; later calls succeed.
const char* const kBusyChanger = R"(
[fault busy]
op = info
target = changer
code = 2200
times = 1
)";

// What JukeInfo_t says about the elements.
struct Snapshot {
  // One entry per slot in slot order, so slots[0] is slot 1; the tests expect 1 for a full element
  // and 0 for an empty one.
  std::vector<int> slots;
  // One entry per changer drive, in the order the changer lists them (writer, then second, in this
  // world).
  std::vector<int> drives;
  int mailbox = 0;
  // The defaulted comparison lets EXPECT_EQ check a whole state at once.
  bool operator==(const Snapshot&) const = default;
};

// Lets gtest print a mismatching state readably, e.g. "slots 1 0 1 drives 0 1 mailbox 1".
std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
  os << "slots";
  for (int f : s.slots)
    os << " " << f;
  os << " drives";
  for (int f : s.drives)
    os << " " << f;
  return os << " mailbox " << s.mailbox;
}

class Jukebox : public EngineInWorld {
 protected:
  Jukebox() : EngineInWorld(kJukeboxWorld) {}

  // Opens the recorder at 0:target through the recorder defaults.
  TKHandle openRecorder(uint8_t target) {
    // The defaults are read, given bus 0 and the target, and stored again; tk_initcdr is then
    // passed no record and opens what the stored defaults name, which is why the record can be
    // freed first.
    RecParamsEx_t* rec = nullptr;
    EXPECT_NE(tk_allocate_recparams_ex(&rec), 0);
    EXPECT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0) << err.ErrorText;
    rec->Interface->BusID = 0;
    rec->Interface->TargetID = target;
    EXPECT_NE(tk_setcdrdefaults_ex(1, &err, rec), 0) << err.ErrorText;
    tk_free_recparams_ex(rec);
    TKHandle h = tk_initcdr(1, &err, 0);
    // On failure this records a test failure but still returns 0, so the caller carries on with
    // handle 0.
    EXPECT_NE(h, 0u) << err.ErrorText;
    return h;
  }

  Snapshot snapshot(TKHandle device) {
    JukeInfo_t info{};
    // A local error record keeps a snapshot from overwriting the fixture's err, which the tests
    // check after their own calls.
    TKError_t e{};
    EXPECT_NE(tk_jukeinfo(1, &e, &info, device), 0) << e.ErrorText;
    Snapshot s;
    // The counts the changer reports bound both loops, so a changer reporting fewer elements
    // yields a shorter snapshot and the comparison fails.
    for (int i = 0; i < field(info.NrOfSlots); ++i)
      s.slots.push_back(info.SlotFlags[i]);
    for (int i = 0; i < field(info.NrOfDrives); ++i)
      s.drives.push_back(info.DriveFlags[i]);
    s.mailbox = info.MailboxFlags;
    return s;
  }
};

TEST_F(Jukebox, InformationDescribesTheChangerAndItsElements) {
  restartWith(kBusyChanger);
  const TKHandle writer = openRecorder(1);
  JukeInfo_t info{};
  // The injected fault has times = 1, so exactly this call fails and the next succeeds.
  ASSERT_EQ(tk_jukeinfo(1, &err, &info, writer), 0) << "the injected information fault fires once";
  EXPECT_EQ(field(err.ErrorCode), 2200u);
  ASSERT_NE(tk_jukeinfo(1, &err, &info, writer), 0) << err.ErrorText;
  EXPECT_STREQ(info.Vendor, "ACME");
  EXPECT_STREQ(info.Product, "Changer");
  EXPECT_STREQ(info.Revision, "3.1");
  EXPECT_EQ(snapshot(writer), (Snapshot{{1, 0, 1}, {0, 1}, 1}));
  // The second drive's handle reaches the same changer and sees the same state as the writer.
  EXPECT_EQ(snapshot(openRecorder(2)), snapshot(writer)) << "every drive reaches the changer";
}

TEST_F(Jukebox, MovesLoadAndUnloadAndRefusedMovesChangeNothing) {
  const TKHandle writer = openRecorder(1);
  struct Move {
    const char* name;
    uint16_t from, to;
    uint32_t code;  // 0: the move succeeds
    Snapshot after;
  };
  // Rows run in order on one engine, so each row starts from the state the row before it left.
  // Elements are numbered as slots 1 to 3, drives 1001 and 1002, and mailbox 2001. "onto itself"
  // is refused as full because slot 1 holds a disc. Only one mailbox exists, so 2002 is no
  // element. The last two rows fill slot 2 from the mailbox, then empty second's drive into it.
  const Move moves[] = {
      {"slot 1 into the writer", 1, 1001, 0, {{0, 0, 1}, {1, 1}, 1}},
      {"back into slot 1", 1001, 1, 0, {{1, 0, 1}, {0, 1}, 1}},
      {"onto an occupied slot", 1, 3, TK_ERR_ELEMENT_FULL, {{1, 0, 1}, {0, 1}, 1}},
      {"onto an occupied drive", 3, 1002, TK_ERR_ELEMENT_FULL, {{1, 0, 1}, {0, 1}, 1}},
      {"onto itself", 1, 1, TK_ERR_ELEMENT_FULL, {{1, 0, 1}, {0, 1}, 1}},
      {"from an empty slot", 2, 1001, TK_ERR_ELEMENT_EMPTY, {{1, 0, 1}, {0, 1}, 1}},
      {"from an empty drive", 1001, 2, TK_ERR_ELEMENT_EMPTY, {{1, 0, 1}, {0, 1}, 1}},
      {"to slot 0", 1, 0, TK_ERR_NO_ELEMENT, {{1, 0, 1}, {0, 1}, 1}},
      {"to a slot past the last", 1, 4, TK_ERR_NO_ELEMENT, {{1, 0, 1}, {0, 1}, 1}},
      {"to a drive past the last", 1, 1003, TK_ERR_NO_ELEMENT, {{1, 0, 1}, {0, 1}, 1}},
      {"from the mailbox 2002", 2002, 2, TK_ERR_NO_ELEMENT, {{1, 0, 1}, {0, 1}, 1}},
      {"mailbox into slot 2", 2001, 2, 0, {{1, 1, 1}, {0, 1}, 0}},
      {"second drive to the mailbox", 1002, 2001, 0, {{1, 1, 1}, {0, 0}, 1}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    // Clearing err keeps a code left by the previous row from satisfying this row's check.
    err = TKError_t{};
    // Success must return exactly 1 and a refusal 0.
    EXPECT_EQ(tk_movemedium(1, &err, m.from, m.to, writer), m.code == 0 ? 1 : 0) << err.ErrorText;
    if (m.code != 0) {
      EXPECT_EQ(field(err.ErrorCode), m.code);
      EXPECT_NE(err.ErrorText[0], '\0');
    }
    // The check runs after every row, refused ones included, which is what shows a refusal changes
    // nothing.
    EXPECT_EQ(snapshot(writer), m.after);
  }
}

TEST_F(Jukebox, TheDiscMovedIntoTheWritersDriveIsTheDiscTheWriterReports) {
  const TKHandle writer = openRecorder(1);
  auto info = std::make_unique<TKDiscInfoEx_t>();
  // Writer starts with no disc, so the first disc read fails.
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, writer), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_DISC);

  // The tray is opened first; the move then loads d3 and, as the assertion message states, closes
  // the tray, so the read that follows succeeds.
  ASSERT_NE(tk_eject(1, &err, writer), 0) << err.ErrorText;
  ASSERT_NE(tk_movemedium(1, &err, 3, 1001, writer), 0) << err.ErrorText;
  ASSERT_NE(tk_discinfo_ex(1, &err, info.get(), 0, writer), 0)
      << "the changer loads the drive, tray closed: " << err.ErrorText;
  EXPECT_EQ(field(info->leadOut), 3000);

  // Moving the disc on to slot 2 empties the drive again, and the disc read fails once more.
  ASSERT_NE(tk_movemedium(1, &err, 1001, 2, writer), 0) << err.ErrorText;
  EXPECT_EQ(tk_discinfo_ex(1, &err, info.get(), 0, writer), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_DISC);
}

TEST_F(Jukebox, OnlyAnOpenRecorderInsideTheJukeboxReachesIt) {
  const TKHandle loose = openRecorder(3);
  const TKHandle writer = openRecorder(1);
  // Closing writer leaves a stale handle that the second case uses.
  ASSERT_NE(tk_exitcdr(1, &err, writer), 0) << err.ErrorText;
  struct Case {
    const char* name;
    TKHandle device;
    uint32_t code;
  };
  const Case cases[] = {
      {"handle 0", 0, TK_ERR_BAD_HANDLE},
      {"a closed recorder's handle", writer, TK_ERR_BAD_HANDLE},
      {"a recorder outside the jukebox", loose, TK_ERR_NOT_IN_JUKEBOX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JukeInfo_t info{};
    err = TKError_t{};
    // Each of the three jukebox calls must refuse every case with the same code.
    EXPECT_EQ(tk_jukeinfo(1, &err, &info, c.device), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
    err = TKError_t{};
    EXPECT_EQ(tk_movemedium(1, &err, 1, 1001, c.device), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
    err = TKError_t{};
    EXPECT_EQ(tk_jukemediascan(1, &err, c.device), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
  }
  // Writer is closed, so the final state is read through second; it matches the world's start,
  // showing the refused calls moved nothing.
  EXPECT_EQ(snapshot(openRecorder(2)), (Snapshot{{1, 0, 1}, {0, 1}, 1}));
}

TEST_F(Jukebox, CommandWordsMoveAndDescribeThroughTheCommandsRecorder) {
  const TKHandle writer = openRecorder(1);
  // The word is accepted in lower case.
  ASSERT_NE(ParseCommandHandle("movemedium 1 1001", 1, &err, 0, writer), 0) << err.ErrorText;
  EXPECT_EQ(snapshot(writer), (Snapshot{{0, 0, 1}, {1, 1}, 1}));

  // Each line is a syntax error: a missing destination, a non-number, element 0, a value past
  // 65535, and an argument to JUKEINFO. Unlike tk_movemedium, which refuses element 0 as no
  // element, the command word rejects 0 as syntax.
  for (const char* line : {"MOVEMEDIUM 1", "MOVEMEDIUM 1001 one", "MOVEMEDIUM 0 1",
                           "MOVEMEDIUM 1001 65536", "JUKEINFO 1"}) {
    SCOPED_TRACE(line);
    err = TKError_t{};
    EXPECT_EQ(ParseCommandHandle(line, 1, &err, 0, writer), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
  }
  // A well-formed move onto an occupied drive reports the element error, not a syntax error.
  EXPECT_EQ(ParseCommandHandle("MOVEMEDIUM 3 1001", 1, &err, 0, writer), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_ELEMENT_FULL);
  EXPECT_EQ(snapshot(writer), (Snapshot{{0, 0, 1}, {1, 1}, 1}));

  keln::test::LineSink::instance().clear();
  ASSERT_NE(ParseCommandHandle("JUKEINFO", 1, &err, 0, writer), 0) << err.ErrorText;
  // The listing runs mailbox, drives, then slots. Drive 1 is full because of the move at the start
  // of this test.
  EXPECT_EQ(keln::test::LineSink::instance().lines(),
            (std::vector<std::string>{
                "Jukebox ACME Changer 3.1: 3 slots, 2 drives",
                "Element 2001 (mailbox): medium present",
                "Element 1001 (drive 1): medium present",
                "Element 1002 (drive 2): medium present",
                "Element 1 (slot 1): empty",
                "Element 2 (slot 2): empty",
                "Element 3 (slot 3): medium present",
            }));
}

TEST_F(Jukebox, MediaScanCountsTheMedia) {
  const TKHandle writer = openRecorder(1);
  keln::test::LineSink::instance().clear();
  ASSERT_NE(tk_jukemediascan(1, &err, writer), 0) << err.ErrorText;
  const std::vector<std::string> lines = keln::test::LineSink::instance().lines();
  ASSERT_FALSE(lines.empty());
  // The count of 4 is d1 and d3 in slots, d4 in the mailbox and d2 in second's drive.
  EXPECT_EQ(lines.back(), "Jukebox ACME Changer: media scan found 4 media");
  // A null information record is refused rather than written through.
  EXPECT_EQ(tk_jukeinfo(1, &err, nullptr, writer), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

}  // namespace

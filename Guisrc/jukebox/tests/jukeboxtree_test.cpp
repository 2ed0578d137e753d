// The jukebox tree and its drag and drop rules from fixture records.
#include <jukebox/jukeboxtree.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <app/testing/englishtexts.h>

namespace jukebox::test {
namespace {

JukeInfo_t Record(int slotTotal, int drives) {
  JukeInfo_t info{};
  std::memcpy(info.Vendor, "KELN", 4);
  std::memcpy(info.Product, "Disc Jukebox", 12);
  std::memcpy(info.Revision, "1.00", 4);
  info.NrOfSlots = static_cast<uint16_t>(slotTotal);
  info.NrOfDrives = static_cast<uint16_t>(drives);
  return info;
}

class JukeboxTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(texts_.ok()); }
  apptest::EnglishTexts texts_;
};

// The items a record gives, in order: kind, data and text of each.
TEST_F(JukeboxTreeTest, ItemsFollowTheRecord) {
  JukeInfo_t info = Record(3, 2);
  info.SlotFlags[0] = 0x01;
  info.SlotFlags[1] = 0x40;  // empty, of the second kind
  info.SlotFlags[2] = 0x41;  // a medium wins over the second kind
  info.DriveFlags[1] = 0x01;
  info.MailboxFlags = 0x01;
  const std::vector<JukeboxItem> items = BuildJukeboxTree(info);
  struct Row {
    int kind, data, parent;
    const char* text;
  } expected[] = {
      {KIND_ROOT, KIND_ROOT, -1, "Jukebox: KELN Disc Jukebox 1.00"},
      {KIND_MAILBOX, 2001, 0, "Mailbox"},
      {KIND_DRIVE_GROUP, KIND_DRIVE_GROUP, 0, "Drive Element"},
      {KIND_DRIVE_EMPTY, 1001, 2, "Drive 1: empty"},
      {KIND_DRIVE_FULL, 1002, 2, "Drive 2: medium present"},
      {KIND_SLOT_GROUP, KIND_SLOT_GROUP, 0, "Storage Element"},
      {KIND_SLOT_FULL, 1, 5, "Slot 1: medium present"},
      {KIND_SLOT_EMPTY_MARKED, 2, 5, "Slot 2: empty"},
      {KIND_SLOT_FULL, 3, 5, "Slot 3: medium present"},
  };
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(items[i].kind, expected[i].kind);
    EXPECT_EQ(items[i].data, expected[i].data);
    EXPECT_EQ(items[i].parent, expected[i].parent);
    EXPECT_EQ(items[i].text, expected[i].text);
  }
}

// The mailbox's text follows bit 0 of its flags alone.
TEST_F(JukeboxTreeTest, MailboxTextFollowsItsBit) {
  const struct {
    uint8_t flags;
    const char* text;
  } cases[] = {{0x00, "Mailbox Element"}, {0x01, "Mailbox"}, {0xFE, "Mailbox Element"}};
  for (const auto& c : cases) {
    JukeInfo_t info = Record(1, 1);
    info.MailboxFlags = c.flags;
    EXPECT_EQ(BuildJukeboxTree(info)[1].text, c.text) << int(c.flags);
  }
}

// Counts beyond what the record holds are cut to its 1000 slots and 40
// drives; a jukebox of 0 drives keeps its drive group, empty.
TEST_F(JukeboxTreeTest, CountsAreClampedToTheRecord) {
  const struct {
    const char* name;
    int slotTotal, drives, shownSlots, shownDrives;
  } cases[] = {
      {"no drives", 5, 0, 5, 0},
      {"no slots", 0, 2, 0, 2},
      {"the record's limits", 1000, 40, 1000, 40},
      {"beyond them", 1001, 41, 1000, 40},
      {"far beyond", 65535, 65535, 1000, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const JukeInfo_t info = Record(c.slotTotal, c.drives);
    const JukeboxCounts counts = CountsOf(info);
    EXPECT_EQ(counts.slotTotal, c.shownSlots);
    EXPECT_EQ(counts.drives, c.shownDrives);
    const std::vector<JukeboxItem> items = BuildJukeboxTree(info);
    ASSERT_EQ(items.size(), static_cast<size_t>(4 + c.shownSlots + c.shownDrives));
    EXPECT_EQ(items[2].kind, KIND_DRIVE_GROUP);
    EXPECT_EQ(items[3 + c.shownDrives].kind, KIND_SLOT_GROUP);
    if (c.shownDrives) {
      EXPECT_EQ(items[2 + c.shownDrives].data, 1000 + c.shownDrives);
    }
    if (c.shownSlots) {
      EXPECT_EQ(items.back().data, c.shownSlots);
    }
  }
}

// Text fields the engine filled to their last byte are read no further.
TEST_F(JukeboxTreeTest, FieldsAreReadWithinTheirSize) {
  JukeInfo_t info = Record(1, 1);
  std::memset(info.Vendor, 'V', sizeof info.Vendor);
  std::memset(info.Product, 'P', sizeof info.Product);
  std::memset(info.Revision, 'R', sizeof info.Revision);
  EXPECT_EQ(JukeboxIdentity(info),
            std::string(9, 'V') + " " + std::string(17, 'P') + " " + std::string(5, 'R'));
  EXPECT_EQ(FieldText("AB\0CD", 5), "AB");
}

// Which kinds a drag may start on, which accept a drop and which show the
// "no drop" cursor; what a click on each offers.
TEST_F(JukeboxTreeTest, DragAndDropRules) {
  const struct {
    int kind;
    bool drag, drop, noCursor, moveTo, loadDisc;
  } cases[] = {
      {KIND_MAILBOX, true, true, false, true, false},
      {KIND_DRIVE_FULL, true, false, true, true, false},
      {KIND_DRIVE_GROUP, false, false, true, false, false},
      {KIND_SLOT_FULL, true, false, true, true, false},
      {KIND_SLOT_GROUP, false, false, true, false, false},
      {KIND_ROOT, false, false, true, false, false},
      {KIND_DRIVE_EMPTY, false, true, false, false, true},
      {KIND_SLOT_EMPTY, false, true, false, false, true},
      {KIND_SLOT_EMPTY_MARKED, true, false, true, false, false},
      {-1, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(CanDragFrom(c.kind), c.drag);
    EXPECT_EQ(CanDropOn(c.kind), c.drop);
    EXPECT_EQ(ShowsNoDropCursor(c.kind), c.noCursor);
    EXPECT_EQ(OffersMoveTo(c.kind), c.moveTo);
    EXPECT_EQ(OffersLoadDisc(c.kind), c.loadDisc);
  }
}

TEST_F(JukeboxTreeTest, ElementNamesAndTheMovingText) {
  EXPECT_EQ(ElementName(2001), "Mailbox");
  EXPECT_EQ(ElementName(1001), "Drive 1");
  EXPECT_EQ(ElementName(1040), "Drive 40");
  EXPECT_EQ(ElementName(1000), "Slot 1000");
  EXPECT_EQ(ElementName(7), "Slot 7");
  EXPECT_EQ(MovingText(2001, 1002), "Moving medium from Mailbox to Drive 2 ...");
}

// The move-to list: the mailbox first, then the empty drives, then every
// slot without a medium (of either empty kind).
TEST_F(JukeboxTreeTest, MoveTargetsAreTheEmptyElements) {
  JukeInfo_t info = Record(4, 3);
  info.DriveFlags[0] = 0x01;
  info.SlotFlags[0] = 0x01;
  info.SlotFlags[2] = 0x40;
  info.MailboxFlags = 0x01;  // offered whatever it holds
  const std::vector<MoveTarget> targets = MoveTargets(info);
  const struct {
    int element, image;
    const char* text;
  } expected[] = {
      {2001, KIND_MAILBOX, "Mailbox"},
      {1002, KIND_DRIVE_EMPTY, "Drive 2: empty"},
      {1003, KIND_DRIVE_EMPTY, "Drive 3: empty"},
      {2, KIND_SLOT_EMPTY, "Slot 2: empty"},
      {3, KIND_SLOT_EMPTY, "Slot 3: empty"},
      {4, KIND_SLOT_EMPTY, "Slot 4: empty"},
  };
  ASSERT_EQ(targets.size(), std::size(expected));
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(targets[i].element, expected[i].element);
    EXPECT_EQ(targets[i].image, expected[i].image);
    EXPECT_EQ(targets[i].text, expected[i].text);
  }
}

}  // namespace
}  // namespace jukebox::test

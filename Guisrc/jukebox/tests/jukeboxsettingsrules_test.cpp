// The jukebox settings' ranges and the values they show for what was stored.
#include <jukebox/jukeboxsettingsrules.h>

#include <gtest/gtest.h>

namespace jukebox::test {
namespace {

// Each case gives the jukebox's drives and slot total, the stored position, first slot and count,
// then the values shown and the count's upper limit.
TEST(JukeboxSettingsRulesTest, StoredValuesAreShownWithinTheJukeboxsRanges) {
  const struct {
    const char* name;
    int drives, slotTotal;
    uint16_t position, first, count;
    int shownPosition, shownFirst, shownCount, countMax;
  } cases[] = {
      {"values that fit", 2, 100, 2, 10, 50, 2, 10, 50, 91},
      {"a position past the drives shows the last", 2, 100, 3, 1, 1, 2, 1, 1, 100},
      {"position 0 shows the last drive", 4, 10, 0, 1, 1, 4, 1, 1, 10},
      {"a first slot equal to the slots shows 1", 1, 100, 1, 100, 1, 1, 1, 1, 100},
      {"a first slot past the slots shows 1", 1, 100, 1, 101, 1, 1, 1, 1, 100},
      {"first slot 0 shows 1", 1, 100, 1, 0, 5, 1, 1, 5, 100},
      {"the last slot that starts a range", 1, 100, 1, 99, 2, 1, 99, 2, 2},
      {"a count past the range shows 1", 1, 100, 1, 91, 11, 1, 91, 1, 10},
      {"count 0 shows 1", 1, 100, 1, 1, 0, 1, 1, 1, 100},
      {"a jukebox without drives counts one", 0, 10, 2, 1, 1, 1, 1, 1, 10},
  };
  // For example, first slot 99 of 100 leaves 100 - 99 + 1 = 2 slots, and position 0 in a 4-drive
  // jukebox shows drive 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MediumChangerParams_t stored{};
    stored.UseMediumChanger = 1;
    stored.DriveNrInMediumChanger = c.position;
    stored.FirstSlotNumber = c.first;
    stored.NrOfSlotsInitialized = c.count;
    const ChangerSettingsView v = ViewOfChangerParams(stored, c.drives, c.slotTotal);
    EXPECT_TRUE(v.useChanger);
    EXPECT_FALSE(v.initializeChanger);
    EXPECT_EQ(v.position, c.shownPosition);
    // A jukebox with 0 drives still gets a position range of 1 to 1.
    EXPECT_EQ(v.positionMax, std::max(1, c.drives));
    EXPECT_EQ(v.firstSlot, c.shownFirst);
    EXPECT_EQ(v.firstSlotMax, c.slotTotal);
    EXPECT_EQ(v.slotCount, c.shownCount);
    EXPECT_EQ(v.slotCountMax, c.countMax);
  }
}

// Moving the first slot from 1 to 91 in a 100-slot jukebox leaves 10.
TEST(JukeboxSettingsRulesTest, TheNumberOfSlotsEndsAtTheLastSlot) {
  // The upper limit is total - first + 1 while the first slot is within the total, so 91 of 100
  // gives 10; a first slot at or past the total gives 1.
  EXPECT_EQ(SlotCountMax(100, 1), 100);
  EXPECT_EQ(SlotCountMax(100, 91), 10);
  EXPECT_EQ(SlotCountMax(100, 100), 1);
  EXPECT_EQ(SlotCountMax(100, 150), 1);
}

}  // namespace
}  // namespace jukebox::test

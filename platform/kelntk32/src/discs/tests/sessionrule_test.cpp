// Whether a disc takes a session, and where: the rule both drives and the
// jobs go by, so a write is refused with the same code whoever checks it.
#include "discs/sessionrule.h"

#include <kelntk32/errors.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace keln::tk;
using namespace keln::tk::discs;

// Sets only material, state, capacity, next sector and the unfinished session; every other field
// keeps DiscLayout's default, so each case below differs from the others only in these.
DiscLayout disc(DiscMaterial material, DiscState state, uint32_t capacity, uint32_t next,
                std::optional<UnfinishedSession> unfinished = std::nullopt) {
  DiscLayout d;
  d.material = material;
  d.state = state;
  d.capacity = capacity;
  d.next = next;
  d.unfinished = unfinished;
  return d;
}

// The checks in the order a drive makes them before it writes; the code of
// the first that refuses, 0 when none does.
uint32_t decide(const DiscLayout& d, uint32_t start, uint64_t sectors, SessionPlacement placement) {
  // One Failure for the whole chain: because && stops at the first false, no later check runs to
  // overwrite its code. In "not writable comes before no room", a closed disc of 10 sectors asked
  // for 100 gets TK_ERR_DISC_NOT_WRITABLE because checkSessionRoom never runs.
  Failure f;
  const bool taken =
      checkTakesSession(d, "the disc", f) &&
      checkSessionStart(sessionStart(d), start, placement, "the session", "the disc", f) &&
      checkSessionRoom(d, start, sectors, "the session", "the disc", f);
  // Ties the answer to the code: every refusal must set a nonzero code, and a full pass must leave
  // the code at 0.
  EXPECT_EQ(taken, f.code == 0);
  return taken ? 0 : f.code;
}

// kExact stands for a drive that writes only at the disc's next sector, kLater for one that may
// also start further on.
constexpr auto kExact = SessionPlacement::AtNext;
constexpr auto kLater = SessionPlacement::AtNextOrLater;

TEST(SessionRule, EachDiscAnswersWithItsCode) {
  // A blank disc of 1000 sectors, and a rewritable one with 400 sectors used and 600 free, both
  // shared by several cases.
  const DiscLayout blank = disc(DiscMaterial::R, DiscState::Blank, 1000, 0);
  const DiscLayout appendable = disc(DiscMaterial::RW, DiscState::Appendable, 1000, 400);
  struct Case {
    const char* name;
    DiscLayout disc;
    uint32_t start;
    uint64_t sectors;
    SessionPlacement placement;
    uint32_t code;
  } cases[] = {
      {"blank, at sector 0", blank, 0, 1000, kExact, 0},
      {"blank, one sector too many", blank, 0, 1001, kExact, TK_ERR_DISC_FULL},
      {"blank ignores a stale next sector", disc(DiscMaterial::R, DiscState::Blank, 1000, 77), 0,
       10, kExact, 0},
      {"appendable, at its next sector", appendable, 400, 600, kExact, 0},
      {"appendable, ends on the last sector", appendable, 400, 600, kLater, 0},
      {"appendable, past the capacity", appendable, 400, 601, kLater, TK_ERR_DISC_FULL},
      {"appendable, later start where the drive allows it", appendable, 500, 100, kLater, 0},
      {"appendable, later start on a drive that writes at next only", appendable, 500, 100, kExact,
       TK_ERR_DISC_NOT_WRITABLE},
      {"appendable, before its next sector", appendable, 399, 10, kLater, TK_ERR_DISC_NOT_WRITABLE},
      {"a start past the capacity has no room", appendable, 2000, 1, kLater, TK_ERR_DISC_FULL},
      {"sectors past 32 bits do not wrap", appendable, 400, uint64_t{1} << 32, kLater,
       TK_ERR_DISC_FULL},
      {"closed", disc(DiscMaterial::R, DiscState::Closed, 1000, 0), 0, 1, kLater,
       TK_ERR_DISC_NOT_WRITABLE},
      {"pressed", disc(DiscMaterial::ROM, DiscState::Closed, 1000, 0), 0, 1, kLater,
       TK_ERR_DISC_NOT_WRITABLE},
      {"unfinished session on a rewritable disc",
       disc(DiscMaterial::RW, DiscState::Closed, 1000, 0, UnfinishedSession{0, 5}), 0, 1, kLater,
       TK_ERR_DISC_NOT_WRITABLE},
      {"an unfinished session closes a disc whatever its state says",
       disc(DiscMaterial::R, DiscState::Appendable, 1000, 400, UnfinishedSession{400, 5}), 400, 1,
       kLater, TK_ERR_DISC_NOT_WRITABLE},
      {"not writable comes before no room", disc(DiscMaterial::R, DiscState::Closed, 10, 0), 0, 100,
       kLater, TK_ERR_DISC_NOT_WRITABLE},
  };
  // Room is worked in 64 bits: 400 + 601 = 1001 exceeds 1000, and 400 + 2^32 would wrap to 400 in
  // 32 bits and fit, yet must be refused.
  for (const Case& c : cases) {
    // Names the case in any failure message, since all cases share one EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decide(c.disc, c.start, c.sectors, c.placement), c.code);
  }
}

TEST(SessionRule, TextsNameTheDiscAndWhyItIsRefused) {
  // The same Failure serves both checks; the second refusal's text replaces the first's.
  Failure f;
  EXPECT_FALSE(
      checkTakesSession(disc(DiscMaterial::R, DiscState::Closed, 1000, 0, UnfinishedSession{0, 5}),
                        "the CD-R in E:", f));
  EXPECT_EQ(f.text, "the CD-R in E: holds an unfinished session and cannot be written again");
  EXPECT_FALSE(checkSessionRoom(disc(DiscMaterial::R, DiscState::Appendable, 1000, 400), 400, 700,
                                "the volume Photos", "the CD-R in E:", f));
  // 1000 sectors less the 400 used leaves 600 free against the 700 asked.
  EXPECT_EQ(f.text, "the volume Photos takes 700 sectors; the CD-R in E: has 600 free");
}

TEST(SessionRule, OnlyAnAppendableDiscWithNothingUnfinishedCanBeClosed) {
  struct Case {
    const char* name;
    DiscLayout disc;
    bool closable;
  } cases[] = {
      {"appendable", disc(DiscMaterial::R, DiscState::Appendable, 1000, 400), true},
      {"blank", disc(DiscMaterial::R, DiscState::Blank, 1000, 0), false},
      {"closed", disc(DiscMaterial::R, DiscState::Closed, 1000, 0), false},
      {"pressed", disc(DiscMaterial::ROM, DiscState::Closed, 1000, 0), false},
      {"unfinished",
       disc(DiscMaterial::RW, DiscState::Appendable, 1000, 400, UnfinishedSession{400, 3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Failure for each case, so a closable case's expected 0 cannot come from an earlier
    // refusal's code.
    Failure f;
    EXPECT_EQ(checkClosable(c.disc, "the disc", f), c.closable);
    EXPECT_EQ(f.code, c.closable ? 0u : uint32_t{TK_ERR_DISC_NOT_WRITABLE});
  }
}

}  // namespace

// The English UI table as the module is built from it.
#include "textentry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace keln::test {
namespace {

using langmod::kTextCount;
using langmod::kTextTable;

// A repeated id hides its later texts, so only the ids known to appear twice
// may repeat, and those exactly twice.
TEST(UiTableTest, IdsAreUniqueExceptTheKnownDuplicates) {
  const std::set<int> knownDuplicates = {278, 940, 942};
  std::map<int, int> seen;
  for (int i = 0; i < kTextCount; ++i)
    ++seen[kTextTable[i].id];
  for (const auto& [id, count] : seen) {
    if (knownDuplicates.count(id)) {
      EXPECT_EQ(count, 2) << "id " << id;
    } else {
      EXPECT_EQ(count, 1) << "id " << id << " appears more than once";
    }
  }
  for (int id : knownDuplicates)
    EXPECT_TRUE(seen.count(id)) << "id " << id << " missing";
}

TEST(UiTableTest, IdsAndTextsAreInRange) {
  for (int i = 0; i < kTextCount; ++i) {
    SCOPED_TRACE(kTextTable[i].id);
    EXPECT_GE(kTextTable[i].id, 0);
    EXPECT_LE(kTextTable[i].id, 1334);
    ASSERT_NE(kTextTable[i].text, nullptr);
    EXPECT_LE(std::strlen(kTextTable[i].text), 998u);
  }
}

}  // namespace
}  // namespace keln::test

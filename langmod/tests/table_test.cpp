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

// The historic table runs from 0 to 1334; texts the program added since are
// numbered from 3000, so neither range can grow into the other.
TEST(UiTableTest, IdsAndTextsAreInRange) {
  for (int i = 0; i < kTextCount; ++i) {
    const int id = kTextTable[i].id;
    SCOPED_TRACE(id);
    EXPECT_TRUE((id >= 0 && id <= 1334) || (id >= 3000 && id <= 3999));
    ASSERT_NE(kTextTable[i].text, nullptr);
    EXPECT_LE(std::strlen(kTextTable[i].text), 998u);
  }
}

}  // namespace
}  // namespace keln::test

// The remembered device of each kind and the kinds that are not remembered.
#include <gtest/gtest.h>

#include <app/common/lastuseddevices.h>

namespace {

TEST(LastUsedDevices, KindsThatAreNotRememberedAlwaysMatchAndCannotBeSet) {
  app::LastUsedDevices devices;
  // The fields are the kind first, then three ids. Kind 3 is one that is not remembered, so it
  // always matches and Remember refuses it.
  tagKelnDeviceInfo_t other{3, 1, 2, 3};
  EXPECT_TRUE(devices.IsLastUsed(&other));
  EXPECT_FALSE(devices.Remember(&other));
  EXPECT_TRUE(devices.IsLastUsed(&other));
}

TEST(LastUsedDevices, EachKindStartsAt255_0_0UntilAnotherAddressIsRemembered) {
  // Kinds 2, 10 and 11 are remembered. A fresh object holds ids 255, 0, 0 for each of them.
  for (uint8_t kind : {2, 10, 11}) {
    app::LastUsedDevices devices;
    tagKelnDeviceInfo_t start{kind, 255, 0, 0};
    tagKelnDeviceInfo_t next{kind, 1, 4, 0};
    EXPECT_TRUE(devices.IsLastUsed(&start)) << int(kind);
    EXPECT_FALSE(devices.IsLastUsed(&next)) << int(kind);
    EXPECT_TRUE(devices.Remember(&next));
    EXPECT_FALSE(devices.IsLastUsed(&start)) << int(kind);
    EXPECT_TRUE(devices.IsLastUsed(&next)) << int(kind);
  }
}

TEST(LastUsedDevices, KindsAreRememberedApart) {
  app::LastUsedDevices devices;
  tagKelnDeviceInfo_t tape{10, 1, 4, 0};
  ASSERT_TRUE(devices.Remember(&tape));
  // Remembering kind 10 leaves kind 11 at its start.
  tagKelnDeviceInfo_t recorder{11, 255, 0, 0};
  EXPECT_TRUE(devices.IsLastUsed(&recorder));
  // The same ids under kind 2 do not match, since kind 2 still holds its own start.
  tagKelnDeviceInfo_t sameIdsOtherKind{2, 1, 4, 0};
  EXPECT_FALSE(devices.IsLastUsed(&sameIdsOtherKind));
}

TEST(LastUsedDevices, NullAddressIsRefused) {
  app::LastUsedDevices devices;
  // A null address neither matches nor is stored.
  EXPECT_FALSE(devices.IsLastUsed(nullptr));
  EXPECT_FALSE(devices.Remember(nullptr));
}

}  // namespace

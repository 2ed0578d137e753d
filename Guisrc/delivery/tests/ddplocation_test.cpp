#include <delivery/ddplocation.h>

#include <gtest/gtest.h>

namespace delivery::test {
namespace {

TEST(DdpLocationTest, TheSetIsSplitFromTheFolderThatHoldsIt) {
  struct Case {
    const char* chosen;
    const char* setName;
    const char* parent;
    const char* zip;
  };
  const Case cases[] = {
      {"/srv/Images/DDP_x_001/", "DDP_x_001", "/srv/Images", "/srv/Images/DDP_x_001.zip"},
      {"/srv/Images/DDP_x_001", "DDP_x_001", "/srv/Images", "/srv/Images/DDP_x_001.zip"},
      {"/srv//Images///DDP 2//", "DDP 2", "/srv/Images", "/srv/Images/DDP 2.zip"},
      {"/DDP_1/", "DDP_1", "", "/DDP_1.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    const DdpSetLocation location = SplitDdpFolder(c.chosen);
    EXPECT_EQ(location.setName, c.setName);
    EXPECT_EQ(location.parentFolder, c.parent);
    EXPECT_EQ(DdpZipFile(location).string(), c.zip);
  }
  EXPECT_EQ(SplitDdpFolder("/").setName, "");
  EXPECT_EQ(SplitDdpFolder("").setName, "");
}

}  // namespace
}  // namespace delivery::test

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include "iso/isowriter.h"

using namespace keln::tk::image;

TEST(IsoWriter, Smoke) {
  auto dir = keln::test::freshFolder("iso");
  ImageNode root;
  root.kind = NodeKind::Directory;
  auto f = std::make_unique<ImageNode>();
  f->name = "hello.txt";
  f->size = 5000;
  root.children.push_back(std::move(f));
  ImageOptions o;
  std::string error;
  EXPECT_TRUE(writeIsoImage(root, o, dir / "a.iso", {}, error)) << error;
}

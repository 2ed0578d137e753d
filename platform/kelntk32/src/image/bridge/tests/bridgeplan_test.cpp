// The bridge learns where libisofs put each file by reading the session
// back: a session that does not hold the data as planned must be refused,
// never given to the wrong UDF file.

#include <gtest/gtest.h>
#include <kelntk32/errors.h>

#include <functional>

#include "bridge/bridgeplan.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using namespace keln::tk::image::bridge;

namespace {

// Files without a source: their bytes are zeros.
ImageNode* file(ImageNode& root, const std::string& name, uint64_t size) {
  auto node = std::make_unique<ImageNode>();
  node->name = name;
  node->size = size;
  return keln::udftest::add(root, std::move(node));
}

struct PlanTree {
  std::unique_ptr<ImageNode> root = keln::udftest::folderNode("");
  ImageNode* a = file(*root, "a", 3000);
  ImageNode* b = file(*root, "b", 5000);

  ImageNode* c = file(*root, "c", 10);

  PlanTree() { c->hiddenFromUdf = true; }
};

// The session as libisofs writes it for the plan: the file UDF does not
// show at 99, a at 100, b at 102, in a tree with Rock Ridge names.
std::vector<IsoFileExtents> sessionOf() {
  return {{"/b", 5000, {{102, 5000}}}, {"/a", 3000, {{100, 3000}}}, {"/c", 10, {{99, 10}}}};
}

}  // namespace

TEST(BridgePlan, TheSessionReadBackGivesEachFileItsOwnData) {
  PlanTree tree;
  ImageOptions options;
  options.udf = true;
  const BridgePlan plan = planBridge(*tree.root, options);
  ASSERT_EQ(plan.sessionData.size(), 2u);
  EXPECT_GT(plan.sortWeights.at(tree.a), plan.sortWeights.at(tree.b));
  EXPECT_GT(plan.sortWeights.at(tree.c), plan.sortWeights.at(tree.a)) << "ISO 9660's own first";
  std::unordered_map<const ImageNode*, std::vector<DataExtent>> data;
  ImageError error;
  ASSERT_TRUE(takeSessionData(plan, 0, sessionOf(), true, {}, data, error)) << error.text;
  EXPECT_EQ(data.at(tree.a).at(0).sector, 100u);
  EXPECT_EQ(data.at(tree.b).at(0).sector, 102u);
  EXPECT_EQ(data.size(), 2u);

  struct Case {
    const char* label;
    std::function<void(std::vector<IsoFileExtents>&)> spoil;
    bool named;
  };
  const Case cases[] = {
      {"a file missing", [](auto& s) { s.pop_back(); }, true},
      {"a file more",
       [](auto& s) {
         s.push_back({"/d", 1, {{110, 1}}});
       },
       true},
      {"the files in the other order",
       [](auto& s) {
         s[0].extents[0].sector = 100;
         s[1].extents[0].sector = 103;
       },
       false},
      {"pieces that do not add up to the size", [](auto& s) { s[1].extents[0].bytes = 2048; },
       true},
      {"another name where the file should be", [](auto& s) { s[1].path = "/x"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<IsoFileExtents> session = sessionOf();
    c.spoil(session);
    data.clear();
    EXPECT_FALSE(takeSessionData(plan, 0, session, c.named, {}, data, error));
    EXPECT_EQ(error.code, TK_ERR_UDF_LAYOUT);
  }
}

TEST(BridgePlan, AFileInBothIsoTreesIsOneFileAndJolietNamesAreNotCompared) {
  PlanTree tree;
  ImageOptions options;
  options.udf = true;
  const BridgePlan plan = planBridge(*tree.root, options);
  std::vector<IsoFileExtents> joliet = sessionOf();
  for (IsoFileExtents& f : joliet)
    f.path += " (Joliet)";
  std::unordered_map<const ImageNode*, std::vector<DataExtent>> data;
  ImageError error;
  EXPECT_TRUE(takeSessionData(plan, 0, sessionOf(), true, joliet, data, error)) << error.text;
  EXPECT_TRUE(takeSessionData(plan, 0, {}, true, joliet, data, error)) << error.text;
}

// The print document's three lists: texts go to the head of the second
// while the selector is 2, and nowhere otherwise.
#include <project/print/printdoc.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace project {
namespace {

std::vector<std::string> TextsOf(const CPrintDoc& doc, int list) {
  std::vector<std::string> texts;
  for (const auto& object : doc.Objects(list))
    texts.push_back(object->GetText());
  return texts;
}

TEST(PrintDoc, TextsGoToTheHeadOfTheSecondListOnlyWhileTheSelectorIsTwo) {
  CPrintDoc doc;
  EXPECT_EQ(doc.GetListSelector(), 2);
  CDrawObject* first = doc.AddText("Artist");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetText(), "Artist");
  doc.AddText("Album");
  EXPECT_EQ(TextsOf(doc, 2), (std::vector<std::string>{"Album", "Artist"}));

  for (int selector : {0, 1, 3, 4, -2}) {
    SCOPED_TRACE(selector);
    doc.SetListSelector(selector);
    EXPECT_EQ(doc.AddText("lost"), nullptr);
  }
  for (int list : {1, 3})
    EXPECT_TRUE(doc.Objects(list).empty());
  EXPECT_EQ(doc.Objects(2).size(), 2u);

  // Past a block of ten the list keeps every object, in order, and the
  // first object made is still the same one.
  doc.SetListSelector(2);
  for (int i = 0; i < 25; ++i)
    doc.AddText(std::to_string(i));
  const std::vector<std::string> texts = TextsOf(doc, 2);
  ASSERT_EQ(texts.size(), 27u);
  EXPECT_EQ(texts.front(), "24");
  EXPECT_EQ(texts[24], "0");
  EXPECT_EQ(doc.Objects(2).back().get(), first);
}

TEST(PrintDoc, OnlyListsOneToThreeExist) {
  CPrintDoc doc;
  for (int list : {0, 4, -1})
    EXPECT_THROW(doc.Objects(list), std::out_of_range);
}

}  // namespace
}  // namespace project

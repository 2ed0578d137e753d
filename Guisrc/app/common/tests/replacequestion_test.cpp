// The one question before a writer replaces the user's files: asked only
// when a name is taken, naming every taken name once (a file, a folder, a
// link even when it leads nowhere), and the answer gives the writer its
// rule for each name.
#include <app/common/replacequestion.h>

#include <gtest/gtest.h>
#include <kelnui/wintypes.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <app/testing/englishtexts.h>

namespace app {
namespace {

namespace fs = std::filesystem;

class ReplaceQuestionTest : public ::testing::Test {
 protected:
  // Three taken names: a file with the user's content, a folder, and a link to a path that does
  // not exist.
  void SetUp() override {
    // The English texts must load, because the question is compared word for word.
    ASSERT_TRUE(texts_.ok());
    std::ofstream(folder_ / "file.wav") << "the user's";
    fs::create_directory(folder_ / "folder");
    fs::create_symlink(folder_ / "nowhere", folder_ / "dangling");
  }
  std::string at(const std::string& name) const { return (folder_ / name).string(); }

  apptest::EnglishTexts texts_;
  // Initialised before SetUp runs, so SetUp can fill the folder.
  fs::path folder_ = keln::test::freshFolder("replacequestion");
};

TEST_F(ReplaceQuestionTest, NothingTakenAsksNothingAndKeepsEveryName) {
  int asked = 0;
  // The callback would answer yes, but with no name taken it must never be called.
  const ReplaceAnswer answer = AskBeforeReplacing({at("a.wav"), at("b.wav")}, [&](auto&) {
    ++asked;
    return ui::IDYES;
  });
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(answer.go);
  EXPECT_TRUE(answer.taken.empty());
  // A name never asked about gives Keep.
  EXPECT_EQ(answer.ExistingFor(at("a.wav")), keln::Existing::Keep);
}

TEST_F(ReplaceQuestionTest, OneQuestionNamesEachTakenNameAndTheAnswerSaysWhichGo) {
  // A free name, the three taken ones, and file.wav twice. The question must list each taken name
  // once, in target order, and leave out the free one.
  const std::vector<std::string> targets = {at("free.wav"), at("file.wav"), at("dangling"),
                                            at("folder"), at("file.wav")};
  // The same targets are run with No and then Yes, so the per-name rule can be seen to follow the
  // reply.
  for (const int reply : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(reply == ui::IDYES ? "Yes" : "No");
    std::vector<std::string> questions;
    const ReplaceAnswer answer = AskBeforeReplacing(targets, [&](const std::string& q) {
      questions.push_back(q);
      return reply;
    });
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "These files exist already:\n" + at("file.wav") + "\n" +
                                at("dangling") + "\n" + at("folder") +
                                "\n\nDo you want to replace them?");
    EXPECT_EQ(answer.go, reply == ui::IDYES);
    EXPECT_EQ(answer.Agreed(at("file.wav")), reply == ui::IDYES);
    EXPECT_EQ(answer.ExistingFor(at("file.wav")),
              reply == ui::IDYES ? keln::Existing::Replace : keln::Existing::Keep);
    // Even after a Yes, a name that was free when asked gives no permission to replace.
    EXPECT_FALSE(answer.Agreed(at("free.wav"))) << "a name free when asked is never replaced";
  }
}

TEST_F(ReplaceQuestionTest, OneNameIsAskedAsSaveAsAsksAndALongListCountsTheRest) {
  // A single name gets the singular wording.
  EXPECT_EQ(ReplaceQuestionText({at("file.wav")}),
            at("file.wav") + " exists already.\nDo you want to replace it?");
  std::vector<std::string> many;
  // kNamesInQuestion + 3 names. The first kNamesInQuestion are listed, and the last three are only
  // counted.
  for (int i = 0; i < static_cast<int>(kNamesInQuestion) + 3; ++i)
    many.push_back("/music/take" + std::to_string(i) + ".wav");
  const std::string text = ReplaceQuestionText(many);
  EXPECT_NE(text.find("/music/take0.wav\n"), std::string::npos);
  EXPECT_NE(text.find(many[kNamesInQuestion - 1] + "\n"), std::string::npos);
  EXPECT_EQ(text.find(many[kNamesInQuestion]), std::string::npos);
  EXPECT_NE(text.find("... and 3 more"), std::string::npos) << text;
}

}  // namespace
}  // namespace app

// The notice before a volume's file system is written elsewhere than to a
// disc: the physical images of the whole volume or of one track list the
// names their Joliet tree shortens, and Cancel makes nothing.
#include <filesystem>

#include <project/model/shortenednames.h>
#include <project/model/tests/trackfixture.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

// The notice lists what fits a message box: long paths cut in their middle
// (never inside a character), and how many more there are.
TEST(ShortenedNames, TheListFitsAMessageBox) {
  const std::string path = "/" + std::string(28, 'x') + "\xC3\xA9" + std::string(52, 'y') + ".txt";
  std::string lines;
  for (int i = 0; i < 12; ++i)
    lines += path + " (Joliet: short" + std::to_string(i) + ".txt)\n";
  const std::string list = ShortenedNamesList(lines, 15, "and %s more", 2);
  const std::string elided =
      "/" + std::string(28, 'x') + "\xC3\xA9\u2026" + std::string(26, 'y') + ".txt (Joliet: short";
  EXPECT_EQ(list, elided + "0.txt)\n" + elided + "1.txt)\nand 13 more\n");
  EXPECT_EQ(ShortenedNamesList("/a.txt (Joliet: a.txt)\n", 1, "and %s more"),
            "/a.txt (Joliet: a.txt)\n");
}

class ShortenedNamesTest : public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    NewProject(Choices(50, work.string(), "Names"));
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->OpenTrack(1));
  }
  // The image files made anywhere under the working folder.
  int Images() const {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(work))
      if (e.path().extension() == ".iso")
        ++count;
    return count;
  }
  std::string Notice() const {
    for (const Message& m : ui_.asked)
      if (m.text.find("longer than Joliet holds") != std::string::npos)
        return m.text;
    return {};
  }
};

// Making the images of a project with a name longer than Joliet holds cut
// it without a word; the notice names it first, for the whole volume and
// for its data track, and says nothing of a track that holds no names.
TEST_F(ShortenedNamesTest, ImagesNameTheNamesTheyShortenFirst) {
  const std::string name = std::string(96, 'n') + ".txt";
  ASSERT_TRUE(doc->CopyFileToImage(TextFile(name, "long")));
  const std::string listed = "/" + std::string(29, 'n') + "\u2026" + std::string(26, 'n') +
                             ".txt (Joliet: " + std::string(60, 'n') + ".txt)\n";

  struct Case {
    const char* what;
    bool wholeVolume;
    const char* question;
  };
  const Case cases[] = {
      {"the volume", true, "Do you want to make the physical images?"},
      {"its data track", false, "Do you want to make the track's physical image?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.asked.clear();
    ui_.answers = {ui::IDCANCEL};
    ASSERT_TRUE(doc->OpenTrack(1));
    EXPECT_FALSE(c.wholeVolume ? doc->ConvertVolumeToPhysical()
                               : doc->ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].text,
              "These names are longer than Joliet holds (64 characters). Their Joliet names are "
              "shortened; Rock Ridge and UDF, where the track has them, keep the whole names:\n\n" +
                  listed + "\n" + c.question);
    EXPECT_EQ(Images(), 0) << "Cancel makes nothing";
    EXPECT_TRUE(MainEnabled());
  }

  // The audio track shows no Joliet names: its image asks nothing.
  ui_.asked.clear();
  ASSERT_TRUE(doc->OpenTrack(2));
  EXPECT_TRUE(doc->ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(Notice(), "");

  ui_.asked.clear();
  ui_.answers = {ui::IDOK};
  ASSERT_TRUE(doc->OpenTrack(1));
  EXPECT_TRUE(doc->ConvertCurrentTrackToPhysical("", 0, 0, 0, 0, 0, 0));
  EXPECT_NE(Notice(), "");
  EXPECT_EQ(Images(), 1);
}

}  // namespace
}  // namespace project::test

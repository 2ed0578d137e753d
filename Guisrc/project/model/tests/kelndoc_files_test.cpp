// The files and folders of a track over the real engine: navigation, the
// Rock Ridge attributes, extraction to the host, the outside audio tools
// and reloading files from their sources.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <project/model/tests/hosttree.h>
#include <project/model/tests/trackfixture.h>
#include <project/model/treeextractor.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FilesTest : public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    NewProject(Choices(50, work.string(), "Mixed"));
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->OpenTrack(1));
  }
  FileInfo_t Entry(const std::string& name) {
    FileInfo_t info{};
    for (bool more = doc->GetFirstFile(info); more; more = doc->GetNextFile(info))
      if (name == info.FileName)
        return info;
    ADD_FAILURE() << name << " is not listed";
    return {};
  }
};

TEST_F(FilesTest, CurrentDirectoryAndChangingIt) {
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\");
  ASSERT_TRUE(doc->NewDirectory("A"));
  ASSERT_TRUE(doc->ChangeDirectory("A"));
  ASSERT_TRUE(doc->NewDirectory("B"));
  ASSERT_TRUE(doc->ChangeDirectory("B"));
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\A\\B");
  EXPECT_TRUE(doc->IsImageDirectoryEmpty("\\A\\B"));
  EXPECT_FALSE(doc->IsImageDirectoryEmpty("\\A"));
  EXPECT_TRUE(doc->IsImageDirectoryEmpty("\\NOT_THERE")) << "a missing folder holds nothing";
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\A\\B");
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\");

  // An audio track has no folders: refused, and the caches stay.
  ASSERT_TRUE(doc->OpenTrack(2));
  CurTrackInfo_t before{};
  doc->GetTrackInfo(before);
  EXPECT_FALSE(doc->ChangeDirectory("\\"));
  CurTrackInfo_t after{};
  doc->GetTrackInfo(after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// All three are tried whatever the first answered; true only when all
// three succeed.
TEST_F(FilesTest, ModeOwnerAndGroupAreAllTried) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("f.txt", "f")));
  EXPECT_TRUE(doc->SetFileModeOwnerGroup("f.txt", 0640, 1001, 1002, 0));
  FileInfo_t info = Entry("f.txt");
  EXPECT_EQ(Value(info.FileMode) & 07777, 0640u);
  EXPECT_EQ(Value(info.FileUID), 1001);
  EXPECT_EQ(Value(info.FileGID), 1002);

  // A mode the engine refuses; owner and group still change.
  EXPECT_FALSE(doc->SetFileModeOwnerGroup("f.txt", 010000, 2001, 2002, 0));
  info = Entry("f.txt");
  EXPECT_EQ(Value(info.FileMode) & 07777, 0640u);
  EXPECT_EQ(Value(info.FileUID), 2001);
  EXPECT_EQ(Value(info.FileGID), 2002);
  EXPECT_FALSE(doc->SetFileModeOwnerGroup("missing.txt", 0644, 0, 0, 0));
}

TEST_F(FilesTest, EditingEntries) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("one.txt", "1")));
  ASSERT_TRUE(doc->RenameImageFile("one.txt", "uno.txt"));
  const fs::path tree = keln::test::freshFolder("tree");
  fs::create_directories(tree / "x" / "y");
  std::ofstream(tree / "x" / "y" / "z.txt") << "z";
  ASSERT_TRUE(doc->CopyTreeToImage(tree.string(), "\\COPY"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"COPY\\", "uno.txt"}));
  EXPECT_TRUE(doc->DeleteTree("\\COPY"));
  EXPECT_TRUE(doc->DeleteImageFile("uno.txt"));
  EXPECT_FALSE(doc->DeleteImageFile("uno.txt"));
  EXPECT_TRUE(Entries().empty());
}

// The folder comes first, so extracting it moves the engine's one listing
// position before the files after it are read.
TEST_F(FilesTest, ExtractingATreeWhoseFirstEntryIsAFolder) {
  ASSERT_TRUE(doc->NewDirectory("DOCS"));
  ASSERT_TRUE(doc->ChangeDirectory("DOCS"));
  ASSERT_TRUE(doc->NewDirectory("OLD"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("inner.txt", "inner")));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "alpha")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", "beta")));
  ASSERT_EQ(Entries(), (std::vector<std::string>{"DOCS\\", "a.txt", "b.txt"}));

  // The chooser may name a folder that is not there yet: it is made.
  const fs::path host = keln::test::freshFolder("restore") / "Tree";
  ui_.folderAnswers = {host.string()};
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  EXPECT_TRUE(doc->ExtractDirectoryTree("\\"));
  ASSERT_EQ(ui_.folderChoices.size(), 1u);
  EXPECT_TRUE(ui_.folderChoices[0].newFolder) << "a folder chooser with a New Folder button";
  EXPECT_EQ(ui_.folderChoices[0].caption, "Restore Directory Tree");
  EXPECT_TRUE(ui_.fileChoices.empty());
  EXPECT_EQ(HostTree(host),
            (std::vector<std::string>{"DOCS/", "DOCS/OLD/", "DOCS/inner.txt", "a.txt", "b.txt"}));
  EXPECT_EQ(readWhole(host / "a.txt"), "alpha");
  EXPECT_EQ(readWhole(host / "DOCS" / "inner.txt"), "inner");
  EXPECT_EQ(ui_.engineMessages.size(), 0u);
}

// A link on the host where an entry goes is neither followed nor written
// through; the extraction stops there and says which file.
TEST_F(FilesTest, ExtractionNeverWritesThroughAHostLink) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "alpha")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b.txt", "beta")));
  const fs::path base = keln::test::freshFolder("linked");
  std::ofstream(base / "victim") << "keep";
  fs::create_directory(base / "target");
  fs::create_symlink(base / "victim", base / "target" / "b.txt");
  EXPECT_FALSE(doc->ExtractDirectory((base / "target").string()));
  EXPECT_EQ(readWhole(base / "victim"), "keep");
  EXPECT_EQ(readWhole(base / "target" / "a.txt"), "alpha");
  EXPECT_TRUE(fs::is_symlink(base / "target" / "b.txt"));
  EXPECT_EQ(ui_.engineMessages.size(), 1u);
}

TEST_F(FilesTest, ExtractingOneFile) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "alpha")));
  const fs::path out = keln::test::freshFolder("single") / "copy.txt";
  ui_.fileAnswers = {{out.string()}, {}};
  EXPECT_TRUE(doc->ExtractFile("a.txt"));
  EXPECT_EQ(ui_.fileChoices[0].fileName, "a.txt");
  EXPECT_FALSE(ui_.fileChoices[0].open);
  EXPECT_EQ(readWhole(out), "alpha");
  EXPECT_FALSE(doc->ExtractFile("a.txt")) << "cancelled";
  // A failed read is reported, not passed over.
  ui_.fileAnswers = {{(out.parent_path() / "gone.txt").string()}};
  EXPECT_FALSE(doc->ExtractFile("gone.txt"));
  EXPECT_EQ(ui_.engineMessages.size(), 1u);
}

// A file of the user's at the chosen name is replaced only after the
// question Save As asks; No writes nothing.
TEST_F(FilesTest, RestoringAFileOntoOneTheUserHasAsksFirst) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "alpha")));
  const fs::path out = keln::test::freshFolder("replace") / "mine.txt";
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    std::ofstream(out, std::ios::binary) << "the user's own text";
    ui_.asked.clear();
    ui_.answers = {answer};
    ui_.fileAnswers = {{out.string()}};
    EXPECT_EQ(doc->ExtractFile("a.txt"), answer == ui::IDYES);
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].text, out.string() + " exists already.\nDo you want to replace it?");
    EXPECT_EQ(ui_.asked[0].caption, "Restore File");
    EXPECT_EQ(ui_.asked[0].type & ui::MB_TYPEMASK, ui::MB_YESNO);
    EXPECT_EQ(readWhole(out), answer == ui::IDYES ? "alpha" : "the user's own text");
  }
  EXPECT_EQ(ui_.fileChoices.back().title, "Restore File");
  EXPECT_TRUE(ui_.engineMessages.empty());
}

// The tree goes into the folder of its name inside the folder chosen; that
// folder holding files of the tree's names: one question names them all
// before anything is written; No leaves the folder as it was, files
// the tree does not write included, and Yes replaces just those names.
TEST_F(FilesTest, RestoringATreeIntoAFolderThatHoldsItsNamesAsksOnce) {
  ASSERT_TRUE(doc->NewDirectory("DOCS"));
  ASSERT_TRUE(doc->ChangeDirectory("DOCS"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "alpha")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("fresh.txt", "fresh")));
  ASSERT_TRUE(doc->NewDirectory("sub"));
  ASSERT_TRUE(doc->ChangeDirectory("sub"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("c.txt", "gamma")));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    const fs::path chosen = keln::test::freshFolder("users");
    const fs::path host = chosen / "DOCS";
    fs::create_directories(host / "sub");
    std::ofstream(host / "a.txt", std::ios::binary) << std::string(100000, 'a');
    std::ofstream(host / "sub" / "c.txt", std::ios::binary) << std::string(50000, 'c');
    std::ofstream(host / "top.txt", std::ios::binary) << "the user's";
    ui_.asked.clear();
    ui_.answers = {answer};
    ui_.folderAnswers = {chosen.string()};
    EXPECT_EQ(doc->ExtractDirectoryTree("DOCS"), answer == ui::IDYES);
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].text, "These files exist already:\n" + (host / "a.txt").string() + "\n" +
                                     (host / "sub" / "c.txt").string() +
                                     "\n\nDo you want to replace them?");
    EXPECT_EQ(ui_.asked[0].caption, "Restore Directory Tree");
    EXPECT_EQ(readWhole(host / "top.txt"), "the user's");
    if (answer == ui::IDNO) {
      EXPECT_EQ(readWhole(host / "a.txt"), std::string(100000, 'a'));
      EXPECT_EQ(readWhole(host / "sub" / "c.txt"), std::string(50000, 'c'));
      EXPECT_FALSE(fs::exists(host / "fresh.txt")) << "No writes nothing";
    } else {
      EXPECT_EQ(HostTree(host),
                (std::vector<std::string>{"a.txt", "fresh.txt", "sub/", "sub/c.txt", "top.txt"}));
      EXPECT_EQ(readWhole(host / "a.txt"), "alpha");
      EXPECT_EQ(readWhole(host / "sub" / "c.txt"), "gamma");
    }
  }
  EXPECT_TRUE(ui_.engineMessages.empty());
  EXPECT_STREQ(doc->GetCurrentDirectory(), "\\");
}

// The track folder's tree goes into a folder of its name made inside the
// folder chosen, beside what the chosen folder holds; a name taken there by
// a file or a link fails with the folder named, and nothing is written.
TEST_F(FilesTest, RestoringATreeMakesAFolderOfItsNameInTheFolderChosen) {
  ASSERT_TRUE(doc->NewDirectory("DOCS"));
  ASSERT_TRUE(doc->ChangeDirectory("DOCS"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a.txt", "alpha")));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  const fs::path elsewhere = keln::test::freshFolder("elsewhere");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> before;
    bool restored;
  } cases[] = {
      {"nothing there", [](const fs::path&) {}, true},
      {"a file of that name", [](const fs::path& at) { std::ofstream(at) << "mine"; }, false},
      {"a link of that name",
       [&](const fs::path& at) { fs::create_directory_symlink(elsewhere, at); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path chosen = keln::test::freshFolder("chosen");
    std::ofstream(chosen / "own.txt") << "the user's";
    c.before(chosen / "DOCS");
    ui_.engineMessages.clear();
    ui_.folderAnswers = {chosen.string()};
    EXPECT_EQ(doc->ExtractDirectoryTree("DOCS"), c.restored);
    if (c.restored) {
      EXPECT_EQ(HostTree(chosen), (std::vector<std::string>{"DOCS/", "DOCS/a.txt", "own.txt"}));
      EXPECT_EQ(readWhole(chosen / "DOCS" / "a.txt"), "alpha");
      EXPECT_TRUE(ui_.engineMessages.empty());
    } else {
      ASSERT_EQ(ui_.engineMessages.size(), 1u);
      EXPECT_EQ(ui_.engineMessages[0], "Unable to create directory: " + (chosen / "DOCS").string());
    }
    EXPECT_TRUE(HostTree(elsewhere).empty()) << "nothing through the link";
    EXPECT_STREQ(doc->GetCurrentDirectory(), "\\");
  }

  // A track folder that cannot be entered is said as such, and nothing is made.
  const fs::path chosen = keln::test::freshFolder("chosen");
  ui_.engineMessages.clear();
  ui_.folderAnswers = {chosen.string()};
  EXPECT_FALSE(doc->ExtractDirectoryTree("NOT_THERE"));
  ASSERT_EQ(ui_.engineMessages.size(), 1u);
  EXPECT_EQ(ui_.engineMessages[0], "Unable to open the folder NOT_THERE of the track.");
  EXPECT_TRUE(HostTree(chosen).empty());
}

// Between the check of a host folder and the write of a file into it, a
// link put in the folder's place (to a folder holding a file of the same
// name) cannot move the write: the file the user agreed to replace is
// written where it was checked, and the file the link leads to stays.
TEST_F(FilesTest, ALinkSwappedInDuringARestoreMovesNoWrite) {
  ASSERT_TRUE(doc->NewDirectory("DOCS"));
  ASSERT_TRUE(doc->ChangeDirectory("DOCS"));
  ASSERT_TRUE(doc->NewDirectory("sub"));
  ASSERT_TRUE(doc->ChangeDirectory("sub"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("c.txt", "gamma")));
  ASSERT_TRUE(doc->ChangeDirectory("\\"));
  const fs::path chosen = keln::test::freshFolder("raced");
  const fs::path elsewhere = keln::test::freshFolder("elsewhere");
  std::ofstream(elsewhere / "c.txt") << "not the restore's";
  fs::create_directories(chosen / "DOCS" / "sub");
  std::ofstream(chosen / "DOCS" / "sub" / "c.txt") << "agreed to lose";
  const fs::path sub = chosen / "DOCS" / "sub";
  SetBeforeRestoreWriteHook([&](const std::string& file) {
    if (file != (sub / "c.txt").string() || fs::is_symlink(sub))
      return;
    fs::rename(sub, chosen / "DOCS" / "moved");
    fs::create_directory_symlink(elsewhere, sub);
  });
  ui_.answers = {ui::IDYES};
  ui_.folderAnswers = {chosen.string()};
  const bool restored = doc->ExtractDirectoryTree("DOCS");
  SetBeforeRestoreWriteHook({});
  EXPECT_TRUE(restored);
  ASSERT_EQ(ui_.asked.size(), 1u) << "the replace question";
  EXPECT_EQ(readWhole(elsewhere / "c.txt"), "not the restore's");
  EXPECT_EQ(readWhole(chosen / "DOCS" / "moved" / "c.txt"), "gamma");
  EXPECT_EQ(HostTree(elsewhere), std::vector<std::string>{"c.txt"});
}

// The reload copies every file again from its source; an entry whose source
// is gone stays as it was and is named.
TEST_F(FilesTest, ReloadKeepsEntriesWhoseSourceIsGone) {
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("kept.txt", "1")));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("grown.txt", "1")));
  ASSERT_TRUE(doc->NewDirectory("SUB"));
  fs::remove(sources / "kept.txt");
  std::ofstream(sources / "grown.txt") << "123456";

  EXPECT_EQ(doc->ReloadDirectoryFiles(), std::vector<std::string>{"kept.txt"});
  const std::vector<std::string> entries = Entries();
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_EQ(Value(Entry("kept.txt").FileSize), 1u);
  EXPECT_EQ(Value(Entry("grown.txt").FileSize), 6u);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "SUB\\"), 1);
}

// An entry goes only once its new copy is in: a source the engine no longer
// takes (a track's file that is no longer audio) leaves the entry as it was,
// named among those not reloaded, and the others of the folder are reloaded.
TEST_F(FilesTest, ReloadKeepsEntriesWhoseNewCopyIsRefused) {
  ASSERT_TRUE(doc->OpenTrack(2));
  ASSERT_TRUE(doc->IsAudioTrack(2));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("song.wav", 0.2)));
  ASSERT_TRUE(doc->CopyFileToImage(Tone("other.wav", 0.2)));
  const uint64_t before = Value(Entry("song.wav").FileSize);
  std::ofstream(sources / "song.wav", std::ios::trunc) << "no longer audio";
  Tone("other.wav", 0.5);

  EXPECT_EQ(doc->ReloadDirectoryFiles(), std::vector<std::string>{"song.wav"});
  std::vector<std::string> entries = Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"other.wav", "song.wav"}));
  EXPECT_EQ(Value(Entry("song.wav").FileSize), before);
  EXPECT_GT(Value(Entry("other.wav").FileSize), before) << "reloaded from its longer source";
}

// An entry the user renamed ("Live at Paris.wav", added from b/song.wav)
// came back from the audio editor under its source's name and was counted
// as reloaded. It keeps its name, also beside an entry of another source
// that holds its source's name, which keeps its own.
TEST_F(FilesTest, ReloadKeepsTheNamesOfTheEntries) {
  fs::create_directories(sources / "a");
  fs::create_directories(sources / "b");
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("b/song.wav", "1")));
  ASSERT_TRUE(doc->RenameImageFile("song.wav", "Live at Paris.wav"));
  ASSERT_TRUE(doc->CopyFileToImage(TextFile("a/song.wav", "22")));
  std::ofstream(sources / "b" / "song.wav") << "333";
  std::ofstream(sources / "a" / "song.wav") << "4444";

  EXPECT_EQ(doc->ReloadDirectoryFiles(), std::vector<std::string>{});
  std::vector<std::string> entries = Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Live at Paris.wav", "song.wav"}));
  const FileInfo_t renamed = Entry("Live at Paris.wav");
  EXPECT_EQ(Value(renamed.FileSize), 3u);
  EXPECT_EQ(fs::path(renamed.SourcePath), sources / "b" / "song.wav");
  EXPECT_EQ(Value(Entry("song.wav").FileSize), 4u);
}

class AudioToolTest : public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    host.programFolder = programFolder.string();
    MakeDoc();
  }
  void InstallTool(const char* name) {
    const fs::path tool = programFolder / name;
    std::ofstream(tool) << "#!/bin/sh\n";
    fs::permissions(tool, fs::perms::owner_all);
  }
  std::vector<std::string> Arguments(std::size_t run = 0) {
    return run < ui_.runs.size() ? ui_.runs[run].arguments : std::vector<std::string>{};
  }
  fs::path programFolder = keln::test::freshFolder("program");
};

// The name goes to the tool as one argument, never split or quoted (the
// runner passes the list on with no shell between).
TEST_F(AudioToolTest, TheToolGetsTheFileNameIntact) {
  InstallTool("algoclic");
  const std::string file = TextFile("my \"best\" take; $(touch x) 'a'.wav", std::string(1000, 'a'));
  EXPECT_TRUE(doc->IsAudioToolAvailable(1));
  doc->RunAudioTool(1, file, {});
  ASSERT_EQ(ui_.runs.size(), 1u);
  EXPECT_EQ(ui_.runs[0].program, (programFolder / "algoclic").string());
  EXPECT_EQ(Arguments(), (std::vector<std::string>{file, file, "0", "1000"}));
}

TEST_F(AudioToolTest, NothingStartsWithoutAToolOrAFile) {
  InstallTool("algonorm");
  const std::string file = TextFile("a.wav", "abc");
  EXPECT_FALSE(doc->IsAudioToolAvailable(1)) << "algoclic is not installed";
  EXPECT_TRUE(doc->IsAudioToolAvailable(2));
  EXPECT_FALSE(doc->IsAudioToolAvailable(3));
  EXPECT_FALSE(doc->IsAudioToolAvailable(4));
  doc->RunAudioTool(1, file, {});
  doc->RunAudioTool(4, file, {});
  doc->RunAudioTool(2, "", {});
  EXPECT_TRUE(ui_.runs.empty());
  EXPECT_TRUE(ui_.asked.empty());
  doc->RunAudioTool(2, file, {});
  EXPECT_EQ(Arguments(), (std::vector<std::string>{file, file, "0", "3"}));
}

}  // namespace
}  // namespace project::test

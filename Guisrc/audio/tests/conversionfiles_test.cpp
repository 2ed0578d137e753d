// The conversion list's rules without the list: the filter, when two paths
// are one entry, output names, the folder search and the answers of the
// folder question.
#include <audio/conversionfiles.h>
#include <audio/conversionrun.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>

namespace audio {
namespace {

namespace fs = std::filesystem;

// This creates any missing parent folders, then writes a one-byte file, replacing whatever was
// there.
void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// The patterns are separated by semicolons. Each one is a star followed by an extension.
constexpr const char* kPatterns = "*.wav;*.pcm;*.mp3;*.wma;*.ogg;*.mp2;*.mpa";

// A path is supported when its final extension matches a pattern, ignoring letter case. A name
// without a dot, or a name whose last extension is not in the list, is refused.
TEST(ConversionFiles, FilterTakesExtensionsInAnyCase) {
  ConversionFileSet set;
  set.SetFilter(kPatterns);
  struct Row {
    const char* path;
    bool supported;
  } rows[] = {
      {"/a/song.mp3", true}, {"/a/SONG.MP3", true}, {"/a/x.Wav", true},      {"/a/x.mpa", true},
      {"/a/x.flac", false},  {"/a/mp3", false},     {"/a/x.mp3.txt", false}, {"", false}};
  for (const Row& r : rows)
    EXPECT_EQ(set.IsSupported(r.path), r.supported) << r.path;
  // An empty filter accepts any non-empty path, but it still refuses the empty path.
  set.SetFilter("");
  EXPECT_TRUE(set.IsSupported("/a/x.flac"));
  EXPECT_FALSE(set.IsSupported(""));
  // PatternEndings removes the star and lowercases each pattern, keeping the patterns in their
  // given order.
  EXPECT_EQ(PatternEndings("*.wav;*.MP3"), (std::vector<std::string>{".wav", ".mp3"}));
}

// Insert returns true only for a new entry. Paths that lead to the same file count as one entry,
// while names that differ only in letter case are separate files here.
TEST(ConversionFiles, OnePathIsOneEntryAndLetterCaseCounts) {
  const fs::path dir = keln::test::freshFolder("dupes");
  Touch(dir / "a.mp3");
  Touch(dir / "A.mp3");
  fs::create_directory_symlink(dir, dir / "link");
  ConversionFileSet set;
  EXPECT_TRUE(set.Insert((dir / "a.mp3").string()));
  EXPECT_FALSE(set.Insert((dir / "a.mp3").string()));
  // The folder "sub" does not exist, yet the ".." path still matches the entry already in the set.
  EXPECT_FALSE(set.Insert((dir / "sub" / ".." / "a.mp3").string()));
  EXPECT_FALSE(set.Insert((dir / "link" / "a.mp3").string()));  // the same file
  EXPECT_TRUE(set.Insert((dir / "A.mp3").string()));            // another file here
  // After Erase, the same path can be inserted again as a new entry.
  set.Erase((dir / "a.mp3").string());
  EXPECT_TRUE(set.Insert((dir / "a.mp3").string()));
}

// The third argument is a format code. In these expectations, 2 gives .mp3, 6 gives .ogg, 1 gives
// .wav and an unknown code gives .aud.
TEST(ConversionFiles, OutputNamesNeverTakeAFileInUse) {
  const fs::path dir = keln::test::freshFolder("names");
  const fs::path out = dir / "out";
  Touch(dir / "src" / "a.wav");
  Touch(dir / "other" / "a.flac");
  fs::create_directories(out);
  const std::string a = (dir / "src" / "a.wav").string();

  EXPECT_EQ(MakeOutputFileName(a, out.string(), 2), (out / "a.mp3").string());
  Touch(out / "a.mp3");
  // When the plain name is taken, a two-digit number starting at 00 is added before the extension.
  EXPECT_EQ(MakeOutputFileName((dir / "other" / "a.flac").string(), out.string(), 2),
            (out / "a.00.mp3").string());
  // Beside the source; a conversion to the source's own format never takes
  // the source's name.
  EXPECT_EQ(MakeOutputFileName(a, "", 6), (dir / "src" / "a.ogg").string());
  // No a.00.wav exists, so the 00 here exists only to avoid the source's own name, a.wav.
  EXPECT_EQ(MakeOutputFileName(a, "", 1), (dir / "src" / "a.00.wav").string());
  EXPECT_EQ(MakeOutputFileName(a, out.string(), 77), (out / "a.aud").string());
  // Every numbered name in use: no name, so nothing is written over.
  for (int n = 0; n < 100; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "a.%02d.mp3", n);
    Touch(out / name);
  }
  EXPECT_EQ(MakeOutputFileName(a, out.string(), 2), "");
}

// Files in a folder are reported before those in its subfolders. Hidden files and names outside
// the filter are skipped, and the link back to "top" does not start the search over again.
TEST(ConversionFiles, FolderSearchIsBreadthFirstAndEndsOnALinkLoop) {
  const fs::path dir = keln::test::freshFolder("walk");
  Touch(dir / "top" / "b.mp3");
  Touch(dir / "top" / "a" / "deep.mp3");
  Touch(dir / "top" / "a" / "x" / "deeper.wav");
  Touch(dir / "top" / "z.WAV");
  Touch(dir / "top" / "notes.txt");
  Touch(dir / "top" / ".hidden.mp3");
  fs::create_directory_symlink(dir / "top", dir / "top" / "a" / "loop");
  ConversionFileSet set;
  set.SetFilter(kPatterns);
  const auto supported = [&](const std::string& p) { return set.IsSupported(p); };
  std::vector<std::string> found;
  const auto add = [&](const std::string& p) {
    found.push_back(fs::relative(p, dir / "top").string());
  };
  // A trailing separator on the folder gives the same result as the plain path.
  EXPECT_TRUE(SearchFolder((dir / "top").string() + "/", true, supported, add,
                           [](const std::string&) { return true; }));
  EXPECT_EQ(found, (std::vector<std::string>{"b.mp3", "z.WAV", "a/deep.mp3", "a/x/deeper.wav"}));

  found.clear();
  EXPECT_TRUE(SearchFolder((dir / "top").string(), false, supported, add,
                           [](const std::string&) { return true; }));
  EXPECT_EQ(found, (std::vector<std::string>{"b.mp3", "z.WAV"}));

  // A stop keeps what was found before it.
  found.clear();
  // The folder callback is first called for "top" itself and returns true. The first subfolder
  // makes it return false, which ends the search, and SearchFolder then returns false.
  int folders = 0;
  EXPECT_FALSE(
      SearchFolder((dir / "top").string(), true, supported, add, [&](const std::string& f) {
        if (f != (dir / "top").string())
          ++folders;
        return folders == 0;
      }));
  EXPECT_EQ(found, (std::vector<std::string>{"b.mp3", "z.WAV"}));
}

// These expectations match ANSWER_YES, ANSWER_NO, ANSWER_SKIP, ANSWER_YES_TO_ALL and
// ANSWER_NO_TO_ALL to 0 through 4. After a To-All answer, the later folders get it without being
// asked.
TEST(ConversionFiles, FolderQuestionAnswers) {
  struct Row {
    const char* name;
    std::vector<int> answers;   // what the user answers, in order
    std::vector<int> expected;  // the answer each of three folders gets
    std::vector<bool> offered;  // To-All buttons shown with each question
  } rows[] = {
      {"no to all on the first", {ANSWER_NO_TO_ALL}, {4, 4, 4}, {true}},
      {"yes to all on the second", {ANSWER_SKIP, ANSWER_YES_TO_ALL}, {2, 3, 3}, {true, true}},
      {"each asked", {ANSWER_YES, ANSWER_NO, ANSWER_SKIP}, {0, 1, 2}, {true, true, false}},
  };
  for (const Row& r : rows) {
    size_t asked = 0;
    std::vector<bool> offered;
    // The count given is the number of folders that will be asked about. The To-All buttons are
    // offered only while another such folder is still to come, which is why the third question has
    // none.
    FolderDropQuestions q(3, [&](const std::string&, bool offerToAll) {
      offered.push_back(offerToAll);
      return r.answers[asked++];
    });
    std::vector<int> got;
    for (int f = 0; f < 3; ++f)
      got.push_back(q.AnswerFor("/f" + std::to_string(f)));
    EXPECT_EQ(got, r.expected) << r.name;
    EXPECT_EQ(offered, r.offered) << r.name;
  }
  bool offeredForOne = true;
  // With one folder there is no later folder, so the To-All buttons are not offered. A yes answer
  // counts as recursive.
  FolderDropQuestions single(1, [&](const std::string&, bool offer) {
    offeredForOne = offer;
    return ANSWER_YES;
  });
  EXPECT_TRUE(AnswerIsRecursive(single.AnswerFor("/only")));
  EXPECT_FALSE(offeredForOne);

  // A folder without subfolders is asked too, without the To-All answers,
  // and leaves them to the two folders that have subfolders.
  std::vector<bool> offeredAmong;
  // The flat folder is asked without the To-All buttons and does not use up the count. Of the two
  // folders with subfolders, only the first is offered To-All.
  FolderDropQuestions among(2, [&](const std::string&, bool offer) {
    offeredAmong.push_back(offer);
    return ANSWER_NO;
  });
  for (const auto& [folder, subfolders] :
       {std::pair{"/flat", false}, std::pair{"/a", true}, std::pair{"/b", true}})
    EXPECT_EQ(among.AnswerFor(folder, subfolders), ANSWER_NO) << folder;
  EXPECT_EQ(offeredAmong, (std::vector<bool>{false, true, false}));
}

// The first three calls check the status texts. The rest check NextStateImage, which steps through
// the frame pictures while converting, wrapping from the last frame to the first, and starts from
// the first frame after the not-converted picture.
TEST(ConversionFiles, StatusTextsAndPictures) {
  EXPECT_EQ(EntryStatusText(ENTRY_CONVERTING, 42), "Converting 42%");
  EXPECT_EQ(EntryStatusText(ENTRY_CANCELLED, 0), "Canceled");
  EXPECT_EQ(EntryStatusText(ENTRY_NOT_CONVERTED, 0), "Unknown");
  EXPECT_EQ(NextStateImage(kStateNotConverted, ENTRY_CONVERTING, false), kStateFirstFrame);
  EXPECT_EQ(NextStateImage(5, ENTRY_CONVERTING, false), 6);
  EXPECT_EQ(NextStateImage(kStateLastFrame, ENTRY_CONVERTING, false), kStateFirstFrame);
  // While initialising, a false flag resets to the first frame and a true flag advances one frame.
  EXPECT_EQ(NextStateImage(7, ENTRY_INITIALISING, false), kStateFirstFrame);
  EXPECT_EQ(NextStateImage(7, ENTRY_INITIALISING, true), 8);
  // Converted, cancelled and not-converted each pick a fixed picture whatever the current frame,
  // with cancelled shown as the failed picture.
  EXPECT_EQ(NextStateImage(7, ENTRY_CONVERTED, true), kStateConverted);
  EXPECT_EQ(NextStateImage(7, ENTRY_CANCELLED, true), kStateFailed);
  EXPECT_EQ(NextStateImage(7, ENTRY_NOT_CONVERTED, true), kStateNotConverted);
}

}  // namespace
}  // namespace audio

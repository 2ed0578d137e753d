#pragma once
// The files of the audio conversion list without the list: which names it
// takes (the pattern list, extensions in any letter case), when two paths
// are one entry, the breadth-first search of a dropped folder, the answers
// to the folder question of a drop, and the status of a row with its
// picture. No widgets.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace audio {

// The status of a listed file (an entry of a run) and its text.
enum ConversionEntryStatus : int32_t {
  ENTRY_INITIALISING = 0,  // reading the source
  ENTRY_CONVERTING = 1,
  ENTRY_CONVERTED = 2,
  ENTRY_FAILED = 3,
  ENTRY_CANCELLED = 4,
  ENTRY_NOT_CONVERTED = 5,  // no run has come to the row
};
// "Initialising", "Converting 42%", "Success", "Error", "Canceled", else "Unknown".
std::string EntryStatusText(int32_t status, int32_t percent);

// The state pictures of a row: 1 not converted, 2 to 11 the frames of the
// converting animation, 12 converted, 13 failed or cancelled.
inline constexpr int kStateNotConverted = 1;
inline constexpr int kStateFirstFrame = 2;
inline constexpr int kStateLastFrame = 11;
inline constexpr int kStateConverted = 12;
inline constexpr int kStateFailed = 13;
// The picture a row with picture `current` shows for `status`: converting
// (or initialising while animated) moves the animation one frame on.
int NextStateImage(int current, int32_t status, bool animate);

// The endings of a pattern list: "*.wav;*.mp3" gives ".wav" and ".mp3".
std::vector<std::string> PatternEndings(const std::string& patterns);

// Which names the list takes and which paths it already holds.
class ConversionFileSet {
 public:
  // An empty text takes every file.
  void SetFilter(const std::string& patterns);
  // A path whose name ends in one of the filter's endings, in any letter
  // case; an empty path never.
  bool IsSupported(const std::string& path) const;
  // Takes the path unless it is held already: paths are one entry when
  // they name the same file the same way once symbolic links, "." and ".."
  // are resolved. Letter case counts: "A.mp3" and "a.mp3" are two files.
  [[nodiscard]] bool Insert(const std::string& path);
  void Erase(const std::string& path);
  void Clear() { keys_.clear(); }

  // What a path is held under.
  static std::string Key(const std::string& path);

 private:
  std::vector<std::string> endings_;
  bool filtered_ = false;
  std::unordered_set<std::string> keys_;
};

// Searches `folder` breadth-first: every file of a folder, by name, before
// those of its subfolders; names beginning with "." are left out. Each
// file that `supported` takes goes to `found`; with `recursive` the
// subfolders are searched too, each real folder once, so a symbolic link
// that leads back up ends. `keepGoing` is asked with each folder before it
// is read and after each entry; false stops the search with what was found
// so far. False when the search was stopped.
[[nodiscard]] bool SearchFolder(const std::string& folder, bool recursive,
                                const std::function<bool(const std::string& path)>& supported,
                                const std::function<void(const std::string& path)>& found,
                                const std::function<bool(const std::string& folder)>& keepGoing);

// Whether `folder` holds a folder that a recursive search would enter (its
// name not beginning with "."): only then do the answers of the folder
// question differ by more than Skip.
bool HasSubfolders(const std::string& folder);

// The answers of the folder question.
enum FolderAnswer : int {
  ANSWER_YES = 0,
  ANSWER_NO = 1,
  ANSWER_SKIP = 2,
  ANSWER_YES_TO_ALL = 3,
  ANSWER_NO_TO_ALL = 4,
};

// The question asked for each folder of one drop, until a To-All answer
// answers the rest. `ask` gets the folder and whether to offer the To-All
// answers: for a folder with subfolders while more than one of the
// `subfolderCount` folders with subfolders is still to be asked about. A
// folder without subfolders is asked too, so that it can be skipped, but
// without them: its Yes and No add the same files.
class FolderDropQuestions {
 public:
  using Ask = std::function<int(const std::string& folder, bool offerToAll)>;
  FolderDropQuestions(int subfolderCount, Ask ask) : left_(subfolderCount), ask_(std::move(ask)) {}
  int AnswerFor(const std::string& folder, bool hasSubfolders = true);

 private:
  int left_;
  int toAll_ = -1;
  Ask ask_;
};

// The subfolders are searched for Yes and Yes To All.
inline bool AnswerIsRecursive(int answer) {
  return answer == ANSWER_YES || answer == ANSWER_YES_TO_ALL;
}

}  // namespace audio

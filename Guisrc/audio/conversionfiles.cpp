/*
 * Holds the list's file rules: the texts and pictures of each entry status, the pattern filter,
 * duplicate detection by a resolved path, the breadth-first folder search, and the per-drop folder
 * question. The filter and the key set live in ConversionFileSet, while the search takes its
 * filter, sink and abort check as callbacks.
 */
#include <audio/conversionfiles.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <set>
#include <utility>

namespace audio {

namespace fs = std::filesystem;

std::string EntryStatusText(int32_t status, int32_t percent) {
  switch (status) {
    case ENTRY_INITIALISING:
      return "Initialising";
    case ENTRY_CONVERTING: {
      char text[32];
      // Only this status uses percent, so 42 gives "Converting 42%".
      std::snprintf(text, sizeof text, "Converting %d%%", percent);
      return text;
    }
    case ENTRY_CONVERTED:
      return "Success";
    case ENTRY_FAILED:
      return "Error";
    case ENTRY_CANCELLED:
      return "Canceled";
    default:
      return "Unknown";
  }
}

// Converting always animates, and initialising animates only when asked. A current picture outside
// the frame range restarts the cycle at the first frame.
int NextStateImage(int current, int32_t status, bool animate) {
  if (status == ENTRY_CONVERTING || (status == ENTRY_INITIALISING && animate)) {
    if (current >= kStateFirstFrame && current <= kStateLastFrame)
      return ((current - 1) % 10) + kStateFirstFrame;
    return kStateFirstFrame;
  }
  switch (status) {
    case ENTRY_INITIALISING:
      return kStateFirstFrame;
    case ENTRY_CONVERTED:
      return kStateConverted;
    case ENTRY_FAILED:
    case ENTRY_CANCELLED:
      return kStateFailed;
    default:
      return kStateNotConverted;
  }
}

namespace {

// Only ASCII letters are lowered, with no locale involved, and bytes from 128 upward are left as
// they are.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return s;
}

}  // namespace

// Each token runs from a '*' up to the next ';'. Trace of "*.wav;*.mp3": at 0, ';' at 5, substr(1,
// 4) gives ".wav"; then at 6, no ';', substr(7) gives ".mp3". A bare "*" gives an empty token,
// which is skipped.
std::vector<std::string> PatternEndings(const std::string& patterns) {
  std::vector<std::string> endings;
  size_t at = 0;
  while ((at = patterns.find('*', at)) != std::string::npos) {
    const size_t end = patterns.find(';', at);
    std::string token = patterns.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    if (!token.empty())
      endings.push_back(lower(token));
    if (end == std::string::npos)
      break;
    at = end + 1;
  }
  return endings;
}

void ConversionFileSet::SetFilter(const std::string& patterns) {
  // filtered_ comes from the text, not the endings. A non-empty text with no '*', such as "x",
  // yields no endings, and then IsSupported refuses every path.
  filtered_ = !patterns.empty();
  endings_ = PatternEndings(patterns);
}

bool ConversionFileSet::IsSupported(const std::string& path) const {
  if (path.empty())
    return false;
  if (!filtered_)
    return true;
  // The match is a case-insensitive suffix test, so "Song.MP3" matches ".mp3".
  const std::string name = lower(path);
  for (const std::string& ending : endings_) {
    if (name.size() >= ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return true;
  }
  return false;
}

std::string ConversionFileSet::Key(const std::string& path) {
  std::error_code ec;
  // Existing parts of the path are resolved, symlinks included, so two spellings of one file give
  // one key. On an error the key falls back to lexical normalisation of the path as given.
  const fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::path(path).lexically_normal().string() : canonical.string();
}

bool ConversionFileSet::Insert(const std::string& path) {
  // The insert fails, returning false, when the key is already held.
  return keys_.insert(Key(path)).second;
}

void ConversionFileSet::Erase(const std::string& path) {
  keys_.erase(Key(path));
}

bool SearchFolder(const std::string& folder, bool recursive,
                  const std::function<bool(const std::string& path)>& supported,
                  const std::function<void(const std::string& path)>& found,
                  const std::function<bool(const std::string& folder)>& keepGoing) {
  // Folders are told apart by device and inode, so a folder reached twice, for example through a
  // symlink loop, is searched once.
  std::set<std::pair<dev_t, ino_t>> seen;
  const auto firstVisit = [&seen](const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
      return false;
    return seen.insert({st.st_dev, st.st_ino}).second;
  };
  std::deque<fs::path> queue;
  fs::path top = fs::path(folder);
  // This strips trailing separators, so "/music/" becomes "/music". A root such as "/" has no
  // relative path and stays as it is.
  while (top.has_relative_path() && !top.has_filename())
    top = top.parent_path();  // no trailing separators
  if (firstVisit(top))
    queue.push_back(top);
  while (!queue.empty()) {
    const fs::path dir = std::move(queue.front());
    queue.pop_front();
    // The check runs before each folder and after each entry. A false answer returns false at
    // once, and the paths already passed to found stay with the caller.
    if (!keepGoing(dir.string()))
      return false;
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(*it);
    // Entries are visited in name order within each folder, and the queue makes the search
    // breadth-first.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                return a.path().filename() < b.path().filename();
              });
    for (const fs::directory_entry& entry : entries) {
      const std::string name = entry.path().filename().string();
      // Names starting with '.' are skipped, whether they are files or folders.
      if (name.empty() || name[0] == '.')
        continue;
      std::error_code typeError;
      // When the type cannot be read, the entry is treated as a file and goes to the filter.
      if (entry.is_directory(typeError)) {
        if (recursive && firstVisit(entry.path()))
          queue.push_back(entry.path());
      } else if (supported(entry.path().string())) {
        found(entry.path().string());
      }
      if (!keepGoing(dir.string()))
        return false;
    }
  }
  return true;
}

bool HasSubfolders(const std::string& folder) {
  std::error_code ec;
  // This uses the same hidden-name rule as SearchFolder, and a folder that cannot be read counts
  // as having none.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!name.empty() && name[0] != '.' && it->is_directory(typeError))
      return true;
  }
  return false;
}

int FolderDropQuestions::AnswerFor(const std::string& folder, bool hasSubfolders) {
  // Only folders that have subfolders count down left_. The post-decrement hands the count before
  // this folder, so with left_ at 2 the first folder is offered "to all" (2 > 1) and the second is
  // not (1).
  const int left = hasSubfolders ? left_-- : 0;
  // Once a to-all answer is stored, every later folder gets it without asking, and left_ still
  // counts down.
  if (toAll_ >= 0)
    return toAll_;
  const int answer = ask_(folder, left > 1);
  if (answer == ANSWER_YES_TO_ALL || answer == ANSWER_NO_TO_ALL)
    toAll_ = answer;
  return answer;
}

}  // namespace audio

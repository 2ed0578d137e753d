/*
 * Decides which chosen files are projects by a case-blind ".vol" ending, finds the ".wtt" files
 * beside each by the same stem, and deletes them in turn. DeleteProjectFiles drives the rest:
 * ProjectVolumeName filters each file, the caller's deleteVolume removes the volume, and only then
 * are the files from TrackInfoFilesOf removed. DeleteProjectsMessage joins the failures and the
 * kept lines into the one closing text.
 */
#include <shell/frame/projectfiles.h>

#include <kelnaw32/remover.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

namespace {

// A text shorter than the tail cannot end in it, and the iterator arithmetic below would step
// before its start.
bool endsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size())
    return false;
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::optional<std::string> ProjectVolumeName(const fs::path& file) {
  const std::string name = file.filename().string();
  // A name that is only ".vol" leaves no volume name. "a.b.VOL" (7 bytes) keeps its first 3:
  // "a.b".
  if (name.size() <= 4 || !endsWithNoCase(name, ".vol"))
    return std::nullopt;
  return name.substr(0, name.size() - 4);
}

std::vector<fs::path> TrackInfoFilesOf(const fs::path& volumeFile) {
  std::vector<fs::path> found;
  const std::optional<std::string> volume = ProjectVolumeName(volumeFile);
  if (!volume)
    return found;
  // A bare file name has no parent, and an empty path names no folder to list, so the current
  // folder is searched.
  const fs::path folder = volumeFile.has_parent_path() ? volumeFile.parent_path() : fs::path(".");
  std::error_code ec;
  // The error-code form never throws: an unreadable folder or a failed step just ends the loop
  // with what was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The stem is compared with case, the extension without: for volume "a.b", "a.b.WTT" matches,
    // "A.B.wtt" and "a.b.x.wtt" do not.
    if (name.size() == volume->size() + 4 && name.compare(0, volume->size(), *volume) == 0 &&
        endsWithNoCase(name, ".wtt"))
      found.push_back(it->path());
  }
  // Sorted so the order does not hang on the folder listing, which fixes none.
  std::sort(found.begin(), found.end());
  return found;
}

DeleteProjectsResult DeleteProjectFiles(
    const std::vector<std::string>& files,
    const std::function<bool(const std::string&, std::string&)>& deleteVolume,
    const std::function<bool()>& cancelRequested) {
  DeleteProjectsResult result;
  for (const std::string& file : files) {
    // Asked only between projects, so a project once begun is finished with its track files; a
    // null function never cancels.
    if (cancelRequested && cancelRequested()) {
      result.cancelled = true;
      break;
    }
    std::string kept;
    // A non-project never reaches deleteVolume; a volume that stays leaves its track files
    // untouched.
    if (!ProjectVolumeName(file) || !deleteVolume(file, kept)) {
      result.notDeleted.push_back(file);
      continue;
    }
    if (!kept.empty())
      result.kept.push_back(kept);
    for (const fs::path& info : TrackInfoFilesOf(file)) {
      if (!keln::removeFile(info))
        result.notDeleted.push_back(info.string());
    }
  }
  return result;
}

std::string NotDeletedMessage(const std::vector<std::string>& files) {
  std::string text = "These files could not be deleted:";
  for (const std::string& f : files)
    text += "\n" + f;
  return text;
}

std::string DeleteProjectsMessage(const DeleteProjectsResult& result,
                                  const std::string& keptHeading) {
  std::string text;
  if (!result.notDeleted.empty())
    text = NotDeletedMessage(result.notDeleted);
  if (!result.kept.empty()) {
    // The blank line separates the two parts only when both are there.
    text += (text.empty() ? "" : "\n\n") + keptHeading;
    for (const std::string& k : result.kept)
      text += "\n" + k;
  }
  return text;
}

}  // namespace shell

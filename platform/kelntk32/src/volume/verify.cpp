#include "volume/verify.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/errors.h>

#include "sourceend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace keln::tk::volume {

namespace {

constexpr std::size_t kShown = 10;

// What is wrong with a file's source against what the track recorded when
// the file was added, in words to follow its name; empty when it is still
// there, readable, of that size and modification time, and its bytes end
// where its size says. A symbolic link there is followed only where the
// source was one when it was added: the writer would write what it leads to.
std::string sourceProblem(const std::string& source, const FsNode& n) {
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0)
    return "is gone";
  if (S_ISLNK(st.st_mode) && !(n.flags & kNodeHostLink))
    return "was replaced by a symbolic link";
  if (S_ISLNK(st.st_mode) && ::stat(source.c_str(), &st) != 0)
    return "is gone";
  // A FIFO, a folder or a device put at the name: say which.
  if (!S_ISREG(st.st_mode))
    return keln::notAFileText(st.st_mode);
  if (static_cast<uint64_t>(st.st_size) != n.size)
    return "changed size";
  if (st.st_mtim.tv_sec != n.mtime)
    return "was modified since it was added";
  const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return "cannot be read";
  const image::SourceEnd end = image::sourceEnd(fd, n.size);
  ::close(fd);
  return image::sourceEndProblem(end, n.size);
}

// What is wrong with a whole host file (an external or a boot image) against
// its stamp; empty when it matches. A stamp not known (a volume saved before
// stamps were kept) leaves its presence to check, and the caller its length.
std::string stampProblem(const std::string& file, const SourceStamp& was) {
  const SourceStamp now = stampOf(file);
  if (!now.known)
    return "is gone";
  if (now.link && !(was.known && was.link))
    return "was replaced by a symbolic link";
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0)
    return "is gone";
  if (!S_ISREG(st.st_mode))
    return keln::notAFileText(st.st_mode);
  if (!was.known)
    return {};
  if (now.size != was.size)
    return "changed size";
  if (now.mtime != was.mtime)
    return "was modified since it was added";
  return {};
}

// Problems of one track, appended to `problems`; false when stopped.
bool checkTrack(const Volume& vol, const Track& t, std::size_t number,
                std::vector<std::string>& problems, const std::function<bool(int)>& progress) {
  const std::string label = "track " + std::to_string(number) + ": ";
  if (t.external) {
    struct stat st {};
    const ExternalImage& e = *t.external;
    if (std::string why = stampProblem(e.file, e.stamp); !why.empty())
      problems.push_back(label + e.file + " " + why);
    else if (::stat(e.file.c_str(), &st) != 0 ||
             static_cast<uint64_t>(st.st_size) < e.offset + e.length)
      problems.push_back(label + e.file + " is shorter than the track");
    return true;
  }
  const FileTree& tree = t.tree;
  const uint32_t files = tree.fileCount();
  uint32_t seen = 0;
  int last = -1;
  for (uint32_t i = 1; i < tree.slotCount(); ++i) {
    if (!tree.alive(i) || tree.node(i).isFolder() || tree.node(i).flags & kNodeOnDisc)
      continue;
    const std::string source = sourcePath(vol, t, i);
    if (std::string why = sourceProblem(source, tree.node(i)); !why.empty())
      problems.push_back(label + tree.shownPath(i) + ": " + source + " " + why);
    int percent = static_cast<int>(uint64_t{++seen} * 100 / (files ? files : 1));
    if (percent != last && progress && !progress(last = percent))
      return false;
  }
  if (t.boot) {
    if (std::string why = stampProblem(t.boot->source, t.boot->stamp); !why.empty())
      problems.push_back(label + "the boot image " + t.boot->source + " " + why);
    else if (::access(t.boot->source.c_str(), R_OK) != 0)
      problems.push_back(label + "the boot image " + t.boot->source + " cannot be read");
  }
  return true;
}

bool report(std::vector<std::string>& problems, bool finished, Failure& f) {
  if (!finished) {
    f = Failure{TK_CLASS_ENGINE, TK_ERR_INTERRUPTED, "the verification was stopped"};
    return false;
  }
  if (problems.empty())
    return true;
  std::string text =
      std::to_string(problems.size()) + " problem" + (problems.size() == 1 ? "" : "s") + ":";
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
    text += "\n" + problems[i];
  if (problems.size() > kShown)
    text += "\n...";
  f = Failure{TK_CLASS_ENGINE, TK_ERR_VERIFY, text};
  return false;
}

}  // namespace

bool verifyTrack(const OpenVolume& v, std::size_t number, const std::function<bool(int)>& progress,
                 Failure& f) {
  if (number == 0 || number > v.vol.tracks.size()) {
    f = Failure{TK_CLASS_ENGINE, TK_ERR_NO_TRACK, "no track is selected"};
    return false;
  }
  std::vector<std::string> problems;
  bool finished = checkTrack(v.vol, v.vol.tracks[number - 1], number, problems, progress);
  return report(problems, finished, f);
}

bool verifyVolume(const OpenVolume& v, const std::function<bool(int)>& progress, Failure& f) {
  std::vector<std::string> problems;
  const std::size_t count = v.vol.tracks.size();
  bool finished = true;
  for (std::size_t i = 0; finished && i < count; ++i)
    finished = checkTrack(v.vol, v.vol.tracks[i], i + 1, problems, [&](int percent) {
      return !progress || progress(static_cast<int>((i * 100 + percent) / count));
    });
  return report(problems, finished, f);
}

}  // namespace keln::tk::volume

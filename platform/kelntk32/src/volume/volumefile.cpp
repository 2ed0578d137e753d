/*
 * Lists, finds, reads and writes volume files in a folder. Reading comes at two depths:
 * readSummary reads at most the first mebibyte and passes only its header lines to
 * readSummaryText, while load reads the whole file (up to kMaxVolumeFileBytes) through
 * readVolumeText and then checkVolumePaths, which resolves every track's image against the file's
 * own folder. save turns the volume into text first and commits it through keln::UserFile only
 * when opening, writing and flushing all succeeded and beforeRename agrees.
 */
#include "volume/volumefile.h"

#include <kelnaw32/userfile.h>
#include <kelnaw32/wholefile.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>

namespace keln::tk::volume {

namespace fs = std::filesystem;

namespace {

// How much of a volume file its summary is looked for in.
constexpr std::uintmax_t kLongestSummary = 1u << 20;

// Each byte goes through unsigned char so std::tolower never receives a negative value; only ASCII
// letters change in the default locale.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// `error` is filled for a file over kMaxVolumeFileBytes or any other failed read; the returned
// value is the read's own result.
bool readWhole(const fs::path& file, std::string& text, std::string& error) {
  const keln::WholeRead read =
      keln::readWholeFile(file, kMaxVolumeFileBytes, text, keln::FileLinks::Follow);
  if (read.outcome == keln::WholeRead::Outcome::TooLarge)
    error = file.string() + ": larger than a volume file can be";
  else if (!read)
    error = file.string() + ": " + read.why;
  return read.read();
}

}  // namespace

// An error while iterating ends the list with what was found so far, so an unreadable folder gives
// an empty list; entries whose status cannot be read are skipped. The sort makes find's "first"
// match the same on every call.
std::vector<fs::path> VolumeFile::list(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec))
      continue;
    if (lower(it->path().extension().string()) == ".vol")
      out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// An exact stem match is returned at once; otherwise the first case-blind match of the whole file
// name, in sorted order, is kept. Asking for "Disc" takes "Disc.VOL" or "Disc.vol" first, and
// "DISC.VOL" only when neither exists.
std::optional<fs::path> VolumeFile::find(const fs::path& folder, const std::string& name) {
  std::optional<fs::path> loose;
  std::string wanted = lower(name + ".vol");
  for (const fs::path& file : list(folder)) {
    if (file.stem().string() == name)
      return file;
    if (!loose && lower(file.filename().string()) == wanted)
      loose = file;
  }
  return loose;
}

bool VolumeFile::readSummary(const fs::path& file, VolumeSummary& out, std::string& error) {
  // Only the head is read: the list must not read every file of every volume.
  std::string start;
  // At most kLongestSummary bytes are read, however long the file is.
  if (const keln::WholeRead read =
          keln::readFileStart(file, kLongestSummary, start, keln::FileLinks::Follow);
      !read) {
    error = file.string() + ": " + read.why;
    return false;
  }
  std::istringstream in(start);
  std::string head, line;
  // Keeps lines up to and including the first that starts with "track=" or "source=", where the
  // parser stops in summary mode. A line feed is put back only after a line that had one, so a
  // last line cut off by the size limit is still seen as cut by the parser.
  while (std::getline(in, line)) {
    head += line;
    if (!in.eof())
      head += '\n';
    if (line.rfind("track=", 0) == 0 || line.rfind("source=", 0) == 0 ||
        head.size() > kLongestSummary)
      break;
  }
  VolumeSummary s;
  if (!readSummaryText(head, s, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  // A head without a name line takes the file's stem as the name.
  if (s.name.empty())
    s.name = file.stem().string();
  out = s;
  return true;
}

// The text is parsed into a fresh Volume that is moved into `out` only after both the text and the
// paths pass, so `out` is untouched on failure.
bool VolumeFile::load(const fs::path& file, Volume& out, std::string& error) {
  std::string text;
  if (!readWhole(file, text, error))
    return false;
  Volume v;
  if (!readVolumeText(text, v, error) || !checkVolumePaths(v, file.parent_path(), error)) {
    error = file.string() + ": " + error;
    return false;
  }
  out = std::move(v);
  return true;
}

// Judged lexically: "a/b/../c" lies in "a"; the folder itself gives "." and is not inside; a
// relative form beginning with ".." lies outside, and an empty one (paths that cannot be related)
// is not inside either.
bool liesIn(const fs::path& path, const fs::path& folder) {
  const fs::path rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

// With no folder, or an image outside it, the path is kept exactly as given.
std::string imageEntry(const std::string& image, const fs::path& folder) {
  if (folder.empty() || !liesIn(image, folder))
    return image;
  return fs::path(image).lexically_normal().lexically_relative(folder.lexically_normal()).string();
}

// Walks from `folder` one component at a time, looking at each with symlink_status so that a link
// itself is seen rather than its target. The first component that does not exist or cannot be
// examined ends the walk with no link found.
fs::path linkOnTheWay(const fs::path& path, const fs::path& folder) {
  fs::path reached = folder;
  for (const fs::path& part :
       path.lexically_normal().lexically_relative(folder.lexically_normal())) {
    reached /= part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(reached, ec);
    if (ec || !fs::exists(status))
      return {};
    if (fs::is_symlink(status))
      return reached;
  }
  return {};
}

// Tracks are checked in order, numbered from 1 in the errors, and the first failing track ends the
// check with the earlier tracks' images already rewritten. A track without an image is skipped; on
// success every image is the normalized path under `folder`.
bool checkVolumePaths(Volume& v, const fs::path& folder, std::string& error) {
  for (std::size_t i = 0; i < v.tracks.size(); ++i) {
    std::string& image = v.tracks[i].physicalImage;
    if (image.empty())
      continue;
    const fs::path whole = (folder / image).lexically_normal();
    if (!liesIn(whole, folder))
      return (error = "track " + std::to_string(i + 1) + ": its image " + image +
                      " lies outside the volume's folder " + folder.string(),
              false);
    if (const fs::path link = linkOnTheWay(whole, folder); !link.empty())
      return (error = "track " + std::to_string(i + 1) + ": its image " + image +
                      " is reached through the link " + link.string() +
                      ", which may lead outside the volume's folder " + folder.string(),
              false);
    image = whole.string();
  }
  return true;
}

// The text is made before anything is opened. A refusal by beforeRename returns before commit, and
// any failure to open, write, flush or commit is reported with the writer's own failure text.
bool VolumeFile::save(const fs::path& file, const Volume& v, std::string& error,
                      keln::Existing existing, const std::function<bool()>& beforeRename) {
  const std::string text = writeVolumeText(v, file.parent_path());
  keln::UserFile out;
  const bool written = out.open(file, existing) && out.write(text) && out.flush();
  if (written && beforeRename && !beforeRename()) {
    error = file.string() + ": the volume cannot be saved: the save was stopped";
    return false;  // the temporary file goes with `out`
  }
  if (!written || !out.commit()) {
    error = file.string() + ": the volume cannot be saved: " + keln::userFileFailure(out.error());
    return false;
  }
  return true;
}

}  // namespace keln::tk::volume

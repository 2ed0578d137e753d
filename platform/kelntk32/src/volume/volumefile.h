#pragma once
// Volume files ("NAME.VOL"): the engine's own versioned text format, the
// whole volume in one file (the format is described in the engine's README).
// A file is written whole through a temporary file and a rename, and read
// whole or not at all: a damaged, truncated or foreign file is refused with a
// text that names the line.

#include "volume/volume.h"

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk::volume {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kMagic = "KELNVOL";
// Larger files are refused before they are read.
inline constexpr std::uintmax_t kMaxVolumeFileBytes = std::uintmax_t{1} << 30;

// What the volume list shows of a volume, from the head of its file alone.
struct VolumeSummary {
  std::string name;    // the volume's name; the file stem when not given
  uint32_t flags = 0;  // VolumeFlags
  uint32_t size = 0;   // sectors
  uint16_t session = 1;
  uint16_t tracks = 0;
  int32_t firstTrackType = 0;
};

// The text of a volume file. Image paths that lie in `folder` (the volume
// file's folder) are written relative to it, so the volume's folder can move.
std::string writeVolumeText(const Volume& v, const std::filesystem::path& folder = {});
// Reads a whole volume file's text into `out`. False with `error`
// ("line N: ...") when the text is not a complete volume file of a version
// this engine reads; `out` is then untouched.
[[nodiscard]] bool readVolumeText(std::string_view text, Volume& out, std::string& error);
// The checks of a volume read from a file in `folder` that its text alone
// cannot make: every track's image lies in `folder` (a relative path is
// taken from there and made whole) and is reached from there without a
// link, as the engine records only images it wrote there. False with
// `error` naming the track otherwise.
[[nodiscard]] bool checkVolumePaths(Volume& v, const std::filesystem::path& folder,
                                    std::string& error);
// The image path as a volume file keeps it: relative to `folder` when it
// lies there, else as it is.
std::string imageEntry(const std::string& image, const std::filesystem::path& folder);
// True when `path` names something inside `folder` (not the folder itself),
// judged on the paths alone.
bool liesIn(const std::filesystem::path& path, const std::filesystem::path& folder);
// The first link on the way from `folder` to `path` (which lies in it), the
// last part included; empty when there is none as things stand now.
std::filesystem::path linkOnTheWay(const std::filesystem::path& path,
                                   const std::filesystem::path& folder);

// Reads the head of a volume file's text (up to its first source or track).
[[nodiscard]] bool readSummaryText(std::string_view text, VolumeSummary& out, std::string& error);

class VolumeFile {
 public:
  // The volume files of `folder`, sorted by file name. The extension ".VOL"
  // is compared without regard to case.
  static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
  // The volume file of the volume `name` (without extension) in `folder`:
  // the file named exactly name + ".VOL" in any case of the extension, else
  // the first whose whole name matches without regard to case.
  static std::optional<std::filesystem::path> find(const std::filesystem::path& folder,
                                                   const std::string& name);
  // Reads the head of a file for the volume list; errors name the file.
  [[nodiscard]] static bool readSummary(const std::filesystem::path& file, VolumeSummary& out,
                                        std::string& error);
  // Reads a whole file and checks its paths (checkVolumePaths); errors
  // name the file and the line or track.
  [[nodiscard]] static bool load(const std::filesystem::path& file, Volume& out,
                                 std::string& error);
  // Writes the whole volume through a temporary file and a rename, by the
  // rules of the writer of the user's files: a file at the name is replaced
  // only with `existing` Replace, and only while it is a regular file (never
  // a link). On failure the file on disk is as it was. `beforeRename` is the
  // seam tests use to stand for a crash between writing and renaming (false
  // abandons the save).
  [[nodiscard]] static bool save(const std::filesystem::path& file, const Volume& v,
                                 std::string& error, keln::Existing existing,
                                 const std::function<bool()>& beforeRename = {});
};

}  // namespace keln::tk::volume

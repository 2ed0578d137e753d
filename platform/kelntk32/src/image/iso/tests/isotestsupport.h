#pragma once
// What the ISO tests share: trees of real host files made in a test's own
// folder, and the images read back by independent readers (pycdlib through
// isocheck.py, and isoinfo).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "imagetree.h"

namespace keln::iso_test {

namespace fs = std::filesystem;
using keln::tk::image::ImageNode;
using keln::tk::image::NodeKind;

// A tree whose files are host files below `folder`.
class HostTree {
 public:
  explicit HostTree(fs::path folder);

  ImageNode& root() { return root_; }
  const fs::path& folder() const { return folder_; }

  ImageNode& addFolder(ImageNode& parent, const std::string& name, uint32_t mode = 040755);
  // A host file with `content`, under a host name of its own (the image name
  // may be one the host file system could not hold).
  ImageNode& addFile(ImageNode& parent, const std::string& name, const std::string& content,
                     uint32_t mode = 0100644);
  ImageNode& addLink(ImageNode& parent, const std::string& name, const std::string& target);
  // The node at `path` ('/'-separated).
  ImageNode& at(const std::string& path);

 private:
  ImageNode& add(ImageNode& parent, NodeKind kind, const std::string& name, uint32_t mode);

  fs::path folder_;
  ImageNode root_;
  int hostFiles_ = 0;
};

// The medium an image written at `startSector` belongs on: `head` (the
// image's medium head) in its first sectors, zeros up to the start sector,
// then the session.
void writeMedium(const fs::path& medium, const std::vector<uint8_t>& head, uint32_t startSector,
                 const fs::path& session);

// Bytes that differ from block to block, so misplaced data shows.
std::string patterned(size_t size, unsigned seed);
std::string readFile(const fs::path& path);

// Runs a program (no shell) and gives its exit status and standard output.
int runProgram(const std::vector<std::string>& argv, std::string& output);

struct ReadEntry {
  char kind = 'f';  // d, f, l
  uint64_t size = 0;
  uint32_t mode = 0;  // Rock Ridge only
  uint32_t uid = 0, gid = 0;
  int64_t mtime = 0;
  std::string target;  // symbolic links
};

struct BootRow {
  int platform = 0;
  std::string indicator, segment;
  int media = 0, sectors = 0;
  uint32_t rba = 0;
  std::string imagePath;
};

// The image as pycdlib reads it (see isocheck.py). With `extract`, the data
// of every Rock Ridge and Joliet file lands below extract/rr and
// extract/joliet. `ok` is false when pycdlib refused the image; `output`
// then holds its complaint.
struct PycdlibListing {
  bool ok = false;
  std::string output;
  std::map<std::string, std::string> pvd, jvd;
  std::map<std::string, ReadEntry> iso, joliet, rr;
  std::map<std::string, int64_t> isoDates;
  std::vector<BootRow> boot;
};
PycdlibListing readWithPycdlib(const fs::path& image, const fs::path& extract = {});

// `isoinfo -l` with `options` (for example -R or -J -j UTF-8): each entry's
// permission text, size and (octal, as isoinfo prints them) owner and group.
struct IsoinfoEntry {
  std::string permissions;
  uint64_t size = 0;
  uint32_t uid = 0, gid = 0;
  std::string target;
};
struct IsoinfoListing {
  bool ok = false;
  std::string output;
  std::map<std::string, IsoinfoEntry> entries;
};
IsoinfoListing readWithIsoinfo(const fs::path& image, const std::vector<std::string>& options);

// Checks the Rock Ridge attributes pycdlib read against the node's.
void expectSameAttributes(const ReadEntry& read, const ImageNode& node);

// The paths of `tree` that an image's Rock Ridge tree shows, with the
// boot catalogue left out.
std::vector<std::string> pathsOf(const std::map<std::string, ReadEntry>& tree);

}  // namespace keln::iso_test

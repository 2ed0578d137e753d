#pragma once
// Trees, source files and the independent readers (7z, udfinfo) for the UDF
// tests.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "imagetree.h"

namespace keln::udftest {

using keln::tk::image::ImageNode;
using keln::tk::image::NodeKind;

std::unique_ptr<ImageNode> folderNode(const std::string& name, uint32_t mode = 040755);
// A file whose bytes are the host file `source`, its size taken from it.
std::unique_ptr<ImageNode> fileNode(const std::string& name, const std::filesystem::path& source,
                                    uint32_t mode = 0100644);
std::unique_ptr<ImageNode> linkNode(const std::string& name, const std::string& target);
// Adds `child` to `parent` and returns it.
ImageNode* add(ImageNode& parent, std::unique_ptr<ImageNode> child);

// Writes `bytes` to a new host file `path`.
void writeHostFile(const std::filesystem::path& path, const std::string& bytes);
std::string readHostFile(const std::filesystem::path& path);
// `size` bytes that differ from file to file (by `seed`) and from sector to
// sector, so a misplaced sector shows.
std::string patternBytes(uint32_t seed, size_t size);

// A sparse host file of 4.5 GiB with pieces of data where extents and 32-bit
// sizes end; the rest is a hole.
struct BigFile {
  static constexpr uint64_t kSize = (9ull << 30) / 2;
  std::vector<std::pair<uint64_t, std::string>> pieces;

  explicit BigFile(const std::filesystem::path& path);
  // Whether `size` bytes at `offset` of the file are what `data` holds.
  bool matches(uint64_t offset, const char* data, size_t size) const;
};

// What a tree should read back as: files ('/'-separated paths) with their
// bytes, and folders.
struct Expected {
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
};

// Lists the image with 7z and extracts it into a folder of `work`, and
// expects exactly the names, sizes and bytes of `expected`.
void expectSevenZipReads(const std::filesystem::path& image, const Expected& expected,
                         const std::filesystem::path& work);

// Options of a test image: the revision, volume "KELN TEST", a fixed time.
keln::tk::image::ImageOptions optionsFor(uint16_t revision);

// "1.02" for 0x102.
std::string revisionText(uint16_t revision);

// What `7z l -slt` reports of an image: path ('/'-separated) to size, with
// folders at size UINT64_MAX. Empty on failure, with `problem` set.
std::map<std::string, uint64_t> sevenZipList(const std::filesystem::path& image,
                                             std::string& problem);
// Extracts the whole image with `7z x` into `folder`; false with the tool's
// complaint.
bool sevenZipExtract(const std::filesystem::path& image, const std::filesystem::path& folder,
                     std::string& problem);
// The key=value lines of `udfinfo`; empty on failure, with `problem` set.
std::map<std::string, std::string> udfInfo(const std::filesystem::path& image,
                                           std::string& problem);

}  // namespace keln::udftest

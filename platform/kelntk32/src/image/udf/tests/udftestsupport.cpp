/*
 * Builds image trees and host files for the UDF tests, and checks finished images with independent
 * tools. The node builders give every node one fixed time, so images do not depend on the clock,
 * and add moves each child into its parent's list. patternBytes feeds both the small test files
 * and BigFile, whose sparse file and matches let a test check any byte range read back against the
 * known pieces and the zero holes. sevenZipList, sevenZipExtract and udfInfo run external tools
 * through runTool and report a failure in `problem`; expectSevenZipReads turns the first two into
 * gtest checks against an Expected tree.
 */
#include "udftestsupport.h"

#include <gtest/gtest.h>
#include <testsupport/runtool.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace keln::udftest {

namespace fs = std::filesystem;

// Folders get no source or size; the three times share the fixed value.
std::unique_ptr<ImageNode> folderNode(const std::string& name, uint32_t mode) {
  auto n = std::make_unique<ImageNode>();
  n->kind = NodeKind::Directory;
  n->name = name;
  n->mode = mode;
  n->mtime = n->atime = n->ctime = 1700000000;
  return n;
}

std::unique_ptr<ImageNode> fileNode(const std::string& name, const fs::path& source,
                                    uint32_t mode) {
  auto n = std::make_unique<ImageNode>();
  n->kind = NodeKind::File;
  n->name = name;
  n->source = source;
  // The size is read when the node is built, so `source` must already exist; fs::file_size throws
  // if it does not.
  n->size = fs::file_size(source);
  n->mode = mode;
  n->mtime = n->atime = n->ctime = 1700000000;
  return n;
}

std::unique_ptr<ImageNode> linkNode(const std::string& name, const std::string& target) {
  auto n = std::make_unique<ImageNode>();
  n->kind = NodeKind::Symlink;
  n->name = name;
  n->linkTarget = target;
  // 0120000 is the POSIX symlink type, with rwx for all three classes.
  n->mode = 0120777;
  n->mtime = n->atime = n->ctime = 1700000000;
  return n;
}

ImageNode* add(ImageNode& parent, std::unique_ptr<ImageNode> child) {
  parent.children.push_back(std::move(child));
  // The raw pointer stays valid while `parent` owns the child, even after later push_backs move
  // the unique_ptrs around.
  return parent.children.back().get();
}

void writeHostFile(const fs::path& path, const std::string& bytes) {
  // Missing folders are created first, so tests can write nested paths directly; trunc replaces an
  // existing file.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // Reads the whole file in binary mode, so bytes compare exactly with what was written.
  out << in.rdbuf();
  return out.str();
}

std::string patternBytes(uint32_t seed, size_t size) {
  std::string out(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    // At the start of each 2048-byte sector, the state is mixed with that sector's index, so two
    // sectors of one file do not repeat.
    if (i % 2048 == 0)
      x ^= static_cast<uint32_t>(i / 2048) * 40503u;
    x = x * 1103515245u + 12345u;
    // Each byte is bits 16 to 23 of the state.
    out[i] = static_cast<char>(x >> 16);
  }
  return out;
}

BigFile::BigFile(const fs::path& path) {
  // The pieces are the first 64 KiB, 2000 bytes centred on 0x3FFFF800, 200 bytes across the 4 GiB
  // mark (100 on each side), and the last 5000 bytes, which also give the file its full length
  // kSize.
  pieces = {{0, patternBytes(10, 65536)},
            {0x3FFFF800ull - 1000, patternBytes(11, 2000)},
            {(4ull << 30) - 100, patternBytes(12, 200)},
            {kSize - 5000, patternBytes(13, 5000)}};
  FILE* f = std::fopen(path.c_str(), "wb");
  for (const auto& [offset, bytes] : pieces) {
    // Seeking past the end before each write leaves the skipped range as a hole that reads back as
    // zeros; fseeko with off_t reaches offsets beyond 2 GiB.
    fseeko(f, static_cast<off_t>(offset), SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
  }
  std::fclose(f);
}

bool BigFile::matches(uint64_t offset, const char* data, size_t size) const {
  static const std::string zeros(1 << 16, '\0');
  uint64_t at = offset;
  const uint64_t end = offset + size;
  // Walks from `offset` to `end`, each step either comparing against the piece that covers `at` or
  // comparing a hole against zeros up to the next piece.
  while (at < end) {
    // The piece that covers `at`, or the next one after it.
    const std::pair<uint64_t, std::string>* next = nullptr;
    for (const auto& piece : pieces) {
      // A piece qualifies when it ends after `at`, and the lowest start among those wins. Pieces
      // need not be sorted.
      if (piece.first + piece.second.size() > at && (!next || piece.first < next->first))
        next = &piece;
    }
    // Example: offset (4<<30)-150 and size 100. First the hole up to (4<<30)-100 is compared
    // against 50 zero bytes. Then this branch runs with n = 50, comparing data[50..99] with the
    // piece's first 50 bytes.
    if (next && next->first <= at) {
      const uint64_t n = std::min<uint64_t>(end, next->first + next->second.size()) - at;
      if (std::memcmp(data + (at - offset), next->second.data() + (at - next->first), n) != 0)
        return false;
      at += n;
      continue;
    }
    // With no piece ahead, the hole runs to the end of the range. It is compared in chunks of at
    // most 64 KiB against the shared zero buffer.
    const uint64_t holeEnd = next ? std::min<uint64_t>(end, next->first) : end;
    while (at < holeEnd) {
      const uint64_t n = std::min<uint64_t>(holeEnd - at, zeros.size());
      if (std::memcmp(data + (at - offset), zeros.data(), n) != 0)
        return false;
      at += n;
    }
  }
  return true;
}

std::map<std::string, uint64_t> sevenZipList(const fs::path& image, std::string& problem) {
  std::map<std::string, uint64_t> items;
  keln::test::ToolResult r = keln::test::runTool({"7z", "l", "-slt", "-tudf", image.string()});
  if (r.exitCode != 0) {
    problem = "7z l failed: " + r.out + r.err;
    return items;
  }
  // Items follow the "----------" line, as blank-line separated blocks of
  // "Key = Value" lines.
  const size_t start = r.out.find("\n----------\n");
  if (start == std::string::npos) {
    problem = "7z l printed no item list: " + r.out;
    return items;
  }
  // 12 is the length of the "\n----------\n" marker, so parsing starts on the first item line.
  std::istringstream lines(r.out.substr(start + 12));
  std::string line, path;
  uint64_t size = 0;
  bool isFolder = false;
  // Records the block gathered so far, then resets. A block without a Path line is dropped, and a
  // repeated path keeps its last block. Folders are stored as UINT64_MAX, so one map value holds
  // either a size or the folder mark.
  auto flush = [&] {
    if (!path.empty())
      items[path] = isFolder ? UINT64_MAX : size;
    path.clear();
    size = 0;
    isFolder = false;
  };
  while (std::getline(lines, line)) {
    if (line.empty()) {
      flush();
    } else if (line.rfind("Path = ", 0) == 0) {
      path = line.substr(7);
    } else if (line.rfind("Size = ", 0) == 0 && line.size() > 7) {
      size = std::stoull(line.substr(7));
    } else if (line.rfind("Folder = +", 0) == 0) {
      isFolder = true;
    }
  }
  // Records the last block when the output does not end with a blank line.
  flush();
  return items;
}

bool sevenZipExtract(const fs::path& image, const fs::path& into, std::string& problem) {
  keln::test::ToolResult r =
      keln::test::runTool({"7z", "x", "-y", "-tudf", "-o" + into.string(), image.string()});
  if (r.exitCode != 0)
    problem = "7z x failed: " + r.out + r.err;
  return r.exitCode == 0;
}

void expectSevenZipReads(const fs::path& image, const Expected& expected, const fs::path& work) {
  std::string problem;
  const auto listed = sevenZipList(image, problem);
  // ASSERT leaves the function on failure, so extraction is not tried after a failed listing.
  ASSERT_TRUE(problem.empty()) << problem;
  // Expected entries are encoded the same way as the listing, so one comparison catches any
  // missing, extra or wrongly sized entry.
  std::map<std::string, uint64_t> wanted;
  for (const auto& [path, bytes] : expected.files)
    wanted[path] = bytes.size();
  for (const auto& path : expected.folders)
    wanted[path] = UINT64_MAX;
  EXPECT_EQ(listed, wanted);

  const fs::path out = work / "extracted";
  ASSERT_TRUE(sevenZipExtract(image, out, problem)) << problem;
  // Only file contents are compared here; folders are checked by the listing alone.
  for (const auto& [path, bytes] : expected.files)
    EXPECT_TRUE(readHostFile(out / path) == bytes) << path << " differs";
}

keln::tk::image::ImageOptions optionsFor(uint16_t revision) {
  keln::tk::image::ImageOptions options;
  // The revision is passed on unchecked.
  options.udfRevision = revision;
  options.volumeId = "KELN TEST";
  options.creationTime = 1700000000;
  return options;
}

std::string revisionText(uint16_t revision) {
  char text[8];
  // The high byte prints in hex, the low byte as two hex digits: 0x150 gives "1.50" and 0x201
  // gives "2.01".
  std::snprintf(text, sizeof text, "%x.%02x", revision >> 8, revision & 0xFF);
  return text;
}

std::map<std::string, std::string> udfInfo(const fs::path& image, std::string& problem) {
  std::map<std::string, std::string> info;
  keln::test::ToolResult r = keln::test::runTool({"udfinfo", image.string()});
  if (r.exitCode != 0) {
    problem = "udfinfo failed: " + r.out + r.err;
    return info;
  }
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    // The split happens at the first '=', so values may contain '='. Lines without '=' are
    // ignored, and a repeated key keeps its last value.
    const size_t eq = line.find('=');
    if (eq != std::string::npos)
      info[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Anything on stderr is kept under its own key, so a test can see warnings from a run that
  // succeeded.
  if (!r.err.empty())
    info["(stderr)"] = r.err;
  return info;
}

}  // namespace keln::udftest

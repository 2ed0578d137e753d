/*
 * Builds the trees the ISO tests write from, lays a written session onto a medium, and runs
 * external readers whose text output it parses into maps keyed by image path. HostTree owns the
 * root node and writes every file's content to a host file of its own in its folder, so each file
 * node reaches its data through `source`. runProgram collects a child's standard output and error
 * in a temporary file. readWithPycdlib and readWithIsoinfo parse that text line by line, and set
 * `ok` only after the reader exits with status 0. pathsOf turns a parsed tree into a sorted path
 * list without the boot catalogue.
 */
#include "isotestsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace keln::iso_test {

// Creates the folder at once so addFile can write into it, and gives the root a directory mode and
// the same fixed time that add gives every child.
HostTree::HostTree(fs::path folder) : folder_(std::move(folder)) {
  fs::create_directories(folder_);
  root_.kind = NodeKind::Directory;
  root_.mode = 040755;
  root_.mtime = root_.atime = root_.ctime = 1600000000;
}

// The parent's vector owns the node through a unique_ptr, so the returned reference stays valid
// when later pushes reallocate the vector.
ImageNode& HostTree::add(ImageNode& parent, NodeKind kind, const std::string& name, uint32_t mode) {
  auto node = std::make_unique<ImageNode>();
  node->kind = kind;
  node->name = name;
  node->mode = mode;
  node->mtime = node->atime = node->ctime = 1600000000;
  parent.children.push_back(std::move(node));
  return *parent.children.back();
}

ImageNode& HostTree::addFolder(ImageNode& parent, const std::string& name, uint32_t mode) {
  return add(parent, NodeKind::Directory, name, mode);
}

ImageNode& HostTree::addFile(ImageNode& parent, const std::string& name, const std::string& content,
                             uint32_t mode) {
  ImageNode& node = add(parent, NodeKind::File, name, mode);
  node.size = content.size();
  // The host name comes from a running count, not from the image name, so a name the host could
  // not hold still gets a file: the first file is host-1.bin.
  node.source = folder_ / ("host-" + std::to_string(++hostFiles_) + ".bin");
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete when addFile returns.
  std::ofstream(node.source, std::ios::binary) << content;
  return node;
}

ImageNode& HostTree::addLink(ImageNode& parent, const std::string& name,
                             const std::string& target) {
  // Symbolic link type bits with all permission bits set; a link has no host file and no size.
  ImageNode& node = add(parent, NodeKind::Symlink, name, 0120777);
  node.linkTarget = target;
  return node;
}

ImageNode& HostTree::at(const std::string& path) {
  // findNode hands back a pointer to const, so the const is cast away to let tests change the
  // node.
  return const_cast<ImageNode&>(*keln::tk::image::findNode(root_, path));
}

void writeMedium(const fs::path& medium, const std::vector<uint8_t>& head, uint32_t startSector,
                 const fs::path& session) {
  std::string bytes(head.begin(), head.end());
  // Cast before multiplying, so the byte count is computed in size_t rather than 32 bits: start
  // sector 100 gives 204800 bytes, zero-filled after the head. A head longer than that is cut to
  // it.
  bytes.resize(static_cast<size_t>(startSector) * 2048, '\0');
  bytes += readFile(session);
  std::ofstream(medium, std::ios::binary | std::ios::trunc) << bytes;
}

void expectSameAttributes(const ReadEntry& read, const ImageNode& node) {
  EXPECT_EQ(read.mode, node.mode);
  EXPECT_EQ(read.uid, node.uid);
  EXPECT_EQ(read.gid, node.gid);
  EXPECT_EQ(read.mtime, node.mtime);
}

std::string patterned(size_t size, unsigned seed) {
  std::string data(size, '\0');
  // The state is a uint32_t, so every step wraps modulo 2^32. Each byte is bits 16 to 23 of the
  // state after one step, and different seeds give different streams.
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    data[i] = static_cast<char>(x >> 16);
  }
  return data;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened inserts no characters, so the result is an empty string.
  text << in.rdbuf();
  return text.str();
}

int runProgram(const std::vector<std::string>& argv, std::string& output) {
  // Process id plus a counter that counts every call keeps each capture file's name apart, both
  // across concurrent test processes and across calls in one process.
  static std::atomic<int> runs{0};
  const fs::path capture = fs::temp_directory_path() / ("iso-test-out-" + std::to_string(getpid()) +
                                                        "-" + std::to_string(++runs));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in order, so stderr is duplicated from the already opened capture file and
  // both streams land in it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  // posix_spawn does no PATH search, so argv[0] must be a path to the program. If the spawn fails,
  // nothing is waited for and status stays -1.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  output = readFile(capture);
  fs::remove(capture);
  // A child ended by a signal also yields -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Empty fields are kept: "a\t\tb" gives {"a", "", "b"}, and an empty line gives one empty field,
// so f[0] always exists.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (true) {
    size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos)
      return fields;
    at = tab + 1;
  }
}

// Fields are tag, path, kind, size, then optionally mode, uid, gid, mtime and target. The mode
// field's first two characters are skipped and the rest read as octal. With fewer than 9 fields
// the mode, owner, time and target stay at their zero or empty defaults.
ReadEntry entryOf(const std::vector<std::string>& f) {
  ReadEntry e;
  e.kind = f[2].empty() ? '?' : f[2][0];
  e.size = std::stoull(f[3]);
  if (f.size() >= 9) {
    e.mode = static_cast<uint32_t>(std::stoul(f[4].substr(2), nullptr, 8));
    e.uid = static_cast<uint32_t>(std::stoul(f[5]));
    e.gid = static_cast<uint32_t>(std::stoul(f[6]));
    e.mtime = f[7].empty() ? 0 : std::stoll(f[7]);
    e.target = f[8];
  }
  return e;
}

}  // namespace

PycdlibListing readWithPycdlib(const fs::path& image, const fs::path& extract) {
  PycdlibListing listing;
  std::vector<std::string> argv = {KELN_SYSTEM_PYTHON, KELN_ISOCHECK_SCRIPT, image.string()};
  if (!extract.empty())
    argv.push_back(extract.string());
  if (runProgram(argv, listing.output) != 0)
    return listing;
  std::istringstream lines(listing.output);
  std::string line;
  // Rows are dispatched on their first field, and unknown tags are skipped. Boot rows carry
  // platform, indicator, media, segment, sectors, rba and image path in fields 2 to 8, so segment
  // comes from f[5] and media from f[4].
  while (std::getline(lines, line)) {
    auto f = splitTabs(line);
    if (f[0] == "pvd" && f.size() == 3)
      listing.pvd[f[1]] = f[2];
    else if (f[0] == "jvd" && f.size() == 3)
      listing.jvd[f[1]] = f[2];
    else if (f[0] == "iso")
      listing.iso[f[1]] = entryOf(f);
    else if (f[0] == "joliet")
      listing.joliet[f[1]] = entryOf(f);
    else if (f[0] == "rr")
      listing.rr[f[1]] = entryOf(f);
    else if (f[0] == "date")
      listing.isoDates[f[1]] = std::stoll(f[2]);
    else if (f[0] == "boot" && f.size() == 9)
      listing.boot.push_back(BootRow{std::stoi(f[2]), f[3], f[5], std::stoi(f[4]), std::stoi(f[6]),
                                     static_cast<uint32_t>(std::stoul(f[7])), f[8]});
  }
  listing.ok = true;
  return listing;
}

// The command is isoinfo -l, then the caller's options, then -i and the image.
IsoinfoListing readWithIsoinfo(const fs::path& image, const std::vector<std::string>& options) {
  IsoinfoListing listing;
  std::vector<std::string> argv = {KELN_ISOINFO, "-l"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back("-i");
  argv.push_back(image.string());
  if (runProgram(argv, listing.output) != 0)
    return listing;
  // "-rw-r--r--   1 1750  144    3 Nov 14 2023 [     36 00]  name "
  static const std::regex entry(
      R"(^([-dl][-rwxsStT]{9})\s+\d+\s+(\d+)\s+(\d+)\s+(\d+)\s+\w{3} \d{2} \d{4} \[\s*\d+ \d+\]  (.*?) ?$)");
  // `folder` holds the text after the last "Directory listing of " header. Keys join it straight
  // to each name, so "/DOCS/" and "A.TXT" give "/DOCS/A.TXT".
  std::istringstream lines(listing.output);
  std::string line, folder;
  while (std::getline(lines, line)) {
    // Compares at position 0 only, which makes it a starts-with test; 21 is the header's length.
    if (line.rfind("Directory listing of ", 0) == 0) {
      folder = line.substr(21);
      continue;
    }
    std::smatch m;
    if (!std::regex_match(line, m, entry))
      continue;
    std::string name = m[5];
    if (name.empty() || name == "." || name == "..")
      continue;
    IsoinfoEntry e;
    e.permissions = m[1];
    // Owner and group are read as octal: "1750" gives 1000 and "144" gives 100.
    e.uid = static_cast<uint32_t>(std::stoul(m[2], nullptr, 8));
    e.gid = static_cast<uint32_t>(std::stoul(m[3], nullptr, 8));
    e.size = std::stoull(m[4]);
    if (e.permissions[0] == 'l') {
      // A link's name ends in " -> target", which is split off at the first arrow.
      const size_t arrow = name.find(" -> ");
      if (arrow != std::string::npos) {
        e.target = name.substr(arrow + 4);
        name = name.substr(0, arrow);
      }
    }
    listing.entries[folder + name] = e;
  }
  listing.ok = true;
  return listing;
}

// The map is ordered, so the paths come out sorted. The catalogue is dropped under both its plain
// and ";1" names.
std::vector<std::string> pathsOf(const std::map<std::string, ReadEntry>& tree) {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : tree) {
    if (path != "/boot.catalog" && path != "/boot.catalog;1")
      paths.push_back(path);
  }
  return paths;
}

}  // namespace keln::iso_test

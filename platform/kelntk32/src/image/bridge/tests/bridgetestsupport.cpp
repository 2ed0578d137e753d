/*
 * Builds a BridgeTree by adding nodes under parents already placed, starting from the root the
 * constructor places, and records each node's path and the trees that show it. expect() files a
 * file's bytes into the UDF, ISO and Joliet expectations of every tree that shows it, keyed by
 * path. sameData() needs `of` to come from file() or sameData(), since it looks up the bytes
 * recorded for it. expectBothSidesRead checks an image against those expectations with udfinfo,
 * 7z, pycdlib (through pycdlibView) and isoinfo.
 */
#include "bridgetestsupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "isotestsupport.h"

namespace keln::bridgetest {

using keln::tk::image::NodeKind;

BridgeTree::BridgeTree(fs::path work)
    : work_(std::move(work)), root_(keln::udftest::folderNode("")) {
  // The root has an empty path and is shown in every tree, so its children get plain names;
  // places_.at throws for a parent this tree did not make.
  places_[root_.get()] = Place{};
}

BridgeTree::Place BridgeTree::placeOf(const ImageNode& parent, const std::string& name,
                                      Shown own) const {
  const Place& above = places_.at(&parent);
  Place place;
  // For example, parent "a/b" and name "c" give "a/b/c", while a child of the root is just "c".
  place.path = above.path.empty() ? name : above.path + "/" + name;
  // A tree shows the node only if the node and every folder above it are shown there.
  place.shown = {above.shown.iso && own.iso, above.shown.joliet && own.joliet,
                 above.shown.udf && own.udf};
  return place;
}

ImageNode& BridgeTree::folder(ImageNode& parent, const std::string& name, Shown shown) {
  ImageNode* node = keln::udftest::add(parent, keln::udftest::folderNode(name));
  node->hiddenFromIso = !shown.iso;
  node->hiddenFromJoliet = !shown.joliet;
  node->hiddenFromUdf = !shown.udf;
  const Place place = placeOf(parent, name, shown);
  // UDF keys have no leading '/', while the ISO and Joliet maps below add one.
  if (place.shown.udf)
    udf_.folders.insert(place.path);
  places_[node] = place;
  return *node;
}

ImageNode& BridgeTree::file(ImageNode& parent, const std::string& name, const std::string& bytes,
                            Shown shown) {
  // Host names of our own: the image name may be one a host cannot hold.
  const fs::path host = work_ / ("host" + std::to_string(++hostFiles_));
  keln::udftest::writeHostFile(host, bytes);
  return expect(parent, keln::udftest::fileNode(name, host), bytes, shown);
}

ImageNode& BridgeTree::sameData(ImageNode& parent, const std::string& name, const ImageNode& of,
                                Reach reach, Shown shown) {
  fs::path host = of.source;
  // SamePath reuses the source path as it is; the other reaches make a fresh host name that links
  // to it, so the bytes are those of `of`.
  if (reach != Reach::SamePath) {
    host = work_ / ("host" + std::to_string(++hostFiles_));
    if (reach == Reach::HardLink)
      fs::create_hard_link(of.source, host);
    else
      fs::create_symlink(of.source, host);
  }
  // bytes_.at throws if `of` was not made through expect().
  return expect(parent, keln::udftest::fileNode(name, host), bytes_.at(&of), shown);
}

ImageNode& BridgeTree::expect(ImageNode& parent, std::unique_ptr<ImageNode> made,
                              const std::string& bytes, Shown shown) {
  const std::string name = made->name;
  ImageNode* node = keln::udftest::add(parent, std::move(made));
  node->hiddenFromIso = !shown.iso;
  node->hiddenFromJoliet = !shown.joliet;
  node->hiddenFromUdf = !shown.udf;
  const Place place = placeOf(parent, name, shown);
  if (place.shown.udf)
    udf_.files[place.path] = bytes;
  if (place.shown.iso)
    iso_["/" + place.path] = bytes;
  if (place.shown.joliet)
    joliet_["/" + place.path] = bytes;
  places_[node] = place;
  bytes_[node] = bytes;
  return *node;
}

namespace {

std::map<std::string, uint64_t> filesOf(
    const std::map<std::string, keln::iso_test::ReadEntry>& tree, const std::string& suffix) {
  std::map<std::string, uint64_t> files;
  for (const auto& [path, entry] : tree) {
    // Skips entries that are not files, and any path beginning "/boot.catalog".
    if (entry.kind != 'f' || path.rfind("/boot.catalog", 0) == 0)
      continue;
    // A path is stripped only if it is longer than the suffix and ends with it, so "/A;1" becomes
    // "/A"; an empty suffix leaves every path whole.
    const bool versioned = !suffix.empty() && path.size() > suffix.size() &&
                           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    files[versioned ? path.substr(0, path.size() - suffix.size()) : path] = entry.size;
  }
  return files;
}

std::map<std::string, uint64_t> sizesOf(const std::map<std::string, std::string>& files) {
  std::map<std::string, uint64_t> sizes;
  for (const auto& [path, bytes] : files)
    sizes[path] = bytes.size();
  return sizes;
}

}  // namespace

fs::path pycdlibView(const fs::path& image, uint16_t revision, const fs::path& work) {
  // Images below revision 0x200 are read as they are, without a copy.
  if (revision < 0x200)
    return image;
  const fs::path copy = work / "pycdlib-view.img";
  fs::copy_file(image, copy, fs::copy_options::overwrite_existing);
  std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
  // Sectors 16 to 31 are scanned; each identifier is the 5 bytes after the first byte of its
  // sector, and the zeroed sixth char of id ends the string.
  for (std::streamoff sector = 16; sector < 32; ++sector) {
    char id[6] = {};
    file.seekg(sector * 2048 + 1);
    file.read(id, 5);
    const std::string text(id);
    if (text == "BEA01" || text == "NSR03" || text == "TEA01") {
      file.seekp(sector * 2048);
      file.write(std::string(2048, '\0').data(), 2048);
    }
  }
  return copy;
}

void expectBothSidesRead(const fs::path& image, const BridgeTree& tree,
                         const ImageOptions& options) {
  std::string problem;
  auto info = keln::udftest::udfInfo(image, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  EXPECT_EQ(info["udfrev"], keln::udftest::revisionText(options.udfRevision));
  EXPECT_EQ(info.count("(stderr)"), 0u) << info["(stderr)"];
  keln::udftest::expectSevenZipReads(image, tree.udf(), tree.work() / "udf");

  const fs::path extract = tree.work() / "iso";
  const keln::iso_test::PycdlibListing read = keln::iso_test::readWithPycdlib(
      pycdlibView(image, options.udfRevision, tree.work()), extract);
  ASSERT_TRUE(read.ok) << read.output;
  if (options.rockRidge) {
    // With Rock Ridge, names, sizes and bytes are compared; without it only the count of files is
    // checked.
    EXPECT_EQ(filesOf(read.rr, ""), sizesOf(tree.iso()));
    for (const auto& [path, bytes] : tree.iso())
      EXPECT_TRUE(keln::iso_test::readFile(extract / "rr" / path.substr(1)) == bytes)
          << "Rock Ridge " << path;
  } else {
    EXPECT_TRUE(read.rr.empty());
    EXPECT_EQ(filesOf(read.iso, "").size(), tree.iso().size());
  }
  if (options.joliet) {
    // pycdlib's Joliet paths carry ";1", which is stripped to compare names, but the extracted
    // files keep it.
    EXPECT_EQ(filesOf(read.joliet, ";1"), sizesOf(tree.joliet()));
    for (const auto& [path, bytes] : tree.joliet())
      EXPECT_TRUE(keln::iso_test::readFile(extract / "joliet" / (path.substr(1) + ";1")) == bytes)
          << "Joliet " << path;
  } else {
    EXPECT_TRUE(read.joliet.empty());
  }

  // The ISO 9660 volume covers the whole image, closing UDF anchor and all.
  std::string output;
  ASSERT_EQ(keln::iso_test::runProgram({KELN_ISOINFO, "-d", "-i", image.string()}, output), 0)
      << output;
  std::smatch m;
  static const std::regex size(R"(Volume size is: (\d+))");
  ASSERT_TRUE(std::regex_search(output, m, size)) << output;
  // The reported size is in 2048-byte sectors, so it must equal the image's byte length.
  EXPECT_EQ(std::stoull(m[1]) * 2048, fs::file_size(image));
}

}  // namespace keln::bridgetest

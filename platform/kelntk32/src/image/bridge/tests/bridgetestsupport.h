#pragma once
// Trees of host files for bridge images, with what each side of the bridge
// must show of them, and the check that the independent readers of both
// sides read exactly that.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "imagetree.h"
#include "udftestsupport.h"

namespace keln::bridgetest {

namespace fs = std::filesystem;
using keln::tk::image::ImageNode;
using keln::tk::image::ImageOptions;

// The trees a node is shown in.
struct Shown {
  bool iso = true;
  bool joliet = true;
  bool udf = true;
};

// A tree whose files are host files of a folder, and what each reader of
// the bridge must find: 7z (UDF), and pycdlib's Rock Ridge and Joliet trees.
class BridgeTree {
 public:
  explicit BridgeTree(fs::path work);

  ImageNode& root() { return *root_; }
  const fs::path& work() const { return work_; }

  // `shown` is the node's own; a folder hidden from a tree hides what it
  // holds there too.
  ImageNode& folder(ImageNode& parent, const std::string& name, Shown shown = {});
  ImageNode& file(ImageNode& parent, const std::string& name, const std::string& bytes,
                  Shown shown = {});
  // How a second name reaches the data of a file of the tree.
  enum class Reach { HardLink, SymbolicLink, SamePath };
  // A second name for the data of `of`, a file made by file().
  ImageNode& sameData(ImageNode& parent, const std::string& name, const ImageNode& of, Reach reach,
                      Shown shown = {});

  const keln::udftest::Expected& udf() const { return udf_; }
  // Paths from the root ('/'-separated, leading '/') to bytes.
  const std::map<std::string, std::string>& iso() const { return iso_; }
  const std::map<std::string, std::string>& joliet() const { return joliet_; }

 private:
  struct Place {
    std::string path;  // without a leading '/'; empty for the root
    Shown shown;
  };
  Place placeOf(const ImageNode& parent, const std::string& name, Shown own) const;
  ImageNode& expect(ImageNode& parent, std::unique_ptr<ImageNode> node, const std::string& bytes,
                    Shown shown);

  fs::path work_;
  std::unique_ptr<ImageNode> root_;
  std::unordered_map<const ImageNode*, Place> places_;
  std::unordered_map<const ImageNode*, std::string> bytes_;
  keln::udftest::Expected udf_;
  std::map<std::string, std::string> iso_, joliet_;
  int hostFiles_ = 0;
};

// The image for pycdlib's ISO 9660 reading. pycdlib reads the UDF of an
// image that has one, and knows only plain file entries: of a UDF 2.00 or
// 2.01 image (extended file entries) it reads a copy in `work` whose UDF
// recognition sequence is blanked, which leaves the ISO 9660 side as it was.
fs::path pycdlibView(const fs::path& image, uint16_t revision, const fs::path& work);

// Reads `image` with udfinfo and 7z (UDF: the revision, exactly the tree's
// UDF names, sizes and bytes), with pycdlib (the Rock Ridge tree when the
// options have Rock Ridge, the Joliet tree when they have Joliet: names,
// sizes and bytes) and isoinfo (a volume that covers the whole image).
void expectBothSidesRead(const fs::path& image, const BridgeTree& tree,
                         const ImageOptions& options);

}  // namespace keln::bridgetest

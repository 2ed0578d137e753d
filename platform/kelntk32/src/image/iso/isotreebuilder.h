#pragma once
// Turns an image tree and its options into a libisofs image: folders, files
// over their sources, symbolic links, attributes, hidden flags, volume
// descriptor texts and El Torito boot entries.

#include "iso/libisofsapi.h"

#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "imagetree.h"
#include "iso/isowriter.h"

namespace keln::tk::image::iso {

class SourceFailure;

struct IsoImageRelease {
  void operator()(IsoImage* image) const { iso_image_unref(image); }
};
using IsoImageHandle = std::unique_ptr<IsoImage, IsoImageRelease>;

class IsoTreeBuilder {
 public:
  // `failure` receives what goes wrong with file data later, while the image
  // is written; it must outlive the image. `now` stands for times not set.
  // `layout` (may be null) gives files their sort weights and names the
  // earlier session the image continues.
  IsoTreeBuilder(const ImageOptions& options, SourceFailure& failure, time_t now,
                 const IsoSessionLayout* layout = nullptr)
      : options_(options),
        failure_(failure),
        now_(now),
        sortWeights_(layout ? &layout->sortWeights : nullptr),
        earlier_(layout && layout->earlier.read ? &layout->earlier : nullptr) {}

  // The image of `root`, or null with `kind` and `error` set. Its file
  // streams read their nodes of `root`, which must outlive the image.
  IsoImageHandle build(const ImageNode& root, IsoWriteError& kind, std::string& error);

 private:
  [[nodiscard]] bool checkRequest(const ImageNode& root);
  [[nodiscard]] bool checkSizes(const ImageNode& node, const std::string& path);
  [[nodiscard]] bool addChildren(IsoImage* image, IsoDir* dir, const ImageNode& node,
                                 const std::string& path);
  [[nodiscard]] bool addNode(IsoImage* image, IsoDir* dir, const ImageNode& child,
                             const std::string& path);
  [[nodiscard]] bool importEarlier(IsoImage* image);
  [[nodiscard]] bool mergeChildren(IsoImage* image, IsoDir* dir, const ImageNode& node,
                                   const std::string& path);
  [[nodiscard]] bool shortenJolietNames(IsoImage* image, IsoDir* dir, const std::string& path);
  [[nodiscard]] bool addJolietTwin(IsoImage* image, IsoDir* parent, IsoNode* original,
                                   const std::string& name, const std::string& path);
  void setAttributes(IsoNode* target, const ImageNode& node);
  void setIdentifiers(IsoImage* image);
  [[nodiscard]] bool addBootEntries(IsoImage* image, const ImageNode& root);
  bool refuse(IsoWriteError kind, std::string text);
  bool libraryRefused(int rc, const std::string& what);

  const ImageOptions& options_;
  SourceFailure& failure_;
  time_t now_;
  const std::unordered_map<const ImageNode*, int>* sortWeights_;
  const IsoSessionLayout::Earlier* earlier_;
  const ImageNode* root_ = nullptr;
  int imageId_ = -1;
  IsoWriteError kind_ = IsoWriteError::None;
  std::string error_;
};

}  // namespace keln::tk::image::iso

#pragma once
// Where the file data of a bridge image goes, and how the UDF side learns
// where the ISO 9660 writer put it.
//
// libisofs says nothing of where it writes a new file's data, and the trees
// it reads back name files as the image does (Joliet or ISO 9660 names when
// Rock Ridge is off), not as the tree does. So every file whose data UDF
// needs from the ISO session gets a sort weight of its own, falling in the
// order the plan wants: its data then lies at a known place in the order of
// the session's file data, and the files read back from the session, taken
// by sector, are the plan's files one for one. Sizes, and Rock Ridge names
// where the image has them, check that they are.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "imagetree.h"
#include "iso/isoreader.h"
#include "udf/udfimage.h"

namespace keln::tk::image::bridge {

struct PlannedFile {
  const ImageNode* node = nullptr;
  std::string path;  // from the root, '/'-separated, starting with '/'
};

struct BridgePlan {
  // Files UDF shows whose data the ISO session writes, in the order their
  // data is to lie: the DVD files in player order, then the rest in tree
  // order. Files of size 0 need no data and are not listed.
  std::vector<PlannedFile> sessionData;
  // Files UDF shows that no ISO tree does: their data goes behind the
  // session.
  std::vector<PlannedFile> udfOnly;
  // Files with data that only the ISO trees show; their data lies in the
  // session after `sessionData`.
  size_t isoOnlyCount = 0;
  // The sort weight of each `sessionData` file.
  std::unordered_map<const ImageNode*, int> sortWeights;
};

// The plan for `root` with the file systems of `options`.
BridgePlan planBridge(const ImageNode& root, const ImageOptions& options);

// Pairs the files read back from the session (every tree of it, each file
// once) with the plan's `sessionData`, and gives each its extents. False
// with TK_ERR_UDF_LAYOUT when the session does not hold the data as planned.
[[nodiscard]] bool takeSessionData(
    const BridgePlan& plan, const std::vector<IsoFileExtents>& isoTree, bool isoTreeHasPlanNames,
    const std::vector<IsoFileExtents>& jolietTree,
    std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData, ImageError& error);

}  // namespace keln::tk::image::bridge

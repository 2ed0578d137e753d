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
//
// Names that share their data (hard links, a symbolic link that was
// followed, one host file added twice) are one file of the session: the ISO
// writer stores their bytes once and names them in each of its trees, so
// the plan keeps them as one piece of data too, which every name of it in
// UDF points at.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "imagetree.h"
#include "iso/isoreader.h"
#include "udf/udfimage.h"

namespace keln::tk::image::bridge {

struct PlannedFile {
  const ImageNode* node = nullptr;  // the first name of the data, in tree order
  std::string path;                 // from the root, '/'-separated, starting with '/'
  // The other names of the same data, in tree order, each shown in UDF, an
  // ISO tree, or both.
  std::vector<PlannedFile> sameData;
};

struct BridgePlan {
  // Files UDF shows whose data the ISO session writes, in the order their
  // data is to lie: the DVD files in player order, then the rest in tree
  // order. Files of size 0 need no data and are not listed.
  std::vector<PlannedFile> sessionData;
  // Files UDF shows that no ISO tree does: their data goes behind the
  // session.
  std::vector<PlannedFile> udfOnly;
  // Files UDF shows whose data an earlier session of the medium holds
  // (ImageNode::onMedium): their data stays where it is.
  std::vector<PlannedFile> earlier;
  // Pieces of data that only the ISO trees show; their data lies in the
  // session before `sessionData`.
  size_t isoOnlyCount = 0;
  // The sort weight of each name of the files with data in the session:
  // every name of one piece of data weighs the same, whichever the ISO
  // writer keeps, and the pieces only the ISO trees show weigh most.
  std::unordered_map<const ImageNode*, int> sortWeights;
};

// The plan for `root` with the file systems of `options`.
BridgePlan planBridge(const ImageNode& root, const ImageOptions& options);

// Pairs the files read back from the session that starts at `sessionStart`
// (every tree of it, each piece of data once; files of an earlier session,
// whose data lies in front of it, left aside) with the plan's
// `sessionData`, and gives each name of it its extents. False with
// TK_ERR_UDF_LAYOUT when the session does not hold the data as planned.
[[nodiscard]] bool takeSessionData(
    const BridgePlan& plan, uint32_t sessionStart, const std::vector<IsoFileExtents>& isoTree,
    bool isoTreeHasPlanNames, const std::vector<IsoFileExtents>& jolietTree,
    std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData, ImageError& error);

// Gives the plan's `earlier` files the extents the earlier session's tree
// `files` gives their paths, and `earliest` the first sector of them (left
// as it was when there are none). False with TK_ERR_UDF_LAYOUT naming a
// file the earlier session does not hold at its path, or holds with another
// size.
[[nodiscard]] bool takeEarlierData(
    const BridgePlan& plan, const std::vector<IsoFileExtents>& files,
    std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData, uint32_t& earliest,
    ImageError& error);

}  // namespace keln::tk::image::bridge

#include "bridge/bridgeplan.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace keln::tk::image::bridge {

namespace {

// Which trees show a node: a folder hidden from a tree hides what it holds.
struct Shown {
  bool udf = true;
  bool iso = true;
  bool joliet = true;
};

struct Walk {
  std::vector<PlannedFile> session;  // UDF and an ISO tree show them
  std::vector<PlannedFile> udfOnly;
  size_t isoOnly = 0;

  void folder(const ImageNode& dir, const std::string& path, Shown parent) {
    for (const auto& child : dir.children) {
      Shown shown{parent.udf && !child->hiddenFromUdf, parent.iso && !child->hiddenFromIso,
                  parent.joliet && !child->hiddenFromJoliet};
      const std::string here = (path == "/" ? "/" : path + "/") + child->name;
      if (child->isDirectory()) {
        folder(*child, here, shown);
        continue;
      }
      if (child->kind != NodeKind::File || child->size == 0)
        continue;
      const bool inSession = shown.iso || shown.joliet;
      if (shown.udf && inSession)
        session.push_back({child.get(), here});
      else if (shown.udf)
        udfOnly.push_back({child.get(), here});
      else if (inSession)
        ++isoOnly;
    }
  }
};

// `files` with the DVD files first, in player order, the rest as they were.
std::vector<PlannedFile> dvdFirst(const ImageNode& root, std::vector<PlannedFile> files) {
  std::unordered_map<const ImageNode*, size_t> rank;
  for (const ImageNode* node : dvdFileOrder(root))
    rank.emplace(node, rank.size());
  std::stable_sort(files.begin(), files.end(), [&](const PlannedFile& a, const PlannedFile& b) {
    auto ra = rank.find(a.node), rb = rank.find(b.node);
    const size_t ka = ra == rank.end() ? SIZE_MAX : ra->second;
    const size_t kb = rb == rank.end() ? SIZE_MAX : rb->second;
    return ka < kb;
  });
  return files;
}

bool layoutError(ImageError& error, std::string text) {
  error.code = TK_ERR_UDF_LAYOUT;
  error.text = std::move(text);
  return false;
}

struct ReadFile {
  const IsoFileExtents* file = nullptr;
  bool named = false;  // its path is the tree's own
};

}  // namespace

BridgePlan planBridge(const ImageNode& root, const ImageOptions& options) {
  Walk walk;
  walk.folder(root, "/", Shown{true, options.iso9660, options.iso9660 && options.joliet});
  BridgePlan plan;
  plan.sessionData = dvdFirst(root, std::move(walk.session));
  plan.udfOnly = dvdFirst(root, std::move(walk.udfOnly));
  plan.isoOnlyCount = walk.isoOnly;
  // Weights from the number of files down to 1; the files UDF does not show
  // keep libisofs's 0 and lie behind.
  const size_t count = std::min<size_t>(plan.sessionData.size(), INT_MAX);
  for (size_t i = 0; i < count; ++i)
    plan.sortWeights.emplace(plan.sessionData[i].node, static_cast<int>(count - i));
  return plan;
}

bool takeSessionData(const BridgePlan& plan, const std::vector<IsoFileExtents>& isoTree,
                     bool isoTreeHasPlanNames, const std::vector<IsoFileExtents>& jolietTree,
                     std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData,
                     ImageError& error) {
  // A file shown in both trees is one piece of data: the sector of its first
  // extent tells them apart.
  std::vector<ReadFile> read;
  std::unordered_set<uint32_t> seen;
  auto take = [&](const std::vector<IsoFileExtents>& tree, bool named) {
    for (const IsoFileExtents& file : tree) {
      if (!file.extents.empty() && seen.insert(file.extents.front().sector).second)
        read.push_back({&file, named});
    }
  };
  take(isoTree, isoTreeHasPlanNames);
  take(jolietTree, false);
  std::sort(read.begin(), read.end(), [](const ReadFile& a, const ReadFile& b) {
    return a.file->extents.front().sector < b.file->extents.front().sector;
  });
  const size_t expected = plan.sessionData.size() + plan.isoOnlyCount;
  if (read.size() != expected || plan.sortWeights.size() != plan.sessionData.size())
    return layoutError(error, "The ISO 9660 session holds " + std::to_string(read.size()) +
                                  " files with data where the bridge placed " +
                                  std::to_string(expected));
  for (size_t i = 0; i < plan.sessionData.size(); ++i) {
    const PlannedFile& planned = plan.sessionData[i];
    const IsoFileExtents& found = *read[i].file;
    uint64_t bytes = 0;
    std::vector<DataExtent> extents;
    for (const IsoExtent& extent : found.extents) {
      bytes += extent.bytes;
      extents.push_back({extent.sector, extent.bytes});
    }
    if (found.size != planned.node->size || bytes != found.size ||
        (read[i].named && found.path != planned.path))
      return layoutError(error, "The ISO 9660 session does not hold the data of \"" + planned.path +
                                    "\" where the bridge placed it");
    fileData[planned.node] = std::move(extents);
  }
  return true;
}

}  // namespace keln::tk::image::bridge

#include "bridge/bridgeplan.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_set>

#include "dataidentity.h"

namespace keln::tk::image::bridge {

namespace {

// Which trees show a node: a folder hidden from a tree hides what it holds.
struct Shown {
  bool udf = true;
  bool iso = true;
  bool joliet = true;
};

// A file with data and the trees that show it.
struct Named {
  PlannedFile file;
  bool udf = false;
  bool iso = false;  // the ISO 9660 or the Joliet tree
};

struct Walk {
  std::vector<Named> files;          // in tree order
  std::vector<PlannedFile> earlier;  // UDF shows them; an earlier session holds their data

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
      if (child->onMedium) {
        if (shown.udf)
          earlier.push_back({child.get(), here, {}});
        continue;
      }
      if (shown.udf || shown.iso || shown.joliet)
        files.push_back({{child.get(), here, {}}, shown.udf, shown.iso || shown.joliet});
    }
  }
};

// The files of `walk` with the names that share their data gathered under
// the first of them, which then shows in every tree one of its names does.
std::vector<Named> byData(std::vector<Named> files) {
  std::vector<Named> pieces;
  std::map<DataIdentity, size_t> seen;
  for (Named& named : files) {
    const DataIdentity identity = DataIdentity::of(*named.file.node);
    if (identity.known) {
      auto [at, added] = seen.emplace(identity, pieces.size());
      if (!added) {
        Named& first = pieces[at->second];
        first.udf = first.udf || named.udf;
        first.iso = first.iso || named.iso;
        first.file.sameData.push_back(std::move(named.file));
        continue;
      }
    }
    pieces.push_back(std::move(named));
  }
  return pieces;
}

// `files` with the DVD files first, in player order, the rest as they were.
// A piece of data takes the place of the name of it that comes first.
std::vector<PlannedFile> dvdFirst(const ImageNode& root, std::vector<PlannedFile> files) {
  std::unordered_map<const ImageNode*, size_t> rank;
  for (const ImageNode* node : dvdFileOrder(root))
    rank.emplace(node, rank.size());
  auto rankOf = [&rank](const PlannedFile& file) {
    size_t best = SIZE_MAX;
    auto take = [&](const ImageNode* node) {
      if (auto found = rank.find(node); found != rank.end())
        best = std::min(best, found->second);
    };
    take(file.node);
    for (const PlannedFile& other : file.sameData)
      take(other.node);
    return best;
  };
  std::stable_sort(files.begin(), files.end(), [&](const PlannedFile& a, const PlannedFile& b) {
    return rankOf(a) < rankOf(b);
  });
  return files;
}

bool layoutError(ImageError& error, std::string text) {
  error.code = TK_ERR_UDF_LAYOUT;
  error.text = std::move(text);
  return false;
}

// Every name of `file` gets `extents`.
void giveData(const PlannedFile& file, const std::vector<DataExtent>& extents,
              std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData) {
  fileData[file.node] = extents;
  for (const PlannedFile& other : file.sameData)
    fileData[other.node] = extents;
}

struct ReadFile {
  const IsoFileExtents* file = nullptr;
  bool named = false;  // its path is the tree's own
};

}  // namespace

BridgePlan planBridge(const ImageNode& root, const ImageOptions& options) {
  Walk walk;
  walk.folder(root, "/", Shown{true, options.iso9660, options.iso9660 && options.joliet});
  std::vector<PlannedFile> session, udfOnly, isoOnly;
  for (Named& piece : byData(std::move(walk.files))) {
    if (piece.udf && piece.iso)
      session.push_back(std::move(piece.file));
    else if (piece.udf)
      udfOnly.push_back(std::move(piece.file));
    else
      isoOnly.push_back(std::move(piece.file));
  }
  BridgePlan plan;
  plan.sessionData = dvdFirst(root, std::move(session));
  plan.udfOnly = dvdFirst(root, std::move(udfOnly));
  plan.isoOnlyCount = isoOnly.size();
  plan.earlier = std::move(walk.earlier);
  // Weights from the number of files down to 1, the files UDF does not show
  // one more; the files of no tree keep libisofs's 0.
  const size_t count = std::min<size_t>(plan.sessionData.size(), INT_MAX - 1);
  auto weigh = [&plan](const PlannedFile& file, int weight) {
    plan.sortWeights.emplace(file.node, weight);
    for (const PlannedFile& other : file.sameData)
      plan.sortWeights.emplace(other.node, weight);
  };
  for (size_t i = 0; i < count; ++i)
    weigh(plan.sessionData[i], static_cast<int>(count - i));
  for (const PlannedFile& file : isoOnly)
    weigh(file, static_cast<int>(count + 1));
  return plan;
}

bool takeSessionData(const BridgePlan& plan, uint32_t sessionStart,
                     const std::vector<IsoFileExtents>& isoTree, bool isoTreeHasPlanNames,
                     const std::vector<IsoFileExtents>& jolietTree,
                     std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData,
                     ImageError& error) {
  // A file shown in both trees is one piece of data: the sector of its first
  // extent tells them apart.
  std::vector<ReadFile> read;
  std::unordered_set<uint32_t> seen;
  auto take = [&](const std::vector<IsoFileExtents>& tree, bool named) {
    for (const IsoFileExtents& file : tree) {
      if (!file.extents.empty() && file.extents.front().sector >= sessionStart &&
          seen.insert(file.extents.front().sector).second)
        read.push_back({&file, named});
    }
  };
  take(isoTree, isoTreeHasPlanNames);
  take(jolietTree, false);
  std::sort(read.begin(), read.end(), [](const ReadFile& a, const ReadFile& b) {
    return a.file->extents.front().sector < b.file->extents.front().sector;
  });
  const size_t expected = plan.sessionData.size() + plan.isoOnlyCount;
  if (read.size() != expected || plan.sessionData.size() >= size_t{INT_MAX})
    return layoutError(error, "The ISO 9660 session holds " + std::to_string(read.size()) +
                                  " files with data where the bridge placed " +
                                  std::to_string(expected));
  for (size_t i = 0; i < plan.sessionData.size(); ++i) {
    const PlannedFile& planned = plan.sessionData[i];
    const IsoFileExtents& found = *read[plan.isoOnlyCount + i].file;
    uint64_t bytes = 0;
    std::vector<DataExtent> extents;
    for (const IsoExtent& extent : found.extents) {
      bytes += extent.bytes;
      extents.push_back({extent.sector, extent.bytes});
    }
    // The session's tree names the data by one of its names, whichever the
    // reader lists first.
    auto isNamed = [&found](const PlannedFile& file) { return file.path == found.path; };
    const bool namedSo =
        isNamed(planned) || std::any_of(planned.sameData.begin(), planned.sameData.end(), isNamed);
    if (found.size != planned.node->size || bytes != found.size ||
        (read[plan.isoOnlyCount + i].named && !namedSo))
      return layoutError(error, "The ISO 9660 session does not hold the data of \"" + planned.path +
                                    "\" where the bridge placed it");
    giveData(planned, extents, fileData);
  }
  return true;
}

bool takeEarlierData(const BridgePlan& plan, const std::vector<IsoFileExtents>& files,
                     std::unordered_map<const ImageNode*, std::vector<DataExtent>>& fileData,
                     uint32_t& earliest, ImageError& error) {
  std::unordered_map<std::string, const IsoFileExtents*> byPath;
  for (const IsoFileExtents& file : files)
    byPath.emplace(file.path, &file);
  for (const PlannedFile& planned : plan.earlier) {
    auto found = byPath.find(planned.path);
    if (found == byPath.end() || found->second->size != planned.node->size ||
        found->second->extents.empty())
      return layoutError(
          error, "\"" + planned.path + "\" is not a file of that size in the earlier session");
    std::vector<DataExtent>& extents = fileData[planned.node];
    extents.clear();
    for (const IsoExtent& extent : found->second->extents) {
      extents.push_back({extent.sector, extent.bytes});
      earliest = std::min(earliest, extent.sector);
    }
  }
  return true;
}

}  // namespace keln::tk::image::bridge

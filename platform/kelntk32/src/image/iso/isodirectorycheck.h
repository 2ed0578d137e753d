#pragma once
// A check of an ISO image's folder structure before libisofs imports it.
// libisofs follows directory records as they are written: a folder whose
// extent is one of its own ancestors (a crafted or damaged image) sends its
// import into endless recursion, and a folder that many records of each
// folder of a chain lead to sends it down every path of the chain, whose
// count grows as a power of the chain's length (a 70 KB image had not
// ended after minutes). The check walks every tree of the session (the ISO 9660 tree,
// with its Rock Ridge links where it has Rock Ridge, and each supplementary
// tree such as Joliet) reading only directory extents, each as libisofs
// reads it, and refuses a folder met twice, nesting past a bound, and
// folders that claim more sectors than their volume holds.

#include <cstdint>
#include <functional>
#include <string>

namespace keln::tk::image {

// Folders nest at most this deep in an image the engine imports.
inline constexpr int kMaxIsoFolderDepth = 255;

// Reads sector `sector` of the medium (2048 bytes) into `into`; false with
// the reason in `error` when it cannot.
using IsoSectorReader = std::function<bool(uint32_t sector, uint8_t* into, std::string& error)>;

// True when the trees of the session whose volume descriptors start at
// `sessionStart` + 16 hold no folder twice, nest no deeper than
// kMaxIsoFolderDepth and fit in their volume. False with the reason (the
// folder's path) otherwise, or when a read fails, or as soon as `stop`
// returns true.
[[nodiscard]] bool checkIsoFolders(uint32_t sessionStart, const IsoSectorReader& read,
                                   const std::function<bool()>& stop, std::string& error);

}  // namespace keln::tk::image

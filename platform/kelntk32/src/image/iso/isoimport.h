#pragma once
// Importing one session of a medium into a libisofs image: what the reader
// builds its trees from, and what a later session starts from so that the
// earlier session's files keep their data where it lies.

#include "iso/isodirectorycheck.h"
#include "iso/isoreader.h"
#include "iso/libisofsapi.h"

#include <string>

namespace keln::tk::image {

// Imports the session at `options.sessionStart`, read through `read`, into
// `image` (new and empty). Folders that loop or nest too deep are refused
// first, and a file whose data lies outside `options.dataWithin` (when set)
// after the import. `named` names the medium in the texts. False with
// `error` ("stopped" when `options.stop` asked to stop).
[[nodiscard]] bool importIsoSession(IsoImage* image, const IsoSectorReader& read,
                                    const IsoReadOptions& options, const std::string& named,
                                    std::string& error);

}  // namespace keln::tk::image

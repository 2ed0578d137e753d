#pragma once
// The entries of a volume whose names a file system of their track cannot
// hold, so that the disc shows them shortened there: Joliet holds 64
// characters, Rock Ridge and UDF keep the whole name. The names are the ones
// the image writer gives (image/iso/jolietnames.h).

#include "volume/volume.h"

#include <string>
#include <vector>

namespace keln::tk::volume {

struct ShortenedName {
  std::size_t track = 0;  // from 1
  std::string path;       // on the disc, as texts show it ("/A/B")
  std::string joliet;     // the name the Joliet tree shows
};

// In track order, each folder's entries in the order of their paths.
std::vector<ShortenedName> shortenedNames(const Volume& v);

}  // namespace keln::tk::volume

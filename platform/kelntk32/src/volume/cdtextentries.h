#pragma once
// A volume's CD-Text block keeps track n's texts in entry n. These keep the
// entries with their tracks when tracks come and go: a track inserted before
// others pushes their entries up by one and starts with an empty entry of
// its own; a deleted track's entry goes and the entries after it follow
// their tracks down, the freed last entry empty. The last track number
// moves with the tracks it counts.

#include <kelntk32/records.h>

#include <cstddef>

namespace keln::tk::volume {

// A track now at `position` (from 1) was inserted before the tracks from
// there on.
void insertCdTextEntry(TKCDTextDiscInfo_t& block, std::size_t position);
// Track `track` (from 1) was deleted.
void removeCdTextEntry(TKCDTextDiscInfo_t& block, std::size_t track);

}  // namespace keln::tk::volume

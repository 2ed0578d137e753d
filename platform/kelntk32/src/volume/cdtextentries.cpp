/*
 * Keeps CD-Text entries with their tracks by rotating the fixed Entries array in place: an insert
 * opens an empty slot and a removal clears the final one, and LastTrack moves by one when it
 * counts the shifted tracks.
 */
#include "volume/cdtextentries.h"

#include <algorithm>
#include <type_traits>

namespace keln::tk::volume {

namespace {

constexpr std::size_t kLastEntry = std::extent_v<decltype(TKCDTextDiscInfo_t::Entries)> - 1;

}  // namespace

void insertCdTextEntry(TKCDTextDiscInfo_t& block, std::size_t position) {
  if (position < 1 || position > kLastEntry)
    return;
  TKCDTextEntry_t* entries = block.Entries;
  // The last entry has no track behind it: at most 99 tracks.
  std::rotate(entries + position, entries + kLastEntry, entries + kLastEntry + 1);
  entries[position] = {};
  if (block.LastTrack >= position && block.LastTrack < kLastEntry)
    ++block.LastTrack;
}

void removeCdTextEntry(TKCDTextDiscInfo_t& block, std::size_t track) {
  if (track < 1 || track > kLastEntry)
    return;
  TKCDTextEntry_t* entries = block.Entries;
  std::rotate(entries + track, entries + track + 1, entries + kLastEntry + 1);
  entries[kLastEntry] = {};
  if (block.LastTrack >= track)
    --block.LastTrack;
}

}  // namespace keln::tk::volume

#pragma once
// The medium of a libburn pseudo-drive: a host file that libburn reads and
// writes like an overwritable DVD (sector n at byte 2048·n). libburn keeps
// no sessions on such a file, so the engine keeps the file's table of
// contents beside it, as "FILE.toc", and the medium behaves as a write-once
// DVD: sessions appended at the next 16-sector block, closed when fixated,
// and taken out of use by a session left half-written.
//
// FILE.toc is a text of lines after "KELNTOC 1":
//   state=blank|appendable|closed
//   capacity=SECTORS
//   next=SECTOR              an appendable medium's next writable sector
//   unfinished=START SECTORS a session a job left half-written
//   track=SESSION START LENGTH   a data track, in order
// It is replaced whole through a temporary file. Without it an empty or
// missing file is a blank medium and any other file a closed one holding
// one data track of the file's whole sectors (a medium written elsewhere).

#include "core/errorrecord.h"
#include "discs/disclayout.h"

#include <cstdint>
#include <filesystem>

namespace keln::tk::burnbackend {

// Sectors of a pseudo-drive's medium when the world gives none: a DVD's.
inline constexpr uint32_t kPseudoCapacity = 2295104;

// The table of contents kept beside `medium`.
std::filesystem::path pseudoTocFile(const std::filesystem::path& medium);

// The medium's layout; false with `f` when its table of contents is damaged.
[[nodiscard]] bool loadPseudoMedium(const std::filesystem::path& medium, uint32_t capacity,
                                    discs::DiscLayout& out, Failure& f);

// Saves `layout` as the medium's table of contents.
[[nodiscard]] bool savePseudoMedium(const std::filesystem::path& medium,
                                    const discs::DiscLayout& layout, Failure& f);

}  // namespace keln::tk::burnbackend

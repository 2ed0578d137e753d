#pragma once
// The track-list descriptions the engine hands out (tk_readcd with a
// description): each names the track-list file a disc was read into and the
// medium it came from. They belong to the engine and stay valid for the life
// of the process, so a description read once can be written many times.

#include "discs/disclayout.h"

#include <kelntk32/records.h>

#include <filesystem>
#include <optional>

namespace keln::tk::jobs {

// DescrFlags of a disc: its medium, and 0x10000 for two layers.
uint32_t descriptionFlags(const discs::DiscLayout& disc);

// A new description of the track-list file `sheet`.
TKCDDescr_t* holdDescription(const std::filesystem::path& sheet, uint32_t flags, uint16_t tracks);

// The track-list file of a description the engine handed out; nothing for a
// record that is not one of them.
std::optional<std::filesystem::path> describedFile(const TKCDDescr_t* descr);

}  // namespace keln::tk::jobs

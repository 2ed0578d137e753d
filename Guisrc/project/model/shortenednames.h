#pragma once
// The notice before a volume's file system is written (to a disc, a DDP
// image set, a tape or physical image files) when a name is longer than a
// file system of its track holds: Joliet shows it shortened, with its
// extension kept, while Rock Ridge and UDF keep the whole name. The user is
// told which names and chooses to go on or not.
#include <cstddef>
#include <cstdint>
#include <string>

#include <project/model/documentui.h>

class CKELNApi;

namespace project {

// What the write makes; the notice's question names it.
enum class NamesWrite { Disc, DdpSet, Tape, Images, TrackImage };

// The list of the notice, from the engine's lines ("<path> (Joliet:
// <name>)") and their number: at most `shown` lines, each path longer than a
// line of the box cut in its middle, and `more` (its "%s" the number of the
// others) when some are left out.
std::string ShortenedNamesList(const std::string& lines, uint32_t count, const std::string& more,
                               std::size_t shown = 10);

// Before the write of the volume `volumeName` (as the engine names it in its
// working folder), of its track `track` alone (from 1) or of all of it (0):
// when names will be shortened, lists them in a box owned by the main
// window and asks OK or Cancel. True for OK, and when no name is shortened;
// a volume whose names cannot be listed is let through too, its write then
// fails with the engine's reason.
[[nodiscard]] bool ConfirmShortenedNames(DocumentUI& ui, CKELNApi& api,
                                         const std::string& volumeName, NamesWrite write,
                                         int track = 0);

}  // namespace project

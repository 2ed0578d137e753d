#pragma once
// Crafting damaged ISO 9660 images for tests: the bytes of an image written
// by the program, with directory records changed as a hostile or broken
// writer would leave them. Every tree of the image is changed alike (the
// primary one, whose records also carry the Rock Ridge names, and the Joliet
// one), so whichever a reader prefers, it meets the change.
#include <cstdint>
#include <string>

namespace keln::test {

// Points the record of every file named `name` (any folder, compared
// without case and without a ";1" version) at `extent` with `bytes` bytes.
// Returns how many records were changed.
int pointFileRecords(std::string& image, const std::string& name, uint32_t extent, uint32_t bytes);

// Points the record of the first subfolder of the root of the tree that
// descriptor `type` (1 primary, 2 Joliet) holds back at the root itself, so
// its folders form a loop. False when that tree has no folder.
bool loopFirstFolderToRoot(std::string& image, int type);

}  // namespace keln::test

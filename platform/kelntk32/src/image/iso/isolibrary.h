#pragma once
// The process-wide set-up of libisofs and the texts of its errors. libisofs
// keeps its settings (character set, message queue, abort threshold) per
// process, so every writer and reader of this folder goes through here.

#include <string>
#include <vector>

struct Iso_Dir;
struct Iso_Node;

namespace keln::tk::image::iso {

// Starts libisofs once for the process: names are UTF-8 whatever the locale,
// nothing is printed to stderr, and a failure to read a file's data stops the
// image instead of leaving zeros in its place. False when libisofs cannot
// start; `error` then says why.
[[nodiscard]] bool startLibrary(std::string& error);

// A libisofs error code as a sentence, with the code for the log.
std::string libraryErrorText(int code);

// The messages libisofs queued for the image or import with message id
// `imageId` since the last call, joined by "; " (empty when there are none).
// Messages of other images are dropped.
std::string takeLibraryMessages(int imageId);

// The entries of `dir`, in libisofs's order; false when it cannot be listed.
// libisofs registers every folder iterator in one list of the process
// without a lock, so two images listed at once (two recorders writing)
// would corrupt it: every listing of this engine goes through here, and only
// the listing itself holds the lock.
[[nodiscard]] bool listFolder(Iso_Dir* dir, std::vector<Iso_Node*>& children);

}  // namespace keln::tk::image::iso

#pragma once
// The process-wide set-up of libisofs and the texts of its errors. libisofs
// keeps its settings (character set, message queue, abort threshold) per
// process, so every writer and reader of this folder goes through here.

#include <string>

namespace keln::tk::image::iso {

// Starts libisofs once for the process: names are UTF-8 whatever the locale,
// nothing is printed to stderr, and a failure to read a file's data stops the
// image instead of leaving zeros in its place. False when libisofs cannot
// start; `error` then says why.
bool startLibrary(std::string& error);

// A libisofs error code as a sentence, with the code for the log.
std::string libraryErrorText(int code);

// The messages libisofs queued for the image or import with message id
// `imageId` since the last call, joined by "; " (empty when there are none).
// Messages of other images are dropped.
std::string takeLibraryMessages(int imageId);

}  // namespace keln::tk::image::iso

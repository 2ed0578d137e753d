#pragma once
// Still pictures of video discs: the first picture of an MPEG stream as an
// uncompressed BMP file.

#include <filesystem>
#include <string>

namespace keln::tk::video {

// Decodes the first video picture of `stream` with FFmpeg and writes it to
// `bmp` (replaced whole) as a 24-bit BMP of the picture's size, its colours
// from the picture's YUV as ITU-R BT.601 gives them. False with `error`
// naming the file for a file FFmpeg cannot read, one without video or whose
// pictures are not 8-bit YUV, a stream with no picture that decodes, and a
// target that cannot be written.
bool mpegToBmp(const std::filesystem::path& stream, const std::filesystem::path& bmp,
               std::string& error);

}  // namespace keln::tk::video

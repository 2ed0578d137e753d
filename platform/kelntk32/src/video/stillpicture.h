#pragma once
// Still pictures of video discs: the first picture of an MPEG stream as an
// uncompressed BMP file.

#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::tk::video {

// Decodes the first video picture of `stream` with FFmpeg and writes it to
// `bmp` as a 24-bit BMP of the picture's size, its colours from the
// picture's YUV as ITU-R BT.601 gives them, through the writer of the user's
// files: a file at `bmp` is never replaced. False with `error` naming the
// file and `code` the engine's code: TK_ERR_VIDEO_STREAM for a file FFmpeg
// cannot read, one without video or whose pictures are not 8-bit YUV, a
// stream with no picture that decodes; TK_ERR_FILE_EXISTS or
// TK_ERR_NOT_PLAIN_FILE for a name that is taken; TK_ERR_FILE_IO for a
// target that cannot be written.
[[nodiscard]] bool mpegToBmp(const std::filesystem::path& stream, const std::filesystem::path& bmp,
                             std::string& error, uint32_t& code);

}  // namespace keln::tk::video

#pragma once
// Still pictures (BMP and JPEG files) as MPEG stills of video discs: scaled
// to the disc's picture size and encoded with FFmpeg as MPEG-1 video in an
// MPEG-1 system stream (Video CD) or MPEG-2 video in an MPEG-2 program
// stream (SVCD), shown at the 4:3 proportions players give those pictures.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace keln::tk::video {

enum class PictureKind { Bmp, Jpeg };

struct StillRequest {
  int32_t disc = 0;      // kVideoCd or kSuperVideoCd
  int32_t standard = 0;  // kPal or kNtsc
  // The picture size: false the disc's motion-video size (Video CD 352 by
  // 288 or 240, SVCD 480 by 576 or 480), true the high-resolution still's
  // (704 by 576 or 480).
  bool highResolution = false;
  // True: the picture keeps its proportions, black bars filling the rest;
  // false: it is stretched over the whole picture.
  bool keepProportions = true;
  // How long the still plays, in seconds; 0: one picture.
  uint32_t seconds = 0;
};

// The width and height of the pictures `request` asks for.
void stillSize(const StillRequest& request, uint32_t& width, uint32_t& height);

// Encodes the picture file `picture` (which must be of `kind`) as an MPEG
// still to `mpeg` (replaced whole). `progress` hears the percent done and
// stops the work by answering false. False with `code` (TK_ERR_VIDEO_STREAM
// for a picture FFmpeg cannot read or of another kind, TK_ERR_INTERRUPTED,
// TK_ERR_FILE_IO) and `error` naming the file.
[[nodiscard]] bool pictureToMpeg(const std::filesystem::path& picture, PictureKind kind,
                                 const std::filesystem::path& mpeg, const StillRequest& request,
                                 const std::function<bool(int)>& progress, uint32_t& code,
                                 std::string& error);

}  // namespace keln::tk::video

/*
 * Turns the first decoded picture of a video stream into a 24-bit BMP file. mpegToBmp decodes
 * through decodeFirstPicture and accepts only planar YUV with 8-bit luma. bmpOf converts each
 * pixel with integer BT.601 arithmetic, reading the chroma subsampling from the pixel format's
 * descriptor. The finished bytes go whole to writeUserFile, which never replaces an existing file.
 */
#include "video/stillpicture.h"

#include "core/userfiles.h"
#include "video/firstpicture.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdint>

namespace keln::tk::video {

namespace {

// The YUV arithmetic can overshoot 0 to 255 for colours outside the RGB range, so each channel is
// cut back into a byte.
uint8_t clamp(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Little-endian, as the BMP header fields are stored.
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xFFFF));
  put16(out, static_cast<uint16_t>(v >> 16));
}

// The picture as a BMP file: headers, then the rows bottom up as blue,
// green, red, each filled up to four bytes.
std::string bmpOf(const AVFrame& f, const AVPixFmtDescriptor& desc) {
  const uint32_t width = static_cast<uint32_t>(f.width);
  const uint32_t height = static_cast<uint32_t>(f.height);
  // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, padded to 16.
  const uint32_t row = (width * 3 + 3) / 4 * 4;
  const uint32_t pixels = row * height;
  std::string out;
  // 54 is the 14-byte file header plus the 40-byte info header.
  out.reserve(54 + pixels);
  out += "BM";
  put32(out, 54 + pixels);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, width);
  // A positive height means the rows are stored bottom up, which is how the loop below writes
  // them.
  put32(out, height);
  put16(out, 1);
  put16(out, 24);
  // 0 here means uncompressed pixels; the two zeros after the resolution leave the colour counts
  // unset.
  put32(out, 0);
  put32(out, pixels);
  put32(out, 2835);  // 72 dots an inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // Full-range (JPEG) YUV uses all of 0 to 255 for luma; otherwise luma runs from 16 to 235 and is
  // stretched by 298/256.
  const bool full = f.color_range == AVCOL_RANGE_JPEG || f.format == AV_PIX_FMT_YUVJ420P ||
                    f.format == AV_PIX_FMT_YUVJ422P || f.format == AV_PIX_FMT_YUVJ444P;
  for (uint32_t y = height; y-- > 0;) {
    const uint8_t* luma = f.data[0] + static_cast<std::ptrdiff_t>(y) * f.linesize[0];
    // Chroma rows are shared under subsampling: with 4:2:0 (log2 1), picture rows 4 and 5 both
    // read chroma row 2.
    const uint32_t cy = y >> desc.log2_chroma_h;
    const uint8_t* cb = f.data[1] + static_cast<std::ptrdiff_t>(cy) * f.linesize[1];
    const uint8_t* cr = f.data[2] + static_cast<std::ptrdiff_t>(cy) * f.linesize[2];
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t cx = x >> desc.log2_chroma_w;
      const int d = cb[cx] - 128;
      const int e = cr[cx] - 128;
      int r, g, b;
      if (full) {
        const int c = luma[x] * 256;
        // BT.601 coefficients in 8.8 fixed point (359/256 ≈ 1.402, 454/256 ≈ 1.772); the added 128
        // rounds before the shift.
        r = (c + 359 * e + 128) >> 8;
        g = (c - 88 * d - 183 * e + 128) >> 8;
        b = (c + 454 * d + 128) >> 8;
      } else {
        // Luma 16 gives 0, and luma 235 gives (219 × 298 + 128) >> 8 = 255 when there is no
        // chroma.
        const int c = (luma[x] - 16) * 298;
        r = (c + 409 * e + 128) >> 8;
        g = (c - 100 * d - 208 * e + 128) >> 8;
        b = (c + 516 * d + 128) >> 8;
      }
      out.push_back(static_cast<char>(clamp(b)));
      out.push_back(static_cast<char>(clamp(g)));
      out.push_back(static_cast<char>(clamp(r)));
    }
    out.append(row - width * 3, '\0');
  }
  return out;
}

}  // namespace

bool mpegToBmp(const std::filesystem::path& stream, const std::filesystem::path& bmp,
               std::string& error, uint32_t& code) {
  const std::string name = stream.string();
  code = TK_ERR_VIDEO_STREAM;
  FirstPicture d;
  if (!decodeFirstPicture(name, AV_CODEC_ID_NONE, "", d, error))
    return false;
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(d.frame->format));
  // RGB and palette formats, packed layouts, formats with fewer than three components and those
  // without 8-bit luma are all turned down, since bmpOf reads three planes of bytes.
  if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) ||
      !(desc->flags & AV_PIX_FMT_FLAG_PLANAR) || desc->nb_components < 3 ||
      desc->comp[0].depth != 8) {
    error = name + ": its pictures are " + (desc ? desc->name : "of an unknown format") +
            ", not 8-bit YUV";
    return false;
  }
  // A file of the user's is never replaced: the call has no word for it.
  Failure f;
  if (!writeUserFile(bmp, bmpOf(*d.frame, *desc), keln::Existing::Keep, f)) {
    code = f.code;
    error = f.text;
    return false;
  }
  return true;
}

}  // namespace keln::tk::video

// Reading animation clips. The file is walked as RIFF chunks, each one
// checked to lie inside its parent; the stream's bitmap header decides how
// the frame chunks are decoded, and each frame is checked against it.
#include <kelnui/avireader.h>

#include <kelnaw32/wholefile.h>

#include <cstring>
#include <iterator>

namespace ui {

namespace {

// The two compression codes of the bitmap header the reader accepts: uncompressed and 8-bit
// run-length.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

// Little-endian reads; the top byte is widened to unsigned first so the shift by 24 stays defined.
std::uint32_t u32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
bool is(const std::uint8_t* p, const char* fourcc) {
  return std::memcmp(p, fourcc, 4) == 0;
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}

  // The RIFF size counts from after its 8-byte id and size, hence the 8; bytes past the RIFF
  // chunk's end are ignored, and its body is walked from offset 12, after the form type.
  std::optional<AviClip> Read() {
    if (b_.size() < 12 || !is(&b_[0], "RIFF") || !is(&b_[8], "AVI "))
      return fail("not an AVI file");
    std::uint64_t riffEnd = 8ull + u32(&b_[4]);
    if (riffEnd > b_.size())
      return fail("the file is shorter than its header says");
    if (!Walk(12, riffEnd, "", 0))
      return std::nullopt;
    if (!format_)
      return fail("no video stream format");
    if (clip_.frames.empty())
      return fail("no frames");
    return std::move(clip_);
  }

  std::string why;

 private:
  // Only the first reason is kept, so the failure that started the unwinding is the one reported;
  // returning nullopt lets callers write `return fail(...)` or `fail(...), false`.
  std::nullopt_t fail(const char* reason) {
    if (why.empty())
      why = reason;
    return std::nullopt;
  }

  // Walks the chunks of [pos, end) inside a list of the given type, `depth`
  // lists down. A clip nests hdrl > strl and movi > rec; deeper nesting is
  // refused so a crafted file cannot exhaust the stack.
  bool Walk(std::uint64_t pos, std::uint64_t end, const std::string& list, int depth) {
    if (depth > kMaxDepth)
      return fail("lists are nested too deep"), false;
    // Positions are 64-bit so that pos + 8 + size cannot wrap even for a size near 4 GiB.
    while (pos + 8 <= end) {
      const std::uint8_t* h = &b_[pos];
      std::uint64_t size = u32(h + 4);
      std::uint64_t body = pos + 8;
      if (body + size > end)
        return fail("a chunk runs past its list"), false;
      if (is(h, "LIST")) {
        if (size < 4)
          return fail("a list without a type"), false;
        std::string type(reinterpret_cast<const char*>(&b_[body]), 4);
        // Every stream list is counted, even those not walked, so only the first one ever has
        // streams_ == 1.
        if (type == "strl")
          ++streams_;
        // Only the first stream is read; the others may be anything.
        bool wanted =
            type == "hdrl" || type == "movi" || type == "rec " || (type == "strl" && streams_ == 1);
        if (wanted && !Walk(body + 4, body + size, type, depth + 1))
          return false;
      } else if (!Chunk(h, &b_[body], size, list)) {
        return false;
      }
      // Chunks are padded to an even size; if the pad byte passes end, the loop ends because fewer
      // than 8 bytes remain.
      pos = body + size + (size & 1);
    }
    return true;
  }

  bool Chunk(const std::uint8_t* h, const std::uint8_t* p, std::uint64_t size,
             const std::string& list) {
    // Of the main header only the first field, the frame duration, is used, but the whole 56 bytes
    // must be there.
    if (list == "hdrl" && is(h, "avih")) {
      if (size < 56)
        return fail("the main header is too short"), false;
      clip_.microSecPerFrame = u32(p);
    } else if (list == "strl" && is(h, "strh")) {
      if (size < 8 || !is(p, "vids"))
        return fail("the first stream is not video"), false;
      video_ = true;
    } else if (list == "strl" && is(h, "strf")) {
      return Format(p, size);
    } else if ((list == "movi" || list == "rec ") && (is(h, "00db") || is(h, "00dc"))) {
      return Frame(p, size);
    }
    return true;
  }

  bool Format(const std::uint8_t* p, std::uint64_t size) {
    // The stream header must have been seen and said "vids", so a format is only taken for a video
    // stream.
    if (!video_)
      return fail("a stream format before its header"), false;
    // Frames are decoded with the one format they were checked against.
    if (format_)
      return fail("a second stream format"), false;
    if (size < 40)
      return fail("the bitmap header is too short"), false;
    std::uint32_t headerSize = u32(p);
    std::int32_t width = static_cast<std::int32_t>(u32(p + 4));
    std::int32_t height = static_cast<std::int32_t>(u32(p + 8));
    bits_ = u16(p + 14);
    compression_ = u32(p + 16);
    std::uint32_t used = u32(p + 32);
    // headerSize may exceed 40; the colour table starts right after it, so it must lie inside the
    // chunk.
    if (headerSize < 40 || headerSize > size)
      return fail("bad bitmap header size"), false;
    // A negative height means rows are stored top to bottom; RLE8 is accepted only bottom-up,
    // which is why it requires height > 0.
    if (width <= 0 || width > kAviMaxSide || height == 0 || height < -kAviMaxSide ||
        height > kAviMaxSide) {
      return fail("bad frame size"), false;
    }
    bool rgb = compression_ == kBiRgb && (bits_ == 8 || bits_ == 24);
    bool rle = compression_ == kBiRle8 && bits_ == 8 && height > 0;
    if (!rgb && !rle)
      return fail("frames are neither uncompressed nor RLE8"), false;
    clip_.width = width;
    clip_.height = height < 0 ? -height : height;
    topDown_ = height < 0;
    if (bits_ == 8) {
      // A used-colour count of 0 means a full table of 256; each entry is blue, green, red,
      // reserved and becomes opaque ARGB.
      std::uint32_t colours = used ? used : 256;
      if (colours > 256 || headerSize + 4ull * colours > size)
        return fail("bad colour table"), false;
      palette_.clear();
      for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint8_t* q = p + headerSize + 4 * i;
        palette_.push_back(0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0]);
      }
    }
    // indexes_ is the RLE8 canvas that persists from frame to frame; it starts with every pixel at
    // index 0.
    indexes_.assign(static_cast<std::size_t>(clip_.width) * clip_.height, 0);
    format_ = true;
    return true;
  }

  bool Frame(const std::uint8_t* p, std::uint64_t size) {
    if (!format_)
      return fail("a frame before the stream format"), false;
    std::size_t pixels = static_cast<std::size_t>(clip_.width) * clip_.height;
    // Each frame costs its pixels and its own allocation: many tiny frames
    // must not pass where the pixels alone would.
    if ((clip_.frames.size() + 1) * (pixels + kAviFrameCost) > kAviMaxPixels)
      return fail("too many frames"), false;
    // A chunk with no data repeats the frame before it as a copy; it cannot come first.
    if (size == 0) {  // a repeated frame
      if (clip_.frames.empty())
        return fail("an empty first frame"), false;
      clip_.frames.push_back(clip_.frames.back());
      return true;
    }
    std::vector<std::uint32_t> out(pixels);
    // RLE8 is decoded into the persistent indexes and then coloured as a whole; uncompressed
    // frames are written straight into out.
    bool ok = compression_ == kBiRle8 ? Rle8(p, size) && Colour(out) : Uncompressed(p, size, out);
    if (!ok)
      return false;
    clip_.frames.push_back(std::move(out));
    return true;
  }

  bool Uncompressed(const std::uint8_t* p, std::uint64_t size, std::vector<std::uint32_t>& out) {
    // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes, at 8
    // bits (80 + 31) / 32 * 4 = 12.
    std::uint64_t stride = (static_cast<std::uint64_t>(clip_.width) * bits_ + 31) / 32 * 4;
    if (stride * clip_.height > size)
      return fail("a frame is shorter than its size"), false;
    for (int y = 0; y < clip_.height; ++y) {
      // Bottom-up files store the image's bottom row first, so output row y comes from stored row
      // height-1-y.
      const std::uint8_t* row = p + stride * (topDown_ ? y : clip_.height - 1 - y);
      for (int x = 0; x < clip_.width; ++x) {
        std::uint32_t& px = out[static_cast<std::size_t>(y) * clip_.width + x];
        if (bits_ == 24) {
          const std::uint8_t* q = row + 3 * x;
          px = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
        } else {
          if (row[x] >= palette_.size())
            return fail("a colour outside the table"), false;
          px = palette_[row[x]];
        }
      }
    }
    return true;
  }

  // Decodes onto the previous frame's indexes: a frame may change only some
  // pixels. Rows are counted from the bottom.
  bool Rle8(const std::uint8_t* p, std::uint64_t size) {
    const int w = clip_.width, h = clip_.height;
    int x = 0, y = 0;
    // y counts rows from the bottom, so it lands in indexes_ row h-1-y; x advances after each
    // write.
    auto put = [&](std::uint8_t v) { indexes_[static_cast<std::size_t>(h - 1 - y) * w + x++] = v; };
    // Codes come in byte pairs; a lone trailing byte is ignored.
    for (std::uint64_t i = 0; i + 1 < size;) {
      std::uint8_t count = p[i], value = p[i + 1];
      i += 2;
      if (count > 0) {
        // Bounds are checked before writing, so a run never spills into the next row or past the
        // canvas.
        if (y >= h || x + count > w)
          return fail("an RLE8 run leaves the frame"), false;
        while (count--)
          put(value);
      } else if (value == 0) {
        x = 0;
        ++y;
      } else if (value == 1) {
        return true;
      } else if (value == 2) {
        // A move shifts the position by the next two bytes; landing exactly on the right or top
        // edge is allowed because any later write is checked again.
        if (i + 2 > size)
          return fail("an RLE8 move is cut short"), false;
        x += p[i];
        y += p[i + 1];
        i += 2;
        if (x > w || y > h)
          return fail("an RLE8 move leaves the frame"), false;
      } else {
        // Escape values of 3 and above are literal byte counts, padded to an even length in the
        // data.
        if (i + value > size)
          return fail("RLE8 literal bytes are cut short"), false;
        if (y >= h || x + value > w)
          return fail("RLE8 literal bytes leave the frame"), false;
        for (int k = 0; k < value; ++k)
          put(p[i + k]);
        i += value + (value & 1);
      }
    }
    return true;  // the data may end without an end-of-bitmap code
  }

  bool Colour(std::vector<std::uint32_t>& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (indexes_[i] >= palette_.size())
        return fail("a colour outside the table"), false;
      out[i] = palette_[indexes_[i]];
    }
    return true;
  }

  // The deepest nesting a clip uses is two lists (hdrl > strl, movi > rec), so 4 leaves room
  // without letting recursion run deep.
  static constexpr int kMaxDepth = 4;

  std::span<const std::uint8_t> b_;
  AviClip clip_;
  int streams_ = 0;
  bool video_ = false;
  bool format_ = false;
  bool topDown_ = false;
  std::uint16_t bits_ = 0;
  std::uint32_t compression_ = 0;
  std::vector<std::uint32_t> palette_;
  std::vector<std::uint8_t> indexes_;
};

}  // namespace

// why is always overwritten when given: with the reason on failure, and with the empty string on
// success.
std::optional<AviClip> ReadAvi(std::span<const std::uint8_t> bytes, std::string* why) {
  Reader r(bytes);
  auto clip = r.Read();
  if (why)
    *why = r.why;
  return clip;
}

// The read is capped at 4 * kAviMaxPixels bytes and follows links; a file over the cap and any
// other read failure get different reasons.
std::optional<AviClip> ReadAviFile(const std::string& path, std::string* why) {
  // Clips are small; a file past the pixel limit cannot be a clip we play.
  std::string text;
  const keln::WholeRead read =
      keln::readWholeFile(path, 4 * kAviMaxPixels, text, keln::FileLinks::Follow);
  if (!read) {
    if (why)
      *why = read.outcome == keln::WholeRead::Outcome::TooLarge ? "the file is too large"
                                                                : "the file " + read.why;
    return std::nullopt;
  }
  // The bytes are copied out of the string so the reader sees them as unsigned bytes.
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return ReadAvi(bytes, why);
}

}  // namespace ui

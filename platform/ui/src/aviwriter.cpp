// Writing 8-bit clips: RIFF "AVI " with the header list (main header, one
// video stream header and its bitmap format with the colour table) and the
// "movi" list of frame chunks.
#include <kelnui/aviwriter.h>

#include <string>

namespace ui {

namespace {

// A growing little-endian byte buffer with RIFF chunk framing.
class Out {
 public:
  void u8(std::uint8_t v) { b.push_back(v); }
  void u16(std::uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void tag(const char* t) { b.insert(b.end(), t, t + 4); }
  void bytes(const std::vector<std::uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
  // Opens a chunk (or a list, with its type); Close fills in its size.
  std::size_t Open(const char* id, const char* listType = nullptr) {
    tag(id);
    std::size_t at = b.size();
    u32(0);
    if (listType)
      tag(listType);
    return at;
  }
  void Close(std::size_t at) {
    // The size counts everything after the size field, a list's type included; an odd size gets
    // one pad byte that is not counted.
    std::uint32_t size = static_cast<std::uint32_t>(b.size() - at - 4);
    for (int i = 0; i < 4; ++i)
      b[at + i] = (size >> (8 * i)) & 0xFF;
    if (size & 1)
      u8(0);
  }
  std::vector<std::uint8_t> b;
};

// Input rows run top to bottom with no padding; output rows run bottom to top, each padded with
// zeros to 4 bytes (width 5 gives stride 8).
std::vector<std::uint8_t> bottomUp(const std::vector<std::uint8_t>& px, int w, int h) {
  int stride = (w + 3) / 4 * 4;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      out[static_cast<std::size_t>(h - 1 - y) * stride + x] = px[y * w + x];
  }
  return out;
}

}  // namespace

// Rows are written bottom row first, as the reader expects; each row ends with an end-of-line code
// and the frame with end-of-bitmap.
std::vector<std::uint8_t> EncodeRle8(const std::vector<std::uint8_t>& px, int w, int h) {
  std::vector<std::uint8_t> out;
  for (int y = h - 1; y >= 0; --y) {
    const std::uint8_t* row = &px[static_cast<std::size_t>(y) * w];
    int x = 0;
    while (x < w) {
      int run = 1;
      while (x + run < w && run < 255 && row[x + run] == row[x])
        ++run;
      // A run is written for three or more equal pixels, and also whenever fewer than three pixels
      // are left, because a literal needs at least three.
      if (run >= 3 || w - x < 3) {
        out.push_back(static_cast<std::uint8_t>(run));
        out.push_back(row[x]);
        x += run;
        continue;
      }
      // Literal bytes up to the next run of three.
      int n = 0;
      while (x + n < w && n < 255 &&
             !(x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])) {
        ++n;
      }
      // Literal counts 0 to 2 would read as escape codes, so a short literal is widened to three
      // pixels. For row 1,2,3,3,3 the scan stops at n=2 before the run of 3s, n becomes 3 and
      // 1,2,3 go out literally, then the remaining two 3s go as a run.
      if (n < 3)
        n = std::min(3, w - x);
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), row + x, row + x + n);
      if (n & 1)
        out.push_back(0);
      x += n;
    }
    out.push_back(0);
    out.push_back(0);  // end of line
  }
  out.push_back(0);
  out.push_back(1);  // end of bitmap
  return out;
}

std::vector<std::uint8_t> WriteAvi(const AviFrames& c) {
  std::vector<std::vector<std::uint8_t>> data;
  for (const auto& f : c.frames) {
    data.push_back(c.rle8 ? EncodeRle8(f, c.width, c.height) : bottomUp(f, c.width, c.height));
  }
  const std::uint32_t frames = static_cast<std::uint32_t>(c.frames.size());
  // The size of one uncompressed 8-bit frame: rows padded to 4 bytes, times the height.
  const std::uint32_t imageSize = static_cast<std::uint32_t>((c.width + 3) / 4 * 4 * c.height);
  Out o;
  std::size_t riff = o.Open("RIFF", "AVI ");
  std::size_t hdrl = o.Open("LIST", "hdrl");
  std::size_t avih = o.Open("avih");
  o.u32(c.microSecPerFrame);
  o.u32(0), o.u32(0), o.u32(0x10);  // max rate, padding, flags (has index: no)
  o.u32(frames), o.u32(0), o.u32(1), o.u32(imageSize);
  o.u32(c.width), o.u32(c.height);
  for (int i = 0; i < 4; ++i)
    o.u32(0);
  o.Close(avih);
  std::size_t strl = o.Open("LIST", "strl");
  std::size_t strh = o.Open("strh");
  o.tag("vids");
  o.tag(c.rle8 ? "RLE " : "DIB ");
  o.u32(0), o.u16(0), o.u16(0), o.u32(0);
  // Scale equal to the frame duration over a rate of one million ticks a second makes each tick
  // one frame.
  o.u32(c.microSecPerFrame), o.u32(1000000);  // scale and rate: one frame each tick
  o.u32(0), o.u32(frames), o.u32(imageSize), o.u32(0xFFFFFFFF), o.u32(0);
  o.u16(0), o.u16(0), o.u16(static_cast<std::uint16_t>(c.width)),
      o.u16(static_cast<std::uint16_t>(c.height));
  o.Close(strh);
  std::size_t strf = o.Open("strf");
  // A 40-byte bitmap header: one plane, 8 bits, compression 1 for RLE8 or 0 for uncompressed, then
  // the image size and a colour count of 256.
  o.u32(40), o.u32(c.width), o.u32(c.height), o.u16(1), o.u16(8);
  o.u32(c.rle8 ? 1 : 0), o.u32(imageSize), o.u32(0), o.u32(0), o.u32(256), o.u32(0);
  // Each colour is written with its top byte cleared, in the byte order the reader expects.
  for (std::uint32_t rgb : c.palette)
    o.u32(rgb & 0xFFFFFF);
  o.Close(strf);
  o.Close(strl);
  o.Close(hdrl);
  std::size_t movi = o.Open("LIST", "movi");
  for (const auto& d : data) {
    // The chunk ids the reader decodes: 00dc for RLE8, 00db for uncompressed.
    std::size_t chunk = o.Open(c.rle8 ? "00dc" : "00db");
    o.bytes(d);
    o.Close(chunk);
  }
  o.Close(movi);
  o.Close(riff);
  return std::move(o.b);
}

}  // namespace ui

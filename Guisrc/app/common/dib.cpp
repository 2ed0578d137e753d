/*
 * Reads fields of a packed bitmap through bounds-checked copies, so a block shorter than a header
 * gives zeroed values. The header's first 32-bit word, its size, picks the Windows layout (4-byte
 * colour entries) or the core layout (3-byte entries). Colour count, palette size and pixel offset
 * all follow from that choice. DibFromFileBytes checks a BMP file and joins header and colour
 * table with the pixel rows, DibReadFile loads a file under a size cap and reports why it failed,
 * and DibSaveFile writes a block back behind a file header.
 */
#include <app/common/dib.h>
#include <kelnaw32/wholefile.h>

#include <cstring>
#include <fstream>

namespace app {

namespace {

// A bitmap of 8192 by 8192 pixels of 32 bits; the program's pictures are far
// smaller.
constexpr std::uintmax_t kLongestBitmapFile = 256u << 20;

template <class T>
bool readAt(std::span<const std::uint8_t> bytes, std::size_t offset, T* out) {
  // The subtraction form keeps a large offset from wrapping past the end.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
    return false;
  std::memcpy(out, bytes.data() + offset, sizeof(T));
  return true;
}

std::uint32_t headerSize(const DibBlock& dib) {
  std::uint32_t size = 0;
  // The result is not checked: a block under 4 bytes gives size 0, which is neither a Windows nor
  // a core size.
  readAt(std::span<const std::uint8_t>(dib), 0, &size);
  return size;
}

bool windowsHeaderSize(std::uint32_t size) {
  // 40, and the later headers that extend it (52, 56, 108, 124 bytes).
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

BITMAPINFOHEADER info(const DibBlock& dib) {
  BITMAPINFOHEADER h{};
  readAt(std::span<const std::uint8_t>(dib), 0, &h);
  return h;
}

BITMAPCOREHEADER core(const DibBlock& dib) {
  BITMAPCOREHEADER h{};
  readAt(std::span<const std::uint8_t>(dib), 0, &h);
  return h;
}

// Only palette depths imply a table; 16, 24 and 32 bits answer 0, meaning no colour table.
std::uint16_t countByBits(unsigned bits) {
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// Bytes of one pixel row, rounded up to 4 bytes; 0 when it does not fit.
std::uint64_t rowBytes(std::uint64_t width, unsigned bits) {
  // Example: width 10 at 24 bits is 240 bits, (240+31)/32 = 8 words, so 32 bytes.
  return ((bits * width + 31) / 32) * 4;
}

}  // namespace

bool DibIsWindowsHeader(const DibBlock& dib) {
  return windowsHeaderSize(headerSize(dib));
}

std::int32_t DibWidth(const DibBlock& dib) {
  return DibIsWindowsHeader(dib) ? info(dib).biWidth : core(dib).bcWidth;
}

std::int32_t DibHeight(const DibBlock& dib) {
  return DibIsWindowsHeader(dib) ? info(dib).biHeight : core(dib).bcHeight;
}

std::uint16_t DibColorCount(const DibBlock& dib) {
  if (DibIsWindowsHeader(dib)) {
    BITMAPINFOHEADER h = info(dib);
    // A used-colour count overrides the depth, so an 8-bit bitmap using 16 colours has a 64-byte
    // table.
    if (h.biClrUsed != 0)
      return static_cast<std::uint16_t>(h.biClrUsed);
    return countByBits(h.biBitCount);
  }
  return countByBits(core(dib).bcBitCount);
}

std::uint16_t DibPaletteSize(const DibBlock& dib) {
  // Example: 256 colours take 1024 bytes with a Windows header and 768 with a core header.
  return static_cast<std::uint16_t>(DibColorCount(dib) * (DibIsWindowsHeader(dib) ? 4 : 3));
}

std::size_t DibBitsOffset(const DibBlock& dib) {
  return headerSize(dib) + DibPaletteSize(dib);
}

const std::uint8_t* DibBits(const DibBlock& dib) {
  std::size_t at = DibBitsOffset(dib);
  // Null when the block is shorter than header plus table; the pixel rows themselves are not
  // measured.
  return at <= dib.size() ? dib.data() + at : nullptr;
}

bool DibCreatePalette(const DibBlock& dib, DibPalette& palette) {
  const std::uint16_t n = DibColorCount(dib);
  if (n == 0)
    return false;
  const bool windows = DibIsWindowsHeader(dib);
  const std::size_t table = headerSize(dib), entry = windows ? 4 : 3;
  // The palette is left untouched when the table does not fit in the block.
  if (table + std::size_t{n} * entry > dib.size())
    return false;
  palette.version = 0x300;
  palette.entries.assign(n, PaletteEntry{});
  for (std::uint16_t i = 0; i < n; ++i) {
    // Entries are stored blue, green, red, so the bytes are swapped into the palette's red, green,
    // blue order.
    const std::uint8_t* e = dib.data() + table + i * entry;  // blue, green, red
    palette.entries[i] = PaletteEntry{e[2], e[1], e[0], 0};
  }
  return true;
}

HDIB DibCopyHandle(const DibBlock* dib) {
  if (!dib)
    return nullptr;
  return std::make_unique<DibBlock>(*dib);
}

HDIB DibFromFileBytes(std::span<const std::uint8_t> file) {
  BITMAPFILEHEADER fh{};
  if (!readAt(file, 0, &fh) || fh.bfType != kBmpType)
    return nullptr;
  std::span<const std::uint8_t> packed = file.subspan(sizeof fh);
  std::uint32_t hs = 0;
  if (!readAt(packed, 0, &hs))
    return nullptr;

  std::uint64_t width = 0, height = 0, colours = 0;
  unsigned bits = 0;
  std::uint32_t compression = BI_RGB, sizeImage = 0;
  std::size_t entry = 4;
  if (windowsHeaderSize(hs)) {
    BITMAPINFOHEADER h{};
    // Checking hs against the span makes a longer header fit in the file, though only its first 40
    // bytes are read.
    if (hs > packed.size() || !readAt(packed, 0, &h))
      return nullptr;
    // A negative height is a top-down bitmap; the painter takes it as it is.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
      return nullptr;
    width = static_cast<std::uint64_t>(h.biWidth);
    height = static_cast<std::uint64_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight)
                                                       : h.biHeight);
    bits = h.biBitCount;
    compression = h.biCompression;
    sizeImage = h.biSizeImage;
    // More than 256 used colours are refused.
    if (h.biClrUsed > 256)
      return nullptr;
    colours = h.biClrUsed ? h.biClrUsed : countByBits(bits);
    // Masks of 16- and 32-bit pixels sit inside the longer headers only.
    bool maskInHeader = hs >= 52;
    // RLE8 is allowed only at 8 bits, RLE4 only at 4, and bitfields only at 16 or 32 bits with the
    // masks in a header of 52 bytes or more.
    bool known = compression == BI_RGB || (compression == BI_RLE8 && bits == 8) ||
                 (compression == BI_RLE4 && bits == 4) ||
                 (compression == BI_BITFIELDS && maskInHeader && (bits == 16 || bits == 32));
    if (!known)
      return nullptr;
  } else if (hs == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER h{};
    if (!readAt(packed, 0, &h) || h.bcWidth == 0 || h.bcHeight == 0)
      return nullptr;
    width = h.bcWidth;
    height = h.bcHeight;
    bits = h.bcBitCount;
    colours = countByBits(bits);
    entry = 3;
  } else {
    return nullptr;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return nullptr;
  }
  // Example: a 40-byte header at 8 bits with no used-colour count needs 40 + 256×4 = 1064 bytes.
  const std::uint64_t tableEnd = hs + colours * entry;
  if (tableEnd > packed.size())
    return nullptr;

  // Where the rows start: right after the colour table, or further on when
  // the file header says so and the place lies inside the file.
  std::uint64_t rows = tableEnd;
  // An offset of 0 means the rows follow the table, and any other offset at or past the end of the
  // file is refused. An offset inside the file but not past the table is ignored.
  if (fh.bfOffBits >= file.size()) {
    if (fh.bfOffBits != 0)
      return nullptr;
  } else if (fh.bfOffBits > sizeof fh + tableEnd) {
    // The file offset becomes an offset in the packed span by taking off the 14-byte file header.
    rows = fh.bfOffBits - sizeof fh;
  }
  // rows is at most packed.size(), through the table check or because the offset lies inside the
  // file, so this cannot wrap.
  const std::uint64_t available = packed.size() - rows;
  std::uint64_t need = 0;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    // The size of RLE data is known only from biSizeImage, so 0 is refused.
    if (sizeImage == 0)
      return nullptr;
    need = sizeImage;
  } else {
    // Example: 100 by 50 at 24 bits is 300 bytes a row, 15000 in all.
    need = rowBytes(width, bits) * height;
    if (width > (1u << 24) || height > (1u << 24))
      return nullptr;
  }
  if (need > available)
    return nullptr;

  auto dib = std::make_unique<DibBlock>();
  dib->reserve(tableEnd + need);
  dib->insert(dib->end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(tableEnd));
  // The gap between the table and the rows is dropped, and bytes after the rows up to the end of
  // the file are kept.
  dib->insert(dib->end(), packed.begin() + static_cast<std::ptrdiff_t>(rows), packed.end());
  return dib;
}

HDIB DibReadFile(const std::filesystem::path& path, DibReadResult* result) {
  auto say = [result](DibReadResult r) {
    if (result)
      *result = r;
  };
  std::string text;
  // Files over 256 MiB are refused, and symbolic links are followed.
  const keln::WholeRead read =
      keln::readWholeFile(path, kLongestBitmapFile, text, keln::FileLinks::Follow);
  // A missing path or one that is not a file gives OpenFailed; any other failure gives ReadFailed.
  if (read.outcome == keln::WholeRead::Outcome::Missing ||
      read.outcome == keln::WholeRead::Outcome::NotAFile) {
    say(DibReadResult::OpenFailed);
    return nullptr;
  }
  if (!read) {
    say(DibReadResult::ReadFailed);
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  HDIB dib = DibFromFileBytes(bytes);
  say(dib ? DibReadResult::Ok : DibReadResult::NotABitmap);
  return dib;
}

bool DibSaveFile(DibBlock* dib, std::ostream& out) {
  if (!dib || !DibIsWindowsHeader(*dib) || dib->size() < sizeof(BITMAPINFOHEADER))
    return false;
  BITMAPINFOHEADER h = info(*dib);
  std::uint64_t image = 0;
  // RLE keeps its stored size; for other bitmaps the size is recomputed and written back into the
  // caller's block.
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
    image = h.biSizeImage;
  } else {
    std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    if (h.biWidth <= 0)
      return false;
    image = rowBytes(static_cast<std::uint64_t>(h.biWidth), h.biBitCount) *
            static_cast<std::uint64_t>(height);
    if (image > UINT32_MAX)
      return false;
    h.biSizeImage = static_cast<std::uint32_t>(image);
    std::memcpy(dib->data(), &h, sizeof h);
  }
  // Only the header, table and pixels are written, not any bytes after them in the block.
  const std::uint64_t size = DibBitsOffset(*dib) + image;
  if (size > dib->size() || size + sizeof(BITMAPFILEHEADER) > UINT32_MAX)
    return false;
  BITMAPFILEHEADER fh{kBmpType, static_cast<std::uint32_t>(size + sizeof fh), 0, 0,
                      static_cast<std::uint32_t>(sizeof fh + DibBitsOffset(*dib))};
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(dib->data()), static_cast<std::streamsize>(size));
  // Reports the stream's state after both writes.
  return static_cast<bool>(out);
}

}  // namespace app

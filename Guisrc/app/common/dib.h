#pragma once
// Packed device-independent bitmaps: one memory block holding the bitmap
// header, its colour table and the pixel rows, and the BMP files they are
// read from and written to. A BMP file is outside input: reading checks
// every size and count against the file, and a bad file gives no bitmap.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

namespace app {

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  std::uint16_t bfType;  // "BM"
  std::uint32_t bfSize;
  std::uint16_t bfReserved1;
  std::uint16_t bfReserved2;
  std::uint32_t bfOffBits;
};
// The Windows header. The 108- and 124-byte headers begin with it.
struct BITMAPINFOHEADER {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
// The core header.
struct BITMAPCOREHEADER {
  std::uint32_t bcSize;
  std::uint16_t bcWidth;
  std::uint16_t bcHeight;
  std::uint16_t bcPlanes;
  std::uint16_t bcBitCount;
};
struct RGBQUAD {
  std::uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct RGBTRIPLE {
  std::uint8_t rgbtBlue, rgbtGreen, rgbtRed;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(offsetof(BITMAPFILEHEADER, bfOffBits) == 10);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER, biClrUsed) == 32);
static_assert(sizeof(BITMAPCOREHEADER) == 12);
static_assert(offsetof(BITMAPCOREHEADER, bcBitCount) == 10);
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(RGBTRIPLE) == 3);

constexpr std::uint16_t kBmpType = 0x4D42;  // "BM" as stored
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

// The packed bitmap: header, colour table, pixels, in one block.
using DibBlock = std::vector<std::uint8_t>;
using HDIB = std::unique_ptr<DibBlock>;  // null: no bitmap

// True for the Windows header and the longer headers that begin with it;
// false for the core header.
bool DibIsWindowsHeader(const DibBlock& dib);
std::int32_t DibWidth(const DibBlock& dib);
std::int32_t DibHeight(const DibBlock& dib);
std::uint16_t DibColorCount(const DibBlock& dib);
std::uint16_t DibPaletteSize(const DibBlock& dib);
// Offset of the pixel rows in the block: header size + colour-table size.
std::size_t DibBitsOffset(const DibBlock& dib);
const std::uint8_t* DibBits(const DibBlock& dib);

struct PaletteEntry {
  std::uint8_t red, green, blue, flags;
};
struct DibPalette {
  std::uint16_t version = 0x300;
  std::vector<PaletteEntry> entries;
};
// A palette from the colour table; false when there is none (24-bit).
[[nodiscard]] bool DibCreatePalette(const DibBlock& dib, DibPalette& palette);

HDIB DibCopyHandle(const DibBlock* dib);

// The bitmap in the bytes of a BMP file, or null when they are not a sound
// bitmap. Pixel rows that a file places after a gap are moved up so the
// block stays packed.
HDIB DibFromFileBytes(std::span<const std::uint8_t> file);

enum class DibReadResult { Ok, OpenFailed, ReadFailed, NotABitmap };
// Reads a BMP file; `result` says why there is no bitmap.
HDIB DibReadFile(const std::filesystem::path& path, DibReadResult* result = nullptr);

// Writes a bitmap with a Windows header as a BMP file; false without a
// bitmap, for a core header, for a block shorter than its header says, or
// when the writes fail.
[[nodiscard]] bool DibSaveFile(DibBlock* dib, std::ostream& out);

}  // namespace app

// Packed bitmaps from BMP files: valid files of every depth draw the right
// pixels; truncated and lying files give no bitmap.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <QImage>
#include <QPainter>

#include <fstream>
#include <sstream>

#include <app/dialogs/dlgdib.h>
#include <app/testing/bmpfixtures.h>

namespace {

using namespace app;
using bmptest::makeBmp;
using bmptest::put;

// Paints the whole bitmap and compares every pixel with the picture made.
void expectPicture(const DibBlock& dib, int bits, int w, int h) {
  // A black ground means any pixel the painter leaves untouched shows up as black rather than as
  // whatever the canvas held.
  QImage canvas(w, h, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  {
    QPainter p(&canvas);
    // DibPaint answers 1 when it painted. An ASSERT inside this void helper only returns from the
    // helper, so the caller's loop goes on to its next row.
    ASSERT_EQ(DibPaint(p, QRect(0, 0, w, h), &dib, QRect(0, 0, w, h), nullptr), 1);
  }
  // Each pixel is checked against bmptest::expected, the colour the fixture put at (x, y) for that
  // depth. The first wrong pixel stops the helper, so one fault does not flood the log.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(QColor(canvas.pixel(x, y)), bmptest::expected(bits, x, y))
          << "pixel " << x << "," << y;
    }
  }
}

TEST(Dib, ValidFilesOfEveryDepthReadAndPaint) {
  // One valid file per row: its depth, its size, the fixture options (header size, gap before the
  // pixels, top-down rows, going by the row names) and the colour count the reader should report.
  struct Row {
    const char* name;
    int bits;
    int w, h;
    bmptest::Options o;
    // 2 to the power of the depth for the indexed depths, and 0 for 24-bit, which has no colour
    // table.
    uint16_t colours;
  };
  const Row rows[] = {
      {"1-bit", 1, 13, 5, {}, 2},
      {"4-bit", 4, 7, 6, {}, 16},
      {"8-bit", 8, 9, 4, {}, 256},
      {"24-bit", 24, 5, 3, {}, 0},
      {"8-bit core header", 8, 6, 3, {12, 0, false}, 256},
      {"108-byte header reads as the 40-byte one", 8, 6, 5, {108, 0, false}, 256},
      {"124-byte header", 4, 6, 5, {124, 0, false}, 16},
      {"pixels after a gap", 8, 5, 4, {40, 32, false}, 256},
      {"top-down rows", 24, 4, 3, {40, 0, true}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto file = makeBmp(r.bits, r.w, r.h, r.o);
    HDIB dib = DibFromFileBytes(file);
    ASSERT_TRUE(dib);
    EXPECT_EQ(DibWidth(*dib), r.w);
    // Top-down rows are stored with a negative height in a BMP header, so only the magnitude is
    // compared.
    EXPECT_EQ(std::abs(DibHeight(*dib)), r.h);
    EXPECT_EQ(DibColorCount(*dib), r.colours);
    // Only the 12-byte core header is not a Windows header. The 40-, 108- and 124-byte headers all
    // count as one, and {} takes the fixture's default, which is not 12.
    EXPECT_EQ(DibIsWindowsHeader(*dib), r.o.headerSize != 12);
    // Core-header table entries take 3 bytes and the others take 4. For example, 8-bit core gives
    // 256 * 3 = 768 bytes, and 4-bit with a 124-byte header gives 16 * 4 = 64.
    EXPECT_EQ(DibPaletteSize(*dib), r.colours * (r.o.headerSize == 12 ? 3 : 4));
    DibPalette palette;
    // A palette can be made only from a colour table, so 24-bit rows expect false.
    EXPECT_EQ(DibCreatePalette(*dib, palette), r.colours != 0);
    if (r.colours) {
      ASSERT_EQ(palette.entries.size(), r.colours);
      // The last entry is checked because a wrong entry size or start would shift it first.
      // Comparing red and blue separately catches the blue-green-red file order read the wrong way
      // round.
      const int last = r.colours - 1;
      EXPECT_EQ(palette.entries[last].red, bmptest::tableColour(last).red());
      EXPECT_EQ(palette.entries[last].blue, bmptest::tableColour(last).blue());
    }
    expectPicture(*dib, r.bits, r.w, r.h);
  }
}

TEST(Dib, UsedColourCountWins) {
  auto file = makeBmp(8, 4, 2);
  // The offsets count from the start of the file: 14 bytes of file header, then biClrUsed at byte
  // 32 of the 40-byte header.
  put<uint32_t>(file, 14 + 32, 16);  // biClrUsed: only 16 entries in the table...
  // ...so the pixels start 16 entries after the header: drop the rest of the table.
  file.erase(file.begin() + 14 + 40 + 16 * 4, file.begin() + 14 + 40 + 256 * 4);
  // bfOffBits, at file offset 10, now points right after the 16-entry table: 14 + 40 + 64 = 118.
  put<uint32_t>(file, 10, 14 + 40 + 16 * 4);
  HDIB dib = DibFromFileBytes(file);
  ASSERT_TRUE(dib);
  EXPECT_EQ(DibColorCount(*dib), 16);
  // The block holds no 14-byte file header, so its pixels start at 40 + 64 = 104.
  EXPECT_EQ(DibBitsOffset(*dib), 40u + 64u);
}

TEST(Dib, TruncatedAndLyingFilesGiveNoBitmap) {
  using Fix = std::function<void(std::vector<uint8_t>&)>;
  struct Row {
    const char* name;
    int bits;
    Fix fix;
  };
  // Each fix damages a valid file in one way. Offset 10 is the pixel offset and 14 starts the info
  // header: +4 width, +8 height, +14 bits per pixel, +16 compression (1 is run-length 8-bit, 3 is
  // masks), +20 image size, +32 used colours. A width of 0x7FFFFFFF at 3 bytes a pixel passes 32
  // bits.
  const Row rows[] = {
      {"not BM", 8, [](auto& f) { f[0] = 'X'; }},
      {"shorter than the file header", 8, [](auto& f) { f.resize(13); }},
      {"nothing after the file header", 8, [](auto& f) { f.resize(14); }},
      {"header cut short", 8, [](auto& f) { f.resize(14 + 20); }},
      {"unknown header size", 8, [](auto& f) { put<uint32_t>(f, 14, 20); }},
      {"colour table past the end", 8, [](auto& f) { f.resize(14 + 40 + 100); }},
      {"used colours beyond any table", 8, [](auto& f) { put<uint32_t>(f, 14 + 32, 100000); }},
      {"pixels cut short", 24, [](auto& f) { f.pop_back(); }},
      {"oversized width", 8, [](auto& f) { put<int32_t>(f, 14 + 4, 100000); }},
      {"oversized height", 24, [](auto& f) { put<int32_t>(f, 14 + 8, 0x7FFFFFFF); }},
      {"width past 32 bits of pixels", 24, [](auto& f) { put<int32_t>(f, 14 + 4, 0x7FFFFFFF); }},
      {"negative width", 8, [](auto& f) { put<int32_t>(f, 14 + 4, -4); }},
      {"zero height", 8, [](auto& f) { put<int32_t>(f, 14 + 8, 0); }},
      {"pixel offset past the end", 8, [](auto& f) { put<uint32_t>(f, 10, f.size() + 10); }},
      {"pixel offset leaving too few rows", 8, [](auto& f) { put<uint32_t>(f, 10, f.size() - 3); }},
      {"seven bits a pixel", 8, [](auto& f) { put<uint16_t>(f, 14 + 14, 7); }},
      {"masks that a 40-byte header cannot hold", 24,
       [](auto& f) { put<uint16_t>(f, 14 + 14, 32), put<uint32_t>(f, 14 + 16, 3); }},
      {"run-length data past the end", 8,
       [](auto& f) { put<uint32_t>(f, 14 + 16, 1), put<uint32_t>(f, 14 + 20, 1u << 30); }},
      {"run-length without a size", 8, [](auto& f) { put<uint32_t>(f, 14 + 16, 1); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Every row starts from the same 8x4 picture. Only the depth varies, and 24-bit is used where
    // the fault lies in the pixel bytes.
    auto file = makeBmp(r.bits, 8, 4);
    r.fix(file);
    EXPECT_FALSE(DibFromFileBytes(file));
  }
}

TEST(Dib, ReadFileTellsOpenFromContent) {
  auto dir = keln::test::freshFolder("dib");
  // The result starts value-initialised, so each EXPECT_EQ sees what DibReadFile wrote.
  DibReadResult result{};
  EXPECT_FALSE(DibReadFile(dir / "missing.bmp", &result));
  // A missing file is told apart from a file that opens but holds no bitmap.
  EXPECT_EQ(result, DibReadResult::OpenFailed);
  // "BM junk" has the right signature but is far too short, so the file opens and the parsing
  // fails.
  std::ofstream(dir / "junk.bmp") << "BM junk";
  EXPECT_FALSE(DibReadFile(dir / "junk.bmp", &result));
  EXPECT_EQ(result, DibReadResult::NotABitmap);
  auto good = makeBmp(4, 3, 3);
  // Binary mode keeps the stream from translating pixel bytes that happen to be line ends.
  std::ofstream(dir / "good.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  EXPECT_TRUE(DibReadFile(dir / "good.bmp", &result));
  EXPECT_EQ(result, DibReadResult::Ok);
  // A picture longer than the blocks the file is read in arrives whole.
  auto large = makeBmp(24, 300, 100);
  ASSERT_GT(large.size(), 65536u);
  std::ofstream(dir / "large.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(large.data()),
             static_cast<std::streamsize>(large.size()));
  HDIB read = DibReadFile(dir / "large.bmp", &result);
  HDIB expected = DibFromFileBytes(large);
  ASSERT_TRUE(read && expected);
  // The block read from disk must equal the one parsed from the same bytes in memory.
  EXPECT_EQ(*read, *expected);
}

// Qt's own BMP reader is the independent judge of what was written.
TEST(Dib, SavedFileIsReadBackByAnIndependentReader) {
  auto file = makeBmp(8, 7, 5);
  HDIB dib = DibFromFileBytes(file);
  ASSERT_TRUE(dib);
  std::ostringstream out;
  ASSERT_TRUE(DibSaveFile(dib.get(), out));
  const std::string bytes = out.str();
  // The saved file is as long as the source: 14 + 40 + 1024 + 40 = 1118 bytes.
  EXPECT_EQ(bytes.size(), file.size());
  QImage image =
      QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
  ASSERT_FALSE(image.isNull());
  // Qt's image has its top row at y = 0, as expected() does, whatever row order the file used.
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(QColor(image.pixel(x, y)), bmptest::expected(8, x, y));
  }
  // Saving also writes into the block's own header. Seven one-byte pixels pad to an 8-byte row,
  // times 5 rows.
  BITMAPINFOHEADER h{};
  std::memcpy(&h, dib->data(), sizeof h);
  EXPECT_EQ(h.biSizeImage, 8u * 5u) << "the image size is stored back";
}

TEST(Dib, SaveRefusesCoreHeaderAndNoBitmap) {
  auto file = makeBmp(8, 4, 4, {12, 0, false});
  HDIB dib = DibFromFileBytes(file);
  ASSERT_TRUE(dib);
  std::ostringstream out;
  EXPECT_FALSE(DibSaveFile(dib.get(), out));
  // A refused save writes nothing at all, so no partial file is left in the stream.
  EXPECT_TRUE(out.str().empty());
  EXPECT_FALSE(DibSaveFile(nullptr, out));
}

TEST(Dib, CopyIsAnIndependentBlock) {
  auto file = makeBmp(1, 8, 2);
  HDIB dib = DibFromFileBytes(file);
  HDIB copy = DibCopyHandle(dib.get());
  ASSERT_TRUE(copy);
  // The copy has equal content but separate storage, so changing one block leaves the other as it
  // was.
  EXPECT_EQ(*copy, *dib);
  EXPECT_NE(copy->data(), dib->data());
  EXPECT_FALSE(DibCopyHandle(nullptr));
}

TEST(Dib, StretchedPaintScalesTheSource) {
  auto file = makeBmp(24, 2, 2);
  HDIB dib = DibFromFileBytes(file);
  QImage canvas(4, 4, QImage::Format_RGB32);
  QPainter p(&canvas);
  // A 2x2 source stretched onto 4x4 maps destination pixel (3, 3) to source (3 * 2 / 4, 3 * 2 / 4)
  // = (1, 1).
  EXPECT_EQ(DibPaint(p, QRect(0, 0, 4, 4), dib.get(), QRect(0, 0, 2, 2), nullptr), 1);
  // The first painter is ended before a second one is opened on the same canvas, because a Qt
  // paint device takes one active painter at a time.
  p.end();
  EXPECT_EQ(QColor(canvas.pixel(3, 3)), bmptest::expected(24, 1, 1));
  QPainter q(&canvas);
  // With no block nothing is painted and the answer is 0.
  EXPECT_EQ(DibPaint(q, QRect(0, 0, 4, 4), nullptr, QRect(0, 0, 2, 2), nullptr), 0);
}

// Paints the bitmap onto white and answers the colours, top row first.
std::vector<QColor> painted(const DibBlock& dib, int w, int h) {
  QImage canvas(w, h, QImage::Format_RGB32);
  // A white ground tells "painted black" apart from "not painted", which the short-table test
  // needs.
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot return from a function that returns
    // a value.
    EXPECT_EQ(DibPaint(p, QRect(0, 0, w, h), &dib, QRect(0, 0, w, h), nullptr), 1);
  }
  std::vector<QColor> out;
  // Row-major order, so the colour of (x, y) is out[y * w + x].
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.emplace_back(canvas.pixel(x, y));
  return out;
}

// An index past a short colour table once made the painter read past the
// table: such pixels paint black.
TEST(Dib, IndexesPastAShortTablePaintBlack) {
  auto file = makeBmp(8, 4, 2);  // indexes (x + y) mod 256: 0 to 4
  // Only 2 used colours, so indexes 2 to 4 have no entry. The table is cut to 8 bytes, and the
  // pixels then start at 14 + 40 + 8 = 62.
  put<uint32_t>(file, 14 + 32, 2);
  file.erase(file.begin() + 14 + 40 + 2 * 4, file.begin() + 14 + 40 + 256 * 4);
  put<uint32_t>(file, 10, 14 + 40 + 2 * 4);
  HDIB dib = DibFromFileBytes(file);
  ASSERT_TRUE(dib);
  const std::vector<QColor> colours = painted(*dib, 4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int index = x + y;
      // Indexes 0 and 1 have entries. Indexes 2, 3 and 4 (x + y up to 3 + 1) must paint black, not
      // bytes read past the table.
      EXPECT_EQ(colours[y * 4 + x], index < 2 ? bmptest::tableColour(index) : QColor(Qt::black))
          << x << "," << y;
    }
  }
}

// A run-length bitmap: the 40-byte header, a full table, the stream.
std::vector<uint8_t> makeRleBmp(int bits, int w, int h, const std::vector<uint8_t>& stream) {
  auto file = makeBmp(bits, w, h);
  // The stream goes right after a full table: 256 entries (1078 bytes) for 8-bit and 16 entries
  // (118 bytes) for 4-bit. Everything after that is cut off.
  const size_t pixels = 14 + 40 + (size_t{1} << bits) * 4;
  file.resize(pixels);
  file.insert(file.end(), stream.begin(), stream.end());
  put<uint32_t>(file, 14 + 16, bits == 8 ? BI_RLE8 : BI_RLE4);
  // The image size field carries the stream length, which the reader needs to bound a run-length
  // stream.
  put<uint32_t>(file, 14 + 20, static_cast<uint32_t>(stream.size()));
  return file;
}

// Pixels a run-length stream skips (a move, an early line or bitmap end)
// were left as the image's memory held them: they paint colour 0.
TEST(Dib, PixelsARunLengthStreamSkipsPaintTheFirstColour) {
  struct Row {
    const char* name;
    int bits, w, h;
    std::vector<uint8_t> stream;
    std::vector<int> indexes;  // top row first
  };
  // Trace of the first row: {2,5} paints 5,5 on the bottom row; {0,2,1,1} moves 1 right and 1 row
  // on (upward, since rows run bottom-up); {1,7} puts 7 at x = 3 of the top row; {0,1} ends the
  // bitmap. Top row first, that is 0,0,0,7 then 5,5,0,0.
  const Row rows[] = {
      {"RLE8 run, move, run, end",
       8,
       4,
       2,
       {2, 5, 0, 2, 1, 1, 1, 7, 0, 1},
       {0, 0, 0, 7, 5, 5, 0, 0}},
      {"RLE8 literal, early end of line", 8, 3, 2, {0, 3, 9, 8, 6, 0, 0, 0}, {0, 0, 0, 9, 8, 6}},
      {"RLE8 run past the row is cut", 8, 2, 2, {9, 3}, {0, 0, 3, 3}},
      {"RLE8 stream cut inside a literal", 8, 3, 1, {0, 3, 4}, {4, 0, 0}},
      {"RLE4 run and literal", 4, 6, 1, {3, 0x12, 0, 3, 0x34, 0x50}, {1, 2, 1, 3, 4, 5}},
      {"RLE4 move past the picture", 4, 2, 2, {1, 0xF0, 0, 2, 9, 9, 2, 0x11}, {0, 0, 15, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HDIB dib = DibFromFileBytes(makeRleBmp(r.bits, r.w, r.h, r.stream));
    ASSERT_TRUE(dib);
    const std::vector<QColor> colours = painted(*dib, r.w, r.h);
    // The painted colours must number w * h, matching the expected indexes one for one.
    ASSERT_EQ(colours.size(), r.indexes.size());
    for (size_t i = 0; i < colours.size(); ++i)
      EXPECT_EQ(colours[i], bmptest::tableColour(r.indexes[i])) << "pixel " << i;
  }
}

}  // namespace

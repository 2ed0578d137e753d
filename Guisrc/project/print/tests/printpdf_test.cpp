// The booklet and the inlay printed to PDF through Qt's printer and read
// back by poppler: the page is the insert at true size, and drawn at 254
// dots to the inch (one pixel a 0.1 mm unit) the outline, the spine lines
// and the spine texts are where the layout puts them.
#include <project/print/printpainter.h>

#include <kelnui/testing/scriptedprinter.h>
#include <testsupport/hermetic.h>
#include <testsupport/pdfinfo.h>
#include <testsupport/runtool.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace project {
namespace {

// A grey picture from pdftoppm: one byte a pixel, 0 black.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  unsigned char At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // The darkest pixel of a region (right and bottom inclusive).
  int Darkest(int x0, int y0, int x1, int y1) const {
    int darkest = 255;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        darkest = std::min(darkest, static_cast<int>(At(x, y)));
    return darkest;
  }
  bool Inked(int x0, int y0, int x1, int y1) const { return Darkest(x0, y0, x1, y1) < 128; }
};

Picture Render(const std::string& pdf) {
  std::string prefix = pdf + "-page";
  keln::test::ToolResult r =
      keln::test::runTool({"pdftoppm", "-r", "254", "-gray", "-singlefile", pdf, prefix});
  Picture pic;
  std::ifstream in(prefix + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> pic.width >> pic.height >> maxValue;
  in.get();
  if (magic != "P5" || maxValue != 255)
    return {};
  pic.pixels.assign(std::istreambuf_iterator<char>(in), {});
  if (pic.pixels.size() != static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height))
    return {};
  return pic;
}

class PrintPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(keln::test::toolAvailable("pdftoppm"));
    ASSERT_TRUE(keln::test::toolAvailable("pdfinfo"));
    folder_ = keln::test::freshFolder("printpdf");
  }

  // Prints through the print service, the dialog answered with a PDF file.
  std::string Print(const PrintContents& contents, const std::string& name) {
    std::string pdf = (folder_ / (name + ".pdf")).string();
    ui::testing::ScopedPrinter printer;
    printer.answers = {pdf};
    std::unique_ptr<ui::PrintJob> job =
        ui::Printers().Begin(nullptr, LayoutPrintRequest(contents.layout, "Keln"));
    EXPECT_TRUE(job);
    if (job) {
      EXPECT_TRUE(PrintLayoutPage(*job, contents));
    }
    return pdf;
  }

  std::filesystem::path folder_;
};

using keln::test::mmToPoints;

// The page holds the whole insert and at most one point more.
void ExpectPageFits(const std::string& pdf, double widthMm, double heightMm) {
  keln::test::PdfInfo info = keln::test::readPdfInfo(pdf);
  EXPECT_EQ(info.pages, 1);
  EXPECT_GE(info.widthPt, mmToPoints(widthMm));
  EXPECT_LT(info.widthPt, mmToPoints(widthMm) + 1);
  EXPECT_GE(info.heightPt, mmToPoints(heightMm));
  EXPECT_LT(info.heightPt, mmToPoints(heightMm) + 1);
}

TEST_F(PrintPdfTest, BookletIsOneHundredTwentyMillimetresSquareWithItsTexts) {
  PrintContents booklet;
  booklet.layout = PrintLayout::Booklet;
  booklet.artist = "Marina Quell";
  booklet.album = "Harbour Lights";
  std::string pdf = Print(booklet, "booklet");

  ExpectPageFits(pdf, 120, 120);
  std::string text = keln::test::runTool({"pdftotext", pdf, "-"}).out;
  EXPECT_NE(text.find("Marina Quell"), std::string::npos) << text;
  EXPECT_NE(text.find("Harbour Lights"), std::string::npos) << text;

  Picture pic = Render(pdf);
  ASSERT_GE(pic.width, 1200);
  ASSERT_GE(pic.height, 1200);
  // The outline runs along all four edges.
  EXPECT_TRUE(pic.Inked(0, 600, 3, 600));
  EXPECT_TRUE(pic.Inked(1196, 600, 1199, 600));
  EXPECT_TRUE(pic.Inked(600, 0, 600, 3));
  EXPECT_TRUE(pic.Inked(600, 1196, 600, 1199));
  // The artist sits in its box, the album in its own, nothing elsewhere.
  EXPECT_TRUE(pic.Inked(100, 300, 1100, 499));
  EXPECT_TRUE(pic.Inked(100, 500, 1100, 1100));
  EXPECT_FALSE(pic.Inked(10, 10, 1190, 290));
  EXPECT_FALSE(pic.Inked(10, 1110, 1190, 1190));
  // Centred: the artist's ink is as far from the box's left as from its right.
  int left = 100, right = 1100;
  while (left < 1100 && !pic.Inked(left, 300, left, 499))
    ++left;
  while (right > 100 && !pic.Inked(right, 300, right, 499))
    --right;
  EXPECT_NEAR((left + right) / 2.0, 600, 8);
}

TEST_F(PrintPdfTest, InlayHasItsSpinesReadingOutwardsFromTheirEnds) {
  PrintContents inlay;
  inlay.layout = PrintLayout::Inlay;
  inlay.artist = "Marina Quell";
  inlay.album = "Harbour Lights";
  inlay.trackText = "1. Tide\n2. Lantern";
  std::string pdf = Print(inlay, "inlay");

  ExpectPageFits(pdf, 151, 118);
  std::string text = keln::test::runTool({"pdftotext", pdf, "-"}).out;
  EXPECT_NE(text.find("Lantern"), std::string::npos) << text;

  Picture pic = Render(pdf);
  ASSERT_GE(pic.width, 1510);
  ASSERT_GE(pic.height, 1180);
  // The spine lines, 0.1 mm wide, top to bottom.
  for (int y : {100, 590, 1100}) {
    EXPECT_LT(pic.Darkest(64, y, 66, y), 200) << y;
    EXPECT_LT(pic.Darkest(1444, y, 1446, y), 200) << y;
  }
  // The track text in its box from 5 mm down.
  EXPECT_TRUE(pic.Inked(105, 50, 1405, 200));
  EXPECT_FALSE(pic.Inked(70, 5, 1440, 45));
  // The right spine's text starts 5 mm below the top and runs down inside
  // the spine band (1447 to 1497); its lower part stays empty.
  EXPECT_TRUE(pic.Inked(1447, 50, 1497, 300));
  EXPECT_FALSE(pic.Inked(1447, 800, 1505, 1170));
  EXPECT_FALSE(pic.Inked(1447, 5, 1505, 45));
  // The left spine's text starts 5 mm above the bottom and runs up in its
  // band (14 to 64); its upper part stays empty.
  EXPECT_TRUE(pic.Inked(14, 880, 64, 1130));
  EXPECT_FALSE(pic.Inked(5, 10, 62, 380));
  EXPECT_FALSE(pic.Inked(5, 1135, 62, 1175));
}

TEST_F(PrintPdfTest, CancelledDialogPrintsNothing) {
  ui::testing::ScopedPrinter printer;
  printer.answers = {""};
  EXPECT_FALSE(ui::Printers().Begin(nullptr, LayoutPrintRequest(PrintLayout::Inlay, "Keln")));
  ASSERT_EQ(printer.requests.size(), 1u);
  EXPECT_EQ(printer.requests[0].documentName, "Keln");
  EXPECT_NEAR(printer.requests[0].pageSizeMm.width(), 151, 0.36);
  EXPECT_NEAR(printer.requests[0].pageSizeMm.height(), 118, 0.36);
}

}  // namespace
}  // namespace project

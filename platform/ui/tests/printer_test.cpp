// PDF files written through Qt's printer, read back by poppler's pdfinfo:
// the page is the requested size, every page started is in the file, and a
// file that cannot be made gives no job.
#include <kelnui/printer.h>
#include <kelnui/testing/scriptedprinter.h>

#include <testsupport/hermetic.h>
#include <testsupport/pdfinfo.h>
#include <testsupport/runtool.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace ui {
namespace {

using keln::test::mmToPoints;
using keln::test::readPdfInfo;

// Each case draws one line and ends the job, then pdfinfo must report that size in points, within
// half a point, on exactly one page; the 151 by 118 case expects the width to stay the longer
// side, so a page turned to portrait would fail.
TEST(PdfPrintTest, PagesHaveTheRequestedSizeInPortrait) {
  ASSERT_TRUE(keln::test::toolAvailable("pdfinfo"));
  const struct {
    const char* name;
    QSizeF mm;
  } cases[] = {{"square", {120, 120}}, {"wider than high", {151, 118}}, {"a4", {210, 297}}};
  // All cases share one folder, and each file is named after its case so that no case reads
  // another's output.
  std::filesystem::path folder = keln::test::freshFolder("pdfprint");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pdf = (folder / (std::string(c.name) + ".pdf")).string();
    std::unique_ptr<PrintJob> job = BeginPdfJob(pdf, {"Keln", c.mm});
    ASSERT_TRUE(job);
    job->Painter().drawLine(0, 0, 100, 100);
    // The file is read only after End succeeds, because a job that is dropped before End leaves no
    // file behind.
    ASSERT_TRUE(job->End());
    keln::test::PdfInfo info = readPdfInfo(pdf);
    EXPECT_NEAR(info.widthPt, mmToPoints(c.mm.width()), 0.5);
    EXPECT_NEAR(info.heightPt, mmToPoints(c.mm.height()), 0.5);
    EXPECT_EQ(info.pages, 1);
  }
}

// NewPage between the two drawings must give a second page, so pdfinfo is expected to count two.
TEST(PdfPrintTest, EveryStartedPageIsWritten) {
  std::string pdf = (keln::test::freshFolder("pdfpages") / "two.pdf").string();
  std::unique_ptr<PrintJob> job = BeginPdfJob(pdf, {"Keln", {120, 120}});
  ASSERT_TRUE(job);
  job->Painter().drawText(10, 10, "one");
  ASSERT_TRUE(job->NewPage());
  job->Painter().drawText(10, 10, "two");
  ASSERT_TRUE(job->End());
  EXPECT_EQ(readPdfInfo(pdf).pages, 2);
}

TEST(PdfPrintTest, AFileThatCannotBeMadeGivesNoJob) {
  // The parent folder is never created, so the job cannot open its file.
  std::filesystem::path missing =
      keln::test::freshFolder("pdfmissing") / "no such folder" / "x.pdf";
  EXPECT_FALSE(BeginPdfJob(missing.string(), {"Keln", {120, 120}}));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The job leaves scope without End; the file must not exist afterwards, so a partial document
// never stays at the name.
TEST(PdfPrintTest, ADroppedJobLeavesNoDocumentBehind) {
  std::string pdf = (keln::test::freshFolder("pdfabort") / "dropped.pdf").string();
  {
    std::unique_ptr<PrintJob> job = BeginPdfJob(pdf, {"Keln", {120, 120}});
    ASSERT_TRUE(job);
    job->Painter().drawLine(0, 0, 10, 10);
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The user's file at the PDF's name: kept unless the user agreed, replaced
// only by a document that ended well, never written through a link.
TEST(PdfPrintTest, AFileTheUserHasIsReplacedOnlyWithTheirWordAndOnlyByAWholeDocument) {
  const std::filesystem::path folder = keln::test::freshFolder("pdfuser");
  const std::string pdf = (folder / "report.pdf").string();
  const std::string mine = "the user's report, not a PDF of ours";
  // A file that is not a PDF is written first, so any change to its bytes shows that the job
  // touched it.
  std::ofstream(pdf, std::ios::binary) << mine;

  // Without the third argument set to true, an existing file makes BeginPdfJob refuse.
  EXPECT_FALSE(BeginPdfJob(pdf, {"Keln", {120, 120}})) << "no word, no job";
  EXPECT_EQ(keln::test::readFile(pdf), mine);
  {
    std::unique_ptr<PrintJob> dropped = BeginPdfJob(pdf, {"Keln", {120, 120}}, true);
    ASSERT_TRUE(dropped);
    dropped->Painter().drawLine(0, 0, 10, 10);
  }
  EXPECT_EQ(keln::test::readFile(pdf), mine) << "a dropped document leaves the file as it was";
  std::unique_ptr<PrintJob> job = BeginPdfJob(pdf, {"Keln", {120, 120}}, true);
  ASSERT_TRUE(job);
  job->Painter().drawLine(0, 0, 10, 10);
  ASSERT_TRUE(job->End());
  EXPECT_EQ(readPdfInfo(pdf).pages, 1);
  // Only report.pdf may remain in the folder, so any temporary file left by the job would make the
  // count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file stays";

  const std::filesystem::path outside = keln::test::freshFolder("pdfoutside") / "target";
  std::ofstream(outside, std::ios::binary) << mine;
  const std::filesystem::path link = folder / "linked.pdf";
  // Even with the user's consent, a symlink at the name is refused; the outside target must keep
  // its bytes and the link must stay a link.
  std::filesystem::create_symlink(outside, link);
  EXPECT_FALSE(BeginPdfJob(link.string(), {"Keln", {120, 120}}, true));
  EXPECT_EQ(keln::test::readFile(outside), mine);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(ScriptedPrinterTest, CancelGivesNoJobAndTheRequestIsKept) {
  testing::ScopedPrinter printer;
  // The single empty answer cancels the first dialog, and with no answers left the second call
  // cancels too; both requests are still recorded, and the second keeps its own page size.
  printer.answers = {""};
  EXPECT_FALSE(Printers().Begin(nullptr, {"Keln", {120, 120}}));
  EXPECT_FALSE(Printers().Begin(nullptr, {"Keln", {151, 118}}));  // nothing left: cancelled
  ASSERT_EQ(printer.requests.size(), 2u);
  EXPECT_EQ(printer.requests[1].pageSizeMm, QSizeF(151, 118));
}

}  // namespace
}  // namespace ui

#pragma once
// What poppler's pdfinfo reads of a PDF file the program wrote: its page
// count and the first page's size in points.
#include <string>

namespace keln::test {

struct PdfInfo {
  int pages = 0;  // 0 when pdfinfo could not read the file
  double widthPt = 0;
  double heightPt = 0;
};

PdfInfo readPdfInfo(const std::string& path);

// Millimetres in PDF points (1/72 inch).
inline double mmToPoints(double mm) {
  return mm / 25.4 * 72.0;
}

}  // namespace keln::test

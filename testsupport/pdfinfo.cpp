/*
 * Runs pdfinfo on the file and reads the numbers after "Pages:" and "Page size:" with sscanf; a
 * failed run or a missing line leaves the zero defaults.
 */
#include <testsupport/pdfinfo.h>
#include <testsupport/runtool.h>

#include <cstdio>

namespace keln::test {

PdfInfo readPdfInfo(const std::string& path) {
  PdfInfo info;
  ToolResult r = runTool({"pdfinfo", path});
  if (r.exitCode != 0)
    return info;
  size_t at = r.out.find("Pages:");
  if (at != std::string::npos)
    std::sscanf(r.out.c_str() + at, "Pages: %d", &info.pages);
  at = r.out.find("Page size:");
  if (at != std::string::npos)
    std::sscanf(r.out.c_str() + at, "Page size: %lf x %lf", &info.widthPt, &info.heightPt);
  return info;
}

}  // namespace keln::test

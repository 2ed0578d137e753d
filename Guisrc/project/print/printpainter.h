#pragma once
// Drawing a booklet or inlay with a QPainter: the same strokes on the
// screen and on paper. The painter works in 0.1 mm from the insert's top
// left corner (MapTenthsOfMillimetre sets that up for any device).
#include <kelnui/printer.h>
#include <project/print/printlayout.h>

#include <QFont>

#include <string>

class QPainter;

namespace project {

// What one layout shows.
struct PrintContents {
  PrintLayout layout = PrintLayout::Booklet;
  std::string artist;
  std::string album;
  std::string trackText;
  PrintTextSizes sizes;
};

// Scales the painter so that one unit is 0.1 mm on its device, from the
// device's resolution; the origin stays where it was.
void MapTenthsOfMillimetre(QPainter& painter);

// The font of a text size: Liberation Sans, its line (ascent and descent)
// `size` units high, normal weight.
QFont LayoutFont(int size);

// Draws the outline (0.6 mm black over white) and the texts of the layout:
// the booklet's artist and album centred and wrapped in their boxes; the
// inlay's spine lines (0.1 mm), the track text left-aligned and wrapped in
// its box, and the spine text along both spines. A text of size 0 is left
// out.
void DrawPrintLayout(QPainter& painter, const PrintContents& contents);

// What a layout asks of a printer: the document's name, and a PDF page of
// the insert's size rounded up to whole points (less than 0.36 mm more).
ui::PrintRequest LayoutPrintRequest(PrintLayout layout, const std::string& documentName);
// Draws the contents at true size from the page's top left corner and ends
// the job; false when the document could not be printed.
[[nodiscard]] bool PrintLayoutPage(ui::PrintJob& job, const PrintContents& contents);

}  // namespace project

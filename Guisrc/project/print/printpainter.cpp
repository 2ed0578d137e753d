/*
 * Draws a booklet or inlay with a QPainter in 0.1 mm units, and prepares and fills print jobs for
 * it. DrawPrintLayout takes its boxes, spine places and spine text from the layout functions, and
 * its fonts from LayoutFont. The view calls it on screen after MapTenthsOfMillimetre, and
 * PrintLayoutPage does the same on a job's painter, then ends the job. LayoutPrintRequest gives
 * the page a printer is asked for, sized from LayoutSize.
 */
#include <project/print/printpainter.h>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace project {

namespace {

// An inch is 254 tenths of a millimetre. The pens below use the same units, so they are 0.6 mm and
// 0.1 mm wide.
constexpr double kUnitsPerInch = 254.0;
constexpr int kOutlinePen = 6;
constexpr int kSpineLinePen = 1;

// LayoutRect keeps far edges, while QRectF wants a width and a height.
QRectF Rect(const LayoutRect& r) {
  return QRectF(r.left, r.top, r.Width(), r.Height());
}

QString Q(const std::string& s) {
  // The explicit length converts the whole string, including any bytes after a NUL.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void DrawBoxText(QPainter& p, int size, const LayoutRect& box, const std::string& text,
                 int alignment) {
  // A size of 0 or less, or an empty text, draws nothing and leaves the painter's font as it was.
  if (size <= 0 || text.empty())
    return;
  p.setFont(LayoutFont(size));
  p.drawText(Rect(box), alignment | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, Q(text));
}

// One spine: the text's line turned along the spine, its top at the band's
// outer side.
void DrawSpine(QPainter& p, const SpinePlacement& at, int size, const QString& text) {
  p.save();
  if (at.runsDown) {
    // Turned 90 degrees clockwise, the text's top edge lies along x = bandLeft + size, the spine's
    // outer side, and its line runs down from startY. For example, size 50 on the right spine puts
    // the letters between 1447 and 1497.
    p.translate(at.bandLeft + size, at.startY);
    p.rotate(90);
  } else {
    p.translate(at.bandLeft, at.startY);
    // Turned back 90 degrees, the text's top lies at bandLeft, towards the insert's left edge, and
    // the line runs upwards from startY.
    p.rotate(-90);
  }
  // The rectangle is as long as the inlay is high and one line thick. TextDontClip lets a longer
  // spine text run past it instead of being cut.
  p.drawText(QRectF(0, 0, LayoutSize(PrintLayout::Inlay).Height(), size),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
  p.restore();
}

}  // namespace

void MapTenthsOfMillimetre(QPainter& painter) {
  QPaintDevice* device = painter.device();
  // Without a device the painter is left unscaled.
  if (!device)
    return;
  // At 96 dpi one unit is 96 / 254, about 0.378 pixels, so the 1200-unit booklet spans about 454
  // pixels. A printer's painter scales by that printer's own resolution.
  painter.scale(device->logicalDpiX() / kUnitsPerInch, device->logicalDpiY() / kUnitsPerInch);
}

QFont LayoutFont(int size) {
  // Measured once at a large size, so the line height scales exactly.
  static const double lineOfThousand = [] {
    QFont probe("Liberation Sans");
    probe.setPixelSize(1000);
    QFontMetricsF m(probe);
    return m.ascent() + m.descent();
  }();
  QFont font("Liberation Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 1000.0 / lineOfThousand))));
  return font;
}

void DrawPrintLayout(QPainter& p, const PrintContents& c) {
  p.save();
  // Antialiasing is off, so the outline and spine lines come out with hard edges.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, kOutlinePen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::white);
  // The white fill covers whatever was drawn before. The brush is then cleared so that later
  // shapes are not filled.
  p.drawRect(Rect(LayoutOutline(c.layout)));
  p.setBrush(Qt::NoBrush);
  if (c.layout == PrintLayout::Booklet) {
    DrawBoxText(p, c.sizes.artist, BookletArtistBox(), c.artist, Qt::AlignHCenter);
    DrawBoxText(p, c.sizes.album, BookletAlbumBox(), c.album, Qt::AlignHCenter);
  } else {
    const LayoutRect outline = LayoutOutline(PrintLayout::Inlay);
    // This thinner black pen also colours the inlay's texts; on the booklet, the outline's black
    // pen does.
    p.setPen(QPen(Qt::black, kSpineLinePen));
    for (int x : {kInlayLeftSpineX, kInlayRightSpineX})
      p.drawLine(x, outline.top, x, outline.bottom);
    DrawBoxText(p, c.sizes.track, InlayTrackBox(c.sizes.track), c.trackText, Qt::AlignLeft);
    const std::string spine = SpineText(c.artist, c.album);
    // The font is set before DrawSpine's save, so both spines keep it.
    if (c.sizes.spine > 0 && !spine.empty()) {
      p.setFont(LayoutFont(c.sizes.spine));
      DrawSpine(p, RightSpinePlacement(c.sizes.spine), c.sizes.spine, Q(spine));
      DrawSpine(p, LeftSpinePlacement(c.sizes.spine), c.sizes.spine, Q(spine));
    }
  }
  // Restoring leaves the caller's scale from MapTenthsOfMillimetre in place, because that scale
  // was set before the save.
  p.restore();
}

ui::PrintRequest LayoutPrintRequest(PrintLayout layout, const std::string& documentName) {
  // PDF pages are whole points: round up, so the insert is never cut.
  auto pageMm = [](int tenths) {
    // The booklet's 1200 units are 340.16 points, rounded up to 341, which makes a page of 120.30
    // mm. The small subtraction keeps a size that is already a whole number of points from growing
    // by one through rounding error.
    double points = std::ceil(tenths / kUnitsPerInch * 72.0 - 1e-9);
    return points / 72.0 * 25.4;
  };
  const LayoutRect size = LayoutSize(layout);
  return {documentName, QSizeF(pageMm(size.Width()), pageMm(size.Height()))};
}

bool PrintLayoutPage(ui::PrintJob& job, const PrintContents& contents) {
  QPainter& painter = job.Painter();
  // The job's painter starts at the page's top left corner, so the insert is drawn there at true
  // size.
  MapTenthsOfMillimetre(painter);
  DrawPrintLayout(painter, contents);
  return job.End();
}

}  // namespace project

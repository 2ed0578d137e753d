/*
 * Paints toolbar icons at run time rather than loading images. A command id is looked up in a
 * table that pairs it with a base picture and an optional sign in the bottom-right corner; both
 * are painted, base first, onto a transparent square pixmap that becomes the icon. The drawing
 * uses fixed coordinates reaching 23 and is not scaled by kToolbarIconSize. Half-pixel coordinates
 * put the 1-pixel outlines on pixel centres, so antialiased strokes stay sharp.
 */
#include <kelnui/wintypes.h>
#include <resource/commands.h>
#include <shell/frame/toolbaricons.h>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {

namespace {

enum class Base { Page, Folder, Disc, TwoDiscs, Tape, Jukebox, Arrow, Help };
enum class Sign { None, Star, Plus, Cross, Info, Note, Eraser, Test, Dot };

struct IconDef {
  int id;
  Base base;
  Sign sign;
};

// Ids missing from this table get a plain disc; see ToolbarIcon.
constexpr IconDef kIcons[] = {
    {res::ID_FILE_NEW_PROJECT, Base::Page, Sign::Star},
    {res::ID_FILE_OPEN_PROJECT, Base::Folder, Sign::None},
    {res::ID_FILE_APPEND_SESSION, Base::Disc, Sign::Plus},
    {res::ID_FILE_CLOSE_PROJECT, Base::Page, Sign::Cross},
    {res::ID_FILE_DELETE_PROJECT, Base::Folder, Sign::Cross},
    {res::ID_RECORDER_DISC_INFO, Base::Disc, Sign::Info},
    {res::ID_RECORDER_RIP_DISC, Base::Disc, Sign::Note},
    {res::ID_RECORDER_ERASE_DISC, Base::Disc, Sign::Eraser},
    {res::ID_RECORDER_COPY_DISC, Base::TwoDiscs, Sign::None},
    {res::ID_RECORDER_TEST_WRITE_PROJECT, Base::Disc, Sign::Test},
    {res::ID_RECORDER_WRITE_PROJECT, Base::Disc, Sign::Dot},
    {res::ID_MASTERING_WRITE_TO_TAPE, Base::Tape, Sign::None},
    {res::ID_JUKEBOX_CONTROL, Base::Jukebox, Sign::None},
    {res::ID_VIEW_LEVEL_UP, Base::Arrow, Sign::None},
    {ui::ID_CONTEXT_HELP, Base::Help, Sign::None},
};

const QColor kInk(40, 40, 40);

void drawDisc(QPainter& p, QRectF r) {
  // The gradient runs from a light centre to blue at the rim, its radius half the width, so it
  // fills the circle exactly.
  QRadialGradient shine(r.center(), r.width() / 2);
  shine.setColorAt(0, QColor(235, 235, 245));
  shine.setColorAt(1, QColor(150, 170, 200));
  p.setPen(QPen(kInk, 1));
  p.setBrush(shine);
  p.drawEllipse(r);
  // The hole is a fifth of the width as radius: a 19-wide disc gets a hole of radius 3.8, 7.6
  // across.
  const qreal hole = r.width() / 5;
  p.setBrush(Qt::white);
  p.drawEllipse(r.center(), hole, hole);
}

void drawBase(QPainter& p, Base base) {
  p.setPen(QPen(kInk, 1));
  switch (base) {
    case Base::Page: {
      QPainterPath page;
      page.moveTo(5.5, 2.5);
      page.lineTo(14.5, 2.5);
      page.lineTo(19.5, 7.5);
      page.lineTo(19.5, 21.5);
      page.lineTo(5.5, 21.5);
      page.closeSubpath();
      p.setBrush(Qt::white);
      p.drawPath(page);
      p.drawLine(QPointF(14.5, 2.5), QPointF(14.5, 7.5));
      p.drawLine(QPointF(14.5, 7.5), QPointF(19.5, 7.5));
      break;
    }
    case Base::Folder:
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(QRectF(2.5, 7.5, 19, 13));
      p.drawRect(QRectF(2.5, 4.5, 8, 3));
      break;
    case Base::Disc:
      drawDisc(p, QRectF(2.5, 2.5, 19, 19));
      break;
    case Base::TwoDiscs:
      // Two 14-wide discs offset by 7 in both directions; the second is painted later and covers
      // the first's bottom-right part.
      drawDisc(p, QRectF(1.5, 1.5, 14, 14));
      drawDisc(p, QRectF(8.5, 8.5, 14, 14));
      break;
    case Base::Tape:
      p.setBrush(QColor(70, 70, 80));
      p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 12), 2.5, 2.5);
      p.drawEllipse(QPointF(16, 12), 2.5, 2.5);
      break;
    case Base::Jukebox:
      p.setBrush(QColor(180, 120, 70));
      p.drawRect(QRectF(3.5, 2.5, 17, 19));
      p.setBrush(QColor(150, 170, 200));
      // Four slot bars at y 4.5, 9, 13.5 and 18, each 2.5 high; the last ends at 20.5, inside the
      // box's bottom at 21.5.
      for (int row = 0; row < 4; ++row)
        p.drawRect(QRectF(5.5, 4.5 + row * 4.5, 13, 2.5));
      break;
    case Base::Arrow: {
      p.setBrush(QColor(60, 140, 60));
      // Apex at the top centre, head 18 wide at y 11, shaft 7 wide down to y 21: an upward arrow.
      QPolygonF arrow({{12, 2}, {21, 11}, {15.5, 11}, {15.5, 21}, {8.5, 21}, {8.5, 11}, {3, 11}});
      p.drawPolygon(arrow);
      break;
    }
    case Base::Help: {
      p.setBrush(QColor(60, 100, 200));
      p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
      QFont font = p.font();
      font.setBold(true);
      font.setPixelSize(15);
      p.setFont(font);
      // The white pen and bold font stay on the painter when drawSign runs; this entry's sign is
      // None, so nothing is drawn with them.
      p.setPen(Qt::white);
      p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
  }
}

void drawSign(QPainter& p, Sign sign) {
  // The 11-by-11 corner from (12,12) to (23,23) holds the circled-letter signs; the other signs
  // use coordinates inside it.
  const QRectF corner(12, 12, 11, 11);
  switch (sign) {
    case Sign::None:
      return;
    // Four 2-pixel strokes through the corner's centre (17.5, 17.5): vertical, horizontal and both
    // diagonals.
    case Sign::Star:
      p.setPen(QPen(QColor(230, 170, 0), 2));
      p.drawLine(QPointF(17.5, 12), QPointF(17.5, 23));
      p.drawLine(QPointF(12, 17.5), QPointF(23, 17.5));
      p.drawLine(QPointF(13.5, 13.5), QPointF(21.5, 21.5));
      p.drawLine(QPointF(21.5, 13.5), QPointF(13.5, 21.5));
      return;
    case Sign::Plus:
      p.setPen(QPen(QColor(40, 150, 40), 3));
      p.drawLine(QPointF(17.5, 12.5), QPointF(17.5, 22.5));
      p.drawLine(QPointF(12.5, 17.5), QPointF(22.5, 17.5));
      return;
    case Sign::Cross:
      p.setPen(QPen(QColor(200, 30, 30), 3));
      p.drawLine(QPointF(13.5, 13.5), QPointF(21.5, 21.5));
      p.drawLine(QPointF(21.5, 13.5), QPointF(13.5, 21.5));
      return;
    case Sign::Info:
    case Sign::Note:
    case Sign::Test: {
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(255, 255, 210));
      p.drawEllipse(corner);
      QFont font = p.font();
      font.setBold(true);
      font.setPixelSize(9);
      p.setFont(font);
      // Info gets "i", Note its own character, and the only other case reaching here, Test, gets
      // "T".
      const QString letter = sign == Sign::Info   ? QStringLiteral("i")
                             : sign == Sign::Note ? QStringLiteral("\u266A")
                                                  : QStringLiteral("T");
      p.drawText(corner, Qt::AlignCenter, letter);
      return;
    }
    case Sign::Eraser:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 140, 160));
      p.drawPolygon(QPolygonF({{13, 20}, {19, 13}, {23, 16}, {17, 23}}));
      return;
    case Sign::Dot:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(220, 40, 40));
      p.drawEllipse(QRectF(14.5, 14.5, 8, 8));
      return;
  }
}

}  // namespace

QIcon ToolbarIcon(int commandId) {
  Base base = Base::Disc;
  Sign sign = Sign::None;
  // The loop does not stop at a match, so a later entry for the same id would win; with no match
  // the defaults stay.
  for (const IconDef& def : kIcons) {
    if (def.id == commandId) {
      base = def.base;
      sign = def.sign;
    }
  }
  // Filled transparent first, so only painted shapes show around the icon's outline.
  QPixmap picture(kToolbarIconSize, kToolbarIconSize);
  picture.fill(Qt::transparent);
  {
    // The painter lives in its own block so its painting ends before the pixmap is turned into an
    // icon.
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawBase(p, base);
    drawSign(p, sign);
  }
  return QIcon(picture);
}

}  // namespace shell

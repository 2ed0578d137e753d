// Draws the program's icon, a disc with a coloured sheen on a blue tile, as
// PNG files of the given sizes in an icon theme's layout:
//   <folder>/<n>x<n>/apps/keln.png
// Run at build time; the install puts the folder under share/icons/hicolor.
//   makeicon <folder> <size>...
#include <kelnaw32/atomicfile.h>

#include <QBuffer>
#include <QConicalGradient>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QImage drawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);

  QLinearGradient tile(0, 0, 0, 256);
  tile.setColorAt(0, QColor(38, 84, 160));
  tile.setColorAt(1, QColor(16, 34, 82));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);

  // The disc: a rainbow sheen turning round the centre, softened by a
  // silver wash, with the clamping ring and the hole.
  const QPointF centre(128, 128);
  QConicalGradient sheen(centre, 30);
  const QColor colours[] = {QColor(255, 170, 170), QColor(255, 240, 160), QColor(170, 255, 190),
                            QColor(160, 210, 255), QColor(220, 170, 255), QColor(255, 170, 170)};
  for (int i = 0; i < 6; ++i)
    sheen.setColorAt(i / 5.0, colours[i]);
  QPainterPath disc;
  disc.addEllipse(centre, 100, 100);
  disc.addEllipse(centre, 14, 14);
  p.setBrush(sheen);
  p.drawPath(disc);
  QRadialGradient wash(centre, 100);
  wash.setColorAt(0, QColor(255, 255, 255, 150));
  wash.setColorAt(0.6, QColor(255, 255, 255, 40));
  wash.setColorAt(1, QColor(255, 255, 255, 110));
  p.setBrush(wash);
  p.drawPath(disc);
  p.setBrush(QColor(210, 214, 222));
  QPainterPath ring;
  ring.addEllipse(centre, 34, 34);
  ring.addEllipse(centre, 14, 14);
  p.drawPath(ring);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(90, 100, 120), 3));
  p.drawEllipse(centre, 100, 100);
  p.drawEllipse(centre, 14, 14);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: makeicon <folder> <size>...\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "makeicon: %s is not an icon size (16 to 1024)\n", argv[i]);
      return 2;
    }
    const QString sub = QStringLiteral("%1x%1/apps").arg(size);
    if (!QDir(folder).mkpath(sub)) {
      std::fprintf(stderr, "makeicon: cannot make the folder %s/%s\n", argv[1],
                   sub.toLocal8Bit().constData());
      return 1;
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    drawIcon(size).save(&png, "PNG");
    const std::string path =
        (folder + QLatin1Char('/') + sub + QStringLiteral("/keln.png")).toLocal8Bit().toStdString();
    keln::AtomicFile out;
    if (!out.open(path) ||
        !out.write(png.data().constData(), static_cast<std::size_t>(png.data().size())) ||
        !out.commit()) {
      std::fprintf(stderr, "makeicon: cannot write %s: %s\n", path.c_str(),
                   std::strerror(out.error()));
      return 1;
    }
  }
  return 0;
}

// Any bytes as the start-up picture, read and painted as the picture
// dialog does: refused, or drawn without reading outside the bitmap.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <app/common/dib.h>
#include <app/dialogs/dlgdib.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::HDIB dib = app::DibFromFileBytes({data, size});
  if (!dib)
    return 0;
  // The dialog shows nothing larger.
  const int w = app::DibWidth(*dib), h = std::abs(app::DibHeight(*dib));
  if (w <= 0 || h <= 0 || w > app::CDlgDIB::kMaxSide || h > app::CDlgDIB::kMaxSide)
    return 0;
  QImage canvas(std::min(w, 64), std::min(h, 64), QImage::Format_RGB32);
  QPainter p(&canvas);
  const QRect area(0, 0, canvas.width(), canvas.height());
  app::DibPaint(p, area, dib.get(), area, nullptr);
  app::DibPaint(p, area, dib.get(), QRect(0, 0, w, h), nullptr);  // stretched
  return 0;
}

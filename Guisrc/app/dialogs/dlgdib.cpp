#include <app/dialogs/dlgdib.h>

#include <kelnui/programfile.h>
#include <kelnui/services.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace app {

namespace {

// Qt reads the block back as a BMP file: a file header in front of it.
QImage decode(const DibBlock& dib) {
  BITMAPFILEHEADER fh{kBmpType, static_cast<std::uint32_t>(sizeof fh + dib.size()), 0, 0,
                      static_cast<std::uint32_t>(sizeof fh + DibBitsOffset(dib))};
  QByteArray bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
  bytes.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
  return QImage::fromData(bytes, "BMP");
}

struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

int DibPaint(QPainter& p, const QRect& dest, const DibBlock* dib, const QRect& src,
             const DibPalette*) {
  if (!dib)
    return 0;
  QImage image = decode(*dib);
  if (image.isNull())
    return 0;
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);  // colour on colour
  if (dest.size() == src.size()) {
    p.drawImage(dest.topLeft(), image, src);
  } else {
    p.drawImage(dest, image, src);
  }
  return 1;
}

CDlgDIB::CDlgDIB(int templateId, ui::Wnd* parent)
    : ui::Dialog(templateId, parent), picture_(DefaultPicturePath()) {}

std::filesystem::path CDlgDIB::DefaultPicturePath() {
  return ui::ProgramFile(kPictureName);
}

bool CDlgDIB::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  LoadDIB();
  return true;
}

bool CDlgDIB::LoadDIB() {
  DibReadResult result = DibReadResult::Ok;
  {
    WaitCursor wait;
    dib_ = DibReadFile(picture_, &result);
  }
  if (result == DibReadResult::OpenFailed) {
    ui::AfxMessageBox("Unable to OPEN DIB");
    return false;
  }
  if (result == DibReadResult::ReadFailed) {
    ui::AfxMessageBox("Unable to READ DIB");
    return false;
  }
  InitDIBData();
  if (!dib_) {
    ui::AfxMessageBox("Unable to LOAD DIB");
    return false;
  }
  return true;
}

void CDlgDIB::InitDIBData() {
  hasPalette_ = false;
  palette_ = DibPalette{};
  if (!dib_)
    return;
  int w = DibWidth(*dib_), h = DibHeight(*dib_);
  if (h < 0)
    h = -h;  // a top-down bitmap is as high as its rows
  if (w > kMaxSide || h > kMaxSide) {
    dib_.reset();
    ui::AfxMessageBox("DIB is too big");
    return;
  }
  width_ = w;
  height_ = h;
  hasPalette_ = DibCreatePalette(*dib_, palette_);
}

void CDlgDIB::OnPaint(QPainter& p) {
  if (!dib_)
    return;
  QRect whole(0, 0, width_, height_);
  DibPaint(p, whole, dib_.get(), whole, hasPalette_ ? &palette_ : nullptr);
}

}  // namespace app

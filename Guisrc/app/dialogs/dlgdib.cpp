#include <app/dialogs/dlgdib.h>

#include <kelnui/programfile.h>
#include <kelnui/services.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>

#include <app/common/dibrle.h>

namespace app {

namespace {

// The colour table padded to every index the pixels can hold: an index past
// a short table paints black instead of reading past the table. (Indexed
// images Qt reads are padded the same way below.)
QList<QRgb> fullTable(const DibBlock& dib, int entries) {
  QList<QRgb> table(entries, qRgb(0, 0, 0));
  DibPalette palette;
  if (DibCreatePalette(dib, palette)) {
    for (int i = 0; i < entries && i < static_cast<int>(palette.entries.size()); ++i) {
      const PaletteEntry& e = palette.entries[static_cast<std::size_t>(i)];
      table[i] = qRgb(e.red, e.green, e.blue);
    }
  }
  return table;
}

// Run-length pixels are expanded here, so the pixels a stream skips are
// defined rather than whatever the image's memory held.
QImage decodeRle(const DibBlock& dib, bool rle4) {
  const int w = DibWidth(dib), h = std::abs(DibHeight(dib));
  const std::uint8_t* bits = DibBits(dib);
  // The stream's size says nothing about the picture's: keep to the sides a
  // picture may have.
  if (w <= 0 || h <= 0 || w > CDlgDIB::kMaxSide || h > CDlgDIB::kMaxSide || !bits)
    return {};
  const std::size_t available = dib.size() - DibBitsOffset(dib);
  const std::vector<std::uint8_t> indexes = DibExpandRle({bits, available}, w, h, rle4);
  QImage image(w, h, QImage::Format_Indexed8);
  if (image.isNull())
    return {};
  for (int y = 0; y < h; ++y)
    std::memcpy(image.scanLine(y), indexes.data() + static_cast<std::size_t>(y) * w,
                static_cast<std::size_t>(w));
  image.setColorTable(fullTable(dib, 256));
  return image;
}

QImage decode(const DibBlock& dib) {
  if (DibIsWindowsHeader(dib) && dib.size() >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER h{};
    std::memcpy(&h, dib.data(), sizeof h);
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)
      return decodeRle(dib, h.biCompression == BI_RLE4);
  }
  // Qt reads the block back as a BMP file: a file header in front of it.
  BITMAPFILEHEADER fh{kBmpType, static_cast<std::uint32_t>(sizeof fh + dib.size()), 0, 0,
                      static_cast<std::uint32_t>(sizeof fh + DibBitsOffset(dib))};
  QByteArray bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
  bytes.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
  QImage image = QImage::fromData(bytes, "BMP");
  const int entries =
      image.format() == QImage::Format_Indexed8                                             ? 256
      : (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) ? 2
                                                                                            : 0;
  if (image.colorCount() < entries) {
    QList<QRgb> table = image.colorTable();
    table.resize(entries, qRgb(0, 0, 0));
    image.setColorTable(table);
  }
  return image;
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
  // A picture that cannot be read was shown in words; the dialog goes on
  // without it.
  (void)LoadDIB();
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

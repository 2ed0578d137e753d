#pragma once
// CDlgDIB: a dialog whose client area shows one bitmap, read when the
// dialog starts from the start-up picture "KELN.bmp" in the program folder.
// The start-up window derives from it and sizes itself from the bitmap.
#include <kelnui/dialog.h>

#include <QRect>

#include <filesystem>
#include <string>

#include <app/common/dib.h>

class QPainter;

namespace app {

// Draws the bitmap's source rectangle into the destination rectangle:
// unstretched when both have the same size, else stretched pixel by pixel.
// Answers 0 when there is nothing to draw.
int DibPaint(QPainter& p, const QRect& dest, const DibBlock* dib, const QRect& src,
             const DibPalette* palette);

class CDlgDIB : public ui::Dialog {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr const char* kPictureName = "KELN.bmp";

  explicit CDlgDIB(int templateId, ui::Wnd* parent = nullptr);

  // -1 when no bitmap is loaded.
  int GetDIBWidth() const { return dib_ ? width_ : -1; }
  int GetDIBHeight() const { return dib_ ? height_ : -1; }
  const DibBlock* Bitmap() const { return dib_.get(); }
  bool HasPalette() const { return hasPalette_; }
  // Realizing a palette means nothing on a true-colour display: answers
  // whether there is one.
  bool RealizeDIBPalette() const { return hasPalette_; }

  // The picture file; by default "KELN.bmp" in the program folder, found
  // without regard to case.
  void SetPicturePath(const std::filesystem::path& p) { picture_ = p; }
  static std::filesystem::path DefaultPicturePath();

  bool OnInitDialog() override;
  void OnPaint(QPainter& p) override;

 protected:
  [[nodiscard]] bool LoadDIB();
  void InitDIBData();

 private:
  HDIB dib_;
  DibPalette palette_;
  bool hasPalette_ = false;
  int width_ = 0, height_ = 0;
  std::filesystem::path picture_;
};

}  // namespace app

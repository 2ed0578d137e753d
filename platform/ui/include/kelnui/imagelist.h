#pragma once
// ImageList: pictures of one size kept by index, as list, tree and tab
// controls show them. A list is made from a bitmap strip whose mask colour
// is transparent, or from pictures the program draws. Copies of an
// ImageList are handles on the same list: a control keeps the list it was
// given alive, and sees images added to it later.
//
// One drag image at a time follows the mouse while the program drags
// something (BeginDrag on a list, then the static DragEnter, DragMove,
// DragLeave and EndDrag, as the system's image-list drag does).
#include <kelnui/wintypes.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <memory>
#include <vector>

namespace ui {

class ImageList {
 public:
  ImageList() = default;

  // An empty list of cx × cy pictures; `grow` is accepted for the
  // resource tables' sake (the list grows as needed).
  [[nodiscard]] bool Create(int cx, int cy, int initial = 0, int grow = 0);
  // A list cut from a bitmap strip: images `cx` wide, as high as the strip,
  // pixels of the mask colour transparent.
  [[nodiscard]] bool Create(const QImage& strip, int cx, int grow, COLORREF mask);
  bool IsValid() const { return d_ != nullptr; }
  void DeleteImageList() { d_.reset(); }

  // The index of the new image, -1 without a list. Pictures of another size
  // are scaled to the list's.
  int Add(const QPixmap& picture);
  int Add(const QIcon& icon);
  // Every image of a strip, the mask colour transparent; the first index.
  int Add(const QImage& strip, COLORREF mask);
  [[nodiscard]] bool Replace(int index, const QPixmap& picture);
  // Removes one image; -1 removes them all.
  [[nodiscard]] bool Remove(int index);

  int GetImageCount() const;
  QSize GetImageSize() const;
  // Null outside the list.
  QIcon GetIcon(int index) const;
  QPixmap GetPixmap(int index) const;

  // ---- The drag image
  // Starts a drag showing this image; the hotspot lies under the mouse.
  [[nodiscard]] bool BeginDrag(int index, QPoint hotspot) const;
  // Shows the drag image at a screen point; hides it; moves it.
  [[nodiscard]] static bool DragEnter(QPoint screenPos);
  [[nodiscard]] static bool DragLeave();
  [[nodiscard]] static bool DragMove(QPoint screenPos);
  // Shows or hides the image without ending the drag.
  [[nodiscard]] static bool DragShowNolock(bool show);
  // Another image of this list for the drag under way, with its hotspot.
  [[nodiscard]] bool SetDragCursorImage(int index, QPoint hotspot) const;
  static void EndDrag();
  static bool IsDragging();
  // The drag image's top-left corner on the screen (the point less the hotspot).
  static QPoint DragImagePosition();

  bool operator==(const ImageList& o) const { return d_ == o.d_; }

 private:
  struct Data {
    QSize size;
    std::vector<QPixmap> images;
  };
  std::shared_ptr<Data> d_;
};

// Makes a picture's pixels of the mask colour transparent.
QPixmap MaskedPixmap(const QImage& picture, COLORREF mask);

}  // namespace ui

#pragma once
// The pictures of the audio editor's toolbar, drawn by the program as one
// bitmap strip of 18 by 18 pixel images in the toolbar's order, magenta
// where the toolbar shows through, and cut into the toolbar's image list.
#include <kelnui/imagelist.h>

#include <QImage>

namespace audio {

inline constexpr int kEditorToolbarImageSize = 18;
// The strip's transparent colour (0x00BBGGRR).
inline constexpr ui::COLORREF kEditorToolbarMask = 0xFF00FF;

// The strip: one image for each command that has a picture.
QImage EditorToolbarStrip();
// The strip cut into 18 by 18 images, the mask colour transparent.
ui::ImageList EditorToolbarImages();
// The index in that list of a command's image; -1 for a command without one.
int EditorToolbarImage(int commandId);

}  // namespace audio

#pragma once
// CPrintScrollView: the print window's one view. It shows the booklet or
// the inlay at true size, follows the frame's text and size edits, and
// prints the layout shown. It has no document; its texts come from its
// frame.
#include <kelnui/scrollview.h>
#include <project/print/printpainter.h>

#include <string>

namespace project {

class CPrintFrame;

class CPrintScrollView : public ui::ScrollView {
 public:
  explicit CPrintScrollView(CPrintFrame& frame);

  // Starts the sizes (track 50, spine 50, artist 100, album 75) and writes
  // them into the frame's edits, takes the frame's texts and shows the
  // booklet.
  void OnInitialUpdate() override;
  // Shows a layout: its sizes bar alone, the toolbar's buttons updated.
  void SetLayout(PrintLayout layout);
  PrintLayout GetLayout() const { return contents_.layout; }
  // What is drawn now.
  const PrintContents& Contents() const { return contents_; }

  void OnBooklet() { SetLayout(PrintLayout::Booklet); }
  void OnInlay() { SetLayout(PrintLayout::Inlay); }
  // Asks for a printer and prints the layout shown at its true size; a
  // printer that refuses the document is reported.
  void OnPrint();

  // The edits of the frame's bars changed (the program's changes too).
  void OnEditArtistSize();
  void OnEditAlbumSize();
  void OnEditTrackSize();
  void OnEditSideSize();
  void OnEditArtist();
  void OnEditAlbum();

 protected:
  void OnDraw(QPainter& painter) override;

 private:
  // Reads a size edit, clamps it below `limit` (showing the clamped value)
  // and keeps it in `size`.
  void TakeSize(int editId, unsigned limit, int& size);
  bool IsShown() const;
  void Redraw();

  CPrintFrame& frame_;
  PrintContents contents_;
  std::string secondText_;
};

}  // namespace project

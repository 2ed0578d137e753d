/*
 * Shows the chosen layout at true size and keeps its PrintContents in step with the frame's edits.
 * The constructor binds the toolbar commands and their enable rules. OnInitialUpdate, which the
 * frame runs after making its bars, writes the start sizes and texts into the frame's edits and
 * shows the booklet. The OnEdit handlers read edits back through the frame and clamp the sizes.
 * They then call Redraw, which resizes the scroll area and repaints through OnDraw. OnPrint sends
 * the same contents to a printer job.
 */
#include <project/print/printscrollview.h>

#include <app/common/apptexts.h>
#include <app/settings/stringresources.h>
#include <kelnui/printer.h>
#include <kelnui/services.h>
#include <project/print/printframe.h>
#include <project/print/printids.h>
#include <resource/commands.h>
#include <resource/strings.h>

#include <QMainWindow>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace project {

CPrintScrollView::CPrintScrollView(CPrintFrame& frame) : frame_(frame) {
  OnCommand(res::ID_PRINT_BOOKLET, &CPrintScrollView::OnBooklet);
  OnCommand(res::ID_PRINT_INLAY, &CPrintScrollView::OnInlay);
  OnCommand(res::ID_PRINT_PRINT, &CPrintScrollView::OnPrint);
  // A layout is always shown, and the printer is chosen when printing.
  OnUpdateCommandUI(res::ID_PRINT_PRINT, [](ui::CmdUI& u) { u.Enable(true); });
  // The button of the layout being shown is greyed. SetLayout calls UpdateActions, so these rules
  // run again after each switch.
  OnUpdateCommandUI(res::ID_PRINT_BOOKLET,
                    [this](ui::CmdUI& u) { u.Enable(GetLayout() != PrintLayout::Booklet); });
  OnUpdateCommandUI(res::ID_PRINT_INLAY,
                    [this](ui::CmdUI& u) { u.Enable(GetLayout() != PrintLayout::Inlay); });
}

void CPrintScrollView::OnInitialUpdate() {
  // The sizes are set before the edits are written, because writing an edit can call the OnEdit
  // handlers, which then read back these same values.
  contents_.sizes = PrintTextSizes{};
  contents_.trackText = frame_.GetTrackText();
  secondText_ = frame_.GetSecondText();
  frame_.SetTrackTextSize(contents_.sizes.track);
  frame_.SetSideTextSize(contents_.sizes.spine);
  frame_.SetArtistTextSize(contents_.sizes.artist);
  frame_.SetAlbumTextSize(contents_.sizes.album);
  // The track, side, artist and album handlers do nothing while the view is hidden, so the texts
  // are also copied into contents_ directly.
  frame_.SetAlbumText(frame_.GetAlbum());
  frame_.SetArtistText(frame_.GetArtist());
  contents_.album = frame_.GetAlbum();
  contents_.artist = frame_.GetArtist();
  SetLayout(PrintLayout::Booklet);
}

void CPrintScrollView::SetLayout(PrintLayout layout) {
  contents_.layout = layout;
  // Showing a bar also sets its spins' ranges. The label bar stays hidden in both layouts.
  frame_.ShowBookletBar(layout == PrintLayout::Booklet);
  frame_.ShowInlayBar(layout == PrintLayout::Inlay);
  frame_.ShowLabelBar(false);
  frame_.Router().UpdateActions();
  Redraw();
}

void CPrintScrollView::OnPrint() {
  const std::string title = app::LoadStringResource(res::IDS_APP_TITLE).value_or("");
  std::unique_ptr<ui::PrintJob> job =
      ui::Printers().Begin(frame_.Window(), LayoutPrintRequest(contents_.layout, title));
  if (!job)
    return;
  if (!PrintLayoutPage(*job, contents_))
    ui::AfxMessageBox(app::UiText(IDS_PRINT_FAILED), ui::MB_OK | ui::MB_ICONERROR);
}

void CPrintScrollView::TakeSize(int editId, unsigned limit, int& size) {
  // With the artist limit of 200, "250" becomes 199 and the edit is rewritten to "199". "12abc" is
  // read as 12, and the edit keeps its text.
  ClampedSize clamped = ClampTextSize(frame_.GetBarText(editId), limit);
  size = clamped.value;
  if (clamped.rewrite)
    frame_.SetBarText(editId, std::to_string(clamped.value));
  Redraw();
}

void CPrintScrollView::OnEditArtistSize() {
  TakeSize(IDC_PRINT_ARTIST_SIZE, kArtistSizeLimit, contents_.sizes.artist);
}

void CPrintScrollView::OnEditAlbumSize() {
  TakeSize(IDC_PRINT_ALBUM_SIZE, kAlbumSizeLimit, contents_.sizes.album);
}

void CPrintScrollView::OnEditTrackSize() {
  // Track and side sizes are ignored until the view is shown, whereas the artist and album sizes
  // are taken at any time.
  if (IsShown())
    TakeSize(IDC_PRINT_TRACK_SIZE, kTrackSizeLimit, contents_.sizes.track);
}

void CPrintScrollView::OnEditSideSize() {
  if (IsShown())
    TakeSize(IDC_PRINT_SIDE_SIZE, kSpineSizeLimit, contents_.sizes.spine);
}

void CPrintScrollView::OnEditArtist() {
  if (!IsShown())
    return;
  contents_.artist = frame_.GetBarText(IDC_PRINT_ARTIST);
  Redraw();
}

void CPrintScrollView::OnEditAlbum() {
  if (!IsShown())
    return;
  contents_.album = frame_.GetBarText(IDC_PRINT_ALBUM);
  Redraw();
}

bool CPrintScrollView::IsShown() const {
  // A view without a widget counts as not shown.
  QWidget* w = GetSafeHwnd();
  return w && w->isVisible();
}

void CPrintScrollView::Redraw() {
  QWidget* w = GetSafeHwnd();
  // Without a widget there is nothing to size or repaint.
  if (!w)
    return;
  // The area is the layout at true size on this screen.
  const LayoutRect size = LayoutSize(contents_.layout);
  auto pixels = [](int units, int dpi) {
    // At 96 dpi the 1200-unit booklet gives ceil(453.54) + 1 = 455 pixels each way, and the inlay
    // gives 572 by 447.
    return static_cast<int>(std::ceil(units * dpi / 254.0)) + 1;
  };
  SetScrollSizes(
      QSize(pixels(size.Width(), w->logicalDpiX()), pixels(size.Height(), w->logicalDpiY())));
  Invalidate();
}

void CPrintScrollView::OnDraw(QPainter& painter) {
  // The painter is first scaled to 0.1 mm, so the drawing that goes to paper appears here at true
  // size.
  MapTenthsOfMillimetre(painter);
  DrawPrintLayout(painter, contents_);
}

}  // namespace project

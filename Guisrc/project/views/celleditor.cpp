/*
 * Places a CLVEdit over one list cell. It converts the cell's rectangle into the view window's
 * coordinates and sizes the editor to sit just inside the cell.
 */
#include <project/views/celleditor.h>

#include <QWidget>

#include <algorithm>

#include <app/dialogs/lvedit.h>

namespace project {

namespace {

constexpr int kCellEditorId = 123;

}  // namespace

app::CLVEdit* OpenCellEditor(ui::ListView& view, int row, int column, const std::string& text) {
  const QRect cell = view.GetListCtrl().GetSubItemRect(row, column);
  QWidget* surface = view.GetSafeHwnd();
  QPoint topLeft = cell.topLeft();
  // The sub-item rect starts in viewport coordinates. Each scroll-area viewport that is visible to
  // the surface maps the point into surface coordinates, so a hidden viewport does not shift the
  // editor.
  for (QWidget* viewport : surface->findChildren<QWidget*>("qt_scrollarea_viewport")) {
    if (viewport->isVisibleTo(surface))
      topLeft = viewport->mapTo(surface, topLeft);
  }
  auto* editor = new app::CLVEdit(&view, text, row, column, false, surface);
  editor->setObjectName(QString::number(kCellEditorId));
  // The editor is inset 3 px from the left and 1 px from the top, with a minimum size of 20x15.
  // Example: a 10x12 cell still gets a 20x15 editor.
  editor->setGeometry(topLeft.x() + 3, topLeft.y() + 1, std::max(cell.width() - 4, 20),
                      std::max(cell.height() - 1, 15));
  editor->show();
  editor->raise();
  editor->selectAll();
  editor->setFocus();
  return editor;
}

}  // namespace project

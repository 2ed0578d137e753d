#pragma once
// CSortedHeaderCtrl: a column header that remembers a sort column and
// direction and draws a small three-dimensional triangle in that column's
// header item, pointing up for ascending and down for descending.
#include <QHeaderView>
#include <QLine>
#include <QRect>

#include <vector>

namespace app {

// The triangle of a header item whose rectangle is `item`, in the unit
// `off` (twice the width of a blank in the header's font): the lines drawn
// with the light pen, then those drawn with the dark pen.
struct SortTriangle {
  std::vector<QLine> light;
  std::vector<QLine> dark;
};
SortTriangle SortTriangleFor(const QRect& item, int off, bool ascending);

class CSortedHeaderCtrl : public QHeaderView {
 public:
  explicit CSortedHeaderCtrl(QWidget* parent = nullptr);

  // Stores the column and direction, redraws, and answers the previous
  // sort column (-1: none).
  int SetSortColumn(int column, bool ascending);
  int GetSortColumn() const { return sortColumn_; }
  bool IsSortAscending() const { return ascending_; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int pressed_ = -1;  // the item held down
  int sortColumn_ = -1;
  bool ascending_ = true;
};

}  // namespace app

/*
 * CLabel drives a QLabel that is attached after construction. Text and font setters write straight
 * to the attached label and do nothing without one. The text and background colours are kept in
 * CLabel's own fields, and apply() pushes them into the label's palette. Because Attach calls
 * apply(), colours set before attaching still show once a label is attached.
 */
#include <kelnui/dlgunits.h>
#include <kelnui/label.h>

#include <QLabel>
#include <QPalette>

namespace ui {

namespace {
QColor qcolor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
}  // namespace

void CLabel::Attach(QLabel* label) {
  label_ = label;
  apply();
}

CLabel& CLabel::SetText(const std::string& text) {
  if (label_) {
    label_->setText(QString::fromStdString(text));
    label_->setProperty("winText", QString::fromStdString(text));
  }
  return *this;
}

std::string CLabel::GetText() const {
  return label_ ? label_->text().toStdString() : std::string();
}

CLabel& CLabel::SetTextColor(COLORREF c) {
  text_ = c;
  apply();
  return *this;
}

CLabel& CLabel::SetBkColor(COLORREF c) {
  back_ = c;
  hasBack_ = true;
  apply();
  return *this;
}

CLabel& CLabel::SetFontName(const std::string& family) {
  if (label_) {
    QFont f = label_->font();
    f.setFamily(QString::fromStdString(family));
    label_->setFont(f);
  }
  return *this;
}

CLabel& CLabel::SetFontSize(int points) {
  if (label_) {
    QFont f = label_->font();
    // Points become pixels at 96 per inch against 72 points per inch, so 12 points give 16 pixels.
    // A pixel size replaces any point size the font had.
    f.setPixelSize(MulDiv(points, 96, 72));
    label_->setFont(f);
  }
  return *this;
}

CLabel& CLabel::SetFontBold(bool bold) {
  if (label_) {
    QFont f = label_->font();
    f.setBold(bold);
    label_->setFont(f);
  }
  return *this;
}

void CLabel::apply() {
  if (!label_)
    return;
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, qcolor(text_));
  if (hasBack_)
    p.setColor(QPalette::Window, qcolor(back_));
  label_->setPalette(p);
  // Auto-fill follows hasBack_, so only a label given a background colour paints its Window
  // colour. Nothing here ever clears hasBack_.
  label_->setAutoFillBackground(hasBack_);
}

}  // namespace ui

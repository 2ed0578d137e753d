#pragma once
// CLabel: the coloured label kit. It takes over a static control of a
// dialog and shows its text with a chosen text colour, background colour and
// font. Setters answer the label so calls can be chained.
#include <kelnui/wintypes.h>

#include <QLabel>
#include <QPointer>

#include <string>

namespace ui {

class CLabel {
 public:
  CLabel() = default;
  void Attach(QLabel* label);
  bool IsAttached() const { return !label_.isNull(); }
  QLabel* label() const { return label_.data(); }

  CLabel& SetText(const std::string& text);
  std::string GetText() const;
  CLabel& SetTextColor(COLORREF c);
  CLabel& SetBkColor(COLORREF c);
  CLabel& SetFontName(const std::string& family);
  CLabel& SetFontSize(int points);
  CLabel& SetFontBold(bool bold);

  COLORREF TextColor() const { return text_; }
  COLORREF BkColor() const { return back_; }

 private:
  void apply();
  QPointer<QLabel> label_;
  COLORREF text_ = RGB(0, 0, 0);
  COLORREF back_ = RGB(255, 255, 255);
  bool hasBack_ = false;
};

}  // namespace ui

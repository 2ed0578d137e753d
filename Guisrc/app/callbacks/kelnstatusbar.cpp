#include <app/callbacks/kelnstatusbar.h>

#include <kelnui/windowtext.h>
#include <kelnui/wnd.h>

#include <algorithm>

namespace app {

CKELNStatusBar::CKELNStatusBar(QWidget* parent) : QStatusBar(parent) {
  setProperty(ui::kCtrlIdProperty, kBarId);
  setSizeGripEnabled(false);
}

void CKELNStatusBar::SetIndicators(const std::vector<std::uint32_t>& ids) {
  for (QLabel* p : panes_) {
    removeWidget(p);
    delete p;
  }
  panes_.clear();
  widths_.clear();
  for (std::uint32_t id : ids) {
    auto* pane = new QLabel(this);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setProperty(ui::kCtrlIdProperty, static_cast<int>(id));
    addWidget(pane);
    panes_.push_back(pane);
    widths_.push_back(0);
    ui::SetWindowTextOf(pane, id == res::ID_SEPARATOR ? "" : "  ");
  }
}

void CKELNStatusBar::SetPaneInfo(int index, std::uint32_t id, std::uint32_t style, int width) {
  QLabel* pane = Pane(index);
  if (!pane)
    return;
  pane->setProperty(ui::kCtrlIdProperty, static_cast<int>(id));
  removeWidget(pane);
  bool stretch = style & SBPS_STRETCH;
  // Panes keep their order: the pane goes back at its index.
  insertWidget(index, pane, stretch ? 1 : 0);
  pane->setMinimumWidth(width);
  if (!stretch)
    pane->setMaximumWidth(width);
  widths_[static_cast<size_t>(index)] = stretch ? 0 : width;
  FitPane(index);
  pane->show();
}

void CKELNStatusBar::SetPaneText(int index, const std::string& text) {
  if (QLabel* pane = Pane(index)) {
    ui::SetWindowTextOf(pane, text);
    FitPane(index);
    pane->repaint();
  }
}

void CKELNStatusBar::FitPane(int index) {
  // The widths are the other system's pixels for its own smaller font: a
  // value such as "Free Space: 79:15.22" would be cut here. Menu prompts
  // and action texts in the message pane may be long; that pane keeps its
  // width rather than push the window wider.
  QLabel* pane = Pane(index);
  const int width = widths_[static_cast<size_t>(index)];
  const bool messages =
      pane->property(ui::kCtrlIdProperty).toInt() == static_cast<int>(res::ID_SEPARATOR);
  if (width == 0 || messages)
    return;
  // A framed label sets its text in from the frame by half an "x".
  const QMargins frame = pane->contentsMargins();
  const int indent = pane->indent() >= 0
                         ? pane->indent()
                         : pane->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
  const int needed = frame.left() + frame.right() + 2 * pane->margin() + indent +
                     pane->fontMetrics().horizontalAdvance(pane->text());
  const int fitted = std::max(width, needed);
  pane->setMinimumWidth(fitted);
  pane->setMaximumWidth(fitted);
}

std::string CKELNStatusBar::GetPaneText(int index) const {
  return ui::WindowTextOf(Pane(index));
}

QLabel* CKELNStatusBar::Pane(int index) const {
  return index >= 0 && index < PaneCount() ? panes_[index] : nullptr;
}

void CKELNStatusBar::SetMinHeight(int height) {
  minHeight_ = height;
  setMinimumHeight(height);
}

void CKELNStatusBar::SetUpMainPanes() {
  SetIndicators({res::ID_SEPARATOR, res::ID_INDICATOR_SUBACTION, res::ID_INDICATOR_FREE,
                 res::ID_INDICATOR_WRITEMETHOD});
  SetMinHeight(kMinHeight);
  SetPaneInfo(0, res::ID_SEPARATOR, SBPS_NORMAL, 250);
  SetPaneInfo(1, res::ID_INDICATOR_SUBACTION, SBPS_STRETCH, 200);
  SetPaneInfo(2, res::ID_INDICATOR_FREE, SBPS_NORMAL, 130);
  SetPaneInfo(3, res::ID_INDICATOR_WRITEMETHOD, SBPS_NORMAL, 100);
  SetPaneText(0, " ");
}

}  // namespace app

#include <app/callbacks/kelnstatusbar.h>

#include <kelnui/windowtext.h>
#include <kelnui/wnd.h>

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
  for (std::uint32_t id : ids) {
    auto* pane = new QLabel(this);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setProperty(ui::kCtrlIdProperty, static_cast<int>(id));
    addWidget(pane);
    panes_.push_back(pane);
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
  pane->show();
}

void CKELNStatusBar::SetPaneText(int index, const std::string& text) {
  if (QLabel* pane = Pane(index)) {
    ui::SetWindowTextOf(pane, text);
    pane->repaint();
  }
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

/*
 * Wraps a QDockWidget on the frame's main window as a sizing control bar. Create makes the dock
 * hidden and allowed in no area, then registers the bar with the frame. EnableDocking then opens
 * the chosen sides, and SetContent puts a widget inside.
 */
#include <kelnui/controlbar.h>
#include <kelnui/mdiframewnd.h>

#include <QDockWidget>
#include <QMainWindow>

namespace ui {

SizingControlBar::~SizingControlBar() = default;

bool SizingControlBar::Create(const std::string& name, MDIFrameWnd* frame, QSize defaultSize,
                              int id) {
  // Fails when there is no frame or no main window, leaving the bar with no widget.
  if (!frame || !frame->MainWindow())
    return false;
  auto* dock = new QDockWidget(QString::fromStdString(name), frame->MainWindow());
  // Id 5 gives the object name "Bar5", one name per id; QMainWindow's saved state tells docks
  // apart by object name.
  dock->setObjectName(QStringLiteral("Bar%1").arg(id));
  dock->setProperty(kCtrlIdProperty, id);
  dock->setAllowedAreas(Qt::NoDockWidgetArea);
  dock->hide();
  id_ = id;
  name_ = name;
  defaultSize_ = defaultSize;
  AttachWidget(dock);
  frame->AddControlBar(this);
  return true;
}

void SizingControlBar::EnableDocking(unsigned sides) {
  QDockWidget* dock = Dock();
  if (!dock)
    return;
  Qt::DockWidgetAreas areas;
  if (sides & CBRS_ALIGN_TOP)
    areas |= Qt::TopDockWidgetArea;
  if (sides & CBRS_ALIGN_LEFT)
    areas |= Qt::LeftDockWidgetArea;
  if (sides & CBRS_ALIGN_RIGHT)
    areas |= Qt::RightDockWidgetArea;
  if (sides & CBRS_ALIGN_BOTTOM)
    areas |= Qt::BottomDockWidgetArea;
  // A sides value of 0 leaves the dock allowed in no area.
  dock->setAllowedAreas(areas);
}

void SizingControlBar::SetContent(QWidget* content) {
  if (QDockWidget* dock = Dock()) {
    // Sized before it goes in, so the dock starts at the default size when one was given.
    if (defaultSize_.isValid())
      content->resize(defaultSize_);
    dock->setWidget(content);
  }
}

QDockWidget* SizingControlBar::Dock() const {
  // The cast relies on the attached widget being the dock made by Create.
  return static_cast<QDockWidget*>(GetSafeHwnd());
}

bool SizingControlBar::IsVisible() const {
  // isHidden reflects only an explicit hide, so this answers true for a shown dock even while its
  // window is not on screen.
  return Dock() && !Dock()->isHidden();
}

bool SizingControlBar::IsFloating() const {
  return Dock() && Dock()->isFloating();
}

}  // namespace ui

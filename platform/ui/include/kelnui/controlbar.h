#pragma once
// Docking bars of the main frame: a named bar with an id, a default size
// and the sides it may dock on. The frame keeps its bars by id; their
// layout is saved in the settings file and restored only when every bar it
// names exists (barstate.h).
#include <kelnui/wnd.h>

#include <QSize>

#include <string>

class QDockWidget;

namespace ui {

class MDIFrameWnd;

// The sides, as bit flags and as the ids of the frame's dock areas.
enum DockSide : unsigned {
  CBRS_ALIGN_TOP = 0x1,
  CBRS_ALIGN_LEFT = 0x2,
  CBRS_ALIGN_RIGHT = 0x4,
  CBRS_ALIGN_BOTTOM = 0x8,
  CBRS_ALIGN_ANY = 0xF,
};
constexpr int AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr int AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr int AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr int AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr int AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

class SizingControlBar : public Wnd {
 public:
  SizingControlBar() = default;
  ~SizingControlBar() override;

  // Makes the bar (hidden until the frame docks it) and hands it to the frame.
  [[nodiscard]] bool Create(const std::string& name, MDIFrameWnd* frame, QSize defaultSize, int id);
  // The sides the bar may dock on (DockSide flags).
  void EnableDocking(unsigned sides);
  // The bar's contents; the bar takes the widget.
  void SetContent(QWidget* content);

  int GetDlgCtrlID() const { return id_; }
  const std::string& Name() const { return name_; }
  QSize DefaultSize() const { return defaultSize_; }
  QDockWidget* Dock() const;
  bool IsVisible() const;
  bool IsFloating() const;

 private:
  int id_ = 0;
  std::string name_;
  QSize defaultSize_;
};

}  // namespace ui

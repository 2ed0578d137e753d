#pragma once
// CKELNStatusBar: the main window's status bar. Four panes show the engine's
// status items while operations run (panes 0, 1 and 2 are registered as
// status targets) and the prompts of menu items and toolbar buttons. Prompts
// are written into pane 0 like any other pane text, so the other panes stay
// visible while one is shown.
#include <resource/commands.h>
#include <QLabel>

#include <QStatusBar>

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class CKELNStatusBar : public QStatusBar {
 public:
  static constexpr int kBarId = res::ID_STATUS_BAR;
  // Pane styles.
  static constexpr std::uint32_t SBPS_NORMAL = 0;
  static constexpr std::uint32_t SBPS_STRETCH = 0x800;
  static constexpr int kMinHeight = 25;

  explicit CKELNStatusBar(QWidget* parent = nullptr);

  // One pane per id; an indicator pane starts with its string, two blanks.
  void SetIndicators(const std::vector<std::uint32_t>& ids);
  void SetPaneInfo(int index, std::uint32_t id, std::uint32_t style, int width);
  // An indicator pane of fixed width widens to show the whole text in the
  // bar's font (the width given is the narrowest it gets); the message
  // pane and a stretching pane keep their widths.
  void SetPaneText(int index, const std::string& text);
  std::string GetPaneText(int index) const;
  int PaneCount() const { return static_cast<int>(panes_.size()); }
  QLabel* Pane(int index) const;

  // The bar keeps at least this height (SB_SETMINHEIGHT).
  void SetMinHeight(int height);
  int MinHeight() const { return minHeight_; }

  // The main window's set-up: the four indicators, the minimum height and
  // the pane sizes (0: 250, 1: stretch 200, 2: 130, 3: 100), pane 0 " ".
  void SetUpMainPanes();

 private:
  void FitPane(int index);

  std::vector<QLabel*> panes_;
  std::vector<int> widths_;  // the width given to each pane; 0 while it stretches
  int minHeight_ = 0;
};

}  // namespace app

#pragma once
// ToolTipCtrl: tool tips of a window's controls by id, shown while the
// collection is active.
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Wnd;

class ToolTipCtrl {
 public:
  // The window whose controls get the tips.
  [[nodiscard]] bool Create(const Wnd& owner);
  [[nodiscard]] bool AddTool(int ctrlId, const std::string& text);
  void UpdateTipText(const std::string& text, int ctrlId);
  void DelTool(int ctrlId);
  std::string GetText(int ctrlId) const;
  int GetToolCount() const { return static_cast<int>(tips_.size()); }
  // Off: no control shows its tip; on: all do again.
  void Activate(bool active);

 private:
  void apply(int ctrlId) const;
  const Wnd* owner_ = nullptr;
  bool active_ = true;
  std::vector<std::pair<int, std::string>> tips_;
};

}  // namespace ui

#pragma once
// CCsHelpDlg: the small yellow popup that shows one help text at the mouse.
// It closes on a click in it, when it loses the activation (a click
// elsewhere) and on Esc or Enter; the object stays with its owner until the
// owner's next help request or the owner's end.
#include <kelnui/dialog.h>
#include <kelnui/label.h>

#include <string>

#include <app/dialogs/helpwrap.h>

namespace app {

class CCsHelpDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_CSHELP
  static constexpr ui::COLORREF kPanelColour = ui::RGB(255, 255, 239);

  explicit CCsHelpDlg(ui::Wnd* parent = nullptr);

  // Builds and shows the popup at (x, y) on the screen; an empty text shows
  // nothing. Called once per popup object.
  void ShowHelpText(const std::string& text, int x, int y);

  bool IsShowing() const { return GetSafeHwnd() && GetSafeHwnd()->isVisible(); }
  const std::string& ShownText() const { return text_; }
  const HelpPopupPlace& Place() const { return place_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnLButtonDown(QPoint screenPos) override;
  void OnCancel() override;  // deactivation: Qt closes a popup on an outside click
  void OnOK() override {}
  [[nodiscard]] bool PreTranslateKey(int qtKey) override;

 private:
  void Close();
  ui::CLabel shadow_, panel_, label_;
  std::string text_, shadowText_, panelText_;
  int closing_ = 0;
  HelpPopupPlace place_;
};

}  // namespace app

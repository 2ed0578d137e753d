#pragma once
// CWriteCDDlg: the modeless progress window of long engine operations
// (write, erase, close, format, copy, convert, verify, read, command and
// batch runs). The operation kind (0-21) chooses the caption, the
// information line, the rows shown and whether Cancel starts enabled. The
// clip follows the engine's activity through WM_ANIMATION_CODE and
// WM_ANIMATION_PERCENT from the percentage callback.
//
// The code that shows it creates it, centres and shows it, registers its
// bars, texts and the window itself as status targets, runs the operation
// and destroys it (see ProgressWindowScope).
#include <kelnui/dialog.h>
#include <langmod/textfunc.h>

#include <cstdint>
#include <string>

namespace app {

class CWriteCDDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_WRITECD

  explicit CWriteCDDlg(std::uint32_t kind, ui::Wnd* parent = nullptr);
  ~CWriteCDDlg() override;

  // Makes the window (not shown yet) as the operation window over parent
  // (else the main window).
  [[nodiscard]] bool Create();
  // Centres it on its parent (else the screen), shows it and paints it now.
  void ShowCentred();

  void SetActionText(const std::string& text);
  // Closes the current clip and plays this one (a file of the program folder).
  void SetAnimation(const std::string& clip);
  std::uint32_t Kind() const { return kind_; }

  bool OnInitDialog() override;
  void OnOK() override {}  // Enter never hides the window of a running operation
  void OnCancel() override;
  void OnDestroy() override;
  void OnCancelButton();

 private:
  ui::LRESULT OnAnimationCode(ui::WPARAM code, ui::LPARAM percent);
  ui::LRESULT OnAnimationRun(ui::WPARAM code, ui::LPARAM run);
  QWidget* ParentWidget() const;

  std::uint32_t kind_;
  TxtGetFn uiText_;
  ui::Wnd* parent_;
  bool pumping_ = false;
};

}  // namespace app

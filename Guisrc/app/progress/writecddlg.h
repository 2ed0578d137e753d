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
  static constexpr int kTemplateId = 1213;
  enum : int {
    IDC_ANIMATE = 4020,
    IDC_ACTION = 5498,
    IDC_ACTION_LABEL = 5499,
    IDC_BUFFER = 5500,
    IDC_BUFFER_LABEL = 5501,
    IDC_CANCEL = 5502,
    IDC_INFO_GROUP = 5503,
    IDC_SPEED = 5504,
    IDC_SPEED_LABEL = 5505,
    IDC_INFO = 5506,
    IDC_TOTAL = 5507,
    IDC_TOTAL_LABEL = 5508,
    IDC_TRACK = 5509,
    IDC_TRACK_LABEL = 5510,
  };

  explicit CWriteCDDlg(std::uint32_t kind, ui::Wnd* parent = nullptr);
  ~CWriteCDDlg() override;

  // Makes the window (not shown yet) as the operation window over parent
  // (else the main window).
  bool Create();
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

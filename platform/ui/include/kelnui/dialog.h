#pragma once
// Dialog: a window built from a template, with the hooks dialog code is
// written in (OnInitDialog, DoDataExchange, OnOK, OnCancel, OnTimer, handlers
// by control id and notification code), modal and modeless use, and data
// exchange through UpdateData.
//
// Notifications fire as dialog code expects them: an edit's EN_CHANGE also
// when the program sets its text; a combo box's CBN_SELCHANGE, a list box's
// LBN_SELCHANGE, a check box's BN_CLICKED, a tab's TCN_SELCHANGE and a
// slider's scroll only for the user; a list view's LVN_ITEMCHANGED and a tree's
// TVN_SELCHANGED for every change.
#include <kelnui/controls.h>
#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/dlgunits.h>
#include <kelnui/notify.h>
#include <kelnui/wnd.h>

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <functional>
#include <map>
#include <string>
#include <utility>

class QPainter;
class QPixmap;

namespace ui {

class DialogWindow;

// WM_HELP: the control under the request and the mouse position (screen).
struct HelpInfo {
  int ctrlId = 0;
  QPoint mousePos;
};

class Dialog : public Wnd {
 public:
  // The registered template with this id.
  explicit Dialog(int templateId, Wnd* parent = nullptr);
  explicit Dialog(const DialogTemplate& t, Wnd* parent = nullptr);
  ~Dialog() override;

  // Creates the window, runs OnInitDialog and the modal loop (through the
  // modal-runner service); answers the end code.
  int DoModal();
  // Modeless: creates the window and runs OnInitDialog. A DS_CHILD template
  // becomes a child of parentWidget (or of the parent Wnd's window).
  [[nodiscard]] bool Create(QWidget* parentWidget = nullptr);
  void DestroyWindow();
  // Ends a modal run with this code; a modeless window is hidden.
  void EndDialog(int code);
  bool IsEnded() const { return ended_; }
  int EndCode() const { return endCode_; }

  // Data exchange: true from the controls into the members (with
  // validation), false from the members into the controls. A failed
  // exchange shows the layer's message and puts the focus on the control.
  [[nodiscard]] bool UpdateData(bool saveAndValidate = true);

  // ---- Controls by id
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, long long value);
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;
  void EnableDlgItem(int id, bool enable);
  void ShowDlgItem(int id, bool show);
  bool IsDlgItemEnabled(int id) const;
  bool IsDlgItemVisible(int id) const;
  void GotoDlgCtrl(int id);
  // Limits typing in an edit to this many bytes of UTF-8.
  void LimitText(int id, int maxBytes);
  // Selects the whole text of an edit.
  void SelectAllText(int id);
  // Client rectangle of a control in pixels, and moving it.
  QRect GetDlgItemRect(int id) const;
  void MoveDlgItem(int id, const QRect& r);
  // Presses a button as the user would (BN_CLICKED, or the OK/Cancel path).
  void ClickDlgButton(int id);

  ComboBox Combo(int id) { return ComboBox(*this, id); }
  ListBox List(int id) { return ListBox(*this, id); }
  ListCtrl ListView(int id) { return ListCtrl(*this, id); }
  TreeCtrl Tree(int id) { return TreeCtrl(*this, id); }
  UpDownCtrl Spin(int id) { return UpDownCtrl(*this, id); }
  ProgressCtrl Progress(int id) { return ProgressCtrl(*this, id); }
  SliderCtrl Slider(int id) { return SliderCtrl(*this, id); }
  TabCtrl Tab(int id) { return TabCtrl(*this, id); }
  AnimateCtrl Animation(int id) { return AnimateCtrl(*this, id); }
  // The picture of an icon or picture static.
  void SetDlgItemPixmap(int id, const QPixmap& picture);

  // ---- The window
  void SetWindowText(const std::string& caption);
  std::string GetWindowText() const;
  QRect GetClientRect() const;  // (0, 0, width, height)
  QRect GetWindowRect() const;  // screen
  void MoveWindow(const QRect& screenRect);
  void SetClientSize(int width, int height);
  void CenterWindow();
  void ShowWindow(bool show);
  // The window's QDialog (null before Create).
  QDialog* window() const;
  // The dialog's template; an empty one when its id was never registered.
  const DialogTemplate& Template() const;
  BaseUnits Units() const { return units_; }
  int DluX(int dlu) const { return DluToPixelsX(dlu, units_); }
  int DluY(int dlu) const { return DluToPixelsY(dlu, units_); }
  Wnd* GetParent() const { return parent_; }
  // The default push button (Enter presses it when no button has the focus).
  void SetDefID(int id) { defId_ = id; }

  // ---- Entry points used by the window and the controls
  // A command code of a control (BN_CLICKED, EN_CHANGE, ...): its handler,
  // else OnOK and OnCancel for the clicks of IDOK and IDCANCEL.
  void Command(int id, int code);
  void Scroll(int id, int pos, bool vertical);
  // Menu commands owned by a dialog are its BN_CLICKED handlers.
  CommandState QueryCommand(int id) override;
  [[nodiscard]] bool RouteCommand(int id) override;
  // True while the program, not the user, changes a control (see controls.h).
  bool Quiet() const { return quiet_ > 0; }
  struct QuietScope {
    explicit QuietScope(Dialog& d) : d_(d) { ++d_.quiet_; }
    ~QuietScope() { --d_.quiet_; }
    Dialog& d_;
  };

  // ---- Hooks
  virtual bool OnInitDialog();  // default: UpdateData(false); true = default focus
  virtual void DoDataExchange(DataExchange& dx) { (void)dx; }
  virtual void OnOK();                            // default: UpdateData(true) and EndDialog(IDOK)
  virtual void OnCancel();                        // default: EndDialog(IDCANCEL)
  virtual bool OnHelpInfo(const HelpInfo& info);  // default: ask the parent window
  virtual void OnLButtonDown(QPoint screenPos) { (void)screenPos; }
  virtual void OnLButtonUp(QPoint screenPos) { (void)screenPos; }
  virtual void OnPaint(QPainter& p) { (void)p; }
  virtual void OnVScroll(int ctrlId, int pos) { (void)ctrlId, (void)pos; }
  virtual void OnHScroll(int ctrlId, int pos) { (void)ctrlId, (void)pos; }
  virtual void OnShowWindow(bool show) { (void)show; }
  // A key before the dialog's own handling; true = consumed.
  [[nodiscard]] virtual bool PreTranslateKey(int qtKey) {
    (void)qtKey;
    return false;
  }
  virtual void OnDestroy() {}

 protected:
  // Templates made at run time (property sheets) override this.
  virtual const DialogTemplate& BuildTemplate() { return *template_; }
  // Escape and Enter in this dialog: true when it handles them itself,
  // false when they go on to the parent window (pages in a sheet).
  virtual bool OwnsDialogKeys() const { return true; }
  // A child window inside its parent (DS_CHILD templates, pages).
  void OnDetach(QWidget* w) override;
  virtual bool IsChildDialog() const { return Template().style & DS_CHILD; }

 private:
  friend class DialogWindow;
  [[nodiscard]] bool CreateWindowFor(QWidget* parentWidget, bool modal);
  void CreateControls();
  QWidget* MakeControl(const ControlTemplate& c, QWidget* previous);
  void WireControl(QWidget* w, const ControlTemplate& c);
  void HandleKey(int key, bool* consumed);

  const DialogTemplate* template_ = nullptr;
  Wnd* parent_ = nullptr;
  BaseUnits units_;
  int endCode_ = 0;
  bool ended_ = false;
  bool inModalLoop_ = false;
  int defId_ = 0;
  int quiet_ = 0;
};

}  // namespace ui

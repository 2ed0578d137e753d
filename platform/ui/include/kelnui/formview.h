#pragma once
// FormView: a view laid out from a dialog template. Its controls are found
// by id from the view (GetDlgItem, the control handles), their commands and
// notifications reach the view's message map, and the form's dialog
// (Form()) gives the by-id operations and data exchange of a dialog.
// Enter and Escape do not close a form.
#include <kelnui/dialog.h>
#include <kelnui/view.h>

#include <memory>

namespace ui {

class FormView : public View {
 public:
  explicit FormView(int templateId);
  explicit FormView(const DialogTemplate& t);
  ~FormView() override;

  // The form's controls: texts, checks, data exchange.
  Dialog& Form();
  virtual void DoDataExchange(DataExchange& dx) { (void)dx; }
  [[nodiscard]] bool UpdateData(bool saveAndValidate = true);
  // The default fills the controls from the members.
  void OnInitialUpdate() override;
  LRESULT Notify(NotifyInfo& info) override;

 protected:
  QWidget* CreateViewWidget(QWidget* parent) override;

 private:
  class FormDialog;
  std::unique_ptr<FormDialog> form_;
};

}  // namespace ui

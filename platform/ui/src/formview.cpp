#include <kelnui/formview.h>

#include <QVBoxLayout>

namespace ui {

// The form's dialog: a child window filling the view, whose commands and
// notifications go on to the view when the form has no handler of its own.
class FormView::FormDialog : public Dialog {
 public:
  FormDialog(const DialogTemplate& t, FormView& view) : Dialog(t), view_(view) {}
  FormDialog(int id, FormView& view) : Dialog(id), view_(view) {}

  LRESULT Notify(NotifyInfo& info) override {
    Dialog::Notify(info);
    if (!info.handled)
      view_.Notify(info);
    return info.result;
  }
  void DoDataExchange(DataExchange& dx) override { view_.DoDataExchange(dx); }
  void OnContextMenu(int ctrlId, QPoint screenPos) override {
    view_.OnContextMenu(ctrlId, screenPos);
  }
  bool OnInitDialog() override { return true; }
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  bool IsChildDialog() const override { return true; }
  bool OwnsDialogKeys() const override { return false; }

 private:
  FormView& view_;
};

FormView::FormView(int templateId) : form_(std::make_unique<FormDialog>(templateId, *this)) {}

FormView::FormView(const DialogTemplate& t) : form_(std::make_unique<FormDialog>(t, *this)) {}

FormView::~FormView() {
  // The form lives inside the view's window: it goes first.
  form_->DestroyWindow();
}

Dialog& FormView::Form() {
  return *form_;
}

bool FormView::UpdateData(bool saveAndValidate) {
  return form_->UpdateData(saveAndValidate);
}

void FormView::OnInitialUpdate() {
  (void)UpdateData(false);  // filling the controls refuses nothing
  View::OnInitialUpdate();
}

LRESULT FormView::Notify(NotifyInfo& info) {
  // Reached from the form after its own map; the view's map answers now.
  info.handled = false;
  return View::Notify(info);
}

QWidget* FormView::CreateViewWidget(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!form_->Create(box)) {
    delete box;
    return nullptr;
  }
  layout->addWidget(form_->window());
  // The form's controls count as the view's own: found by id from the
  // view, and the window under the mouse is the view.
  form_->window()->setProperty(kWndProperty, QVariant());
  return box;
}

}  // namespace ui

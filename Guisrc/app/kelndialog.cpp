/*
 * Both constructors, by template id or by a given template, route the Help button's click to
 * OnHelp, which starts the help mode.
 */
#include "kelndialog.h"

namespace app {

CKelnDialog::CKelnDialog(int templateId, ui::Wnd* parent) : ui::Dialog(templateId, parent) {
  On(ui::BN_CLICKED, ui::ID_HELP, &CKelnDialog::OnHelp);
}

CKelnDialog::CKelnDialog(const ui::DialogTemplate& t, ui::Wnd* parent) : ui::Dialog(t, parent) {
  On(ui::BN_CLICKED, ui::ID_HELP, &CKelnDialog::OnHelp);
}

}  // namespace app

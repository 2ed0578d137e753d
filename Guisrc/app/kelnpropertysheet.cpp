#include "kelnpropertysheet.h"

#include "apptexts.h"

namespace app {

CKelnPropertySheet::CKelnPropertySheet(int captionTextId, ui::Wnd* parent, int selectPage)
    : CKelnPropertySheet(UiText(captionTextId), parent, selectPage) {}

CKelnPropertySheet::CKelnPropertySheet(const std::string& caption, ui::Wnd* parent,
                                       int selectPage)
    : ui::PropertySheet(caption, parent, selectPage) {
  On(ui::BN_CLICKED, ui::ID_HELP, &CKelnPropertySheet::OnHelp);
}

}  // namespace app

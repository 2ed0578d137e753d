/*
 * Resolves a caption text number with UiText and passes the text to the string-caption
 * constructor.
 */
#include <app/dialogs/kelnpropertysheet.h>

#include <app/common/apptexts.h>

namespace app {

CKelnPropertySheet::CKelnPropertySheet(int captionTextId, ui::Wnd* parent, int selectPage)
    : CKelnPropertySheet(UiText(captionTextId), parent, selectPage) {}

}  // namespace app

/*
 * The constructor taking a caption number looks up its UI text and hands it to the text-caption
 * constructor.
 */
#include "kelnpropertysheet.h"

#include "apptexts.h"

namespace app {

CKelnPropertySheet::CKelnPropertySheet(int captionTextId, ui::Wnd* parent, int selectPage)
    : CKelnPropertySheet(UiText(captionTextId), parent, selectPage) {}

}  // namespace app

// English help texts, keyed by dialog-control number. 1425 is the general text
// that a control without a help text of its own shows.
#include "textentry.h"

namespace keln::langmod {

const TextEntry kTextTable[] = {
    {1425,
     "There is no particular help for this item.\n"
     "Press F1 over another control, or click the Help button and then a control, "
     "to see what that control does. The user guide on the Help menu describes "
     "every window of KELN."},
};

const int kTextCount = sizeof kTextTable / sizeof kTextTable[0];

}  // namespace keln::langmod
